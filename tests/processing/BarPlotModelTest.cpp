/*
 * Checks the 50-bin histogram that BarPlotModel builds from float values between two bounds. It
 * also checks the data range, the visible range and the two draggable lines the model keeps.
 * Table-driven cases call CountValues and compare each listed bin, then the sum of all bins, so a
 * stray count in an unlisted bin also fails. Later tests cover bar geometry, a range with no
 * usable width, the padded visible range, OrderedBounds, and the pick, place and cancel sequence
 * of the lines.
 */
#include "processing/BarPlotModel.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <gtest/gtest.h>

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Sum of every bin's count; it catches counts that land in bins a case does not list.
double Total(const BarPlotModel::Bars& bars)
{
    return std::accumulate(bars.counts.begin(), bars.counts.end(), 0.0);
}

// One row of the bin table: the values, the two bounds in the order they are passed, and the
// expected nonzero bins.
struct BinCase {
    const char* name;
    std::vector<float> values;
    double lo;
    double hi;
    // Counts by bin index; bins not listed hold 0.
    std::vector<std::pair<int, double>> counts;
};

// Names a parameter by its case name in gtest output instead of a byte dump.
void PrintTo(const BinCase& c, std::ostream* os)
{
    *os << c.name;
}

class BinCounting : public ::testing::TestWithParam<BinCase> {};

TEST_P(BinCounting, CountsEachValueInItsBin)
{
    const BinCase& c = GetParam();
    BarPlotModel model;
    ASSERT_TRUE(model.CountValues(c.values, c.lo, c.hi));
    const BarPlotModel::Bars& bars = model.GetBars();
    // The bin count is 50 whatever the range. With bounds 0 and 100 each bin is 2 wide, so 50.0
    // lands in bin 25, and 100.0, the upper bound, is counted in bin 49 rather than dropped.
    ASSERT_EQ(bars.counts.size(), 50u);
    double expectedTotal = 0;
    for (const auto& [bin, count] : c.counts) {
        EXPECT_EQ(bars.counts[bin], count) << "bin " << bin;
        expectedTotal += count;
    }
    EXPECT_EQ(Total(bars), expectedTotal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BinCounting,
    ::testing::Values(
        BinCase{"EmptyGivesZeroBars", {}, 0, 100, {}},
        BinCase{"BoundsBelongToFirstAndLastBin", {0.0f, 100.0f}, 0, 100, {{0, 1}, {49, 1}}},
        BinCase{"OutsideIgnored", {-0.5f, 100.5f, 50.0f}, 0, 100, {{25, 1}}},
        BinCase{"RepeatsCountEach", {1, 1, 1}, 0, 100, {{0, 3}}},
        BinCase{"BoundsInEitherOrder", {0.0f, 99.0f}, 100, 0, {{0, 1}, {49, 1}}},
        // The owners pass the smallest and largest of the values themselves.
        BinCase{"BoundsFromSinglePrecisionValues", {0.1f, 0.3f, 0.7f}, double(0.1f), double(0.7f),
                {{0, 1}, {16, 1}, {49, 1}}},
        BinCase{"NonFiniteSkipped", {NaN, Inf, -Inf, 50.0f}, 0, 100, {{25, 1}}},
        BinCase{"RangeBeyondSinglePrecision", {0.0f, 3e38f}, -1e39, 1e39, {{25, 1}, {32, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Even with no values, bounds 0 and 100 give centres at 1, 3, ..., 99 and a width of 2, and
// FDataMin and FDataMax take the bounds.
TEST(BarPlotModel, BarsSitAtBinCentresWithTheBinWidth)
{
    BarPlotModel model;
    ASSERT_TRUE(model.CountValues({}, 0, 100));
    const BarPlotModel::Bars& bars = model.GetBars();
    ASSERT_EQ(bars.centres.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(bars.centres[i], 1.0 + 2.0 * i);
    EXPECT_EQ(bars.width, 2.0);
    EXPECT_EQ(model.FDataMin, 0.0);
    EXPECT_EQ(model.FDataMax, 100.0);
}

// Swapped bounds must give identical counts and centres, and FDataMin must still end up below
// FDataMax.
TEST(BarPlotModel, ReversedBoundsGiveTheSameHistogram)
{
    const std::vector<float> values{3, 7, 7, 42, 99};
    BarPlotModel ordered;
    BarPlotModel reversed;
    ordered.CountValues(values, 0, 100);
    reversed.CountValues(values, 100, 0);
    EXPECT_EQ(reversed.GetBars().counts, ordered.GetBars().counts);
    EXPECT_EQ(reversed.GetBars().centres, ordered.GetBars().centres);
    EXPECT_LT(reversed.FDataMin, reversed.FDataMax);
}

// Bounds that leave no finite, nonzero width.
struct NoWidthCase {
    const char* name;
    double lo;
    double hi;
};

void PrintTo(const NoWidthCase& c, std::ostream* os)
{
    *os << c.name;
}

class RangeWithoutWidth : public ::testing::TestWithParam<NoWidthCase> {};

// A first count succeeds so that there are bars to keep. The second call, with a widthless range,
// returns false and leaves those bars untouched, yet still stores its bounds, smallest first, in
// FDataMin and FDataMax.
TEST_P(RangeWithoutWidth, KeepsThePreviousBarsAndTakesTheRange)
{
    const NoWidthCase& c = GetParam();
    BarPlotModel model;
    ASSERT_TRUE(model.CountValues({10, 20, 20}, 0, 100));
    const BarPlotModel::Bars before = model.GetBars();

    EXPECT_FALSE(model.CountValues({5, 5}, c.lo, c.hi));
    EXPECT_EQ(model.GetBars().counts, before.counts);
    EXPECT_EQ(model.GetBars().centres, before.centres);
    EXPECT_EQ(model.FDataMin, std::min(c.lo, c.hi));
    EXPECT_EQ(model.FDataMax, std::max(c.lo, c.hi));
}

INSTANTIATE_TEST_SUITE_P(Table, RangeWithoutWidth,
                         ::testing::Values(NoWidthCase{"EqualBounds", 5, 5},
                                           NoWidthCase{"InfiniteBound", 0, double(Inf)},
                                           NoWidthCase{"BothInfinite", -double(Inf), double(Inf)}),
                         [](const auto& info) { return std::string(info.param.name); });

// CountValues stores the data range 0..200, then the bounds 0..100 are set directly. The visible
// range is those bounds widened by 2 on each side, giving -2 to 102.
TEST(BarPlotModel, VisibleRangeFollowsTheBoundsPaddedByTheData)
{
    BarPlotModel model;
    model.CountValues({}, 0, 200);
    model.FMin = 0;
    model.FMax = 100;
    const BarPlotModel::Range visible = model.VisibleXRange();
    EXPECT_DOUBLE_EQ(visible.lower, -2.0);
    EXPECT_DOUBLE_EQ(visible.upper, 102.0);
}

// Reversed inputs are swapped. Equal inputs such as 3 and 3 get an upper bound of 3.1, so the
// range keeps a width.
TEST(BarPlotModel, BoundsFromBoxesAreOrderedAndNeverEqual)
{
    EXPECT_EQ(BarPlotModel::OrderedBounds(5, 2), std::make_pair(2.0, 5.0));
    EXPECT_EQ(BarPlotModel::OrderedBounds(3, 3), std::make_pair(3.0, 3.1));
    EXPECT_EQ(BarPlotModel::OrderedBounds(-1, 4), std::make_pair(-1.0, 4.0));
}

// PlacePickedLine and CancelPick do nothing until PickLine succeeds, and a second PickLine is
// refused while a line is held. Placing moves only the held line, ends the pick and leaves FMax at
// 9 for the owner to update. Cancelling ends the pick with the min line still at 1.
TEST(BarPlotModel, PickMovesOnlyThePickedLine)
{
    BarPlotModel model;
    model.FMin = 1;
    model.FMax = 9;
    model.PlaceLinesAtBounds();

    EXPECT_FALSE(model.PlacePickedLine(4).has_value()) << "nothing picked";
    EXPECT_FALSE(model.CancelPick());
    ASSERT_TRUE(model.PickLine(BarPlotModel::MaxLine));
    EXPECT_FALSE(model.PickLine(BarPlotModel::MinLine)) << "a second pick while one is held";
    EXPECT_EQ(model.FSelectedLine, BarPlotModel::MaxLine);

    EXPECT_EQ(model.PlacePickedLine(4), BarPlotModel::MaxLine);
    EXPECT_EQ(model.LinePosition(BarPlotModel::MaxLine), 4.0);
    EXPECT_EQ(model.LinePosition(BarPlotModel::MinLine), 1.0);
    EXPECT_EQ(model.FMax, 9.0) << "the bounds wait for the owner";
    EXPECT_FALSE(model.LinePicked());

    ASSERT_TRUE(model.PickLine(BarPlotModel::MinLine));
    EXPECT_TRUE(model.CancelPick());
    EXPECT_EQ(model.LinePosition(BarPlotModel::MinLine), 1.0);
    EXPECT_FALSE(model.LinePicked());
}

}  // namespace
