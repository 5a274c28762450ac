#include "common/PlanIndex.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// At most about this many cells per point, whatever the rectangles.
constexpr double kCellsPerPoint = 4.0;
// Sets of cells of different sides kept at most: each is as large as the points.
constexpr std::size_t kCellSets = 6;

// The cell of a coordinate along one axis: never less for a larger coordinate.
int CellAlong(float v, double origin, double side, int count)
{
    const double t = std::floor((double(v) - origin) / side);
    if (!(t >= 0.0))
        return 0;
    return t >= double(count - 1) ? count - 1 : int(t);
}

// The lowest value and the extent of the values, the farthest hundredth on
// each side left out.
std::pair<double, double> CentralRange(std::vector<float>& values)
{
    const std::size_t cut = values.size() / 100;
    const auto low = values.begin() + std::ptrdiff_t(cut);
    const auto high = values.end() - 1 - std::ptrdiff_t(cut);
    std::nth_element(values.begin(), low, values.end());
    const double lowest = *low;
    std::nth_element(low, high, values.end());
    return {lowest, double(*high) - lowest};
}

}  // namespace

PlanIndex::PlanIndex(std::vector<Point> points)
{
    std::erase_if(points, [](const Point& p) { return std::isnan(p.x) || std::isnan(p.y); });
    if (points.empty())
        return;
    m_xMin = m_xMax = points.front().x;
    m_yMin = m_yMax = points.front().y;
    std::vector<float> xs, ys;
    for (const Point& p : points) {
        m_xMin = std::min(m_xMin, p.x);
        m_xMax = std::max(m_xMax, p.x);
        m_yMin = std::min(m_yMin, p.y);
        m_yMax = std::max(m_yMax, p.y);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            m_infinite.push_back(p);
            continue;
        }
        m_finite.push_back(p);
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    if (m_finite.empty())
        return;
    // The cells span the finite points but for the farthest hundredth on each
    // side, which the outer cells take in: a few wild coordinates do not
    // crowd all the others into one cell.
    std::tie(m_xOrigin, m_width) = CentralRange(xs);
    std::tie(m_yOrigin, m_height) = CentralRange(ys);
    const double allowed = kCellsPerPoint * double(m_finite.size());
    m_smallestSide = std::max({std::max(m_width, m_height) / allowed, std::sqrt(m_width * m_height / allowed),
                               std::numeric_limits<double>::min()});
}

bool PlanIndex::AllInside(const OpenRect& rect) const
{
    return (!m_finite.empty() || !m_infinite.empty()) && rect.Contains(m_xMin, m_yMin) &&
           rect.Contains(m_xMax, m_yMax);
}

void PlanIndex::Find(const OpenRect& rect, std::vector<int>& ids) const
{
    if (rect.IsEmpty())
        return;
    for (const Point& p : m_infinite) {
        if (rect.Contains(p.x, p.y))
            ids.push_back(p.id);
    }
    if (m_finite.empty())
        return;
    const Cells& cells = CellsFor(rect);
    const int firstColumn = Column(cells, rect.xLow), lastColumn = Column(cells, rect.xHigh);
    const int lastRow = Row(cells, rect.yHigh);
    // A point inside lies in a cell between those of the corners: the cell of
    // a coordinate never decreases as the coordinate grows.
    for (int row = Row(cells, rect.yLow); row <= lastRow; ++row) {
        const int first = cells.start[std::size_t(row * cells.columns + firstColumn)];
        const int last = cells.start[std::size_t(row * cells.columns + lastColumn + 1)];
        for (int i = first; i < last; ++i) {
            const Point& p = cells.points[std::size_t(i)];
            if (rect.Contains(p.x, p.y))
                ids.push_back(p.id);
        }
    }
}

const PlanIndex::Cells& PlanIndex::CellsFor(const OpenRect& rect) const
{
    // Cells a quarter to a half as wide as the rectangle: the cells it
    // touches hold little more than it does. But no smaller than the points
    // allow and no wider than all of them.
    const double wanted =
        std::max(double(rect.xHigh) - double(rect.xLow), double(rect.yHigh) - double(rect.yLow)) / 4.0;
    const double side = std::clamp(wanted, m_smallestSide, std::max({m_width, m_height, m_smallestSide}));
    int exponent = 0;
    std::frexp(side, &exponent);
    auto found = m_cells.find(exponent);
    if (found != m_cells.end())
        return found->second;
    if (m_cells.size() < kCellSets)
        return m_cells.emplace(exponent, Build(std::ldexp(1.0, exponent))).first->second;
    // Rectangles of many widths (rows of wildly different spacings): the
    // nearest set serves, a little slower.
    found = m_cells.lower_bound(exponent);
    if (found == m_cells.end() || (found != m_cells.begin() && exponent - std::prev(found)->first < found->first - exponent))
        --found;
    return found->second;
}

PlanIndex::Cells PlanIndex::Build(double side) const
{
    Cells cells;
    cells.side = side;
    cells.columns = int(std::floor(m_width / side)) + 1;
    cells.rows = int(std::floor(m_height / side)) + 1;
    const std::size_t count = std::size_t(cells.columns) * std::size_t(cells.rows);
    std::vector<int> cellOf(m_finite.size());
    cells.start.assign(count + 1, 0);
    for (std::size_t i = 0; i < m_finite.size(); ++i) {
        const Point& p = m_finite[i];
        cellOf[i] = Row(cells, p.y) * cells.columns + Column(cells, p.x);
        ++cells.start[std::size_t(cellOf[i]) + 1];
    }
    for (std::size_t i = 1; i <= count; ++i)
        cells.start[i] += cells.start[i - 1];
    // Each cell keeps its points in the order given.
    std::vector<int> next(cells.start.begin(), cells.start.end() - 1);
    cells.points.resize(m_finite.size());
    for (std::size_t i = 0; i < m_finite.size(); ++i)
        cells.points[std::size_t(next[std::size_t(cellOf[i])]++)] = m_finite[i];
    return cells;
}

int PlanIndex::Column(const Cells& cells, float x) const
{
    return CellAlong(x, m_xOrigin, cells.side, cells.columns);
}

int PlanIndex::Row(const Cells& cells, float y) const
{
    return CellAlong(y, m_yOrigin, cells.side, cells.rows);
}
