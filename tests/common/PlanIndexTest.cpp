/*
 * Checks a point index against a brute-force scan. Points along three directions, plus a few
 * non-finite and extreme coordinates, are indexed. Hundreds of rectangles of many sizes are then
 * queried, and each query's ids, once sorted, must equal the ids that OpenRect::Contains picks in
 * a linear scan. AllInside must hold exactly when that scan finds every point but two. A last test
 * indexes a single NaN point.
 */
#include "common/PlanIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The reference answer: ids come out in vector order, which is ascending because each id equals
// its position.
std::vector<int> InsideByScan(const std::vector<PlanIndex::Point>& points, const OpenRect& rect)
{
    std::vector<int> ids;
    for (const PlanIndex::Point& p : points) {
        if (rect.Contains(p.x, p.y))
            ids.push_back(p.id);
    }
    return ids;
}

// Points along a direction (dx, dy) from the origin, a few at odd places.
std::vector<PlanIndex::Point> LinePoints(float dx, float dy, std::mt19937& random)
{
    std::vector<PlanIndex::Point> points;
    std::uniform_real_distribution<float> along(-50.0f, 400.0f);
    for (int id = 0; id < 1500; ++id) {
        // Every third point sits on a regular step of 0.5 along the line (id 3 gives t 0.5, id
        // 1497 gives 249.5); the rest fall at random in [-50, 400).
        const float t = id % 3 == 0 ? float(id / 3) * 0.5f : along(random);
        points.push_back({t * dx, t * dy, id});
    }
    for (const auto& [x, y] : {std::pair{kNaN, 1.0f}, {1.0f, kNaN}, {kInf, 2.0f}, {-kInf, -kInf}, {1e30f, -1e30f},
                               {3e38f, 3e38f}, {-0.0f, 0.0f}}) {
        // The extra points continue the numbering, so ids stay unique and equal to positions.
        const int id = int(points.size());
        points.push_back({x, y, id});
    }
    return points;
}

struct DirectionCase {
    const char* name;
    float dx, dy;
};

class PlanIndexLines : public ::testing::TestWithParam<DirectionCase> {};

// Rectangles of every size, some with infinite or crossed bounds: the same
// points as a scan of all of them.
TEST_P(PlanIndexLines, FindsWhatAScanFinds)
{
    // A fixed seed gives the same points and rectangles on every run.
    std::mt19937 random(7);
    const std::vector<PlanIndex::Point> points = LinePoints(GetParam().dx, GetParam().dy, random);
    const PlanIndex index(points);
    std::uniform_real_distribution<float> centre(-60.0f, 420.0f);
    // Fixed rectangles: the whole plane, a half-infinite strip, crossed x bounds (5 above 4), a
    // NaN bound, and bounds of 1e31 that lie past most coordinates.
    std::vector<OpenRect> rects = {{-kInf, kInf, -kInf, kInf}, {0.0f, kInf, -kInf, 5.0f}, {5.0f, 4.0f, 0.0f, 9.0f},
                                   {kNaN, 1.0f, 0.0f, 1.0f},   {-1e31f, 1e31f, -1e31f, 1e31f}};
    for (float side : {0.001f, 0.5f, 2.02f, 7.0f, 60.0f, 1000.0f}) {
        for (int i = 0; i < 40; ++i) {
            // Odd i shifts x by 0.25, so half the centres lie off the 0.5 grid of the regular
            // points.
            const float x = centre(random) * GetParam().dx + (i % 2 ? 0.25f : 0.0f);
            const float y = centre(random) * GetParam().dy;
            rects.push_back({x - side / 2, x + side / 2, y - side / 2, y + side / 2});
        }
    }
    for (const OpenRect& rect : rects) {
        std::vector<int> found;
        index.Find(rect, found);
        // Only the set of ids is compared, not Find's order.
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, InsideByScan(points, rect))
            << rect.xLow << " " << rect.xHigh << " " << rect.yLow << " " << rect.yHigh;
        // The test expects exactly two points to fall outside every rectangle, so AllInside must
        // be true only where the scan misses those two and no others.
        const bool all = InsideByScan(points, rect).size() == points.size() - 2;
        EXPECT_EQ(index.AllInside(rect), all);
    }
}

const DirectionCase kDirections[] = {
    {"along_x", 1.0f, 0.0f},
    {"along_y", 0.0f, 1.0f},
    {"diagonal", 0.70710678f, 0.70710678f},
};

INSTANTIATE_TEST_SUITE_P(Directions, PlanIndexLines, ::testing::ValuesIn(kDirections),
                         [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

TEST(PlanIndex, NoPointIsNeverAllInside)
{
    const PlanIndex index(std::vector<PlanIndex::Point>{{kNaN, 0.0f, 0}});
    std::vector<int> found;
    index.Find({-kInf, kInf, -kInf, kInf}, found);
    EXPECT_TRUE(found.empty());
    // With no point found, AllInside is false even for the whole plane.
    EXPECT_FALSE(index.AllInside({-kInf, kInf, -kInf, kInf}));
}

}  // namespace
