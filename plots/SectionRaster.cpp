/*
 * Turns a section grid into a raster of interpolated values. RasterizeSection splits each cell
 * between neighbouring levels and positions into two triangles and passes them to Rasterizer.
 * Rasterizer maps the corners from data to pixel coordinates and writes a linearly interpolated
 * value into every pixel whose centre lies in the triangle, setting Covered for that pixel. Pixels
 * that no triangle reaches keep the value 0 and Covered 0, and where triangles overlap the later
 * one wins.
 */
#include "plots/PseudoSection.h"

#include <algorithm>
#include <cmath>

namespace {

struct PixelPoint {
    double x, y, value;
};

class Rasterizer {
public:
    Rasterizer(const TDataRect& rect, int nx, int ny) : m_rect(rect)
    {
        m_raster.Width = std::max(nx, 0);
        m_raster.Height = std::max(ny, 0);
        const std::size_t size = std::size_t(m_raster.Width) * std::size_t(m_raster.Height);
        // Both buffers hold Width * Height entries, row by row; when the size is zero, Triangle
        // returns at once.
        m_raster.Values.assign(size, 0.0f);
        m_raster.Covered.assign(size, 0);
    }

    // Nodes in data coordinates, mapped to pixel space where pixel centres lie
    // at half-integers.
    void Triangle(const TSectionNode& a, const TSectionNode& b, const TSectionNode& c)
    {
        if (a.IsNull() || b.IsNull() || c.IsNull() || m_raster.Values.empty())
            return;
        Fill(ToPixels(a), ToPixels(b), ToPixels(c));
    }

    TSectionRaster Take() { return std::move(m_raster); }

private:
    PixelPoint ToPixels(const TSectionNode& n) const
    {
        const double sx = double(m_raster.Width) / (m_rect.MaxX - m_rect.MinX);
        const double sy = double(m_raster.Height) / (m_rect.MaxY - m_rect.MinY);
        // y is measured down from MaxY, so row 0 is the top edge of the rectangle.
        return {(n.X - m_rect.MinX) * sx, (m_rect.MaxY - n.Y) * sy, n.Z};
    }

    void Fill(const PixelPoint& a, const PixelPoint& b, const PixelPoint& c)
    {
        // Twice the signed area of the triangle. Dividing the edge terms by it gives barycentric
        // weights whichever way the corners wind.
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (!(std::fabs(area) > 1e-12))
            return;  // zero-area (or non-finite) triangles draw nothing
        const int x0 = ClampColumn(std::floor(std::min({a.x, b.x, c.x})));
        // The bounding box is clamped to the raster and the loops stop before x1 and y1, so only
        // pixels inside the image are visited.
        const int x1 = ClampColumn(std::ceil(std::max({a.x, b.x, c.x})));
        const int y0 = ClampRow(std::floor(std::min({a.y, b.y, c.y})));
        const int y1 = ClampRow(std::ceil(std::max({a.y, b.y, c.y})));
        for (int py = y0; py < y1; ++py) {
            const double y = py + 0.5;
            for (int px = x0; px < x1; ++px) {
                const double x = px + 0.5;
                const double wa = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / area;
                const double wb = ((c.x - x) * (a.y - y) - (a.x - x) * (c.y - y)) / area;
                const double wc = 1.0 - wa - wb;
                // A centre lying exactly on an edge has a weight of 0 and is still drawn, so
                // neighbouring triangles leave no gap along their shared edge.
                if (wa < 0.0 || wb < 0.0 || wc < 0.0)
                    continue;
                const std::size_t at = std::size_t(py) * std::size_t(m_raster.Width) + std::size_t(px);
                m_raster.Values[at] = float(wa * a.value + wb * b.value + wc * c.value);
                m_raster.Covered[at] = 1;
            }
        }
    }

    int ClampColumn(double v) const { return int(std::clamp(v, 0.0, double(m_raster.Width))); }
    int ClampRow(double v) const { return int(std::clamp(v, 0.0, double(m_raster.Height))); }

    TDataRect m_rect;
    TSectionRaster m_raster;
};

}  // namespace

TSectionRaster RasterizeSection(const TSectionGrid& grid, const TDataRect& rect, int nx, int ny)
{
    Rasterizer raster(rect, nx, ny);
    // An empty or inverted rectangle would give infinite or negative scales, so in that case no
    // triangle is drawn and the raster stays uncovered.
    const bool usableRect = rect.MaxX > rect.MinX && rect.MaxY > rect.MinY;
    for (int l = 0; usableRect && l + 1 < grid.Subsets; ++l) {
        for (int c = 0; c + 1 < grid.Points; ++c) {
            const TSectionNode& p00 = grid.Node(l, c);
            const TSectionNode& p01 = grid.Node(l, c + 1);
            const TSectionNode& p10 = grid.Node(l + 1, c);
            const TSectionNode& p11 = grid.Node(l + 1, c + 1);
            // Cell (l, c) is split along its diagonal from p00 to p11, so a null corner drops only
            // the triangles that use it.
            raster.Triangle(p00, p01, p11);
            raster.Triangle(p00, p11, p10);
        }
    }
    return raster.Take();
}
