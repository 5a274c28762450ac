/*
 * Finds positions that are equal within tolerance without scanning the whole list. Positions are
 * indexed in cubic cells ten tolerances wide, so an equal position lies in the 27 cells around a
 * point. Positions with a coordinate too large or not finite go to a flat list that is scanned
 * every time. ForEachEqual drives FindFirst, FindAll and Insert, each giving a visitor whose
 * answer decides whether the search stops.
 */
#include "common/DistinctPositions.h"

#include <algorithm>
#include <cmath>

namespace {

// Ten tolerances wide: an equal position lies in the cell of p or a neighbour.
constexpr double kCellWidth = 10 * TXYZPoint::kTolerance;
// Beyond this a coordinate gets no cell (its cell number would overflow).
constexpr double kPlacedLimit = 1e12;

bool Placed(const TXYZPoint& p)
{
    // NaN and infinity fail the comparison, so such points are unplaced.
    return std::fabs(p.x) < kPlacedLimit && std::fabs(p.y) < kPlacedLimit && std::fabs(p.z) < kPlacedLimit;
}

}  // namespace

std::size_t DistinctPositions::CellHash::operator()(const Cell& c) const
{
    const uint64_t h = uint64_t(c.x) * 0x9E3779B97F4A7C15ull ^ uint64_t(c.y) * 0xC2B2AE3D27D4EB4Full ^
                       uint64_t(c.z) * 0x165667B19E3779F9ull;
    return std::size_t(h ^ (h >> 29));
}

DistinctPositions::Cell DistinctPositions::CellOf(const TXYZPoint& p)
{
    // floor rather than truncation keeps the cells just below zero as wide as every other cell.
    return {int64_t(std::floor(p.x / kCellWidth)), int64_t(std::floor(p.y / kCellWidth)),
            int64_t(std::floor(p.z / kCellWidth))};
}

template <typename Visit>
void DistinctPositions::ForEachEqual(const TXYZPoint& p, Visit visit) const
{
    // Unplaced positions belong to no cell, so they are checked for every p.
    for (const int i : m_unplaced)
        if (m_points[std::size_t(i)] == p && visit(i))
            return;
    // A p without a cell has no neighbour cells to search.
    if (!Placed(p))
        return;
    // The point's own cell first: a repeated position is found there at once.
    const Cell c = CellOf(p);
    static constexpr int64_t kOffsets[27][3] = {
        {0, 0, 0},   {-1, -1, -1}, {-1, -1, 0}, {-1, -1, 1}, {-1, 0, -1}, {-1, 0, 0}, {-1, 0, 1}, {-1, 1, -1}, {-1, 1, 0},
        {-1, 1, 1},  {0, -1, -1},  {0, -1, 0},  {0, -1, 1},  {0, 0, -1},  {0, 0, 1},  {0, 1, -1}, {0, 1, 0},   {0, 1, 1},
        {1, -1, -1}, {1, -1, 0},   {1, -1, 1},  {1, 0, -1},  {1, 0, 0},   {1, 0, 1},  {1, 1, -1}, {1, 1, 0},   {1, 1, 1}};
    for (const auto& d : kOffsets) {
        const auto cell = m_cells.find({c.x + d[0], c.y + d[1], c.z + d[2]});
        if (cell == m_cells.end())
            continue;
        for (const int i : cell->second)
            if (m_points[std::size_t(i)] == p && visit(i))
                return;
    }
}

int DistinctPositions::FindFirst(const TXYZPoint& p) const
{
    int first = -1;
    // Returning false sees every match. The cells are not visited in index order, so the smallest
    // index is kept.
    ForEachEqual(p, [&](int i) {
        if (first < 0 || i < first)
            first = i;
        return false;
    });
    return first;
}

void DistinctPositions::FindAll(const TXYZPoint& p, std::vector<int>& found) const
{
    found.clear();
    ForEachEqual(p, [&](int i) {
        found.push_back(i);
        return false;
    });
    // Cells give matches out of list order, so they are sorted here.
    std::sort(found.begin(), found.end());
}

bool DistinctPositions::Insert(const TXYZPoint& p)
{
    bool listed = false;
    // The first match ends the search, since one is enough to refuse p.
    ForEachEqual(p, [&](int) { return listed = true; });
    if (listed)
        return false;
    const int index = Count();
    m_points.push_back(p);
    // The index goes to a cell or to the flat list by the same Placed test that ForEachEqual uses.
    if (Placed(p))
        m_cells[CellOf(p)].push_back(index);
    else
        m_unplaced.push_back(index);
    return true;
}
