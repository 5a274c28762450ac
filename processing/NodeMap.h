#pragma once

#include "common/MapPoint.h"
#include "common/TXYZPoint.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The nodes the replacement dialog offers and draws.
struct TNodeMapNodes {
    // Every electrode of the kept rows, by ascending x.
    std::vector<TXYZPoint> nodes;
    // A and B, and M and N, of the records in use.
    std::vector<TXYZPoint> currentNodes;
    std::vector<TXYZPoint> potentialNodes;
};

// The plan positions of the nodes as floats, each listed once (nearly equal
// positions are one), in the order first met: ascending x for nodes so sorted.
std::vector<TMapPoint> DistinctPlanPositions(const std::vector<TXYZPoint>& nodes);

// A coordinate as the lists and boxes show it: the general form with up to 15
// digits and the user's decimal separator, so 12.4 stored as a float reads
// 12.3999996185303 and reads back as the same float.
QString NodeCoordinateText(double value);
// "x, y".
QString PlanPositionText(const TMapPoint& point);

// The listed position at (x, y), each within 2^-52 of its stored float; -1
// when none is.
int FindPlanPosition(const std::vector<TMapPoint>& positions, double x, double y);
// The distinct elevations of the nodes standing at the position, ascending.
std::vector<double> ElevationsAt(const std::vector<TXYZPoint>& nodes, const TMapPoint& position);
// The elevation that is z as a float; -1 when none is.
int FindElevation(const std::vector<double>& elevations, double z);

// The node the dialog has chosen: the listed position with the z typed or
// picked. Throws AppError when no position is chosen and NumberError when the
// z text is no number.
TXYZPoint ChosenNode(const std::optional<TMapPoint>& position, const QString& zText);
// The three "by" texts as a position; NumberError when one is no number.
TXYZPoint TypedPosition(const QString& x, const QString& y, const QString& z);

// The axis ranges of the map, x then y.
struct TMapRanges {
    double xLower = -1.0;
    double xUpper = 1.0;
    double yLower = -1.0;
    double yUpper = 1.0;
};
// The extent of the nodes with 5 % of it added at each side; -1 .. 1 on both
// axes when there is no node.
TMapRanges NodeMapRanges(const std::vector<TXYZPoint>& nodes);

// What the map becomes when its dialog is resized: both axes widened to the
// larger span around their centres (so the map is square with equal scales),
// and the map's pixel size.
struct TMapLayout {
    TMapRanges ranges;
    int width = 0;
    int height = 0;
};
namespace NodeMapLayout {
// The list panel left of the map, the button bar under it and the room kept
// free above it.
inline constexpr int kPanelWidth = 285;
inline constexpr int kButtonBarHeight = 35;
inline constexpr int kVerticalRoom = 50;
// A map side below this takes the whole room instead.
inline constexpr int kSmallestSide = 100;
}  // namespace NodeMapLayout
TMapLayout NodeMapResize(const TMapRanges& ranges, int formWidth, int formHeight);
// The same for any window: roomWidth and roomHeight are what the map may
// take of the form's size.
TMapLayout EqualScaleMapLayout(const TMapRanges& ranges, int formWidth, int formHeight, int roomWidth, int roomHeight);
