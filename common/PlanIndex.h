#pragma once

#include <map>
#include <vector>

// An open rectangle in plan: the points strictly inside count.
struct OpenRect {
    float xLow, xHigh, yLow, yHigh;

    // True also for a rectangle with NaN bounds.
    bool IsEmpty() const { return !(xLow < xHigh && yLow < yHigh); }
    bool Contains(float x, float y) const { return xLow < x && x < xHigh && yLow < y && y < yHigh; }
};

// Numbered points in plan, indexed on both coordinates so that finding the
// points inside a rectangle costs about what the rectangle holds, however the
// points are strung out (lines along x, along y or slanting). The points go
// into square cells a fraction as wide as the rectangles asked for, a set of
// cells for each width met (rounded to a power of two), built when first
// needed; a few sets at most.
// Points with a NaN coordinate lie in no rectangle and are left out.
class PlanIndex {
public:
    struct Point {
        float x, y;
        int id;
    };

    PlanIndex() = default;
    explicit PlanIndex(std::vector<Point> points);

    // Appends the ids of the points inside the rectangle, in no set order.
    void Find(const OpenRect& rect, std::vector<int>& ids) const;
    // Whether every point lies inside the rectangle (false with no point).
    bool AllInside(const OpenRect& rect) const;

private:
    // Cells of one side over the finite points' bounding box, row by row; the
    // points of cell i are points[start[i], start[i + 1]), in the order given.
    struct Cells {
        double side = 1.0;
        int columns = 1, rows = 1;
        std::vector<int> start;
        std::vector<Point> points;
    };

    const Cells& CellsFor(const OpenRect& rect) const;
    Cells Build(double side) const;
    int Column(const Cells& cells, float x) const;
    int Row(const Cells& cells, float y) const;

    // The cells are built inside const searches: one index serves one thread.

    std::vector<Point> m_finite;    // in the order given
    std::vector<Point> m_infinite;  // found by a scan: only huge rectangles hold them
    float m_xMin = 0, m_xMax = 0, m_yMin = 0, m_yMax = 0;  // over all points
    // Where the cells start and how far they reach: the outer cells also
    // hold the finite points beyond.
    double m_xOrigin = 0, m_yOrigin = 0, m_width = 0, m_height = 0;
    double m_smallestSide = 1.0;  // keeps the cells no more than a few per point
    mutable std::map<int, Cells> m_cells;  // by the exponent of their side
};
