/*
 * Turns node coordinates into what the replacement dialog lists and draws: distinct plan
 * positions, coordinate texts, lookups of a position or elevation, the chosen and typed nodes, and
 * the map's ranges and pixel size. Positions are kept as floats, the way the records hold them.
 * Lookups therefore compare a double with the stored float within 2^-52, or compare both values as
 * floats. NodeMapRanges pads the node extent, and the layout functions then square those ranges
 * and fit a pixel size into the room the form leaves.
 */
#include "processing/NodeMap.h"

#include "platform/AppError.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {

constexpr double kExactly = 2.220446049250313e-16;  // 2^-52

// At least the distance over which a float can be nearly equal to value.
float NearReach(float value)
{
    // The tiny absolute term keeps the reach above zero when value is 0, so the search window
    // around 0 is never empty.
    return std::fabs(value) * 1.3e-6f + 1e-36f;
}

// Listed positions by x, then y, so a new position is compared only with the
// few floats near it instead of with every listed one.
class PlanIndex {
public:
    bool HasNear(const TMapPoint& p) const
    {
        // The reach windows only narrow the search through the ordered keys. FloatsNearlyEqual
        // decides each match, first on x for a column and then on y within that column.
        const float xReach = NearReach(p.x);
        for (auto column = m_columns.lower_bound(p.x - xReach);
             column != m_columns.end() && column->first <= p.x + xReach; ++column) {
            if (!FloatsNearlyEqual(column->first, p.x))
                continue;
            const float yReach = NearReach(p.y);
            const std::set<float>& ys = column->second;
            for (auto y = ys.lower_bound(p.y - yReach); y != ys.end() && *y <= p.y + yReach; ++y) {
                if (FloatsNearlyEqual(*y, p.y))
                    return true;
            }
        }
        return false;
    }
    // Nearly equal x values that differ as floats get separate columns, and HasNear finds them
    // through its x window.
    void Add(const TMapPoint& p) { m_columns[p.x].insert(p.y); }

private:
    std::map<float, std::set<float>> m_columns;
};

bool Finite(const TMapPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool AtExactly(double value, float stored)
{
    // A double taken from the float itself differs by 0, so it passes. A value read back from its
    // 15-digit text should also land on that float.
    return std::fabs(value - double(stored)) < kExactly;
}

}  // namespace

std::vector<TMapPoint> DistinctPlanPositions(const std::vector<TXYZPoint>& nodes)
{
    std::vector<TMapPoint> positions;
    PlanIndex index;
    for (const TXYZPoint& node : nodes) {
        const TMapPoint p{float(node.x), float(node.y)};
        // A position that is not finite equals nothing, itself included.
        if (!Finite(p)) {
            positions.push_back(p);
            continue;
        }
        // The first position met is the one kept, and later near ones are dropped. For nodes
        // sorted by x, the output therefore stays in ascending x.
        if (index.HasNear(p))
            continue;
        index.Add(p);
        positions.push_back(p);
    }
    return positions;
}

QString NodeCoordinateText(double value)
{
    return FloatToText(value, NumberSeparators::Regional());
}

QString PlanPositionText(const TMapPoint& point)
{
    return NodeCoordinateText(point.x) + QStringLiteral(", ") + NodeCoordinateText(point.y);
}

int FindPlanPosition(const std::vector<TMapPoint>& positions, double x, double y)
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // This is a linear scan that returns the first index whose x and y both match.
        if (AtExactly(x, positions[i].x) && AtExactly(y, positions[i].y))
            return int(i);
    }
    return -1;
}

std::vector<double> ElevationsAt(const std::vector<TXYZPoint>& nodes, const TMapPoint& position)
{
    // The set both removes repeated elevations and sorts them, so 5, 2 and 5 give 2, 5.
    std::set<double> elevations;
    for (const TXYZPoint& node : nodes) {
        if (AtExactly(node.x, position.x) && AtExactly(node.y, position.y))
            elevations.insert(node.z);
    }
    return {elevations.begin(), elevations.end()};
}

int FindElevation(const std::vector<double>& elevations, double z)
{
    // Compared as the records store them: a z shown with 15 digits never
    // comes back exactly, its float does.
    for (std::size_t i = 0; i < elevations.size(); ++i) {
        if (float(elevations[i]) == float(z))
            return int(i);
    }
    return -1;
}

TXYZPoint ChosenNode(const std::optional<TMapPoint>& position, const QString& zText)
{
    // The position check comes before z is parsed, so a missing position is reported even when the
    // z text is no number.
    if (!position)
        throw AppError(QStringLiteral("No node is selected"));
    return {position->x, position->y, StrToFloat(zText)};
}

TXYZPoint TypedPosition(const QString& x, const QString& y, const QString& z)
{
    return {StrToFloat(x), StrToFloat(y), StrToFloat(z)};
}

TMapRanges NodeMapRanges(const std::vector<TXYZPoint>& nodes)
{
    float minX = 1e10f, maxX = -1e10f, minY = 1e10f, maxY = -1e10f;
    bool any = false;
    for (const TXYZPoint& node : nodes) {
        const TMapPoint p{float(node.x), float(node.y)};
        if (!Finite(p))
            continue;
        any = true;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // With no finite node, the default ranges of -1 .. 1 are returned.
    if (!any)
        return {};
    const double dx = std::fabs(double(maxX) - double(minX));
    const double dy = std::fabs(double(maxY) - double(minY));
    // For example, x from 0 to 100 gives -5 .. 105, and a zero span adds nothing, leaving both
    // bounds at the node.
    return {minX - 0.05 * dx, maxX + 0.05 * dx, minY - 0.05 * dy, maxY + 0.05 * dy};
}

namespace {

// Whole pixels of a span at a scale; a span that is no usable size gives 0,
// which the smallest-side rule then replaces.
int Pixels(double span, double scale)
{
    const double pixels = span * scale;
    // The negated test also catches NaN as well as negative spans, which a plain pixels < 0 would
    // let through.
    if (!(pixels >= 0.0) || pixels > double(std::numeric_limits<int>::max()))
        return 0;
    return int(pixels);
}

}  // namespace

TMapLayout NodeMapResize(const TMapRanges& ranges, int formWidth, int formHeight)
{
    using namespace NodeMapLayout;
    // For example, an 800 by 600 form leaves 800 - 285 = 515 pixels wide and 600 - 35 - 50 = 515
    // pixels high for the map.
    return EqualScaleMapLayout(ranges, formWidth, formHeight, formWidth - kPanelWidth,
                               formHeight - kButtonBarHeight - kVerticalRoom);
}

TMapLayout EqualScaleMapLayout(const TMapRanges& ranges, int formWidth, int formHeight, int roomWidth, int roomHeight)
{
    TMapLayout layout{ranges, 0, 0};
    TMapRanges& r = layout.ranges;
    double dx = r.xUpper - r.xLower;
    double dy = r.yUpper - r.yLower;
    // The smaller span grows equally on both sides. For example, dx 10 and dy 4 move y out by 3 at
    // each end, keeping its centre.
    if (dx > dy) {
        r.yLower -= (dx - dy) / 2.0;
        r.yUpper += (dx - dy) / 2.0;
    } else if (dy > dx) {
        r.xLower -= (dy - dx) / 2.0;
        r.xUpper += (dy - dx) / 2.0;
    }
    dx = r.xUpper - r.xLower;
    dy = r.yUpper - r.yLower;

    double scale = 1.0;
    // The scale comes from the smaller room side, and a zero span keeps scale 1. For example, a
    // 500 by 515 room and a span of 110 give a scale of 500 / 110, about 4.55, and sides of 500.
    if (roomWidth < roomHeight) {
        if (dx != 0.0)
            scale = roomWidth / dx;
    } else if (dy != 0.0) {
        scale = roomHeight / dy;
    }
    const int width = Pixels(dx, scale);
    const int height = Pixels(dy, scale);
    // When one side overshoots the form while the other fits, the scale is taken from the other
    // room side instead.
    if (width > formWidth && height < formHeight) {
        if (dx != 0.0)
            scale = roomWidth / dx;
    } else if (height > formHeight && width < formWidth) {
        if (dy != 0.0)
            scale = roomHeight / dy;
    }
    layout.width = Pixels(dx, scale);
    // A side under 100 pixels, including the 0 that Pixels returns for an unusable span, takes the
    // whole room side, so the two sides can then differ.
    if (layout.width < NodeMapLayout::kSmallestSide)
        layout.width = roomWidth;
    layout.height = Pixels(dy, scale);
    if (layout.height < NodeMapLayout::kSmallestSide)
        layout.height = roomHeight;
    return layout;
}
