#pragma once

#include "common/TXYZPoint.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// A growing list of positions, each new one compared only with those in the
// cells around it, so that finding the positions equal to a point (within a
// millimetre on every axis) costs what lies near it, not the whole list.
class DistinctPositions {
public:
    const std::vector<TXYZPoint>& Points() const { return m_points; }
    int Count() const { return int(m_points.size()); }

    // The first listed position equal to p, or -1.
    int FindFirst(const TXYZPoint& p) const;
    // Every listed position equal to p, in list order.
    void FindAll(const TXYZPoint& p, std::vector<int>& found) const;
    // Lists p unless an equal position is listed already; true when listed now.
    bool Insert(const TXYZPoint& p);

private:
    struct Cell {
        int64_t x, y, z;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const;
    };

    static Cell CellOf(const TXYZPoint& p);
    // Calls visit(index) for the listed positions equal to p until it returns true.
    template <typename Visit>
    void ForEachEqual(const TXYZPoint& p, Visit visit) const;

    std::vector<TXYZPoint> m_points;
    // Positions with a coordinate that is no finite number are compared one by one.
    std::vector<int> m_unplaced;
    std::unordered_map<Cell, std::vector<int>, CellHash> m_cells;
};
