/*
 * Tests the position map: FillPositionMap builds dot series and bounds from the kept rows, either
 * as a GPS track or as electrode nodes; RowHighlight gives one row's dots; PositionMapRanges turns
 * bounds into axis ranges; PositionMapResize fits those ranges to a window. Survey writes each Row
 * into a TKytralVorlex record marked HasXyz. Dots flattens MapDot values into tuples so whole
 * series compare at once.
 */
#include "positioning/PositionMap.h"

#include "common/TKytralVorlex.h"
#include "tests/support/KeepList.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Electrode coordinates in the order A, B, M, N, then the stored latitude and longitude, which
// default to 0.
struct Row {
    float xA, yA, xB, yB, xM, yM, xN, yN;
    float latitude = 0;
    float longitude = 0;
};

std::unique_ptr<TKytral> Survey(const std::vector<Row>& rows)
{
    auto data = std::make_unique<TKytralVorlex>();
    for (const Row& row : rows) {
        TQuintMesure& r = *data->AppendRecord();
        r.HasXyz = 1;
        r.xA = row.xA, r.yA = row.yA, r.xB = row.xB, r.yB = row.yB;
        r.xM = row.xM, r.yM = row.yM, r.xN = row.xN, r.yN = row.yN;
        r.Latitude = row.latitude;
        r.Longitude = row.longitude;
    }
    return data;
}

using Dot = std::tuple<double, double, MapColour>;

std::vector<Dot> Dots(const std::vector<MapDot>& dots)
{
    std::vector<Dot> result;
    for (const MapDot& d : dots)
        result.emplace_back(d.x, d.y, d.colour);
    return result;
}

TEST(PositionMapFill, GpsTrackPlotsTheStoredPositionsOfTheKeptRows)
{
    // Row 1 is dropped. Row 2's 0,0 position is still plotted. Each dot takes longitude as x and
    // latitude as y, so the bounds run from x 0 to 221.5 and reach up to y 4851.
    const auto data = Survey({{0, 0, 1, 0, 2, 0, 3, 0, 4851.0f, 221.5f},
                                       {0, 0, 1, 0, 2, 0, 3, 0, 4852.0f, 222.5f},
                                       {0, 0, 1, 0, 2, 0, 3, 0, 0, 0}});
    const PositionMapContent content =
        FillPositionMap(*data, KeepList({true, false, true}), PositionMapMode::GpsTrack, std::nullopt);
    EXPECT_EQ(Dots(content.series1), (std::vector<Dot>{{221.5, 4851.0, MapColour::Blue}, {0, 0, MapColour::Blue}}));
    EXPECT_TRUE(content.series3.empty());
    EXPECT_EQ(content.bounds.minX, 0.0f);
    EXPECT_EQ(content.bounds.maxX, 221.5f);
    EXPECT_EQ(content.bounds.maxY, 4851.0f);
}

TEST(PositionMapFill, NodesAreDrawnOnceTheFirstMetDecidingTheirSeries)
{
    // Row 0's M lies 0.0005 from its A; row 1's A stands at row 0's N, its
    // B at the hidden remote.
    const auto data = Survey({{0, 0, 10, 0, 0.0005f, 0, 5, 0}, {5, 0, 999, 0, 20, 0, 21, 1}});
    // In both cases, A and B come out red in series1, and M and N come out navy in series3. Row
    // 0's M is merged into A and not drawn again. Row 1's A is merged into the navy point at (5,
    // 0). Hiding the remote at (999, 0) removes it, and maxX falls from 999 to 21.
    const struct {
        const char* what;
        std::optional<TMapPoint> remote;
        std::vector<Dot> series1;
        std::vector<Dot> series3;
        float maxX;
    } cases[] = {
        {"every electrode", std::nullopt,
         {{0, 0, MapColour::Red}, {10, 0, MapColour::Red}, {999, 0, MapColour::Red}},
         {{5, 0, MapColour::Navy}, {20, 0, MapColour::Navy}, {21, 1, MapColour::Navy}},
         999},
        {"the remote hidden", TMapPoint{999, 0},
         {{0, 0, MapColour::Red}, {10, 0, MapColour::Red}},
         {{5, 0, MapColour::Navy}, {20, 0, MapColour::Navy}, {21, 1, MapColour::Navy}},
         21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PositionMapContent content =
            FillPositionMap(*data, KeepList({true, true}), PositionMapMode::Nodes, c.remote);
        EXPECT_EQ(Dots(content.series1), c.series1);
        EXPECT_EQ(Dots(content.series3), c.series3);
        EXPECT_EQ(content.bounds.maxX, c.maxX);
        EXPECT_EQ(content.bounds.minX, 0.0f);
        EXPECT_EQ(content.bounds.maxY, 1.0f);
    }
}

TEST(PositionMapFill, HighlightsTheRowsElectrodesOrPosition)
{
    // GpsTrack highlights the one position. Nodes highlights A and B in fuchsia and M and N in
    // aqua, in that order. A row past the last record gives nothing.
    const auto data = Survey({{0, 0, 10, 0, 4, 1, 5, 1, 4851.0f, 221.5f}});
    EXPECT_EQ(Dots(RowHighlight(*data, 0, PositionMapMode::GpsTrack)),
              (std::vector<Dot>{{221.5, 4851.0, MapColour::Blue}}));
    EXPECT_EQ(Dots(RowHighlight(*data, 0, PositionMapMode::Nodes)),
              (std::vector<Dot>{{0, 0, MapColour::Fuchsia},
                                {10, 0, MapColour::Fuchsia},
                                {4, 1, MapColour::Aqua},
                                {5, 1, MapColour::Aqua}}));
    EXPECT_TRUE(RowHighlight(*data, 1, PositionMapMode::Nodes).empty());
}

TEST(PositionMapRanges, GiveEqualSpansForTheTrackAndMarginsForTheNodes)
{
    // Builds bounds by widening empty bounds with the two corners.
    const auto bounds = [](float minX, float maxX, float minY, float maxY) {
        MapBounds b;
        b.Widen(minX, minY);
        b.Widen(maxX, maxY);
        return b;
    };
    // For the track, the shorter span is stretched up from its lower bound to equal the longer
    // one: 0..2 against 10..20 gives x 0..10. For nodes, each axis gets 5 % of its span on both
    // sides: 100 gives -5..105 and 20 gives -11..11. Empty bounds give -1..1 in either mode.
    const struct {
        const char* what;
        PositionMapMode mode;
        MapBounds bounds;
        TMapRanges ranges;
    } cases[] = {
        {"track taller than wide", PositionMapMode::GpsTrack, bounds(0, 2, 10, 20), {0, 10, 10, 20}},
        {"track wider than tall", PositionMapMode::GpsTrack, bounds(0, 20, 10, 12), {0, 20, 10, 30}},
        {"nodes", PositionMapMode::Nodes, bounds(0, 100, -10, 10), {-5, 105, -11, 11}},
        {"no point", PositionMapMode::Nodes, MapBounds{}, {-1, 1, -1, 1}},
        {"no point on the track", PositionMapMode::GpsTrack, MapBounds{}, {-1, 1, -1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TMapRanges r = PositionMapRanges(c.mode, c.bounds);
        EXPECT_DOUBLE_EQ(r.xLower, c.ranges.xLower);
        EXPECT_DOUBLE_EQ(r.xUpper, c.ranges.xUpper);
        EXPECT_DOUBLE_EQ(r.yLower, c.ranges.yLower);
        EXPECT_DOUBLE_EQ(r.yUpper, c.ranges.yUpper);
    }
}

TEST(PositionMapResize, GivesBothAxesOneScaleInTheRoomLeft)
{
    // The window's panels: 56 pixels of buttons and a label of 20.
    const struct {
        const char* what;
        TMapRanges ranges;
        int width, height;
        TMapRanges expected;
        int chartWidth, chartHeight;
    } cases[] = {
        {"wide window, wide data", {0, 100, 0, 50}, 700, 500, {0, 100, -25, 75}, 374, 374},
        {"narrow window, tall data", {0, 50, 0, 100}, 400, 1000, {-25, 75, 0, 100}, 350, 350},
        {"one x", {5, 5, 0, 10}, 700, 500, {0, 10, 0, 10}, 374, 374},
        {"below 100 pixels the room", {0, 10, 0, 10}, 120, 150, {0, 10, 0, 10}, 70, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TMapLayout layout = PositionMapResize(c.ranges, c.width, c.height, 56, 20);
        EXPECT_DOUBLE_EQ(layout.ranges.xLower, c.expected.xLower);
        EXPECT_DOUBLE_EQ(layout.ranges.xUpper, c.expected.xUpper);
        EXPECT_DOUBLE_EQ(layout.ranges.yLower, c.expected.yLower);
        EXPECT_DOUBLE_EQ(layout.ranges.yUpper, c.expected.yUpper);
        EXPECT_EQ(layout.width, c.chartWidth);
        EXPECT_EQ(layout.height, c.chartHeight);
    }
}

}  // namespace
