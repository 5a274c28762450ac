/*
 * Prepares pseudo-section data for plotting. SectionGrid copies one section's rows into a grid of
 * nodes, level by position, together with the axis ranges, the value scale from SectionValueScale
 * and a caption. ContourBands gives the colours of the contour bands for a data range and a scale
 * range, and BandOf places a value in a band from 0 to 50.
 */
#include "plots/PseudoSection.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The horizontal axis is widened by 0.5 % of its span at each end.
TAxisRange HorizontalRange(const TFloatRange& pair)
{
    const double a = pair.Min, b = pair.Max;
    const double w = 0.005 * (b - a);
    return {a - w, b + w};
}

// Vertical values are drawn negated, so depths grow downwards; the span is
// widened by 1 % at each end.
TAxisRange VerticalRange(const TFloatRange& pair)
{
    const double a = pair.Min, b = pair.Max;
    // w is negative when Min is below Max, so the range still widens. Min 0 and Max 100 give w =
    // -1 and an axis from -101 to 1.
    const double w = 0.01 * (a - b);
    return {-(b - w), -(a + w)};
}

TPlaneBound HorizontalBound(TSectionPlane plane)
{
    switch (plane) {
    case spYZ:
        return pbYZHorizontal;
    case spXZ:
        return pbXZHorizontal;
    case spXY:
        break;
    }
    // spXY, and any value outside the enum, falls back to the XY bound.
    return pbXYHorizontal;
}

TPlaneBound VerticalBound(TSectionPlane plane, bool topography)
{
    switch (plane) {
    case spYZ:
        return topography ? pbElevation : pbYZVertical;
    case spXZ:
        return topography ? pbElevation : pbXZVertical;
    case spXY:
        break;
    }
    return pbXYVertical;
}

QString SectionCaption(const TPseudoSectionBuild& build, int points)
{
    // Any factor other than exactly 1 picks the captions with the scaled units.
    const bool scaled = build.FPlotValueFactor != 1.0f;
    switch (build.Quantity) {
    case pqRho:
        // Time-lapse differences carry neither Vp nor In.
        if (build.TimeLapseRows >= points)
            return scaled ? QStringLiteral("100*Rho Time laps (%)") : QStringLiteral("Rho Time laps (%)");
        return scaled ? QStringLiteral("Rho Pseudo section (Ohm.cm)") : QStringLiteral("Rho Pseudo section (Ohm.m)");
    case pqSP:
        return scaled ? QStringLiteral("SP Pseudo section (uV)") : QStringLiteral("SP Pseudo section (mV)");
    case pqM:
        break;
    }
    return QStringLiteral("IP Pseudo section");
}

// Trunc toward zero of 50 (x - dataMin) / span, held inside the int range; the
// quotient first, so that the ends of the data range give exactly 0 and 50.
int BandLimit(double x, double dataMin, double span)
{
    const double k = std::trunc(50.0 * ((x - dataMin) / span));
    // The clamp keeps the conversion to int defined when span is tiny next to the distance from
    // dataMin.
    return int(std::clamp(k, -1e6, 1e6));
}

uint8_t Channel(int value) { return uint8_t(std::clamp(value, 0, 255)); }

}  // namespace

TValueScale SectionValueScale(const TPlotFields& fields)
{
    // The data extremes are scaled by the plot factor and rounded outwards to whole numbers. When
    // FSectionScaleMode is 2, the stored section scale limits replace them.
    double lo = std::floor(fields.FPlotValueMin * fields.FPlotValueFactor);
    double hi = std::ceil(fields.FPlotValueMax * fields.FPlotValueFactor);
    if (fields.FSectionScaleMode == 2) {
        lo = fields.FSectionScaleMin;
        hi = fields.FSectionScaleMax;
    }
    TValueScale scale;
    // The manual limits are set before the adjustment below, so they keep lo and hi as they were
    // given.
    scale.ManualMinZ = std::floor(lo);
    scale.ManualMaxZ = std::ceil(hi);
    // A minimum far above the maximum would give no legend step at all.
    if (lo - 50.0 > hi) {
        hi = (hi + lo) / 2.0 + 25.0;
        lo = hi - 50.0;
    }
    // One line for each 50 units of range, plus one: a range from 0 to 120 gives floor(1 + 2.4) =
    // 3.
    scale.ManualZAxisLine = std::floor(1.0 + (hi - lo) / 50.0);
    return scale;
}

TSectionGrid SectionGrid(const TPseudoSectionBuild& build, TSectionPlane plane, int section, bool topography,
                         const TPlotFields& fields)
{
    const TPlaneSections& sections = build.Plane.at(std::size_t(plane));
    const TSectionEntry& entry = sections.Sections.at(std::size_t(section));

    TSectionGrid grid;
    // A section with one level gets a second, identical row of nodes. The rasterizer needs two
    // levels to form a triangle, so this lets such a section be drawn.
    const bool oneLevel = entry.LevelCount == 1;
    grid.Subsets = oneLevel ? 2 : entry.LevelCount;
    grid.Points = entry.PositionCount;
    grid.Nodes.resize(std::size_t(grid.Subsets) * std::size_t(grid.Points));

    for (const TSectionRow& row : sections.RowsOf(section)) {
        // Depths are negated to match VerticalRange, so deeper rows are drawn lower.
        const double v = -double(topography ? row.VTopography : row.V);
        grid.Markers.push_back({row.H, v});
        for (int c = row.FirstColumn; c <= row.LastColumn; ++c) {
            const TSectionNode node{row.H, v, row.Value};
            // Nodes are stored level by level, so node (level, column) sits at level * Points +
            // column. A row writes the same node into every column from FirstColumn to LastColumn.
            grid.Nodes[std::size_t(row.Level * grid.Points + c)] = node;
            if (oneLevel)
                grid.Nodes[std::size_t(grid.Points + c)] = node;
        }
    }

    grid.X = HorizontalRange(build.PlaneBounds[HorizontalBound(plane)]);
    grid.Y = VerticalRange(build.PlaneBounds[VerticalBound(plane, topography)]);
    grid.Scale = SectionValueScale(fields);
    grid.Caption = SectionCaption(build, grid.Points);
    return grid;
}

std::array<TRgb, kContourBandCount> ContourBands(double dataMin, double dataMax, double scaleMin, double scaleMax)
{
    if (scaleMin > scaleMax)
        std::swap(scaleMin, scaleMax);
    // Data that is all zero gets a fixed range of 0..50, so the bands still spread.
    if (dataMin == 0.0 && dataMax == 0.0) {
        dataMax = 50.0;
        scaleMin = 0.0;
        scaleMax = 50.0;
    }
    const double span = std::fabs(dataMax - dataMin);
    // A range of zero width has no step: the whole rainbow then.
    const int k0 = span > 0.0 ? BandLimit(scaleMin, dataMin, span) : 0;
    const int k4 = span > 0.0 ? BandLimit(scaleMax, dataMin, span) : kContourBandCount - 1;
    // The bands between k0 and k4 are cut into four equal steps, and integer division leaves any
    // remainder to the bands at and above k4. Data 0..100 with scale 20..80 gives k0 10, k4 40 and
    // q 7, so k1 17, k2 24 and k3 31.
    const int q = (k4 - k0) / 4;
    const int k1 = k0 + q, k2 = k1 + q, k3 = k2 + q;

    std::array<TRgb, kContourBandCount> bands{};
    for (int s = 0; s < kContourBandCount; ++s) {
        int r = 0, g = 0, b = 0;
        // Bands below the scale run from dark to mid blue. The four steps then go from blue to
        // cyan, cyan to green, green to yellow and yellow to red, and the bands above the scale
        // turn from red to darker red.
        if (s < k0) {
            b = 55 + 150 * s / k0;
        } else if (s < k1) {
            g = 255 * (s - k0) / (k1 - k0);
            b = 255;
        } else if (s < k2) {
            g = 255;
            b = 255 - 255 * (s - k1) / (k2 - k1);
        } else if (s < k3) {
            r = 255 * (s - k2) / (k3 - k2);
            g = 255;
        } else if (s < k4) {
            r = 255;
            g = 255 - 255 * (s - k3) / (k4 - k3);
        } else {
            r = 255 - 150 * (s - k4) / (kContourBandCount - k4);
        }
        // Channel clamps because band limits outside the band range can push the formulas below 0
        // or above 255.
        bands[std::size_t(s)] = {Channel(r), Channel(g), Channel(b)};
    }
    return bands;
}

int BandOf(double value, double lo, double hi)
{
    const double band = std::floor(50.0 * (value - lo) / (hi - lo));
    // The result runs from 0 to 50: a value at hi gives 50, a value above it is held at 50, and a
    // value at or below lo gives 0.
    if (!(band > 0.0))
        return 0;  // also NaN and a range of zero width
    return int(std::min(band, 50.0));
}
