/*
 * Builds the RES3DINV model grid from the electrodes of the kept rows. It collects their distinct
 * positions, merges the x and y values into column and row lines, and with allowArbitrary turns
 * positions held by a single electrode into point electrodes that get their full coordinates
 * afterwards. The lines are then split around those points (or around every electrode for a random
 * grid), widened where points lie beyond them, and evened out so no gap is over 50 times the
 * narrowest. Last come the line-count limit and the uniform-spacing check.
 */
#include "exports/Res3dinvGrid.h"

#include "common/DistinctPoints.h"
#include "common/RecordElectrodes.h"
#include "common/TKytral.h"
#include "exports/InversionRows.h"
#include "exports/Res2dinvExport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr double kTolerance = TXYZPoint::kTolerance;
// Fewer columns or rows than this make an arbitrary-position grid random.
constexpr std::size_t kLeastArbitraryLines = 5;
// Largest ratio of the widest to the narrowest gap.
constexpr double kGapRatio = 50.0;
// Margin of the random grid's box on each side, metres.
constexpr double kRandomMargin = 1.0;

// One column or row position and the number of electrodes merged into it.
struct MergedPosition {
    double value;
    int electrodes;
};

// Each value is compared with the first value of the current run, not the last one merged, so a
// run cannot drift. Example with tolerance 0.001: 0, 0.0008, 0.0016 gives {0, 2} and {0.0016, 1},
// because 0.0016 − 0 is over the tolerance.
std::vector<MergedPosition> MergePositions(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::vector<MergedPosition> merged;
    for (double v : values) {
        if (!merged.empty() && v - merged.back().value <= kTolerance)
            ++merged.back().electrodes;
        else
            merged.push_back({v, 1});
    }
    return merged;
}

// The positions of one axis; with allowArbitrary those of a single electrode
// go to the point electrodes as markers instead.
std::vector<double> AxisPositions(const std::vector<double>& values, bool allowArbitrary, bool isX,
                                  std::vector<TXYZPoint>& pointElectrodes)
{
    std::vector<double> positions;
    for (const MergedPosition& p : MergePositions(values)) {
        // Only single-electrode positions become markers; a position shared by two or more
        // electrodes stays a grid line even with allowArbitrary.
        if (allowArbitrary && p.electrodes == 1)
            pointElectrodes.push_back(isX ? TXYZPoint(p.value, kGridMarker, kGridMarker)
                                          : TXYZPoint(kGridMarker, p.value, kGridMarker));
        else
            positions.push_back(p.value);
    }
    return positions;
}

double Along(const TXYZPoint& p, bool isX) { return isX ? p.x : p.y; }

// A point's coordinate along the axis and the distance in plan to its
// nearest electrode at another place.
struct RefinePoint {
    double along;
    double nearest;
};

std::vector<RefinePoint> RefinePoints(const std::vector<TXYZPoint>& points, bool isX,
                                      const std::vector<TXYZPoint>& electrodes)
{
    std::vector<RefinePoint> result;
    result.reserve(points.size());
    for (const TXYZPoint& p : points) {
        // Starts at the marker so a point with no other electrode keeps a distance no real half
        // gap exceeds. Distance 0 is skipped, which excludes the point itself and any electrode at
        // the same plan position.
        double nearest = kGridMarker;
        for (const TXYZPoint& e : electrodes) {
            const double d = DistanceXY(p, e);
            if (d != 0.0 && d < nearest)
                nearest = d;
        }
        result.push_back({Along(p, isX), nearest});
    }
    // Sorted by the axis coordinate so NeedsSplit can binary-search the first point inside a gap.
    std::sort(result.begin(), result.end(), [](const RefinePoint& a, const RefinePoint& b) { return a.along < b.along; });
    return result;
}

// Whether the gap lo..hi holds a point closer to its neighbour than half the
// gap; gaps are never cut below the tolerance.
bool NeedsSplit(const std::vector<RefinePoint>& points, double lo, double hi)
{
    const double half = (hi - lo) / 2.0;
    // Also refuses an empty or reversed gap, and one whose half would fall below the tolerance.
    if (!(lo < hi) || half < kTolerance)
        return false;
    // upper_bound gives the first point strictly above lo, and the loop stops at hi, so points
    // lying on a line never force a split. Example: gap 0..10 with a point at 3 whose nearest
    // electrode is 2 away: half 5 > 2 splits; in 0..5 half 2.5 > 2 splits again; in 0..2.5 half
    // 1.25 does not.
    auto it = std::upper_bound(points.begin(), points.end(), lo,
                               [](double v, const RefinePoint& p) { return v < p.along; });
    for (; it != points.end() && it->along < hi; ++it) {
        if (half > it->nearest)
            return true;
    }
    return false;
}

// Each gap is cut in its middle while it needs it, the left half first, so
// the lines come out ascending; the same lines as cutting the first gap that
// needs it and starting over.
std::vector<double> SplitGaps(const std::vector<double>& lines, const std::vector<RefinePoint>& points)
{
    if (lines.empty())
        return {};
    std::vector<double> result{lines.front()};
    std::vector<std::pair<double, double>> pending;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Gaps are kept on a stack: the right half is pushed before the left, so the left half is
        // popped first and each accepted hi is appended in ascending order.
        pending.emplace_back(lines[i - 1], lines[i]);
        while (!pending.empty()) {
            const auto [lo, hi] = pending.back();
            pending.pop_back();
            // Once the result holds more than kMaxGridLines lines, no further gap is cut and the
            // remaining ones are copied as they are.
            if (result.size() <= std::size_t(kMaxGridLines) && NeedsSplit(points, lo, hi)) {
                const double middle = lo + (hi - lo) / 2.0;
                pending.emplace_back(middle, hi);
                pending.emplace_back(lo, middle);
            } else {
                result.push_back(hi);
            }
        }
    }
    return result;
}

// Point electrodes beyond the outer lines become the new outer lines.
void ExtendLines(std::vector<double>& lines, bool isX, const std::vector<TXYZPoint>& pointElectrodes)
{
    // Point electrodes are taken in list order, each compared with the current ends, so one beyond
    // the end appended just before can still become the next outer line. Points between the outer
    // lines are ignored here.
    for (const TXYZPoint& p : pointElectrodes) {
        const double v = Along(p, isX);
        if (lines.empty() || v > lines.back())
            lines.push_back(v);
        else if (v < lines.front())
            lines.insert(lines.begin(), v);
    }
}

// Evenly spaced positions give the spacing; nothing when a gap differs from
// the first by more than the tolerance.
bool UniformSpacing(const std::vector<double>& positions, double& spacing)
{
    // Precondition: at least two positions. BuildRes3dinvGrid only calls this for a rectangular
    // grid that has passed the two-lines check.
    spacing = positions[1] - positions[0];
    for (std::size_t i = 2; i < positions.size(); ++i) {
        if (std::fabs(positions[i] - positions[i - 1] - spacing) > kTolerance)
            return false;
    }
    return true;
}

}  // namespace

bool UsableGridPosition(const TXYZPoint& p, bool longSpacing)
{
    // Strict bounds; the marker value lies above both limits, so a marker coordinate is never
    // usable.
    const double limit = longSpacing ? kGridFarLimit : kGridNearLimit;
    const auto inside = [limit](double v) { return -limit < v && v < limit; };
    return inside(p.x) && inside(p.y) && inside(p.z);
}

std::vector<TXYZPoint> CollectGridElectrodes(const TKytral& data, const TRowKeepList& rows, bool remoteApart,
                                             const TRemoteElectrodes& remote, TGridElectrodeCounts& counts)
{
    const bool longSpacing = data.Geometry().longSpacing;
    // skip[e] pairs with points[e]. Remote electrodes are dropped only when remoteApart is set.
    const bool skip[4] = {remoteApart && remote.a, remoteApart && remote.b, remoteApart && remote.m,
                          remoteApart && remote.n};
    const int scan = InversionRowCount(data, rows);
    DistinctPoints electrodes(1024);
    ForEachScannedRow(data, scan, [&](int row) {
        if (!rows[std::size_t(row)].Kept)
            return;
        const TQuintMesure& r = *data.Record(row);
        // Rows without true coordinates are counted but add no electrode. The counts are added to,
        // not reset, so the caller's starting values carry through.
        if (r.HasXyz == 0) {
            ++counts.withoutCoordinates;
            return;
        }
        ++counts.withCoordinates;
        const std::array<TXYZPoint, 4> points = ElectrodePositions(r);
        for (int e = 0; e < 4; ++e) {
            if (!skip[e] && UsableGridPosition(points[e], longSpacing))
                electrodes.Add(points[e]);
        }
    });
    return electrodes.Take();
}

TGridPositions BuildGridLines(const std::vector<TXYZPoint>& electrodes, bool allowArbitrary)
{
    std::vector<double> xs, ys;
    xs.reserve(electrodes.size());
    ys.reserve(electrodes.size());
    for (const TXYZPoint& e : electrodes) {
        xs.push_back(e.x);
        ys.push_back(e.y);
    }
    TGridPositions result;
    result.columns = AxisPositions(xs, allowArbitrary, true, result.pointElectrodes);
    result.rows = AxisPositions(ys, allowArbitrary, false, result.pointElectrodes);
    return result;
}

void ResolvePointElectrodes(std::vector<TXYZPoint>& pointElectrodes, const std::vector<TXYZPoint>& electrodes)
{
    std::vector<TXYZPoint> resolved;
    for (TXYZPoint p : pointElectrodes) {
        bool matched = false;
        // A marker in x means the entry came from a single-electrode row position (y known). Every
        // matching electrode overwrites x and z, so the last match wins.
        if (p.x == kGridMarker) {
            // Alone in its row: the last electrode of the row gives x and z.
            for (const TXYZPoint& e : electrodes) {
                if (std::fabs(e.y - p.y) < kTolerance) {
                    p.x = e.x;
                    p.z = e.z;
                    matched = true;
                }
            }
        } else {
            // The x case takes the first electrode whose x matches.
            const auto e = std::find_if(electrodes.begin(), electrodes.end(),
                                        [&](const TXYZPoint& e) { return std::fabs(e.x - p.x) < kTolerance; });
            if (e != electrodes.end()) {
                p.y = e->y;
                p.z = e->z;
                matched = true;
            }
        }
        const bool repeated = std::any_of(resolved.begin(), resolved.end(), [&](const TXYZPoint& q) {
            return std::fabs(q.x - p.x) < kTolerance && std::fabs(q.y - p.y) < kTolerance;
        });
        // Entries with no matching electrode are dropped, and so is any entry within the tolerance
        // in plan of one already kept.
        if (matched && !repeated)
            resolved.push_back(p);
    }
    pointElectrodes = std::move(resolved);
}

std::vector<double> RefineGridLines(const std::vector<double>& lines, bool isX, const std::vector<TXYZPoint>& electrodes,
                                    const std::vector<TXYZPoint>& pointElectrodes)
{
    return SplitGaps(lines, RefinePoints(pointElectrodes, isX, electrodes));
}

std::vector<double> RefineRandomGridLines(const std::vector<double>& lines, bool isX,
                                          const std::vector<TXYZPoint>& electrodes)
{
    return RefineGridLines(lines, isX, electrodes, electrodes);
}

void GetGapRange(const std::vector<double>& lines, double& narrowest, double& widest)
{
    // With fewer than two lines no gap is seen, so the outputs stay at the marker and 0.
    narrowest = kGridMarker;
    widest = 0.0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const double gap = std::fabs(lines[i] - lines[i - 1]);
        narrowest = std::min(narrowest, gap);
        widest = std::max(widest, gap);
    }
}

void EvenOutGridLines(std::vector<double>& lines)
{
    for (;;) {
        double narrowest = 0.0, widest = 0.0;
        GetGapRange(lines, narrowest, widest);
        // Stops when the widest gap is at most 50 times the narrowest, which also covers fewer
        // than two lines (widest 0). It also stops when halving would go below the tolerance or
        // the count passes kMaxGridLines. Example: 0, 1, 100 has gaps 1 and 99; 50.5 is inserted,
        // giving gaps 1, 49.5, 49.5, and the loop ends.
        if (!(widest > kGapRatio * narrowest) || widest / 2.0 < kTolerance || lines.size() > std::size_t(kMaxGridLines))
            return;
        std::vector<double> evened{lines.front()};
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // Every gap exactly equal to the widest is halved in the same pass, so equal widest
            // gaps stay equal.
            if (std::fabs(lines[i] - lines[i - 1]) == widest)
                evened.push_back(lines[i - 1] + (lines[i] - lines[i - 1]) / 2.0);
            evened.push_back(lines[i]);
        }
        lines = std::move(evened);
    }
}

TRes3dinvGrid BuildRes3dinvGrid(const std::vector<TXYZPoint>& electrodes, TGridType type, bool allowArbitrary)
{
    TRes3dinvGrid grid;
    grid.positions = BuildGridLines(electrodes, allowArbitrary);
    TGridPositions& positions = grid.positions;
    // Too few columns or rows after setting single electrodes apart switches to a random grid,
    // whatever type was asked. The positions are rebuilt without arbitrary handling so every
    // electrode counts again.
    if (allowArbitrary &&
        (positions.columns.size() < kLeastArbitraryLines || positions.rows.size() < kLeastArbitraryLines)) {
        type = TGridType::Random;
        allowArbitrary = false;
        positions = BuildGridLines(electrodes, false);
    }
    grid.type = type;
    // Only the rectangular type is refused for too few lines here; trapezoidal and random grids go
    // on.
    if (type == TGridType::Rectangular && (positions.columns.size() < 2 || positions.rows.size() < 2)) {
        grid.refusal = GridText::TooFewLines;
        return grid;
    }
    if (allowArbitrary)
        ResolvePointElectrodes(positions.pointElectrodes, electrodes);
    if (type == TGridType::Random) {
        if (!positions.columns.empty() && !positions.rows.empty()) {
            // The random grid starts from one box around all columns and rows, widened by the
            // margin. It is then split around every electrode; with no positions the lines stay
            // empty.
            grid.xLines = {positions.columns.front() - kRandomMargin, positions.columns.back() + kRandomMargin};
            grid.yLines = {positions.rows.front() - kRandomMargin, positions.rows.back() + kRandomMargin};
        }
        grid.xLines = RefineRandomGridLines(grid.xLines, true, electrodes);
        grid.yLines = RefineRandomGridLines(grid.yLines, false, electrodes);
    } else {
        grid.xLines = positions.columns;
        grid.yLines = positions.rows;
        if (allowArbitrary) {
            grid.xLines = RefineGridLines(grid.xLines, true, electrodes, positions.pointElectrodes);
            grid.yLines = RefineGridLines(grid.yLines, false, electrodes, positions.pointElectrodes);
            ExtendLines(grid.xLines, true, positions.pointElectrodes);
            ExtendLines(grid.yLines, false, positions.pointElectrodes);
        }
    }
    // Evening out runs before the limit check, so lines it adds count toward kMaxGridLines.
    EvenOutGridLines(grid.xLines);
    EvenOutGridLines(grid.yLines);
    if (grid.xLines.size() > std::size_t(kMaxGridLines) || grid.yLines.size() > std::size_t(kMaxGridLines)) {
        grid.refusal = GridText::TooManyLines;
        return grid;
    }
    if (type == TGridType::Rectangular) {
        // Uniform spacing is judged from the merged positions, not the refined lines. It is set
        // only without point electrodes, and the && chain leaves ySpacing unset when x is not
        // uniform.
        grid.uniform = positions.pointElectrodes.empty() && UniformSpacing(positions.columns, grid.xSpacing) &&
                       UniformSpacing(positions.rows, grid.ySpacing);
    }
    return grid;
}
