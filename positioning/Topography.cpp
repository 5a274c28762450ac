/*
 * Works on the editor's grid of node texts, where each row holds x, y and z. Every numeric read
 * goes through CellReader, which raises TopographyCellError naming the node and column. The grid
 * can be built from float triples and read back into them. It can also be cut into profile lines
 * by rising y, with an axis range for drawing. Unknown elevations can be filled along each line,
 * copied from a text file, or taken from matched GPS points. Interpolated values are written as
 * two-decimal texts. File texts are copied unchanged.
 */
#include "positioning/Topography.h"

#include "platform/Cp1252.h"
#include "platform/Progress.h"
#include "platform/StringList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kElevationGiven = 0.0001f;
constexpr float kNoLineYet = -1000000.0f;

QString CellMessage(int node, int column, const QString& text)
{
    // The node is shown counted from 1. The caption is picked by column, so column must lie in
    // 0..2.
    return QStringLiteral("Row %1, %2: \"%3\" is not a valid number")
        .arg(node + 1)
        .arg(TopographyText::Captions[std::size_t(column)], text);
}

// Reads cells with a point or the regional separator, looked up once.
class CellReader {
public:
    // The regional separators are fetched once per reader, not once per cell, in the loops below.
    explicit CellReader(const TTopographyRows& rows) : m_rows(rows), m_separators(NumberSeparators::Regional()) {}

    float operator()(int node, int column) const
    {
        // Node and column are not range-checked here, so callers keep them within the rows.
        const QString& text = m_rows[std::size_t(node)][std::size_t(column)];
        const std::optional<double> value = ParseFloat(text, m_separators);
        if (!value)
            throw TopographyCellError(node, column, text);
        return NarrowToFloat(*value);
    }

private:
    const TTopographyRows& m_rows;
    NumberSeparators m_separators;
};

}  // namespace

TopographyCellError::TopographyCellError(int node, int column, const QString& text)
    : NumberError(CellMessage(node, column, text)), m_node(node), m_column(column)
{
}

QString TopographyCellText(float value)
{
    return QString::fromLatin1(FixedPointText(double(value), 2));
}

TTopographyRows TopographyRows(const std::vector<float>& nodes)
{
    // A trailing incomplete triple is dropped: 7 floats give 2 rows.
    TTopographyRows rows(nodes.size() / 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t column = 0; column < 3; ++column)
            rows[i][column] = TopographyCellText(nodes[3 * i + column]);
    }
    return rows;
}

float TopographyNumber(const TTopographyRows& rows, int node, int column)
{
    return CellReader(rows)(node, column);
}

std::vector<float> TopographyNodes(const TTopographyRows& rows)
{
    const CellReader number(rows);
    std::vector<float> nodes(rows.size() * 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int column = 0; column < 3; ++column)
            nodes[3 * i + std::size_t(column)] = number(int(i), column);
    }
    return nodes;
}

std::vector<TProfileLine> TopographyProfile(const TTopographyRows& rows)
{
    const CellReader number(rows);
    std::vector<TProfileLine> lines;
    float lineY = kNoLineYet;
    // A line starts only when y rises above the current line's y. A y that stays equal or falls
    // joins the current line. For y = 0, 0, 5, 5, 3 this gives "Y = 0" with 2 points and "Y = 5"
    // with 3. The title keeps the cell text as typed.
    for (int i = 0; i < int(rows.size()); ++i) {
        const float y = number(i, tcY);
        if (y > lineY) {
            lineY = y;
            lines.push_back({QStringLiteral("Y = ") + rows[std::size_t(i)][tcY], {}});
        }
        lines.back().points.push_back(
            {double(number(i, tcX)), double(number(i, tcZ))});
    }
    return lines;
}

TProfileRange ProfileElevationRange(double minimum, double maximum)
{
    const auto nearZero = [](double v) { return v >= -0.01 && v <= 0.01; };
    TProfileRange range;
    // The lower end is chosen first, and a spread upper end uses it. Min 20, max 60 gives 20 -
    // 40/20 = 18 and 60 + 42/20 = 62.1. Min 150, max 180 gives 140 and 190, since both exceed 100.
    if (nearZero(minimum))
        range.lower = -0.5;
    else if (minimum / 10 > 10)
        range.lower = minimum - 10;
    else
        range.lower = minimum - (maximum - minimum) / 20;
    if (nearZero(maximum))
        range.upper = 0.5;
    else if (maximum / 10 > 10)
        range.upper = maximum + 10;
    else
        range.upper = maximum + (maximum - range.lower) / 20;
    return range;
}

TProfileRange ProfileElevationRange(const std::vector<TProfileLine>& lines)
{
    // The infinite start values let any first point replace them. An empty profile ends at 0 and
    // 0, and so at -0.5 and 0.5.
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -minimum;
    for (const TProfileLine& line : lines) {
        for (const auto& point : line.points) {
            minimum = std::min(minimum, point[1]);
            maximum = std::max(maximum, point[1]);
        }
    }
    // An empty profile is drawn over 0.
    if (minimum > maximum)
        minimum = maximum = 0.0;
    return ProfileElevationRange(minimum, maximum);
}

bool KnownElevation(float z)
{
    return z > kElevationGiven || z < -kElevationGiven;
}

void InterpolateTopography(TTopographyRows& rows, int selectedNode)
{
    const int count = int(rows.size());
    const CellReader number(rows);
    int i = 0;
    // The last node cannot open a run, so fewer than two rows change nothing.
    while (i < count - 1) {
        // A node with an unknown elevation is passed over, except node 0, which opens a run with
        // whatever z it holds.
        if (!KnownElevation(number(i, tcZ)) && i != 0) {
            ++i;
            continue;
        }
        const int s = i;
        const float xs = number(s, tcX);
        const float ys = number(s, tcY);
        const float zs = number(s, tcZ);
        for (int e = s + 1;; ++e) {
            // A change of y ends the line before a closing node is found. Its unknown nodes stay
            // as they are, and the walk resumes at the new line.
            if (number(e, tcY) != ys) {
                i = e;
                break;
            }
            if (KnownElevation(number(e, tcZ)) || e == selectedNode) {
                const float xe = number(e, tcX);
                // For x = 0, 1, 2, 3 with z = 10, ?, ?, 16, slope = (10 - 16) / (0 - 3) = 2 and
                // offset = 10, so nodes 1 and 2 get 12.00 and 14.00.
                const float slope = xs != xe ? (zs - number(e, tcZ)) / (xs - xe) : 1.0f;
                const float offset = zs - slope * xs;
                for (int k = s + 1; k < e; ++k)
                    rows[std::size_t(k)][tcZ] = TopographyCellText(number(k, tcX) * slope + offset);
                i = e;
                break;
            }
            // A run still open at the last node is left unfilled.
            if (e == count - 1)
                return;
        }
    }
}

TTopographyLoad LoadTopographyText(TTopographyRows& rows, const QByteArray& bytes, const QString& fileName)
{
    // The file's numbers and the grid's are compared as read alike.
    const NumberSeparators separators = NumberSeparators::Regional();
    TTopographyLoad load;
    QStringList lines;
    StringList::AppendCp1252Lines(lines, bytes);
    const std::optional<qsizetype> first = TopographyFile::FirstNodeLine(lines);
    if (!first)
        return load;
    load.headerFound = true;
    for (qsizetype i = *first; i < lines.size(); ++i) {
        const QStringList fields = StringList::SplitCommaText(lines[i]);
        // A line without exactly four fields is skipped without a message.
        if (fields.size() != 4)
            continue;
        const std::optional<int> node = TopographyFile::LeadingInteger(fields[0]);
        const std::optional<double> x = ParseFloat(fields[1], separators);
        const std::optional<double> y = ParseFloat(fields[2], separators);
        // The node number counts from 1. A line that names a node outside the grid stops the load
        // at that line.
        if (!node || !x || !y || *node < 1 || *node > int(rows.size())) {
            load.problem =
                QStringLiteral("Line %1 of %2 cannot be used: %3").arg(i + 1).arg(fileName, lines[i]);
            return load;
        }
        TopographyFile::TRow& row = rows[std::size_t(*node - 1)];
        // A row text that parses to no number compares unequal to x, so such a node is never
        // matched. The z text is copied without a check that it is a number.
        if (ParseFloat(row[tcX], separators) == x && ParseFloat(row[tcY], separators) == y) {
            row[tcZ] = fields[3];
            ++load.matched;
        }
    }
    return load;
}

int InsertGpsElevations(TTopographyRows& rows, const TGpsFrame& frame, const std::vector<GpsPoint>& points,
                        ProgressReporter& progress)
{
    const TGpsPointMatcher matcher(frame, points, TGpsMatchRules::Topography);
    const CellReader number(rows);
    // The rows change only after the last node: whatever reads them while the
    // progress pumps finds them whole, and a cancel leaves them so.
    std::vector<std::pair<std::size_t, QString>> found;
    const auto store = [&] {
        for (auto& [node, z] : found)
            rows[node][tcZ] = std::move(z);
        return int(found.size());
    };
    progress.SetRange(0, int(rows.size()));
    // The loop checks for a cancel before each node. A cancel makes the function return 0 without
    // storing anything found.
    for (int i = 0; i < int(rows.size()) && !progress.CancelRequested(); ++i) {
        int best = TGpsPointMatcher::kNone;
        try {
            best = matcher.BestPoint(number(i, tcX), number(i, tcY));
        } catch (const TopographyCellError&) {
            // The nodes before the cell keep what they found.
            store();
            throw;
        }
        if (best != TGpsPointMatcher::kNone)
            found.emplace_back(std::size_t(i),
                               FloatToText(double(points[std::size_t(best)].altitude), NumberSeparators::Point()));
        progress.SetPosition(i + 1);
    }
    return progress.CancelRequested() ? 0 : store();
}
