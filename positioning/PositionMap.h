#pragma once

#include "common/RowKeep.h"
#include "processing/NodeMap.h"

#include <optional>
#include <vector>

class TKytral;

// The position map's content, without widgets: which points its series hold,
// in which colours, and how its axes and chart are sized.

// Mode 0 shows the rows' GPS positions, mode 1 the electrodes.
enum class PositionMapMode { GpsTrack = 0, Nodes = 1 };

enum class MapColour { Red, Blue, Navy, Fuchsia, Aqua, Yellow };

struct MapDot {
    double x = 0;
    double y = 0;
    MapColour colour = MapColour::Red;
};

// The data's extent as the map widens it from its starting values (maximum
// -1e10, minimum 1e10), in single precision.
struct MapBounds {
    float maxY = -1e10f;
    float maxX = -1e10f;
    float minY = 1e10f;
    float minX = 1e10f;

    void Widen(float x, float y);
    bool IsEmpty() const { return !(minX <= maxX && minY <= maxY); }
};

struct PositionMapContent {
    // Series1: the GPS positions (mode 0), the current electrodes A and B (mode 1).
    std::vector<MapDot> series1;
    // Series3: the potential electrodes M and N (mode 1).
    std::vector<MapDot> series3;
    MapBounds bounds;
};

// Every kept row in row order. Mode 0: its stored position (degrees * 100 +
// minutes, (0, 0) without one) in blue. Mode 1: its electrodes A, B, M, N,
// each drawn once (the first met within 0.001 in plan wins), A and B red, M
// and N navy; an electrode at exactly the hidden remote is neither drawn nor
// counted in the bounds.
PositionMapContent FillPositionMap(const TKytral& data, const TRowKeepList& rows, PositionMapMode mode,
                                   const std::optional<TMapPoint>& hiddenRemote);

// The highlight of a row: its position in blue (mode 0), its electrodes A and
// B in fuchsia, M and N in aqua (mode 1); nothing for a row the data set does
// not hold.
std::vector<MapDot> RowHighlight(const TKytral& data, int row, PositionMapMode mode);

// The axes a mode gives the bounds: one span on both axes (the larger one,
// from the minimum) in mode 0, each axis its extent with 5 % at each side in
// mode 1. Bounds that hold no point give -1 .. 1 on both axes.
TMapRanges PositionMapRanges(PositionMapMode mode, const MapBounds& bounds);

// The chart's size in a window, with its axes given one scale: the room is
// the window less 50 pixels across, and less the panels and 50 pixels down.
TMapLayout PositionMapResize(const TMapRanges& ranges, int windowWidth, int windowHeight, int panelHeight,
                             int labelHeight);
