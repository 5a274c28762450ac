#pragma once

#include "common/TopographyFile.h"
#include "platform/NumberFormat.h"
#include "positioning/GpsImport.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

class ProgressReporter;

// The nodes as the topography editor holds them: per node the texts of its x,
// y and z, as the user sees and edits them.
using TTopographyRows = std::vector<TopographyFile::TRow>;
enum TTopographyColumn : int { tcX = 0, tcY = 1, tcZ = 2 };

namespace TopographyText {
inline const std::array<QString, 3> Captions{QStringLiteral("X spacing"), QStringLiteral("Y spacing"),
                                             QStringLiteral("Z spacing")};
inline const QString TextFileType = QStringLiteral("Text file (*.txt)|*.txt");
inline const QString AllFilesType = QStringLiteral("All (*.*)|*.*");
inline const QString Hint = QStringLiteral("Interpolation beetwen point different of zero");
}  // namespace TopographyText

// A cell whose text is no number; it names the node (from 0) and the column.
class TopographyCellError : public NumberError {
public:
    TopographyCellError(int node, int column, const QString& text);
    int Node() const { return m_node; }
    int Column() const { return m_column; }

private:
    int m_node;
    int m_column;
};

// The texts of nodes given as x, y, z triples: two decimals and a point.
TTopographyRows TopographyRows(const std::vector<float>& nodes);
QString TopographyCellText(float value);
// A cell's number, read with a point or the regional separator and rounded to
// float; TopographyCellError when it is no number.
float TopographyNumber(const TTopographyRows& rows, int node, int column);
// Every cell's number as x, y, z triples; the first cell that is no number
// raises, before anything is handed back.
std::vector<float> TopographyNodes(const TTopographyRows& rows);

// One line of the elevation profile: a run of nodes whose y does not rise
// above the y of its first node. Points are x and z.
struct TProfileLine {
    QString title;
    std::vector<std::array<double, 2>> points;
};
// The lines in grid order; a node whose y rises above the current line's
// starts the next. Raises at the first cell that is no number.
std::vector<TProfileLine> TopographyProfile(const TTopographyRows& rows);
// The elevation axis around the smallest and largest z: half a metre either
// side of 0 near zero, 10 m beyond a value above 100, otherwise a twentieth
// of the span.
struct TProfileRange {
    double lower = 0.0;
    double upper = 0.0;
};
TProfileRange ProfileElevationRange(double minimum, double maximum);
TProfileRange ProfileElevationRange(const std::vector<TProfileLine>& lines);

// An elevation of 0 (within 0.0001) is none given.
bool KnownElevation(float z);
// Fills the unknown elevations of each line (a run of equal y) linearly
// between the known ones around them, walking the nodes in order. The first
// node always starts a run; the selected node (-1 for none) closes one even
// without an elevation. Raises at the first cell that is no number; the
// elevations written before it stay.
void InterpolateTopography(TTopographyRows& rows, int selectedNode);

// What a topography text file gave: whether its header was found, and for a
// line that names no node or whose node number, x or y is no number, the
// message; the nodes matched before such a line keep their new texts.
struct TTopographyLoad {
    bool headerFound = false;
    int matched = 0;
    QString problem;
};
// Each line of four fields gives its z text to the node it numbers when the
// node's x and y equal the line's.
TTopographyLoad LoadTopographyText(TTopographyRows& rows, const QByteArray& bytes, const QString& fileName);

// Each node takes the altitude of its best GPS point by the editor's matching
// rules, written in general form with a point; the progress follows the
// nodes. Returns the number of nodes changed; raises at the first x or y that
// is no number, the nodes before it changed. A cancel changes no node.
int InsertGpsElevations(TTopographyRows& rows, const TGpsFrame& frame, const std::vector<GpsPoint>& points,
                        ProgressReporter& progress);
