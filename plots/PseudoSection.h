#pragma once

#include "common/RowKeep.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TKytral;

// The plane of a pseudo-section view; per-plane arrays are indexed by it.
enum TSectionPlane : int {
    spYZ = 0,  // sections at one mid-point x
    spXZ = 1,  // sections at one mid-point y
    spXY = 2,  // sections at one pseudo depth
};

// The quantity a pseudo-section shows.
enum TPlotQuantity : int {
    pqRho = 0,
    pqSP = 1,
    pqM = 2,
};

// The main form's plot fields: the value range and display factor of the last
// build, and the value-scale choice of the section-scale dialog.
struct TPlotFields {
    float FPlotValueMin = 9e30f;
    float FPlotValueMax = -9e30f;
    float FPlotValueFactor = 1.0f;
    uint8_t FSectionScaleMode = 0;  // 0 automatic, 2 manual
    float FSectionScaleMin = 0.0f;
    float FSectionScaleMax = 0.0f;
};

// A cell left at this value is not drawn.
inline constexpr double kSectionNullValue = double(-9e30f);

// A section of one plane; keys, levels and positions are hundredths of a metre.
struct TSectionEntry {
    int64_t Key = 0;
    int LevelCount = 0;
    int PositionCount = 0;
};

// A plotted row inside its section: the grid columns its value covers along its
// level, and where the row itself lies.
struct TSectionRow {
    int Row = 0;
    int Level = 0;
    int FirstColumn = 0;
    int LastColumn = 0;
    float Value = 0.0f;      // the quantity times the display factor
    float H = 0.0f;          // horizontal coordinate in the plane
    float V = 0.0f;          // vertical coordinate without topography
    float VTopography = 0.0f;  // vertical coordinate with topography
};

struct TFloatRange {
    float Min = 3.4028235e38f;
    float Max = -3.4028235e38f;

    void Widen(float value);
};

enum TPlaneBound : int {
    pbElevation,
    pbYZHorizontal,
    pbYZVertical,
    pbXZHorizontal,
    pbXZVertical,
    pbXYHorizontal,
    pbXYVertical,
    pbCount
};

struct TPlaneSections {
    std::vector<TSectionEntry> Sections;  // ascending keys
    QStringList ItemTexts;                // one per section, as the section list shows it
    std::vector<TSectionRow> Rows;        // grouped by section, in row order within it
    std::vector<int> FirstRow;            // Sections.size() + 1 offsets into Rows

    bool Empty() const { return Sections.empty(); }
    std::span<const TSectionRow> RowsOf(int section) const;
};

// Everything one pseudo-section command computes, made whole before it is
// used: a section is drawn from this alone, never from the data set or the
// keep list as they are later.
struct TPseudoSectionBuild {
    TPlotQuantity Quantity = pqRho;
    std::vector<TSectionPlane> Planes;  // the tabs present, in the order XZ, YZ, XY
    std::array<TPlaneSections, 3> Plane;
    std::array<TFloatRange, pbCount> PlaneBounds;
    float FPlotValueMin = 9e30f;
    float FPlotValueMax = -9e30f;
    float FPlotValueFactor = 1.0f;
    // Plotted-or-not kept rows whose Vp and In are both 0 (time-lapse data).
    int TimeLapseRows = 0;
    // Rows whose report point could not be computed: those whose geometry is
    // not made of finite numbers are left out, those with the bad depth are
    // placed at it.
    std::vector<int> RowsWithoutReportPoint;

    // The first plane of the tab order, the one a build shows; -1 when none.
    int SelectedPlane() const { return Planes.empty() ? -1 : Planes.front(); }
};

// Analyses the kept rows; raises only on exhaustion of memory, so a caller that
// keeps its previous build on failure never shows a half-made one.
std::shared_ptr<const TPseudoSectionBuild> BuildPseudoSection(const TKytral& data, const TRowKeepList& rows,
                                                              TPlotQuantity quantity, bool withGapFillers);

// Copies the build's value range and factor into the main form's fields.
void StorePlotValues(const TPseudoSectionBuild& build, TPlotFields& fields);

// The rounded hundredths of a coordinate; false when it has none (not finite,
// or too large to be a key).
bool SectionKey(float metres, int64_t& key);

struct TAxisRange {
    double Min = 0.0;
    double Max = 0.0;
};

struct TValueScale {
    double ManualMinZ = 0.0;
    double ManualMaxZ = 0.0;
    double ManualZAxisLine = 1.0;  // the legend's tick step
};

// The value scale of the section plot: automatic from the plotted range, or the
// section-scale dialog's manual bounds.
TValueScale SectionValueScale(const TPlotFields& fields);

struct TSectionNode {
    double X = kSectionNullValue;
    double Y = kSectionNullValue;
    double Z = kSectionNullValue;

    bool IsNull() const { return Z == kSectionNullValue; }
};

struct TSectionMarker {
    double X = 0.0;
    double Y = 0.0;
};

// One section ready to draw: a grid of Subsets levels by Points columns in
// which every column of a level carries the value of its nearest measured
// position, one marker per measurement, the axis and value scales.
struct TSectionGrid {
    int Subsets = 1;
    int Points = 1;
    std::vector<TSectionNode> Nodes;  // subset-major
    std::vector<TSectionMarker> Markers;
    TAxisRange X;
    TAxisRange Y;
    TValueScale Scale;
    QString Caption;

    const TSectionNode& Node(int subset, int point) const { return Nodes[std::size_t(subset * Points + point)]; }
};

// Raises std::out_of_range for a plane or section the build does not have.
TSectionGrid SectionGrid(const TPseudoSectionBuild& build, TSectionPlane plane, int section, bool topography,
                         const TPlotFields& fields);

struct TRgb {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;

    friend bool operator==(const TRgb&, const TRgb&) = default;
};

inline constexpr int kContourBandCount = 51;

// The colours of the 51 contour bands that split the data range into 50 equal
// steps: rising blue below the chosen range, blue-cyan-green-yellow-red across
// it, red to dark red above it.
std::array<TRgb, kContourBandCount> ContourBands(double dataMin, double dataMax, double scaleMin, double scaleMax);

// The band of a value within the range given to ContourBands.
int BandOf(double value, double lo, double hi);

// A rectangle in data coordinates; raster row 0 lies at MaxY.
struct TDataRect {
    double MinX = 0.0;
    double MaxX = 1.0;
    double MinY = 0.0;
    double MaxY = 1.0;
};

struct TSectionRaster {
    int Width = 0;
    int Height = 0;
    std::vector<float> Values;     // row-major, Height rows of Width
    std::vector<uint8_t> Covered;  // 0 where no cell of the mesh lies

    bool IsCovered(int x, int y) const { return Covered[std::size_t(y * Width + x)] != 0; }
    float Value(int x, int y) const { return Values[std::size_t(y * Width + x)]; }
};

// Samples the section at pixel centres: each quad of neighbouring nodes is
// split into two triangles interpolated linearly; outside them, or where a node
// is null, the raster is not covered.
TSectionRaster RasterizeSection(const TSectionGrid& grid, const TDataRect& rect, int nx, int ny);
