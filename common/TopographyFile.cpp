/*
 * Writes node rows as numbered comma-separated lines under the header, finds where node lines
 * begin in a file that was read, and parses a node number and coordinates from the fields of such
 * lines. FirstNodeLine walks the lines through ClassifyBeforeNodes until it reaches the title
 * line. LeadingInteger and ReadCoordinate then take the fields of each node line. OutOfRangeText
 * words the message for a coordinate that ReadCoordinate marks OutOfRange.
 */
#include "common/TopographyFile.h"

#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

#include <cmath>
#include <limits>

namespace TopographyFile {

QByteArray Text(const std::vector<TRow>& rows)
{
    QByteArray text = Cp1252::Encode(Header) + "\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += QByteArray::number(qulonglong(i + 1));
        for (const QString& cell : rows[i])
            text += ',' + Cp1252::Encode(cell);
        text += "\r\n";
    }
    return text;
}

NodeLine ClassifyBeforeNodes(const QString& line)
{
    if (!line.contains(u'#'))
        return NodeLine::Preamble;
    if (line.contains(u'X'))
        return NodeLine::Title;
    return line.contains(u'A') ? NodeLine::Preamble : NodeLine::End;
}

std::optional<qsizetype> FirstNodeLine(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        switch (ClassifyBeforeNodes(lines[i])) {
        case NodeLine::Preamble:
            continue;
        case NodeLine::Title:
            return i + 1 < lines.size() ? std::optional<qsizetype>(i + 1) : std::nullopt;
        case NodeLine::End:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<int> LeadingInteger(const QString& field)
{
    qsizetype i = 0;
    while (i < field.size() && field[i] <= QChar(u' '))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+'))
        negative = field[i++] == u'-';
    const qsizetype firstDigit = i;
    qint64 value = 0;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
        value = value * 10 + (field[i].unicode() - u'0');
        // The check runs after each digit, so the 64-bit sum never overflows: "2147483648" is
        // refused at its last digit, and so is "-2147483648", since the sign is applied only at
        // the end.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (i == firstDigit)
        return std::nullopt;
    return int(negative ? -value : value);
}

TCoordinate ReadCoordinate(QStringView field)
{
    const std::optional<double> value = ParseFloat(field, NumberSeparators::Point());
    if (!value)
        return {};
    // The test is made in double before any narrowing: 1e39 exceeds the float maximum of about
    // 3.4e38 and reads as OutOfRange.
    if (std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return {TCoordinate::Status::OutOfRange};
    return {TCoordinate::Status::Number, *value};
}

QString OutOfRangeText(int line, const QString& field)
{
    return QStringLiteral("Line %1 of the topography file holds \"%2\", which is out of range.")
        .arg(line)
        .arg(field.trimmed());
}

}  // namespace TopographyFile
