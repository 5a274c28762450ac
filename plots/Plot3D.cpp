/*
 * Computes the model and colour helpers of the 3D pseudo-section view. BuildPlot3D reads each kept
 * record once into parallel point, row and value vectors and tracks their range. ApplyColourRange
 * turns the user's bounds into a usable range. ValueToRgb and SplitIntoColourSeries map values
 * onto a hue ramp and group points by colour, since each series carries a single colour.
 * Plot3DZoom steps a camera distance between fixed bounds.
 */
#include "plots/Plot3D.h"

#include "common/TKytral.h"
#include "plots/ColumnGraph.h"

#include <algorithm>
#include <cmath>

namespace {

// M of 9999 marks a value the interpretation leaves out, in both views.
bool Plotted(const TQuintMesure& record)
{
    return record.M < 9999.0f;
}

}  // namespace

QString Plot3DModel::Label(int point, const NumberSeparators& separators) const
{
    // point indexes the three parallel vectors; rows holds the record's row, which is shown after
    // the '#'.
    const QString row = QStringLiteral("#") + QString::number(rows[std::size_t(point)]);
    const QString value = FormatFloat(u"0.0", values[std::size_t(point)], separators);
    if (quantity != 0)
        return row + QStringLiteral("    M =") + value;
    return row + QStringLiteral("   Rho =") + value + QStringLiteral(" ohm.m");
}

Plot3DModel BuildPlot3D(const TKytral& data, const TRowKeepList& rows, const Plot3DOptions& options)
{
    Plot3DModel model;
    model.quantity = options.quantity;
    if (options.showElectrodes) {
        const std::vector<float> positions = data.GetElectrodePositions(rows);
        model.electrodes.reserve(positions.size() / 3);
        // Positions come as x, y, z triples. The view's y is the elevation and its z the data y,
        // matching the points below. A trailing incomplete triple is skipped.
        for (std::size_t i = 0; i + 2 < positions.size(); i += 3)
            model.electrodes.push_back({positions[i], options.showTopography ? positions[i + 2] : 0.0f, positions[i + 1]});
    }
    const TKytral::BadPointScope oneMessage(data);
    // Rows past kMaxRecords are never plotted, even when kept.
    const int count = int(std::min<std::size_t>(rows.size(), TKytral::kMaxRecords));
    model.points.reserve(std::size_t(count));
    model.rows.reserve(std::size_t(count));
    model.values.reserve(std::size_t(count));
    for (int r = 0; r < count; ++r) {
        const TQuintMesure* record = data.Record(r);
        if (!rows[std::size_t(r)].Kept || !record || !Plotted(*record))
            continue;
        const float ground = options.showTopography ? data.GetMidPointZ(r) : 0.0f;
        // Depth is measured down from the ground. A mid point at elevation 100 with pseudo depth 5
        // is drawn at y 95.
        model.points.push_back({data.GetMidPointX(r), ground - data.GetPseudoDepth(r), data.GetMidPointY(r)});
        model.rows.push_back(r);
        const double value = options.quantity != 0 ? record->M : record->Rho;
        model.values.push_back(value);
        if (value < model.valueMin)
            model.valueMin = value;
        if (value > model.valueMax)
            model.valueMax = value;
    }
    return model;
}

Rgba ValueToRgb(double v, double lo, double hi)
{
    // An empty range gives no ramp position: black, without dividing by zero.
    if (hi == lo || std::isnan(v))
        return {0.0, 0.0, 0.0, 255.0};
    // For example, lo 0, hi 100 and v 150 give t 1.5, which is clamped to 1 (red) with lightness
    // 0.4, so out-of-range values look darker.
    double t = (v - lo) / (hi - lo);
    double lightness = 0.5;
    if (t > 1.0) {
        t = 1.0;
        lightness = 0.4;
    } else if (t < 0.0) {
        t = 0.0;
        lightness = 0.4;
    }
    // t can still be NaN when lo or hi is not a number, or when both differences are infinite.
    if (std::isnan(t))
        return {0.0, 0.0, 0.0, 255.0};
    const double saturation = 1.0;
    // t 0 gives hue 2/3 (blue), t 0.5 gives 1/3 (green), and t 1 gives 0 (red).
    const double hue = (1.0 - t) * 2.0 / 3.0;
    // With saturation 1, lightness 0.5 gives q 1 and p 0, and lightness 0.4 gives q 0.8 and p 0.
    const double q = lightness < 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
    const double p = 2.0 * lightness - q;
    const auto channel = [&](double shift) {
        // The min caps float rounding that would exceed 255.
        return std::min(255.0, 255.0 * double(HueToChannel(float(p), float(q), float(hue + shift))));
    };
    return {channel(1.0 / 3.0), channel(0.0), channel(-1.0 / 3.0), 255.0};
}

ColourRange ApplyColourRange(QStringView minText, QStringView maxText, double dataMin, double dataMax)
{
    const NumberSeparators point = NumberSeparators::Point();
    double lo = ParseFloat(minText, point).value_or(dataMin);
    double hi = ParseFloat(maxText, point).value_or(dataMax);
    if (lo > hi)
        std::swap(lo, hi);
    // Clamped at both ends, so that a range wholly outside the data cannot
    // come back inverted.
    lo = std::clamp(lo, dataMin, std::max(dataMin, dataMax));
    hi = std::clamp(hi, std::min(dataMin, dataMax), dataMax);
    // A zero-width range is widened by 0.1, so a ramp position still exists.
    if (lo == hi)
        hi += 0.1;
    return {lo, hi};
}

bool ColourScaleShown(const Plot3DModel& model, double lo, double hi)
{
    return !model.values.empty() && std::fabs(lo - hi) >= 0.01;
}

ColourSeries SplitIntoColourSeries(const std::vector<double>& values, double lo, double hi, int ramp)
{
    ramp = std::max(1, ramp);
    // Series layout: the ramp series come first, then below, above and black. With ramp 64, series
    // 0..63 form the ramp, 64 is below, 65 is above and 66 is black.
    const int below = ramp;
    const int above = ramp + 1;
    const int black = ramp + 2;
    ColourSeries series;
    series.colours.resize(std::size_t(ramp + 3));
    series.members.resize(std::size_t(ramp + 3));
    const bool hasRamp = hi != lo && std::isfinite(hi - lo);
    for (int j = 0; j < ramp; ++j)
        series.colours[std::size_t(j)] = hasRamp ? ValueToRgb(lo + (hi - lo) * (j + 0.5) / ramp, lo, hi) : Rgba{};
    series.colours[std::size_t(below)] = {0.0, 0.0, 204.0, 255.0};
    series.colours[std::size_t(above)] = {204.0, 0.0, 0.0, 255.0};
    series.colours[std::size_t(black)] = {};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A NaN t fails all three comparisons below and falls to black, as does a NaN value.
        const double t = hasRamp ? (values[i] - lo) / (hi - lo) : std::nan("");
        int s = black;
        if (t < 0.0)
            s = below;
        else if (t > 1.0)
            s = above;
        else if (t >= 0.0)
            s = std::min(ramp - 1, int(t * ramp));
        series.members[std::size_t(s)].push_back(int(i));
    }
    return series;
}

bool Plot3DZoom::Plus()
{
    // Distances are negative: Plus moves toward kNearest (-14), Minus toward kFarthest (-34).
    if (m_distance >= kNearest)
        return false;
    ++m_distance;
    return true;
}

bool Plot3DZoom::Minus()
{
    if (m_distance <= kFarthest)
        return false;
    --m_distance;
    return true;
}

float Plot3DZoom::CameraZoom() const
{
    // For example, at -14 this gives 100 * -24 / -14, about 171 percent; at -34 it gives about 71
    // percent.
    return 100.0f * float(kDefault) / float(m_distance);
}
