/*
 * Turns the kept rows into the data file of a resistivity modelling program, held in the data
 * set's text stream. One pass sorts the rows into included and excluded, merges their electrodes
 * into distinct points, and feeds TLineSpacing the positions along the line. The points are then
 * renumbered by x and written as coordinate blocks and a numbered table. Each included row follows
 * with its four electrode numbers and its resistance. ReportVoltigram turns the returned counts
 * into a message for the user.
 */
#include "exports/VoltigramExport.h"

#include "common/DistinctPoints.h"
#include "common/RecordElectrodes.h"
#include "common/SpreadsheetExport.h"
#include "common/TKytral.h"
#include "platform/CFormat.h"
#include "platform/Cp1252.h"
#include "platform/Interaction.h"

#include <QByteArray>
#include <QFileInfo>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr char kReportCaption[] = "Export report";
constexpr char kNoValidPoint[] = "No valid point\r\n";
// The number written for an electrode outside the position range, and for the missing electrode of
// a pole.
constexpr int kRemote = -999;
constexpr int kValuesPerLine = 8;
// Positions outside this range are remote electrodes, never in the table.
constexpr double kPositionLimit = 9999;
// Positions at or above this do not feed TLineSpacing. With long spacing, any position within
// kLongSpacingLimit of zero feeds it instead.
constexpr double kCountedBelow = 99998;
constexpr double kLongSpacingLimit = 9999998;
constexpr double kNoPosition = 1000000;
// A spacing or a current not above this divides by nothing.
constexpr double kLeast = 0.0001;

using TElectrodeIndexes = std::array<int, 4>;

// The included rows and, per row, the points its electrodes are one with.
struct TIncludedRow {
    int row;
    TElectrodeIndexes points;
};

// The smallest position and the next larger distinct one, along the line.
struct TLineSpacing {
    // Both start at kNoPosition, so the first position becomes smallest without setting
    // twoPositions.
    double smallest = kNoPosition;
    double second = kNoPosition;
    bool twoPositions = false;
    // Starts far below zero so the first A-M distance becomes the maximum.
    double largestAM = -kNoPosition;

    // Keeps the two smallest distinct positions. For example, feeding 5, 2, 2, 3 gives smallest 5,
    // then smallest 2 with second 5 and twoPositions true; the second 2 changes nothing, and 3
    // becomes second, giving a spacing of 1.
    void AddPosition(double x)
    {
        if (x < smallest) {
            twoPositions = twoPositions || smallest != kNoPosition;
            second = smallest;
            smallest = x;
        } else if (x < second && x != smallest) {
            second = x;
            twoPositions = true;
        }
    }
    double Spacing() const { return second - smallest; }
    // The largest A-M distance divided by the spacing, truncated: a largestAM of 10 with a spacing
    // of 2 gives 5 levels. It is 0 when there is only one position or the spacing is not above
    // kLeast.
    int LevelCount() const
    {
        const double spacing = Spacing();
        if (!twoPositions || !(spacing > kLeast))
            return 0;
        return int(largestAM / spacing);
    }
};

bool InRange(double v) { return v > -kPositionLimit && v < kPositionLimit; }

// The current test keeps every row written later away from a division by a near-zero In.
bool IsIncluded(const TQuintMesure& r) { return r.HasXyz != 0 && std::fabs(r.In) > kLeast; }

// Writes one coordinate of each point, eight to a line, and ends the last line even when it is
// short: 10 points give a line of 8 and a line of 2.
void AppendBlocks(QByteArray& text, const std::vector<TXYZPoint>& points, double TXYZPoint::*axis)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        CFormatAppend(text, "%8.4f  ", {points[i].*axis});
        if ((i + 1) % kValuesPerLine == 0 || i + 1 == points.size())
            text += "\r\n";
    }
}

// The numbers of the electrodes as the program takes them: a pole's missing
// electrode stands second.
TElectrodeIndexes QuadrupoleNumbers(const TElectrodeIndexes& n)
{
    const int a = n[0], b = n[1], m = n[2], nn = n[3];
    if (a != kRemote)
        return {a, b, m, nn};
    // With A missing, B takes the first place and the missing electrode goes second; if M is
    // missing too, N moves up to third and the fourth is missing. For example, {-999, 4, -999, 7}
    // becomes {4, -999, 7, -999}.
    if (m != kRemote)
        return {b, kRemote, m, nn};
    return {b, kRemote, nn, kRemote};
}

QString Counted(int count, const char* what)
{
    // Pluralises the word for any count above one, so Counted(3, "included\r\n") gives "3 Points
    // included" followed by the line end.
    return QStringLiteral("%1 Point%2 %3").arg(count).arg(count > 1 ? QStringLiteral("s") : QString(), QLatin1String(what));
}

}  // namespace

TVoltigramCounts ExportVoltigram(TKytral& data, const TRowKeepList& rows, const QString& openedFileName)
{
    QByteArray text;
    // The first line is the opened file's name without its folder, encoded in CP1252.
    CFormatAppend(text, "%s\r\n", {Cp1252::Encode(QFileInfo(openedFileName).fileName())});

    TVoltigramCounts counts;
    // Counted before the pass, from the whole keep list, for the "kept / total" line of the
    // report.
    counts.total = ExportedRowCount(data, rows);
    const bool longSpacing = data.Geometry().longSpacing;
    DistinctPoints distinct(1024);
    std::vector<TIncludedRow> included;
    TLineSpacing line;
    ForEachKeptRowWithProgress(data, rows, [&](int row, const TQuintMesure& r) {
        if (!IsIncluded(r)) {
            ++counts.excluded;
            return;
        }
        const std::array<TXYZPoint, 4> electrodes = ElectrodePositions(r);
        TIncludedRow entry{row, {}};
        for (std::size_t e = 0; e < electrodes.size(); ++e) {
            const TXYZPoint& p = electrodes[e];
            // An electrode with any coordinate outside the range gets -1, which is later written
            // as kRemote. The others get the index DistinctPoints returns, which is shared by
            // positions it merges.
            entry.points[e] = InRange(p.x) && InRange(p.y) && InRange(p.z) ? distinct.Add(p) : -1;
            // Every electrode position of an included row can feed the line spacing, remote ones
            // too, as long as it passes this bound.
            if (p.x < kCountedBelow || (longSpacing && std::fabs(p.x) < kLongSpacingLimit))
                line.AddPosition(p.x);
        }
        // Only rows whose A and M both lie in range can raise largestAM.
        if (InRange(r.xA) && InRange(r.xM))
            line.largestAM = std::max(line.largestAM, std::fabs(double(r.xM) - double(r.xA)));
        included.push_back(entry);
    });
    counts.included = int(included.size());
    // The kept rows the pass visited, whichever way they went.
    counts.kept = counts.included + counts.excluded;
    // With no included row, the stream holds only the name line; the counts still carry the
    // excluded rows to the report.
    if (included.empty()) {
        data.FTextStream.Assign(std::move(text));
        data.FTextStream.Seek(data.FTextStream.Size());
        return counts;
    }

    const std::vector<TXYZPoint> found = distinct.Take();
    // Numbered along x; electrodes at one x keep the order they were met in.
    std::vector<int> order(found.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return found[std::size_t(a)].x < found[std::size_t(b)].x; });
    std::vector<TXYZPoint> points;
    points.reserve(found.size());
    std::vector<int> number(found.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        points.push_back(found[std::size_t(order[i])]);
        // number maps each index from DistinctPoints to its 1-based place in x order. For example,
        // found x values {5, 1, 3} give order {1, 2, 0} and number {3, 1, 2}.
        number[std::size_t(order[i])] = int(i) + 1;
    }

    // A 0 line, then the point count, precede the x, y and z blocks.
    CFormatAppend(text, "0\r\n%d\r\n", {(long long)points.size()});
    AppendBlocks(text, points, &TXYZPoint::x);
    AppendBlocks(text, points, &TXYZPoint::y);
    AppendBlocks(text, points, &TXYZPoint::z);
    // Two fixed lines of three -9999 values each separate the blocks from the line description.
    text += "-9999\t-9999\t-9999\t\r\n-9999\t-9999\t-9999\t\r\n";
    // The electrode count, the level count, the spacing and the first position along the line, all
    // from TLineSpacing.
    CFormatAppend(text, "%d\t%d\t%8.6f\t%8.6f\t\r\n",
                  {(long long)points.size(), (long long)line.LevelCount(), line.Spacing(), line.smallest});
    for (std::size_t i = 0; i < points.size(); ++i)
        CFormatAppend(text, "%d\t%8.6f\t%8.6f\t%8.6f\r\n", {(long long)i + 1, points[i].x, points[i].y, points[i].z});
    CFormatAppend(text, "%d\t\r\n", {(long long)counts.included});
    for (const TIncludedRow& entry : included) {
        // Fetched again by row number; the record was present when the pass saw it.
        const TQuintMesure& r = *data.Record(entry.row);
        TElectrodeIndexes numbers;
        for (std::size_t e = 0; e < numbers.size(); ++e)
            numbers[e] = entry.points[e] < 0 ? kRemote : number[std::size_t(entry.points[e])];
        const TElectrodeIndexes q = QuadrupoleNumbers(numbers);
        // The electrode numbers come in QuadrupoleNumbers order, then |Vp / In|, then three
        // constants that are the same for every row.
        CFormatAppend(text, "%d\t%d\t%d\t%d\t%8.6f\t%8.6f\t%8.6f\t%8.6f\t\r\n",
                      {(long long)q[0], (long long)q[1], (long long)q[2], (long long)q[3],
                       MeasuredValue{double(std::fabs(r.Vp / r.In))}, 0.0, 1.0, 1.0});
    }
    data.FTextStream.Assign(std::move(text));
    data.FTextStream.Seek(data.FTextStream.Size());
    return counts;
}

int ReportVoltigram(Interaction& ui, const TVoltigramCounts& counts)
{
    const QString caption = QString::fromLatin1(kReportCaption);
    // With nothing included, only the warning is shown and 0 is returned, so the caller can tell
    // that nothing was written.
    if (counts.included == 0) {
        ui.Warning(QString::fromLatin1(kNoValidPoint), caption);
        return 0;
    }
    const QString report = Counted(counts.kept, "kept / ") + QString::number(counts.total) + QStringLiteral("\r\n\r\n") +
                           Counted(counts.included, "included\r\n") + Counted(counts.excluded, "excluded\r\n");
    ui.Message({report, caption, MessageIcon::None, MessageButtons::Ok, 0});
    return counts.included;
}
