/*
 * Checks the colour, value and axis helpers behind the column graph, then BuildColumnGraph itself.
 * The builder runs on a small survey with three levels, and each test may edit the fixture's keep
 * list before building. The expected colours are packed integers, so a hue case and a colour case
 * can be read together: series 0 gives hue 0.9995, which packs to 252, 27, 28.
 */
#include "plots/ColumnGraph.h"

#include "common/TKytralVorlex.h"
#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnGraphColours, LevelBandsWalkTheHues)
{
    struct Case {
        int series, count;
        float hue;
    };
    // Series 0, 20, 40, 80 and 1280 all give 0.9995. Series 2560 of 3000 gives 440 / 3000 × 0.85 +
    // 0.15, about 0.2747.
    const Case cases[] = {
        {0, 25, 0.9995f},     {20, 25, 0.9995f},    {19, 25, 0.192f},     {39, 40, 0.192f},
        {40, 80, 0.9995f},    {79, 80, 0.17075f},   {80, 200, 0.9995f},   {1280, 2000, 0.9995f},
        {2560, 3000, 440.0f / 3000.0f * 0.85f + 0.15f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LevelHue(c.series, c.count), c.hue, 1e-5f) << c.series << " of " << c.count;
}

TEST(ColumnGraphColours, HueToColorHasRedInTheLowByte)
{
    struct Case {
        float hue;
        uint32_t colour;
    };
    // Packing is red | green << 8 | blue << 16. So hue 1/3 gives green 252 with 27 in the other
    // channels, and 2/3 gives blue 252.
    const Case cases[] = {
        {0.9995f, 252u | 27u << 8 | 28u << 16},
        {0.192f, 218u | 252u << 8 | 27u << 16},
        {1.0f / 3.0f, 27u | 252u << 8 | 27u << 16},
        {2.0f / 3.0f, 27u | 27u << 8 | 252u << 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HueToColor(c.hue), c.colour) << c.hue;
}

TEST(ColumnGraphValues, DifferFromTheGridCellWhereTheGraphNeedsIt)
{
    TQuintMesure r;
    r.M = 9999.0f;
    r.Vab = 99999.0f;
    r.In = 0.00005f;
    r.Rho = 42.0f;
    r.Status.SetChannel(3);
    TColeColeEntry cole{};
    cole.Tau = 0.25f;
    // Column 7 reads M but shows 0 while M is 9999, and 12.5 once M is ordinary.
    EXPECT_EQ(GraphedColumnValue(r, cole, 7), 0.0);
    // Column 65 gives 99999 while Vab is 99999, then 0 for Vab 10 over a current of 0.00005, then
    // 10 / 2 = 5 once In is 2.
    EXPECT_EQ(GraphedColumnValue(r, cole, 65), 99999.0);
    EXPECT_EQ(GraphedColumnValue(r, cole, 5), 42.0);
    // Column 69 shows the channel, column 70 the overload flag as 0 or 1, and column 77 shows Tau
    // × 1000, so 0.25 becomes 250.
    EXPECT_EQ(GraphedColumnValue(r, cole, 69), 3.0);
    EXPECT_EQ(GraphedColumnValue(r, cole, 70), 0.0);
    EXPECT_EQ(GraphedColumnValue(r, cole, 77), 250.0);
    r.Status.SetOverload(true);
    EXPECT_EQ(GraphedColumnValue(r, cole, 70), 1.0);
    r.Vab = 10.0f;
    EXPECT_EQ(GraphedColumnValue(r, cole, 65), 0.0);
    r.In = 2.0f;
    EXPECT_EQ(GraphedColumnValue(r, cole, 65), 5.0);
    r.M = 12.5f;
    EXPECT_EQ(GraphedColumnValue(r, cole, 7), 12.5);
    // Numbers outside the graphed columns, negatives included, give 0.
    for (int outside : {0, 11, 68, 74, 75, 76, 80, -1})
        EXPECT_EQ(GraphedColumnValue(r, cole, outside), 0.0) << outside;
}

TEST(ColumnGraphAxis, FlatCurvesGetARangeAroundTheirValue)
{
    struct Case {
        double value, lower, upper;
    };
    // A flat value v gets v ± 0.1% of |v|, so 5 gives 4.995..5.005. Zero has no size to scale, so
    // it gets -1..1.
    const Case cases[] = {{5.0, 4.995, 5.005}, {-5.0, -5.005, -4.995}, {0.0, -1.0, 1.0}};
    for (const Case& c : cases) {
        const AxisLimits limits = FlatAxisRange(c.value);
        EXPECT_DOUBLE_EQ(limits.lower, c.lower) << c.value;
        EXPECT_DOUBLE_EQ(limits.upper, c.upper) << c.value;
    }
}

class ColumnGraphFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Eight electrodes 2 m apart from 10 m, three levels and Rho 50 everywhere; the first
        // label confirms the positions 10 to 16.
        data = SurveyBuilder().Electrodes(8, 2.0f, 10.0f).Array(0).Levels(3).Rho(50.0f).Build();
        rows.resize(std::size_t(data->RecordCount()));
    }
    std::vector<QString> Titles(const ColumnGraphData& graph) const
    {
        std::vector<QString> titles;
        for (const ColumnGraphLevel& level : graph.levels)
            titles.push_back(level.title);
        return titles;
    }
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
};

TEST_F(ColumnGraphFill, OneCurvePerLevelInKeyOrder)
{
    const ColumnGraphData graph = BuildColumnGraph(*data, rows, 6, false);
    EXPECT_FALSE(graph.circles);
    // Levels come out in ascending key order, and the points of all curves add up to one per row.
    EXPECT_EQ(Titles(graph), (std::vector<QString>{"Level1", "Level2", "Level3"}));
    std::size_t points = 0;
    for (const ColumnGraphLevel& level : graph.levels) {
        points += level.points.size();
        for (const ColumnGraphPoint& p : level.points)
            EXPECT_EQ(p.y, 50.0);
    }
    EXPECT_EQ(points, rows.size());
    EXPECT_EQ(graph.levels[0].colour, 252u | 27u << 8 | 28u << 16);
    const ColumnGraphPoint& first = graph.levels[0].points[0];
    // The label joins the four electrode positions with two decimals, and x is their mean: (10 +
    // 12 + 14 + 16) / 4 = 13.
    EXPECT_EQ(first.label, QStringLiteral("10.00 / 12.00 / 14.00 / 16.00"));
    EXPECT_DOUBLE_EQ(first.x, 13.0);
}

TEST_F(ColumnGraphFill, PositionColumnsAreDotsAtTheRowIndex)
{
    // Column 67 is expected to plot dots at each row's index, so the sorted x values run 0, 1, 2
    // and so on, with no gap or repeat.
    const ColumnGraphData graph = BuildColumnGraph(*data, rows, 67, false);
    ASSERT_TRUE(graph.circles);
    std::vector<double> xs;
    for (const ColumnGraphLevel& level : graph.levels)
        for (const ColumnGraphPoint& p : level.points)
            xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(xs[i], double(i));
}

TEST_F(ColumnGraphFill, ScatterDrawsDotsAtTheMidPoint)
{
    // The scatter flag turns an ordinary column into dots but keeps x at the electrode mean.
    const ColumnGraphData graph = BuildColumnGraph(*data, rows, 6, true);
    EXPECT_TRUE(graph.circles);
    EXPECT_DOUBLE_EQ(graph.levels[0].points[0].x, 13.0);
}

TEST_F(ColumnGraphFill, IgnoredRowsAndTheirLevelsAreLeftOut)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].Kept = data->GetLevel(int(i), data->GetMinSpacing(rows, false)) != 60;
    const ColumnGraphData graph = BuildColumnGraph(*data, rows, 6, false);
    EXPECT_EQ(Titles(graph), (std::vector<QString>{"Level1", "Level2"}));
}

}  // namespace
