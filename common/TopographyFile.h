#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

// The topography text file: a header line "#,X,Y,Z", then one line per node
// "n,x,y,z" (n counted from 1), 8-bit text with CR LF line ends. The numbers
// are kept as the texts the editor shows, so a file read back gives the same
// texts.
namespace TopographyFile {

inline const QString Header = QStringLiteral("#,X,Y,Z");

// The texts of one node: x, y and z.
using TRow = std::array<QString, 3>;

QByteArray Text(const std::vector<TRow>& rows);

// Where a line before the node lines stands. Node lines follow the title line
// (a "#" line with "X"); before it, lines without "#" and "#" lines with "A"
// (a title of another layout) are passed over, and any other "#" line ends
// the file without node lines.
enum class NodeLine { Preamble, Title, End };
NodeLine ClassifyBeforeNodes(const QString& line);

// Where the node lines start: after the title line. Nothing when no title is
// found or no line follows it.
std::optional<qsizetype> FirstNodeLine(const QStringList& lines);

// The node number at the start of a field: blanks, an optional sign and
// decimal digits, whatever follows. Nothing when no digit comes first or the
// number is beyond an int.
std::optional<int> LeadingInteger(const QString& field);

// A coordinate of a node line as the inversion writers take it: written with
// a point, and within the single-precision range of the files they write, so
// no value turns into an infinity or a number of hundreds of digits.
struct TCoordinate {
    enum class Status { Number, NoNumber, OutOfRange };
    Status status = Status::NoNumber;
    // Set for a Number alone.
    double value = 0.0;
};
TCoordinate ReadCoordinate(QStringView field);
// The refusal of a coordinate beyond that range; line counted from 1.
QString OutOfRangeText(int line, const QString& field);

}  // namespace TopographyFile
