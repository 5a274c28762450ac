#pragma once

#include "common/RowKeep.h"
#include "common/TQuintMesure.h"

#include <QString>
#include <cstdint>
#include <vector>

class TKytral;

// One channel of the HSL to RGB conversion, in 0..1; t wraps into 0..1.
float HueToChannel(float p, float q, float t);
// The curve colour of a hue in 0..1, lightness 0.55 and saturation 0.98, as
// R + 256 G + 65536 B (red in the low byte).
uint32_t HueToColor(float hue);
// The hue of level series `series` among `count`: each band of levels walks
// the hues from 0.9995 down, the bands doubling in size after the second, so
// that neighbouring levels differ clearly.
float LevelHue(int series, int count);

// The value the column graph draws for data column `column` (0..79): not the
// grid's cell (M 9999 is 0, the channel 0-based, tau in milliseconds, a
// saturated Vab gives the largest resistance); 0 for the columns without one.
double GraphedColumnValue(const TQuintMesure& record, const TColeColeEntry& cole, int column);

struct ColumnGraphPoint {
    double x = 0.0;
    double y = 0.0;
    QString label;
};

struct ColumnGraphLevel {
    int key = 0;
    QString title;
    uint32_t colour = 0;
    std::vector<ColumnGraphPoint> points;
};

struct ColumnGraphData {
    // Dots when true (the position columns 67..77 or the scatter choice), else lines.
    bool circles = false;
    std::vector<ColumnGraphLevel> levels;
};

// The curves of sort number `sortNumber` over the kept rows: one per level in
// ascending key order, one point per kept row in row order.
ColumnGraphData BuildColumnGraph(const TKytral& data, const TRowKeepList& rows, int sortNumber, bool scatter);

struct AxisLimits {
    double lower = 0.0;
    double upper = 0.0;
};
// The range an axis over one value gets: a thousandth of the value on each
// side, and -1..1 around 0.
AxisLimits FlatAxisRange(double value);
