#pragma once

#include "common/TXYZPoint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Collects points that differ from every point already collected (TXYZPoint
// equality), giving exactly what a search of the whole list would. Points are
// indexed in cubic cells; a new point is compared only with the points of the
// cells its tolerance box reaches.
class DistinctPoints {
public:
    explicit DistinctPoints(std::size_t expected)
    {
        m_points.reserve(expected);
        m_next.reserve(expected);
        m_firstInCell.reserve(expected);
    }

    // Returns the index of the point p is one with: a point collected
    // before, or p itself, added at the end.
    int Add(const TXYZPoint& p)
    {
        const int index = int(m_points.size());
        // A NaN coordinate equals nothing, so such a point is always new and
        // no later point can match it.
        if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) {
            m_points.push_back(p);
            m_next.push_back(-1);
            return index;
        }
        if (const int found = Find(p); found >= 0)
            return found;
        const Cell cell{CellOf(p.x), CellOf(p.y), CellOf(p.z)};
        auto [it, inserted] = m_firstInCell.try_emplace(cell, -1);
        m_next.push_back(it->second);
        it->second = index;
        m_points.push_back(p);
        return index;
    }

    std::vector<TXYZPoint> Take() { return std::move(m_points); }

private:
    // Wider than the tolerance, so most boxes stay inside one cell.
    static constexpr double kCellSize = 0.01;
    // A little more than the tolerance: a point equal to p lies between
    // p - kReach and p + kReach even after rounding, and the cell index is
    // monotone, so its cell lies in the range searched.
    static constexpr double kReach = TXYZPoint::kTolerance * 1.1;
    static constexpr double kCellLimit = 1e15;

    struct Cell {
        int64_t x, y, z;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const
        {
            uint64_t h = uint64_t(c.x) * 0x9E3779B97F4A7C15ull;
            h = (h ^ (h >> 29) ^ uint64_t(c.y)) * 0xBF58476D1CE4E5B9ull;
            h = (h ^ (h >> 31) ^ uint64_t(c.z)) * 0x94D049BB133111EBull;
            return std::size_t(h ^ (h >> 32));
        }
    };

    // Clamped, so huge and infinite coordinates share the outermost cells.
    static int64_t CellOf(double v)
    {
        return int64_t(std::clamp(std::floor(v / kCellSize), -kCellLimit, kCellLimit));
    }

    // The earliest collected point equal to p; -1 for none.
    int Find(const TXYZPoint& p) const
    {
        int found = -1;
        const int64_t x0 = CellOf(p.x - kReach), x1 = CellOf(p.x + kReach);
        const int64_t y0 = CellOf(p.y - kReach), y1 = CellOf(p.y + kReach);
        const int64_t z0 = CellOf(p.z - kReach), z1 = CellOf(p.z + kReach);
        for (int64_t x = x0; x <= x1; ++x) {
            for (int64_t y = y0; y <= y1; ++y) {
                for (int64_t z = z0; z <= z1; ++z) {
                    const auto it = m_firstInCell.find(Cell{x, y, z});
                    if (it == m_firstInCell.end())
                        continue;
                    for (int i = it->second; i >= 0; i = m_next[std::size_t(i)]) {
                        if (m_points[std::size_t(i)] == p && (found < 0 || i < found))
                            found = i;
                    }
                }
            }
        }
        return found;
    }

    std::vector<TXYZPoint> m_points;
    std::vector<int> m_next;  // next point of the same cell, -1 at the end
    std::unordered_map<Cell, int, CellHash> m_firstInCell;
};

// Ascending x; NaN last, so a bad coordinate cannot break the sort.
inline void SortByX(std::vector<TXYZPoint>& points)
{
    std::stable_sort(points.begin(), points.end(), [](const TXYZPoint& a, const TXYZPoint& b) {
        if (std::isnan(a.x))
            return false;
        return std::isnan(b.x) || a.x < b.x;
    });
}
