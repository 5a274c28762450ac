#pragma once

#include "common/RowKeep.h"
#include "platform/NumberFormat.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

class TKytral;

// The 3D pseudo-section: every kept measurement as a point below its mid
// point, coloured by its Rho or M on a blue to red ramp. Coordinates are the
// view's: x along the mid-point x, y upward, z along the mid-point y.

struct Plot3DPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Plot3DOptions {
    // 0: apparent resistivity Rho; any other value: chargeability M.
    int quantity = 0;
    bool showElectrodes = false;
    bool showTopography = true;
};

// The bounds a build starts from; they stay when no point was plotted.
inline constexpr double kNoValueMin = 999999999999.0;
inline constexpr double kNoValueMax = -9999999999999.0;
// Dark blue of the electrodes, as 0xAARRGGBB.
inline constexpr uint32_t kElectrodeArgb = 0xFF000080u;

struct Plot3DModel {
    int quantity = 0;
    std::vector<Plot3DPoint> electrodes;
    // The measurements in row order, with the row and the plotted value of each.
    std::vector<Plot3DPoint> points;
    std::vector<int> rows;
    std::vector<double> values;
    double valueMin = kNoValueMin;
    double valueMax = kNoValueMax;

    // Where the measurements start in the one list of electrodes then points.
    int FirstPointSubset() const { return int(electrodes.size()); }
    // "#7    M =12.3" or "#7   Rho =153.3 ohm.m", the number as the separators say.
    QString Label(int point, const NumberSeparators& separators) const;
};

// The electrodes (only when shown) and one point per kept row whose M is below
// 9999, lifted by the mid point's elevation when topography is shown.
Plot3DModel BuildPlot3D(const TKytral& data, const TRowKeepList& rows, const Plot3DOptions& options);

struct Rgba {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 255.0;
};

// The ramp colour of v over lo..hi, channels 0..255: blue at lo, green in the
// middle, red at hi; a value outside gets the nearer end, darker. Black when
// the range is empty (lo equal to hi) or the value is not a number.
Rgba ValueToRgb(double v, double lo, double hi);

struct ColourRange {
    double lo = 0.0;
    double hi = 0.0;
};

// The range the "Apply" of the colour scale asks for: each box's number, or the
// data bound when it holds none; ordered, clamped to the data and never empty.
ColourRange ApplyColourRange(QStringView minText, QStringView maxText, double dataMin, double dataMax);

// The colour-scale histogram makes sense: points exist and the range is at
// least 0.01 wide.
bool ColourScaleShown(const Plot3DModel& model, double lo, double hi);

// The measurement points grouped by colour, since a 3D series has one colour:
// series 0..ramp-1 split lo..hi evenly, then the darker ends below and above
// the range, then black for the points without a ramp colour.
struct ColourSeries {
    std::vector<Rgba> colours;
    // Point indices (into Plot3DModel::points) of each series, ascending.
    std::vector<std::vector<int>> members;
};
inline constexpr int kRampSeries = 64;
ColourSeries SplitIntoColourSeries(const std::vector<double>& values, double lo, double hi,
                                   int ramp = kRampSeries);

// The zoom of the 3D view as a distance, -34 (far) .. -14 (near).
class Plot3DZoom {
public:
    static constexpr int kDefault = -24;
    static constexpr int kNearest = -14;
    static constexpr int kFarthest = -34;

    int ZDistance() const { return m_distance; }
    void Reset() { m_distance = kDefault; }
    // Each returns whether the distance changed.
    bool Plus();
    bool Minus();
    // A wheel turned toward the user zooms out, anything else in.
    bool Wheel(int delta) { return delta < 0 ? Minus() : Plus(); }
    // The camera's zoom level in percent: 100 at the default distance.
    float CameraZoom() const;

private:
    int m_distance = kDefault;
};
