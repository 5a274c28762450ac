/*
 * Tests that build RES3DINV grids from electrode positions. They check which grid lines, spacing
 * and grid type come out, and when a layout is refused. Electrodes that sit on no grid crossing
 * are kept aside as point electrodes, and the tests show how those are marked and then matched
 * back to real electrodes. Further tests cover how wide gaps are filled in, how refinement keeps
 * to a tolerance, and which coordinates are accepted.
 */
#include "exports/Res3dinvGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lines = std::vector<double>;

// Electrodes at every crossing of xs and ys, row by row, at height 1.
std::vector<TXYZPoint> Crossings(const Lines& xs, const Lines& ys)
{
    // Points go out row by row, y outer and x inner, all at height 1, so the order of a case's
    // electrodes is known.
    std::vector<TXYZPoint> points;
    for (double y : ys)
        for (double x : xs)
            points.emplace_back(x, y, 1.0);
    return points;
}

const Lines kFive = {0, 5, 10, 15, 20};

// The extra electrodes go after the 25 crossings, so the point electrodes a case expects are just
// those extras, in the order given.
std::vector<TXYZPoint> FiveByFivePlus(std::vector<TXYZPoint> extra)
{
    std::vector<TXYZPoint> points = Crossings(kFive, kFive);
    points.insert(points.end(), extra.begin(), extra.end());
    return points;
}

}  // namespace

TEST(Res3dinvGrid, BuildsLinesPointElectrodesAndSpacing)
{
    const struct {
        const char* name;
        std::vector<TXYZPoint> electrodes;
        // The grid type asked for; the type that comes back can differ, as when four columns asked
        // as Rectangular with allowArbitrary give Random.
        TGridType chosen;
        bool allowArbitrary;
        TGridType type;
        Lines xLines, yLines;
        // True only when every gap on both axes is the same: columns 0, 5, 15 give false.
        bool uniform;
        // Electrodes expected to stay off the grid lines, with their full x, y and z in input
        // order.
        std::vector<TXYZPoint> points;
    } cases[] = {
        {"regular 5 x 5", Crossings(kFive, kFive), TGridType::Rectangular, false, TGridType::Rectangular, kFive, kFive,
         true, {}},
        // Half the gap 5..10 (2.5) is less than the way to (5, 20), 2.83.
        {"one electrode off the grid", FiveByFivePlus({{7, 22, 3}}), TGridType::Rectangular, true,
         TGridType::Rectangular, kFive, {0, 5, 10, 15, 20, 22}, false, {{7, 22, 3}}},
        // (5, 20) is 2.24 away: 7.5 goes in; 5..7.5 needs no further cut.
        {"one electrode near the grid", FiveByFivePlus({{7, 21, 3}}), TGridType::Rectangular, true,
         TGridType::Rectangular, {0, 5, 7.5, 10, 15, 20}, {0, 5, 10, 15, 20, 21}, false, {{7, 21, 3}}},
        // Judged on the positions themselves, not on whole metres.
        {"lone electrode at a fraction", FiveByFivePlus({{7.3, 22.4, 3}}), TGridType::Rectangular, true,
         TGridType::Rectangular, kFive, {0, 5, 10, 15, 20, 22.4}, false, {{7.3, 22.4, 3}}},
        // Fewer than five columns: a box one metre wider than the
        // electrodes, cut around each of them (nearest neighbour 1 m away).
        {"four columns", Crossings({0, 1, 2, 3}, {0, 1}), TGridType::Rectangular, true, TGridType::Random,
         {-1, 0.25, 1.5, 2.75, 4}, {-1, 0.5, 2}, false, {}},
        {"random chosen", Crossings({0, 1, 2, 3}, {0, 1}), TGridType::Random, false, TGridType::Random,
         {-1, 0.25, 1.5, 2.75, 4}, {-1, 0.5, 2}, false, {}},
        // Coordinate noise below the tolerance makes no line of its own.
        {"noisy column", Crossings({0, 5.0005, 5, 10}, {0, 5}), TGridType::Rectangular, false, TGridType::Rectangular,
         {0, 5, 10}, {0, 5}, true, {}},
        {"nonuniform", Crossings({0, 5, 15}, {0, 5}), TGridType::Rectangular, false, TGridType::Rectangular,
         {0, 5, 15}, {0, 5}, false, {}},
        {"trapezoidal", Crossings({0, 5, 15}, {0, 5}), TGridType::Trapezoidal, false, TGridType::Trapezoidal,
         {0, 5, 15}, {0, 5}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case in this table may be refused; a refusal's text is printed to show why.
        const TRes3dinvGrid grid = BuildRes3dinvGrid(c.electrodes, c.chosen, c.allowArbitrary);
        EXPECT_TRUE(grid.refusal.isEmpty()) << grid.refusal.toStdString();
        EXPECT_EQ(grid.type, c.type);
        EXPECT_EQ(grid.xLines, c.xLines);
        EXPECT_EQ(grid.yLines, c.yLines);
        EXPECT_EQ(grid.uniform, c.uniform);
        // Asserting the count first keeps the loop below from reading past either list.
        ASSERT_EQ(grid.positions.pointElectrodes.size(), c.points.size());
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_EQ(grid.positions.pointElectrodes[k].x, c.points[k].x);
            EXPECT_EQ(grid.positions.pointElectrodes[k].y, c.points[k].y);
            EXPECT_EQ(grid.positions.pointElectrodes[k].z, c.points[k].z);
        }
    }
    // Spacing is found per axis: columns 5 apart give 5, rows 0, 2.5, 5 give 2.5.
    const TRes3dinvGrid regular = BuildRes3dinvGrid(Crossings(kFive, {0, 2.5, 5}), TGridType::Rectangular, false);
    EXPECT_EQ(regular.xSpacing, 5.0);
    EXPECT_EQ(regular.ySpacing, 2.5);
}

TEST(Res3dinvGrid, RefusesGridsTheFileCannotHold)
{
    const struct {
        const char* name;
        std::vector<TXYZPoint> electrodes;
        QString refusal;
    } cases[] = {
        {"one line of electrodes", Crossings({0, 5, 10}, {0}), GridText::TooFewLines},
        {"one column of electrodes", Crossings({3}, {0, 5, 10}), GridText::TooFewLines},
        // Gaps of 0.01 m beside one of 1000 m: 2048 cuts.
        {"spread too wide for its narrowest gap", Crossings({0, 0.01, 0.02, 1000}, {0, 5}), GridText::TooManyLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each is built as Rectangular without allowArbitrary, so a single row or column is
        // refused instead of falling back to a random grid.
        EXPECT_EQ(BuildRes3dinvGrid(c.electrodes, TGridType::Rectangular, false).refusal, c.refusal);
    }
    // The trapezoidal and random grids need no second column.
    EXPECT_TRUE(BuildRes3dinvGrid(Crossings({3}, {0, 5, 10}), TGridType::Trapezoidal, false).refusal.isEmpty());
    EXPECT_TRUE(BuildRes3dinvGrid(Crossings({3}, {0, 5, 10}), TGridType::Random, false).refusal.isEmpty());
}

TEST(Res3dinvGrid, BuildGridLinesMarksSingleColumnsAndRows)
{
    // (7.3, 22) lies on neither a column nor a row, so the grid lines stay the five-line sets and
    // the electrode is split into two entries: a lone column at x 7.3 with y marked, and a lone
    // row at y 22 with x marked.
    const TGridPositions positions = BuildGridLines(FiveByFivePlus({{7.3, 22, 3}}), true);
    EXPECT_EQ(positions.columns, kFive);
    EXPECT_EQ(positions.rows, kFive);
    ASSERT_EQ(positions.pointElectrodes.size(), 2u);
    EXPECT_EQ(positions.pointElectrodes[0].x, 7.3);
    EXPECT_EQ(positions.pointElectrodes[0].y, kGridMarker);
    EXPECT_EQ(positions.pointElectrodes[1].x, kGridMarker);
    EXPECT_EQ(positions.pointElectrodes[1].y, 22.0);

    // Resolving joins the two marked halves into the one real electrode with its height, and drops
    // the added entry at y 40, which matches no electrode.
    std::vector<TXYZPoint> points = positions.pointElectrodes;
    points.emplace_back(kGridMarker, 40.0, kGridMarker);  // stands for no electrode
    ResolvePointElectrodes(points, FiveByFivePlus({{7.3, 22, 3}}));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], TXYZPoint(7.3, 22, 3));
}

TEST(Res3dinvGrid, EvensOutWideGaps)
{
    const struct {
        // A 98 m gap among 1 m gaps gets its midpoint 51; a 199 m gap next to a 1 m gap is cut
        // into four parts of 49.75; equal gaps, one line or none are left alone.
        Lines lines, evened;
    } cases[] = {
        {{0, 1, 2, 100}, {0, 1, 2, 51, 100}},
        {{0, 1, 2, 3}, {0, 1, 2, 3}},
        {{0, 1, 200}, {0, 1, 50.75, 100.5, 150.25, 200}},
        {{5}, {5}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Lines lines = c.lines;
        EvenOutGridLines(lines);
        EXPECT_EQ(lines, c.evened);
    }
    double narrowest = 0, widest = 0;
    // One line has no gap, so the narrowest comes back as the marker and the widest as 0.
    GetGapRange({4}, narrowest, widest);
    EXPECT_EQ(narrowest, kGridMarker);
    EXPECT_EQ(widest, 0.0);
    // A gap of 0 would call for cuts without end: they stop at the line limit.
    Lines repeated = {0, 0, 10};
    EvenOutGridLines(repeated);
    // The count passes the line limit but stays below twice the limit plus two, so the filling
    // loop ends.
    EXPECT_GT(repeated.size(), std::size_t(kMaxGridLines));
    EXPECT_LT(repeated.size(), std::size_t(2 * kMaxGridLines + 2));
}

TEST(Res3dinvGrid, RefinementNeverCutsBelowTheTolerance)
{
    // Two electrodes 0.0001 m apart in plan but at other heights.
    const std::vector<TXYZPoint> electrodes = {{0.5, 0, 0}, {0.5001, 0, 5}};
    // The electrodes are 0.0001 m apart in x; refinement must add lines, yet no gap may fall under
    // 0.001 m, with a little slack for rounding.
    const Lines lines = RefineRandomGridLines({0, 1}, true, electrodes);
    ASSERT_GT(lines.size(), 2u);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i] - lines[i - 1], 0.000999);
}

TEST(Res3dinvGrid, UsablePositionsDependOnLongSpacing)
{
    // With the short setting 9998.9 is accepted but 9999.5 is not, on x, y or z; with the long
    // setting those pass and 9999998 fails; NaN fails both.
    const struct {
        TXYZPoint p;
        bool near, far;
    } cases[] = {
        {{9998.9, 0, 0}, true, true},
        {{9999.5, 0, 0}, false, true},
        {{0, -9999.5, 0}, false, true},
        {{0, 0, 9999}, false, true},
        {{9999998, 0, 0}, false, false},
        {{std::nan(""), 0, 0}, false, false},
    };
    for (const auto& c : cases) {
        // The point is printed so a failure shows which coordinate was judged.
        EXPECT_EQ(UsableGridPosition(c.p, false), c.near) << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_EQ(UsableGridPosition(c.p, true), c.far) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
}
