/*
 * Tests the sounding helpers that turn rows into plot points and mark outliers. RejectStep groups
 * blue points by ordinate and takes the centre as the mean of the three middle values. It turns
 * each value into its ratio to that centre and marks red each point whose triple dispersion
 * reaches the group's dispersion. Clicked and UndoStep move marks among Kept, Marked, Earlier,
 * Rejected and Plain. Other tests cover GroupByOrdinate, the stable SortByRho, the depth and
 * resistivity axis ranges, and MultiPoints reading a TKytralVorlex record list; some rebuild
 * expected marks from term-by-term formulas.
 */
#include "plots/Sounding.h"

#include "common/TKytralVorlex.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Sounding::Mark;
using Sounding::Point;

// One ordinate group of blue points, in ascending x as the series keeps them.
std::vector<Point> Group(std::vector<double> values, double y = 10.0)
{
    // RejectStep works on ranges in ascending x, so the values are sorted before the points are
    // built; each point gets row -1.
    std::sort(values.begin(), values.end());
    std::vector<Point> points;
    for (double v : values)
        points.push_back({v, y, Mark::Kept, -1});
    return points;
}

// Takes the x of red points in list order, so each expected list must be ascending too.
std::vector<double> RedValues(const std::vector<Point>& points)
{
    std::vector<double> red;
    for (const Point& p : points) {
        if (p.mark == Mark::Marked)
            red.push_back(p.x);
    }
    return red;
}

TEST(SoundingReject, OneOrdinateGroup)
{
    // The dispersions and the triples worked out by hand from the ratios to
    // each group's centre (the mean of its three middle values).
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<double> red;
    };
    // Each case is one group at y 10. For {100,100,100,119}: n is 4 and h is 2, so the centre is
    // (100+100+119)/3 ≈ 106.33. The spread is (119/106.33 + 106.33/100)/2 ≈ 1.09, which is at most
    // 1.2, so nothing is marked. With fewer than nine values the dispersion is multiplied by 4,
    // which keeps 1000 blue in the seven-value case. The 1..10 case marks the low end because
    // values below the centre use the ratio centre over value.
    const Case cases[] = {
        {"one far value among nine (D about 28.23)", {100, 101, 99, 100, 102, 98, 100, 500, 100}, {500}},
        {"eight values: D x 4 about 287.98 keeps the far one", {50, 52, 51, 49, 300, 48, 50, 51}, {}},
        {"seven values: without the x 4 the far one would be red", {100, 101, 102, 100, 99, 1000, 100}, {}},
        {"a group of three never marks", {10, 10, 100}, {}},
        {"the centre includes the far value", {100, 100, 105, 400}, {}},
        {"two points", {100, 1000}, {}},
        {"spread at most 1.2", {100, 100, 100, 119}, {}},
        {"nine equal and one far value", {100, 100, 100, 100, 100, 100, 100, 100, 5000}, {5000}},
        {"a steady rise: the low end stands out", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<Point> points = Group(c.values);
        // The last index is inclusive.
        Sounding::RejectStep(points, 0, int(points.size()) - 1);
        EXPECT_EQ(RedValues(points), c.red) << c.name;
    }
}

// The dispersion's pair sum term by term, as the reject step first did it.
double DirectPairSum(const std::vector<double>& v)
{
    // Adds (v[q]-v[p])^4 over all n(n-1)/2 unordered pairs, the reference value for
    // PairFourthPowers.
    double sum = 0.0;
    for (std::size_t p = 0; p < v.size(); ++p) {
        for (std::size_t q = p + 1; q < v.size(); ++q) {
            const double d = v[q] - v[p];
            sum += d * d * d * d;
        }
    }
    return sum;
}

TEST(SoundingReject, PairSumInOnePassEqualsTheSumOverEveryPair)
{
    // A fixed seed keeps the runs repeatable. About one value in 21 is 1e30 and about one is
    // exactly 1.0, so huge terms and ties both occur; the tolerance is relative because those
    // terms make absolute errors large.
    std::mt19937 random(38);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = std::uniform_int_distribution<int>(2, 400)(random);
        std::vector<double> v;
        for (int i = 0; i < n; ++i) {
            const int kind = std::uniform_int_distribution<int>(0, 20)(random);
            v.push_back(kind == 0 ? 1e30 : kind == 1 ? 1.0 : std::uniform_real_distribution<double>(1.0, 50.0)(random));
        }
        const double direct = DirectPairSum(v);
        EXPECT_NEAR(Sounding::PairFourthPowers(v), direct, 1e-9 * direct) << trial;
    }
}

// The marks of the reject step against the dispersion and triples computed
// term by term, on random groups with far values.
TEST(SoundingReject, RandomGroupsGetTheMarksOfTheTermByTermDispersion)
{
    std::mt19937 random(3738);
    for (int trial = 0; trial < 300; ++trial) {
        // n starts at 3 because the centre reads the entries at h-1, h and h+1. About one value in
        // ten is drawn far above the 80..130 band.
        const int n = std::uniform_int_distribution<int>(3, 60)(random);
        std::vector<double> values;
        for (int i = 0; i < n; ++i) {
            const bool far = std::uniform_int_distribution<int>(0, 9)(random) == 0;
            values.push_back(far ? std::uniform_real_distribution<double>(200.0, 5000.0)(random)
                                 : std::uniform_real_distribution<double>(80.0, 130.0)(random));
        }
        std::vector<Point> points = Group(values);
        Sounding::RejectStep(points, 0, n - 1);

        std::vector<double> sorted;
        for (const Point& p : points)
            sorted.push_back(p.x);
        const int h = n / 2;
        const double m = (sorted[std::size_t(h)] + sorted[std::size_t(h - 1)] + sorted[std::size_t(h + 1)]) / 3.0;
        // The spread averages the top value's ratio to the centre and the centre's ratio to the
        // bottom value; at most 1.2 makes d 0, so nothing can be marked.
        const double spread = (sorted.back() / m + m / sorted.front()) / 2.0;
        std::vector<double> ratios;
        for (double v : sorted)
            ratios.push_back(v > m ? v / m : m / v);
        // d is the pair sum of the ratios over n(n-1), multiplied by 4 below nine values.
        double d = spread <= 1.2 ? 0.0 : DirectPairSum(ratios) / (double(n) * double(n - 1));
        if (n < 9)
            d *= 4.0;
        for (int p = 0; p < n; ++p) {
            const Mark expected =
                d > 0.0 && Sounding::TripleDispersion(ratios, p) >= d ? Mark::Marked : Mark::Kept;
            EXPECT_EQ(points[std::size_t(p)].mark, expected) << "trial " << trial << " entry " << p;
        }
    }
}

TEST(SoundingReject, GroupsAreJudgedApart)
{
    // The two groups, at y 5 and y 20, are merged by x, and stable_sort keeps each equal x in
    // group order. Only the first group holds a far value, and the second group's 100s do not
    // enter its centre, so 500 alone is red.
    std::vector<Point> points = Group({100, 101, 99, 100, 102, 98, 100, 500, 100}, 5.0);
    for (const Point& p : Group({100, 101, 99, 100, 102, 98, 100, 100, 100}, 20.0))
        points.push_back(p);
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    Sounding::RejectStep(points, 0, int(points.size()) - 1);
    EXPECT_EQ(RedValues(points), std::vector<double>{500});
}

TEST(SoundingReject, OnlyThePointsInRangeTakePart)
{
    std::vector<Point> points = Group({100, 101, 99, 100, 102, 98, 100, 500, 100});
    // The far point lies outside the range: the eight left have no outlier.
    Sounding::RejectStep(points, 0, 7);
    EXPECT_TRUE(RedValues(points).empty());
}

TEST(SoundingGrouping, PointNearAnInnerKeyJoinsItButBeyondTheLastKeyStartsAGroup)
{
    // 10.005 lies near key 10, which is not the last key, so it joins that group as index 3. With
    // keys 10 and 10.005 alone, the point after the last key starts its own group.
    std::vector<Point> spread = {{1, 5, Mark::Kept}, {2, 10, Mark::Kept}, {3, 20, Mark::Kept}, {4, 10.005, Mark::Kept}};
    const auto three = Sounding::GroupByOrdinate(spread, 0, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].key, 5.0);
    EXPECT_EQ(three[1].key, 10.0);
    ASSERT_EQ(three[1].entries.size(), 2u);
    EXPECT_EQ(three[1].entries[1].index, 3);

    std::vector<Point> single = {{2, 10, Mark::Kept}, {4, 10.005, Mark::Kept}};
    const auto two = Sounding::GroupByOrdinate(single, 0, 1);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].key, 10.005);
}

TEST(SoundingGrouping, KeysAscendAndOnlyBluePointsJoin)
{
    // Only Kept and Marked points make or join groups, so y 7 (Rejected) and the Plain point add
    // no key. The Marked point joining key 12 becomes Earlier, while the Rejected point keeps its
    // mark.
    std::vector<Point> points = {{1, 30, Mark::Kept},    {2, 3, Mark::Kept},  {3, 12, Mark::Kept},
                                 {4, 7, Mark::Rejected}, {5, 3, Mark::Plain}, {6, 12.008, Mark::Marked}};
    const auto groups = Sounding::GroupByOrdinate(points, 0, 5);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].key, 3.0);
    EXPECT_EQ(groups[1].key, 12.0);
    EXPECT_EQ(groups[2].key, 30.0);
    EXPECT_EQ(points[5].mark, Mark::Earlier);
    EXPECT_EQ(points[3].mark, Mark::Rejected);
}

TEST(SoundingGrouping, EqualValueGoesBeforeTheEqualEntries)
{
    // Entries ascend by x, and a new entry equal to existing ones is placed before them, which
    // gives indices 0, 2, 1.
    std::vector<Point> points = {{1, 10, Mark::Kept}, {2, 10, Mark::Kept}, {2, 10, Mark::Kept}};
    const auto groups = Sounding::GroupByOrdinate(points, 0, 2);
    ASSERT_EQ(groups.size(), 1u);
    std::vector<int> order;
    for (const auto& e : groups[0].entries)
        order.push_back(e.index);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
}

TEST(SoundingGrouping, EqualResistivitiesKeepTheirOrderOfAdding)
{
    // SortByRho orders by x and keeps equal values in the order they were added: rows 0 and 2 both
    // have x 5 and stay 0 then 2.
    std::vector<Point> points = {{5, 1, Mark::Kept, 0}, {3, 1, Mark::Kept, 1}, {5, 1, Mark::Kept, 2}, {1, 1, Mark::Kept, 3}};
    Sounding::SortByRho(points);
    std::vector<int> rows;
    for (const Point& p : points)
        rows.push_back(p.row);
    EXPECT_EQ(rows, (std::vector<int>{3, 1, 0, 2}));
}

TEST(SoundingMarks, ClickRejectAndUndo)
{
    std::vector<Point> points = Group({97, 100, 100, 100, 100, 100, 100, 100, 100, 100, 5000});
    // A click marks 97 red; the reject step makes it fuchsia and, over the
    // ten points left, marks 5000 red.
    points[0].mark = Sounding::Clicked(points[0].mark);
    EXPECT_EQ(points[0].mark, Mark::Marked);
    Sounding::RejectStep(points, 0, 10);
    EXPECT_EQ(points[0].mark, Mark::Earlier);
    EXPECT_EQ(points[10].mark, Mark::Marked);
    EXPECT_TRUE(Sounding::Rejectable(points[0].mark));
    // Each undo reverts one step: the first returns the latest red point to Kept and leaves the
    // Earlier one, and the second returns Earlier to Kept.
    Sounding::UndoStep(points, 0, 10);
    EXPECT_EQ(points[10].mark, Mark::Kept);
    EXPECT_EQ(points[0].mark, Mark::Earlier);
    Sounding::UndoStep(points, 0, 10);
    EXPECT_EQ(points[0].mark, Mark::Kept);
}

TEST(SoundingMarks, ClickCycle)
{
    // A click toggles Kept and Marked, sends Earlier back to Kept, and leaves Rejected and Plain
    // unchanged.
    const std::pair<Mark, Mark> cases[] = {{Mark::Kept, Mark::Marked},
                                           {Mark::Marked, Mark::Kept},
                                           {Mark::Earlier, Mark::Kept},
                                           {Mark::Rejected, Mark::Rejected},
                                           {Mark::Plain, Mark::Plain}};
    for (const auto& [before, after] : cases)
        EXPECT_EQ(Sounding::Clicked(before), after);
}

// AtY gives Kept points at x 10 for the depth axes; AtX below gives Plain points at y 1 for the
// resistivity axes.
std::vector<Point> AtY(std::vector<double> ys)
{
    std::vector<Point> points;
    for (double y : ys)
        points.push_back({10.0, y, Mark::Kept, -1});
    return points;
}

std::vector<Point> AtX(std::vector<double> xs)
{
    std::vector<Point> points;
    for (double x : xs)
        points.push_back({x, 1.0, Mark::Plain, -1});
    return points;
}

void ExpectRange(const AxisLimits& actual, double lower, double upper, const char* what)
{
    EXPECT_NEAR(actual.lower, lower, 1e-6 * std::max(1.0, std::fabs(lower))) << what;
    EXPECT_NEAR(actual.upper, upper, 1e-6 * std::max(1.0, std::fabs(upper))) << what;
}

TEST(SoundingAxes, Ranges)
{
    // Log depth 3..70 widens to whole decades, 1..100. Linear depth adds a tenth of the span 67 on
    // each side: 3 - 6.7 = -3.7 and 70 + 6.7 = 76.7. A single multi value of 35 gives its decade,
    // about 10..100.
    ExpectRange(Sounding::DepthAxis(AtY({3, 70, 20}), true), 1, 100, "log depth 3..70");
    ExpectRange(Sounding::DepthAxis(AtY({3, 70, 20}), false), -3.7, 76.7, "linear depth 3..70");
    ExpectRange(Sounding::SingleRhoAxis(AtX({12, 800, 40})), 9.99, 1000.01, "single 12..800");
    ExpectRange(Sounding::SingleRhoAxis(AtX({0.001})), 0.01, 0.11, "single only 0 drawn at 0.001");
    ExpectRange(Sounding::MultiRhoAxis(AtX({0.001, 250})), 0.0009, 1000.01, "multi 0.001..250");
    ExpectRange(Sounding::MultiRhoAxis(AtX({35, 35})), 9.9991, 100.01, "multi one value");
}

TEST(SoundingAxes, WithoutUsableDataEachAxisKeepsItsDefault)
{
    const std::vector<Point> none;
    ExpectRange(Sounding::SingleRhoAxis(none), 0.01, 1000000, "single empty");
    ExpectRange(Sounding::MultiRhoAxis(none), 0.001, 1000000, "multi empty");
    ExpectRange(Sounding::DepthAxis(none, true), 0.1, 2000000, "log depth empty");
    ExpectRange(Sounding::DepthAxis(none, false), 0.1, 2000000, "linear depth empty");
    // A depth of -999999 is left out, so a list holding only it keeps the default.
    ExpectRange(Sounding::DepthAxis(AtY({-999999}), true), 0.1, 2000000, "log depth of a bad point only");
}

TEST(SoundingAxes, LogarithmicBoundsArePositiveAndOrdered)
{
    // The cases cover one value, two close values, a bad depth, a zero and tiny values; every log
    // range must still be finite, positive and increasing.
    const std::vector<std::vector<double>> cases = {{0.01}, {0.01, 0.011}, {-999999, 5, 50}, {0, 3}, {1e-7, 2e-7}};
    for (const auto& ys : cases) {
        const AxisLimits range = Sounding::DepthAxis(AtY(ys), true);
        EXPECT_TRUE(std::isfinite(range.lower) && std::isfinite(range.upper)) << ys.front();
        EXPECT_GT(range.lower, 0.0) << ys.front();
        EXPECT_LT(range.lower, range.upper) << ys.front();
    }
    ExpectRange(Sounding::DepthAxis(AtY({-999999, 5, 50}), true), 1, 100, "bad depth left out");
    const AxisLimits linear = Sounding::DepthAxis(AtY({-999999, 5, 50}), false);
    EXPECT_TRUE(std::isfinite(linear.lower) && std::isfinite(linear.upper));
}

TEST(SoundingPoints, MultiSoundingTakesKeptRowsAndDrawsSmallValuesInSilver)
{
    ScriptedInteraction ui;
    TKytralVorlex data;
    data.SetServices({&ui, nullptr, nullptr});
    // Row 4 is dropped by its keep flag, leaving four points. 0.0005, -20 and NaN are marked
    // Rejected, and 0.0005 is drawn at 0.001. Each y is the record's pseudo-depth.
    const float rhos[] = {50.0f, 0.0005f, -20.0f, std::numeric_limits<float>::quiet_NaN(), 80.0f};
    for (float rho : rhos) {
        TQuintMesure& r = *data.AppendRecord();
        r.HasXyz = 1;
        r.xA = 0, r.xB = 30, r.xM = 10, r.xN = 20;
        r.Rho = rho;
    }
    TRowKeepList rows(5);
    rows[4].Kept = false;
    const std::vector<Point> points = Sounding::MultiPoints(data, rows);
    ASSERT_EQ(points.size(), 4u);
    const Mark marks[] = {Mark::Kept, Mark::Rejected, Mark::Rejected, Mark::Rejected};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points[std::size_t(i)].row, i);
        EXPECT_EQ(points[std::size_t(i)].mark, marks[i]) << i;
        EXPECT_FLOAT_EQ(float(points[std::size_t(i)].y), data.GetPseudoDepth(i));
    }
    EXPECT_DOUBLE_EQ(points[0].x, 50.0);
    EXPECT_DOUBLE_EQ(points[2].x, 0.001);
}

}  // namespace
