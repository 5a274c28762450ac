/*
 * Builds the position map's series, row highlight, axis ranges and chart size from the data set,
 * without widgets. FillPositionMap picks the GPS track or the electrode nodes. Both walk every
 * record, skip rows not kept, and widen the content's bounds. PositionMapRanges later turns those
 * bounds into axes, and PositionMapResize turns the axes into a layout. In node mode
 * DrawnElectrodes merges electrodes lying within kSameElectrode of one already drawn, so the first
 * row to reach a position decides its colour.
 */
#include "positioning/PositionMap.h"

#include "common/TKytral.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// Electrodes nearer than this in plan are drawn once.
constexpr double kSameElectrode = 0.001;

// The electrodes drawn so far, in square cells as wide as the distance that
// makes two electrodes one, so that a new electrode is compared only with
// those of its own and the eight cells around it.
class DrawnElectrodes {
public:
    // Adds the electrode unless one drawn lies nearer than the distance;
    // true when it was added.
    bool AddIfApart(double x, double y)
    {
        // Cells are kSameElectrode wide. Example: x = 1.0025 falls in column floor(1002.5) = 1002.
        const std::int64_t column = Cell(x);
        const std::int64_t row = Cell(y);
        // Two electrodes nearer than the cell width lie in the same or adjacent cells, so the 3 x
        // 3 block around the new one holds every candidate.
        for (std::int64_t dc = -1; dc <= 1; ++dc) {
            for (std::int64_t dr = -1; dr <= 1; ++dr) {
                const auto found = m_cells.find(Key(column + dc, row + dr));
                if (found == m_cells.end())
                    continue;
                for (const auto& [px, py] : found->second) {
                    if (std::hypot(px - x, py - y) < kSameElectrode)
                        return false;
                }
            }
        }
        // The electrode is stored only in its own cell; neighbours find it through their own 3 x 3
        // search.
        m_cells[Key(column, row)].push_back({x, y});
        return true;
    }

private:
    // Cells far out (and those of coordinates that are no number) share the
    // outermost cell; their electrodes are still compared by distance.
    static std::int64_t Cell(double v)
    {
        constexpr double kOuter = 1e15;
        const double cell = std::floor(v / kSameElectrode);
        // The negated comparison is true for NaN as well as for cells at or below -1e15, so both
        // map to the outermost negative cell.
        if (!(cell > -kOuter))
            return std::int64_t(-kOuter);
        // Large positive cells are clamped so that the conversion to int64 stays in range.
        return std::int64_t(std::min(cell, kOuter));
    }
    static std::uint64_t Key(std::int64_t column, std::int64_t row)
    {
        // Distinct cells may share a key; that only adds electrodes to compare, since a match is
        // still decided by distance.
        return std::uint64_t(column) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(row);
    }

    std::unordered_map<std::uint64_t, std::vector<std::pair<double, double>>> m_cells;
};

struct Electrode {
    float x;
    float y;
    bool current;
};

std::array<Electrode, 4> ElectrodesOf(const TQuintMesure& r)
{
    // A and B are flagged as current electrodes, M and N as potential ones; the coordinates stay
    // in the record's single precision.
    return {{{r.xA, r.yA, true}, {r.xB, r.yB, true}, {r.xM, r.yM, false}, {r.xN, r.yN, false}}};
}

void FillTrack(const TKytral& data, const TRowKeepList& rows, PositionMapContent& content)
{
    for (int row = 0; row < data.RecordCount(); ++row) {
        const TQuintMesure* record = data.Record(row);
        if (!record || !IsRowKept(rows, row))
            continue;
        // The track uses the stored Longitude and Latitude, including (0, 0) for a row without a
        // position.
        content.bounds.Widen(record->Longitude, record->Latitude);
        content.series1.push_back({record->Longitude, record->Latitude, MapColour::Blue});
    }
}

void FillNodes(const TKytral& data, const TRowKeepList& rows, const std::optional<TMapPoint>& hiddenRemote,
               PositionMapContent& content)
{
    DrawnElectrodes drawn;
    for (int row = 0; row < data.RecordCount(); ++row) {
        const TQuintMesure* record = data.Record(row);
        if (!record || !IsRowKept(rows, row))
            continue;
        for (const Electrode& e : ElectrodesOf(*record)) {
            // The exact equality test runs before the bounds are widened, so a hidden remote never
            // stretches the axes.
            if (hiddenRemote && e.x == hiddenRemote->x && e.y == hiddenRemote->y)
                continue;
            // Bounds widen even for an electrode merged into one already drawn.
            content.bounds.Widen(e.x, e.y);
            if (!drawn.AddIfApart(e.x, e.y))
                continue;
            if (e.current)
                content.series1.push_back({e.x, e.y, MapColour::Red});
            else
                content.series3.push_back({e.x, e.y, MapColour::Navy});
        }
    }
}

}  // namespace

void MapBounds::Widen(float x, float y)
{
    // Comparisons are in float, matching the single-precision bounds.
    maxX = std::max(maxX, x);
    minX = std::min(minX, x);
    maxY = std::max(maxY, y);
    minY = std::min(minY, y);
}

PositionMapContent FillPositionMap(const TKytral& data, const TRowKeepList& rows, PositionMapMode mode,
                                   const std::optional<TMapPoint>& hiddenRemote)
{
    PositionMapContent content;
    if (mode == PositionMapMode::GpsTrack)
        FillTrack(data, rows, content);
    else
        FillNodes(data, rows, hiddenRemote, content);
    return content;
}

std::vector<MapDot> RowHighlight(const TKytral& data, int row, PositionMapMode mode)
{
    const TQuintMesure* record = data.Record(row);
    if (!record)
        return {};
    // In GPS mode the highlight is a single dot at the row's position.
    if (mode == PositionMapMode::GpsTrack)
        return {{record->Longitude, record->Latitude, MapColour::Blue}};
    std::vector<MapDot> dots;
    for (const Electrode& e : ElectrodesOf(*record))
        dots.push_back({e.x, e.y, e.current ? MapColour::Fuchsia : MapColour::Aqua});
    return dots;
}

TMapRanges PositionMapRanges(PositionMapMode mode, const MapBounds& bounds)
{
    // Empty bounds keep their starting values, where the minimum exceeds the maximum.
    if (bounds.IsEmpty())
        return {};
    const double spanX = double(bounds.maxX) - double(bounds.minX);
    const double spanY = double(bounds.maxY) - double(bounds.minY);
    if (mode == PositionMapMode::GpsTrack) {
        // Both axes get the larger span from their minimum. Example: x 10 .. 12 and y 5 .. 9 give
        // x 10 .. 14 and y 5 .. 9.
        if (spanY > spanX)
            return {bounds.minX, bounds.minX + spanY, bounds.minY, bounds.maxY};
        return {bounds.minX, bounds.maxX, bounds.minY, bounds.minY + spanX};
    }
    // Example: x from 0 to 100 becomes -5 .. 105.
    return {bounds.minX - 0.05 * spanX, bounds.maxX + 0.05 * spanX, bounds.minY - 0.05 * spanY,
            bounds.maxY + 0.05 * spanY};
}

TMapLayout PositionMapResize(const TMapRanges& ranges, int windowWidth, int windowHeight, int panelHeight,
                             int labelHeight)
{
    // Fifty pixels are left free on each axis before the equal-scale layout is fitted.
    constexpr int kRoom = 50;
    return EqualScaleMapLayout(ranges, windowWidth, windowHeight, windowWidth - kRoom,
                               windowHeight - panelHeight - labelHeight - kRoom);
}
