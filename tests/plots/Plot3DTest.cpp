/*
 * Tests the data side of the 3D plot: the colour ramp and the range boxes that bound it, the model
 * BuildPlot3D makes from kept rows, the split of values into colour series, point labels and the
 * zoom limits. TenRows gives known values and positions, and AllKept marks every record kept. Each
 * model is built from an option set {quantity, electrodes, third flag}, where quantity 0 is Rho
 * and 1 is M. The third flag keeps the elevations when true and measures from zero when false.
 */
#include "plots/Plot3D.h"

#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

namespace {

// Ten dipole-dipole rows of one level over 13 electrodes 5 m apart, all at an
// elevation of 2 m, with Rho 10, 20 .. 100 and M 1 .. 10.
std::unique_ptr<TKytral> TenRows()
{
    return SurveyBuilder()
        .Electrodes(13, 5.0f)
        .Levels(1)
        .Each([](int row, TQuintMesure& r) {
            r.Rho = 10.0f * float(row + 1);
            r.M = float(row + 1);
            r.zA = r.zB = r.zM = r.zN = 2.0f;
        })
        .Build();
}

TRowKeepList AllKept(const TKytral& data)
{
    return TRowKeepList(std::size_t(data.RecordCount()), TRowKeepEntry{true, {}});
}

struct Channels {
    int red, green, blue;
};

Channels Truncated(const Rgba& c)
{
    // Truncating the double channels toward zero lets a ramp value such as 204.x compare as 204.
    return {int(c.red), int(c.green), int(c.blue)};
}

TEST(Plot3DColour, RampOverTenToHundred)
{
    struct Case {
        double value, lo, hi;
        Channels colour;
    };
    // The ends of the range are pure blue and red. Values outside the range are dimmed to 204 of
    // the end colour. The middle of 10..100, 55, is pure green, and an empty range or NaN gives
    // black.
    const Case cases[] = {
        {10, 10, 100, {0, 0, 255}},   {55, 10, 100, {0, 255, 0}},     {100, 10, 100, {255, 0, 0}},
        {5, 10, 100, {0, 0, 204}},    {500, 10, 100, {204, 0, 0}},    {40, 40, 60, {0, 0, 255}},
        {20, 40, 60, {0, 0, 204}},    {90, 40, 60, {204, 0, 0}},      {42, 42, 42, {0, 0, 0}},
        {7, 42, 42, {0, 0, 0}},       {std::nan(""), 10, 100, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rgba rgb = ValueToRgb(c.value, c.lo, c.hi);
        const Channels got = Truncated(rgb);
        EXPECT_EQ(got.red, c.colour.red) << c.value << " on " << c.lo << ".." << c.hi;
        EXPECT_EQ(got.green, c.colour.green) << c.value << " on " << c.lo << ".." << c.hi;
        EXPECT_EQ(got.blue, c.colour.blue) << c.value << " on " << c.lo << ".." << c.hi;
        EXPECT_EQ(rgb.alpha, 255.0);
    }
}

TEST(Plot3DColour, ApplyRangeFromTheBoxes)
{
    struct Case {
        const char* min;
        const char* max;
        double lo, hi;
    };
    // Swapped boxes are put in order. Each bound is clamped into the data range 10..100, and an
    // unreadable or empty box takes the data bound. Bounds that end up equal get a span of 0.1, so
    // 50/50 gives 50..50.1 and 1e9/2e9 gives 100..100.1.
    const Case cases[] = {
        {"40", "60", 40, 60},   {"80", "20", 20, 80},     {"5", "500", 10, 100}, {"50", "50", 50, 50.1},
        {"x", "60", 10, 60},    {"", "", 10, 100},        {"30", "x", 30, 100},  {"1e9", "2e9", 100, 100.1},
        {"-5", "12.5", 10, 12.5},
    };
    for (const Case& c : cases) {
        const ColourRange range = ApplyColourRange(QString::fromLatin1(c.min), QString::fromLatin1(c.max), 10, 100);
        EXPECT_DOUBLE_EQ(range.lo, c.lo) << c.min << " / " << c.max;
        EXPECT_DOUBLE_EQ(range.hi, c.hi) << c.min << " / " << c.max;
    }
}

TEST(Plot3DModel, PointsBelowTheMidPointsInRowOrder)
{
    const auto data = TenRows();
    const TRowKeepList rows = AllKept(*data);
    // With 5 m spacing the first midpoint is at 7.5 m. Each point's y is the 2 m elevation minus
    // its pseudo-depth, so every point lies below the electrodes.
    const Plot3DModel model = BuildPlot3D(*data, rows, {0, false, true});
    ASSERT_EQ(model.points.size(), 10u);
    EXPECT_EQ(model.FirstPointSubset(), 0);
    EXPECT_TRUE(model.electrodes.empty());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(model.rows[std::size_t(i)], i);
        EXPECT_FLOAT_EQ(model.points[std::size_t(i)].x, 7.5f + 5.0f * float(i));
        EXPECT_FLOAT_EQ(model.points[std::size_t(i)].z, 0.0f);
        EXPECT_FLOAT_EQ(model.points[std::size_t(i)].y, 2.0f - data->GetPseudoDepth(i));
        EXPECT_LT(model.points[std::size_t(i)].y, 2.0f);
    }
    EXPECT_EQ(model.valueMin, 10.0);
    EXPECT_EQ(model.valueMax, 100.0);
}

TEST(Plot3DModel, ElectrodesComeFirst)
{
    const auto data = SurveyBuilder().Electrodes(24, 5.0f).Levels(3).Build();
    const Plot3DModel model = BuildPlot3D(*data, AllKept(*data), {0, true, true});
    ASSERT_EQ(model.electrodes.size(), 24u);
    // Electrodes take the first subsets, so the points start after all 24. The last electrode sits
    // at 23 × 5 = 115 m.
    EXPECT_EQ(model.FirstPointSubset(), 24);
    EXPECT_EQ(model.points.size(), std::size_t(data->RecordCount()));
    EXPECT_FLOAT_EQ(model.electrodes[23].x, 115.0f);
    // ARGB order: alpha 0xFF, then blue 0x80.
    EXPECT_EQ(kElectrodeArgb, 0xFF000080u);
}

TEST(Plot3DModel, TopographyUpPutsElectrodesAtZeroAndPointsAtMinusDepth)
{
    const auto data = TenRows();
    const Plot3DModel down = BuildPlot3D(*data, AllKept(*data), {0, true, true});
    // With the third flag false, the 2 m elevation is dropped: electrodes sit at 0 and points at
    // minus their pseudo-depth.
    const Plot3DModel up = BuildPlot3D(*data, AllKept(*data), {0, true, false});
    ASSERT_EQ(up.electrodes.size(), 13u);
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_FLOAT_EQ(down.electrodes[i].y, 2.0f);
        EXPECT_FLOAT_EQ(up.electrodes[i].y, 0.0f);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(up.points[std::size_t(i)].y, -data->GetPseudoDepth(i));
}

TEST(Plot3DModel, IgnoredRowsAndMarkedMAreLeftOutOfBothViews)
{
    auto data = TenRows();
    // Both M = 9999 and M = 12000 are expected to drop their rows from the Rho view as well as the
    // IP view.
    data->Record(3)->M = 9999.0f;
    data->Record(6)->M = 12000.0f;
    TRowKeepList rows = AllKept(*data);
    rows[1].Kept = false;
    for (int quantity : {0, 1}) {
        const Plot3DModel model = BuildPlot3D(*data, rows, {quantity, false, true});
        EXPECT_EQ(model.rows, (std::vector<int>{0, 2, 4, 5, 7, 8, 9})) << quantity;
    }
    const Plot3DModel ip = BuildPlot3D(*data, rows, {1, false, true});
    // The IP bounds come from the M values of the remaining rows, 1..10, so the large marked
    // values do not stretch the range.
    EXPECT_EQ(ip.valueMin, 1.0);
    EXPECT_EQ(ip.valueMax, 10.0);
}

TEST(Plot3DModel, NoPointKeepsTheStartBoundsAndHidesTheScale)
{
    const auto data = TenRows();
    TRowKeepList rows = AllKept(*data);
    for (TRowKeepEntry& e : rows)
        e.Kept = false;
    const Plot3DModel model = BuildPlot3D(*data, rows, {0, true, true});
    EXPECT_TRUE(model.points.empty());
    EXPECT_TRUE(model.electrodes.empty());
    // With no point, the bounds keep their starting constants and the colour scale is hidden.
    EXPECT_EQ(model.valueMin, kNoValueMin);
    EXPECT_EQ(model.valueMax, kNoValueMax);
    EXPECT_FALSE(ColourScaleShown(model, model.valueMin, model.valueMax));
}

TEST(Plot3DModel, ScaleHiddenForANarrowRange)
{
    const auto data = TenRows();
    const Plot3DModel model = BuildPlot3D(*data, AllKept(*data), {0, false, true});
    struct Case {
        double lo, hi;
        bool shown;
    };
    // A span of 0.009 hides the scale while 0.02 shows it, and a reversed range is hidden.
    const Case cases[] = {{10, 100, true}, {50, 50, false}, {50, 50.009, false}, {50, 50.02, true}, {60, 59.995, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ColourScaleShown(model, c.lo, c.hi), c.shown) << c.lo << ".." << c.hi;
}

TEST(Plot3DModel, LabelsFollowTheSeparators)
{
    auto data = TenRows();
    data->Record(7)->M = 12.34f;
    data->Record(7)->Rho = 153.27f;
    const NumberSeparators point = NumberSeparators::Point();
    const NumberSeparators comma{QStringLiteral(","), QStringLiteral(".")};
    const Plot3DModel rho = BuildPlot3D(*data, AllKept(*data), {0, false, true});
    const Plot3DModel ip = BuildPlot3D(*data, AllKept(*data), {1, false, true});
    // Rho is shown with one decimal (153.27 becomes 153.3) and M gets one more leading blank. The
    // decimal mark comes from the separators passed in.
    EXPECT_EQ(rho.Label(7, point), QStringLiteral("#7   Rho =153.3 ohm.m"));
    EXPECT_EQ(rho.Label(7, comma), QStringLiteral("#7   Rho =153,3 ohm.m"));
    EXPECT_EQ(ip.Label(7, point), QStringLiteral("#7    M =12.3"));
    EXPECT_EQ(ip.Label(7, comma), QStringLiteral("#7    M =12,3"));
}

int ChannelGap(const Rgba& a, const Rgba& b)
{
    return int(std::max({std::fabs(a.red - b.red), std::fabs(a.green - b.green), std::fabs(a.blue - b.blue)}));
}

TEST(Plot3DColourSeries, EachPointNearItsRampColour)
{
    std::vector<double> values;
    for (int i = 0; i <= 1000; ++i)
        values.push_back(10.0 + 0.09 * i);
    values.push_back(5.0);
    values.push_back(120.0);
    const int ramp = 64;
    // The first 64 series split 10..100 into equal bins. The next two hold the values below and
    // above the range, and the last is where equal bounds put every value.
    const ColourSeries series = SplitIntoColourSeries(values, 10.0, 100.0, ramp);
    ASSERT_EQ(series.members.size(), std::size_t(ramp + 3));
    std::size_t placed = 0;
    for (std::size_t s = 0; s < series.members.size(); ++s) {
        for (int i : series.members[s]) {
            ++placed;
            // A bin spans 1/64 of the ramp, along which a channel moves at most
            // 4 x 255 per unit: the bin's centre colour is within 8 of the point's.
            EXPECT_LE(ChannelGap(series.colours[s], ValueToRgb(values[std::size_t(i)], 10.0, 100.0)), 8)
                << values[std::size_t(i)] << " in series " << s;
        }
    }
    EXPECT_EQ(placed, values.size());
    EXPECT_EQ(series.members[std::size_t(ramp)], std::vector<int>{1001});
    EXPECT_EQ(series.members[std::size_t(ramp + 1)], std::vector<int>{1002});
    // The below-range and above-range series take the same dimmed 204 blue and 204 red as
    // ValueToRgb.
    EXPECT_EQ(int(series.colours[std::size_t(ramp)].blue), 204);
    EXPECT_EQ(int(series.colours[std::size_t(ramp + 1)].red), 204);
}

TEST(Plot3DColourSeries, EqualValuesAreBlack)
{
    const ColourSeries series = SplitIntoColourSeries({42.0, 42.0, 42.0}, 42.0, 42.0);
    EXPECT_EQ(series.members.back(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ChannelGap(series.colours.back(), Rgba{}), 0);
}

TEST(Plot3DZoomState, StopsAtBothEnds)
{
    Plot3DZoom zoom;
    // The zoom starts at a distance of -24. Each wheel step of 120 moves it by 1, and it stops at
    // -14 going in and at -34 going out. At either end, Plus and Wheel return false and the
    // distance stays put.
    EXPECT_EQ(zoom.ZDistance(), -24);
    while (zoom.ZDistance() < -20)
        zoom.Plus();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(zoom.Wheel(120));
    EXPECT_EQ(zoom.ZDistance(), -15);
    EXPECT_TRUE(zoom.Wheel(120));
    EXPECT_EQ(zoom.ZDistance(), -14);
    EXPECT_FALSE(zoom.Plus());
    EXPECT_FALSE(zoom.Wheel(0));
    EXPECT_EQ(zoom.ZDistance(), -14);
    while (zoom.Wheel(-120)) {
    }
    EXPECT_EQ(zoom.ZDistance(), -34);
    // Zooming out to -34 gives a smaller camera zoom than the default.
    EXPECT_GT(Plot3DZoom().CameraZoom(), zoom.CameraZoom());
}

}  // namespace
