/*
 * Tests the node map helpers. They list distinct plan positions and their elevations, compare
 * floats by relative nearness, and find preset positions. They also read chosen or typed nodes,
 * and compute ranges and a square layout for the map.
 */
#include "processing/NodeMap.h"

#include "platform/AppError.h"
#include "platform/NumberFormat.h"

#include <QStringList>
#include "tests/support/QtPrinters.h"
#include "tests/support/RegionalText.h"

#include <gtest/gtest.h>

namespace {

// Turns each distinct plan position into its shown "x, y" text.
QStringList PlanTexts(const std::vector<TXYZPoint>& nodes)
{
    QStringList texts;
    for (const TMapPoint& p : DistinctPlanPositions(nodes))
        texts.append(PlanPositionText(p));
    return texts;
}

// Shows the elevations found at one plan position.
QStringList ElevationTexts(const std::vector<TXYZPoint>& nodes, const TMapPoint& at)
{
    QStringList texts;
    for (double z : ElevationsAt(nodes, at))
        texts.append(NodeCoordinateText(z));
    return texts;
}

TEST(NodeMap, ListsEachPlanPositionOnceInTheOrderMetWithItsElevations)
{
    struct Case {
        const char* what;
        std::vector<TXYZPoint> nodes;
        QStringList plan;
        QStringList elevationsOfFirst;
    };
    // Positions a relative 1e-7 apart are listed once, but the elevations at the first position
    // include only that exact node. Elevations come back in ascending order, and -0.0 counts as 0.
    const Case cases[] = {
        {"two elevations at one position", {{10, 0, 0}, {10, 0, -2}}, {"10, 0"}, {"-2", "0"}},
        {"stored floats shown as they are", {{double(12.4f), 2.5, double(12.4f)}}, {"12.3999996185303, 2.5"}, {"12.3999996185303"}},
        {"positions a relative 1e-7 apart are one",
         {{1000.0, 5.0, 0.0}, {1000.00006103515625, 5.0, 1.0}, {1000.0, 5.0000005, 2.0}},
         {"1000, 5"},
         {"0"}},
        {"positions a relative 5e-4 apart are two", {{1000.0, 5.0, 0.0}, {1000.5, 5.0, 0.0}}, {"1000, 5", "1000.5, 5"}, {"0"}},
        {"order of first appearance", {{1, 3, 0}, {2, 1, 0}, {2, 3, 0}, {1, 3, 5}}, {"1, 3", "2, 1", "2, 3"}, {"0", "5"}},
        {"zeros", {{0, 0, 0}, {0, -0.0, 1}}, {"0, 0"}, {"0", "1"}},
        {"no node", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlanTexts(c.nodes), Regional(c.plan));
        const std::vector<TMapPoint> positions = DistinctPlanPositions(c.nodes);
        if (!positions.empty()) {
            EXPECT_EQ(ElevationTexts(c.nodes, positions.front()), Regional(c.elevationsOfFirst));
        }
    }
}

TEST(NodeMap, NearEqualityIsRelativeAndTwoZerosAreEqual)
{
    struct Case {
        float a, b;
        bool equal;
    };
    // The tolerance lies between a relative 1e-6 and 1e-5, so 1e6 and 1e6 + 1 are equal but 1e6 +
    // 2 is not. There is no absolute floor: 0 and 1e-30 differ.
    const Case cases[] = {
        {0.0f, 0.0f, true},          {0.0f, 1e-30f, false},       {1.0f, 1.000001f, true},
        {1.0f, 1.00001f, false},     {-5.0f, -5.000005f, true},   {1e6f, 1e6f + 1.0f, true},
        {1e6f, 1e6f + 2.0f, false},  {3.0f, -3.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatsNearlyEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(NodeMap, ManyDistinctPositionsAreListedWithoutLosingAny)
{
    // A grid of 100 x 100 nodes on several elevations: each plan position once.
    std::vector<TXYZPoint> nodes;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            for (int z = 0; z < 3; ++z)
                nodes.push_back({x * 0.5, y * 2.0 - 50.0, double(z)});
    // Positions keep first-appearance order with x outermost, so index 101 is x step 1 (0.5) and y
    // step 1 (2 - 50 = -48).
    const std::vector<TMapPoint> positions = DistinctPlanPositions(nodes);
    ASSERT_EQ(positions.size(), 10000u);
    EXPECT_EQ(positions[101].x, 0.5f);
    EXPECT_EQ(positions[101].y, -48.0f);
}

TEST(NodeMap, PresetsFindTheirPositionAndElevation)
{
    const std::vector<TMapPoint> positions = {{10, 0}, {12.4f, 3}};
    // An index into the position list, or -1 when no position matches.
    EXPECT_EQ(FindPlanPosition(positions, double(12.4f), 3.0), 1);
    EXPECT_EQ(FindPlanPosition(positions, 11.0, 0.0), -1) << "no node there";

    // Elevations of a metre and more that are no halves: the float decides.
    const std::vector<double> elevations = {double(-2.0f), double(12.4f), double(153.7f)};
    // A double 12.4 still finds the float 12.4 stored as a double.
    EXPECT_EQ(FindElevation(elevations, 12.4), 1);
    EXPECT_EQ(FindElevation(elevations, double(12.4f)), 1);
    EXPECT_EQ(FindElevation(elevations, 153.7), 2);
    EXPECT_EQ(FindElevation(elevations, 12.5), -1);
}

TEST(NodeMap, ChosenAndTypedPositionsNeedNumbers)
{
    const TXYZPoint node = ChosenNode(TMapPoint{10, 0}, QStringLiteral("-2"));
    EXPECT_EQ(node.x, 10.0);
    EXPECT_EQ(node.z, -2.0);
    // No chosen position throws AppError, while an unreadable or empty number throws NumberError.
    EXPECT_THROW(ChosenNode(std::nullopt, QStringLiteral("0")), AppError);
    EXPECT_THROW(ChosenNode(TMapPoint{}, QStringLiteral("")), NumberError);
    EXPECT_THROW(TypedPosition(QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("0")), NumberError);
    EXPECT_EQ(TypedPosition(QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("0.5")).z, 0.5);
}

TEST(NodeMap, RangesAddAMarginAndFallBackWithoutNodes)
{
    // Each range grows by 5% of its span on both sides: x 0 to 100 becomes -5 to 105, and y 10 to
    // 30 becomes 9 to 31. Without nodes the ranges still have a lower end below the upper.
    const TMapRanges r = NodeMapRanges({{0, 10, 0}, {100, 30, 0}});
    EXPECT_DOUBLE_EQ(r.xLower, -5.0);
    EXPECT_DOUBLE_EQ(r.xUpper, 105.0);
    EXPECT_DOUBLE_EQ(r.yLower, 9.0);
    EXPECT_DOUBLE_EQ(r.yUpper, 31.0);
    const TMapRanges none = NodeMapRanges({});
    EXPECT_LT(none.xLower, none.xUpper);
    EXPECT_LT(none.yLower, none.yUpper);
}

TEST(NodeMap, ResizeMakesTheMapSquareWithinTheRoomLeft)
{
    struct Case {
        const char* what;
        TMapRanges ranges;
        int formWidth, formHeight;
        TMapRanges expected;
        int width, height;
    };
    // Room: width - 285 across, height - 85 down.
    const Case cases[] = {
        {"narrower room than high: the width decides", {0, 100, 0, 50}, 525, 500, {0, 100, -25, 75}, 240, 240},
        {"lower room than wide: the height decides", {0, 50, 0, 100}, 900, 385, {-25, 75, 0, 100}, 300, 300},
        {"a span too small for 100 pixels takes the room", {0, 100, 0, 100}, 335, 135, {0, 100, 0, 100}, 50, 50},
        {"all nodes at one x", {5, 5, 0, 40}, 525, 500, {-15, 25, 0, 40}, 240, 240},
        {"a single node", {5, 5, 2, 2}, 525, 500, {5, 5, 2, 2}, 240, 415},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Case one has room 240 by 415, so the side is 240 and y widens to span 100 around 25. In
        // case four the zero x span takes y's span of 40 around 5. A single node keeps its ranges
        // and gets the whole room.
        const TMapLayout layout = NodeMapResize(c.ranges, c.formWidth, c.formHeight);
        EXPECT_DOUBLE_EQ(layout.ranges.xLower, c.expected.xLower);
        EXPECT_DOUBLE_EQ(layout.ranges.xUpper, c.expected.xUpper);
        EXPECT_DOUBLE_EQ(layout.ranges.yLower, c.expected.yLower);
        EXPECT_DOUBLE_EQ(layout.ranges.yUpper, c.expected.yUpper);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
    }
}

}  // namespace
