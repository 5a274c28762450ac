/*
 * A plottable for QCustomPlot that draws points in their own colours as dots, lines or a filled
 * area, and answers hit tests and the key and value ranges used for rescaling. A point with a
 * non-finite x or y is a gap: dots and ranges skip it, and it ends a line or area run. draw picks
 * the routine by style. Opaque dots on a raster painter are filled as pixel spans into one image,
 * while translucent dots or vector output go through the painter shape by shape. VisibleRange
 * assumes the points ascend in x.
 */
#include "platform/forms/ChartPointSeries.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(const ChartPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace

ChartPointSeries::ChartPointSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, PointStyle style)
    : QCPAbstractPlottable(keyAxis, valueAxis), m_style(style)
{
}

void ChartPointSeries::SetPoints(std::vector<ChartPoint> points)
{
    m_points = std::move(points);
}

QPointF ChartPointSeries::PixelOf(const ChartPoint& point) const
{
    return {keyAxis()->coordToPixel(point.x), valueAxis()->coordToPixel(point.y)};
}

std::optional<std::pair<int, double>> ChartPointSeries::PointNear(const QPointF& pixel, double tolerance) const
{
    std::optional<std::pair<int, double>> nearest;
    // Distances are measured after mapping to pixels, so tolerance is a screen distance; nothing
    // is returned when no finite point lies within it.
    for (int i = 0; i < int(m_points.size()); ++i) {
        if (!Finite(m_points[std::size_t(i)]))
            continue;
        const QPointF offset = PixelOf(m_points[std::size_t(i)]) - pixel;
        const double distance = std::hypot(offset.x(), offset.y());
        // The later point is drawn on top, so it wins a tie.
        if (distance <= tolerance && (!nearest || distance <= nearest->second))
            nearest = std::make_pair(i, distance);
    }
    return nearest;
}

std::optional<std::pair<int, int>> ChartPointSeries::VisibleRange() const
{
    const QCPRange range = keyAxis()->range();
    // first is the first point with x >= lower and end the first with x > upper, so both bounds
    // are inclusive. Example: xs 1, 2, 3, 4 with range 1.5..3 give first 1 and end 3, returned as
    // (1, 2).
    const auto first = std::lower_bound(m_points.begin(), m_points.end(), range.lower,
                                        [](const ChartPoint& p, double x) { return p.x < x; });
    const auto end = std::upper_bound(m_points.begin(), m_points.end(), range.upper,
                                      [](double x, const ChartPoint& p) { return x < p.x; });
    // An empty series, or a range that falls between two neighbouring points, leaves first at end.
    if (first >= end)
        return std::nullopt;
    return std::make_pair(int(first - m_points.begin()), int(end - m_points.begin()) - 1);
}

double ChartPointSeries::selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const
{
    // -1 is the library's answer for no hit.
    if (onlySelectable && !selectable())
        return -1;
    // The dot radius is added to the plot's selection tolerance, so a click on a dot's edge still
    // hits; the distance returned is to the dot's centre.
    const std::optional<std::pair<int, double>> hit = PointNear(pos, m_dotRadius + mParentPlot->selectionTolerance());
    return hit ? hit->second : -1;
}

QCPRange ChartPointSeries::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const
{
    return SpanOf(&ChartPoint::x, foundRange, inSignDomain);
}

QCPRange ChartPointSeries::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange&) const
{
    return SpanOf(&ChartPoint::y, foundRange, inSignDomain);
}

QCPRange ChartPointSeries::SpanOf(double ChartPoint::*coordinate, bool& found, QCP::SignDomain domain) const
{
    QCPRange range;
    found = false;
    for (const ChartPoint& point : m_points) {
        const double value = point.*coordinate;
        // A point is skipped when either coordinate is non-finite, not only the one measured;
        // sdPositive also drops 0 and negatives. When nothing qualifies, found stays false and a
        // default range comes back.
        if (!Finite(point) || (domain == QCP::sdPositive && value <= 0) || (domain == QCP::sdNegative && value >= 0))
            continue;
        range = found ? QCPRange(std::min(range.lower, value), std::max(range.upper, value)) : QCPRange(value, value);
        found = true;
    }
    return range;
}

void ChartPointSeries::draw(QCPPainter* painter)
{
    if (m_points.empty())
        return;
    switch (m_style) {
    case PointStyle::Circles:
    case PointStyle::Squares:
        DrawDots(painter);
        break;
    // The fill goes down first, so the lines are stroked over it.
    case PointStyle::Area:
        DrawArea(painter);
        DrawLines(painter);
        break;
    case PointStyle::Lines:
        DrawLines(painter);
        break;
    }
}

void ChartPointSeries::DrawDots(QCPPainter* painter) const
{
    // Stamping writes colours without blending, so a single translucent point sends the whole
    // series to the painter; vectorized output also needs real shapes.
    const bool opaque = std::all_of(m_points.begin(), m_points.end(),
                                    [](const ChartPoint& point) { return point.colour.alpha() == 255; });
    if (opaque && !painter->modes().testFlag(QCPPainter::pmVectorized))
        StampDots(painter);
    else
        PaintDots(painter);
}

void ChartPointSeries::PaintDots(QCPPainter* painter) const
{
    const QRect clip = clipRect();
    const double margin = m_dotRadius + m_penWidth;
    // A dot whose centre lies up to its radius plus the pen width outside the clip can still show,
    // so it is still drawn.
    const QRectF visible = QRectF(clip).adjusted(-margin, -margin, margin, margin);
    QColor current;
    for (const ChartPoint& point : m_points) {
        const QPointF at = PixelOf(point);
        if (!Finite(point) || !visible.contains(at))
            continue;
        // Pen and brush change only when the colour does, so consecutive dots of one colour share
        // one setup.
        if (point.colour != current) {
            painter->setPen(QPen(point.colour, m_penWidth));
            painter->setBrush(point.colour);
            current = point.colour;
        }
        const QRectF box(at.x() - m_dotRadius, at.y() - m_dotRadius, 2 * m_dotRadius, 2 * m_dotRadius);
        if (m_style == PointStyle::Squares)
            painter->drawRect(box);
        else
            painter->drawEllipse(box);
    }
}

std::vector<ChartPointSeries::Span> ChartPointSeries::DotSpans() const
{
    // The pixels the painter's outlined dot covers: the box plus half the pen.
    const double reach = m_dotRadius + m_penWidth / 2.0;
    const int rows = int(std::floor(reach));
    std::vector<Span> spans;
    for (int dy = -rows; dy <= rows; ++dy) {
        // Circles take the half width of a circle of radius reach at each row, squares the full
        // width on every row. Example: radius 3 and pen 1 give reach 3.5 and rows 3; at dy 0 half
        // is 3, at dy 3 half is floor(sqrt(12.25 - 9)) = 1, so that row covers -1..1.
        const int half = m_style == PointStyle::Squares ? rows : int(std::floor(std::sqrt(reach * reach - dy * dy)));
        spans.push_back({dy, -half, half});
    }
    return spans;
}

void ChartPointSeries::StampDots(QCPPainter* painter) const
{
    // Opaque dots on a raster are written straight into an image of the plot
    // area and drawn in one go: tens of thousands of them in a few
    // milliseconds, where the painter's own dots take a hundred times longer.
    const QRect clip = clipRect();
    if (clip.isEmpty())
        return;
    QImage stamped(clip.size(), QImage::Format_ARGB32_Premultiplied);
    stamped.fill(Qt::transparent);
    const std::vector<Span> spans = DotSpans();
    const int width = clip.width();
    const int height = clip.height();
    for (const ChartPoint& point : m_points) {
        if (!Finite(point))
            continue;
        const QPointF at = PixelOf(point);
        const double fx = std::floor(at.x()) - clip.left();
        const double fy = std::floor(at.y()) - clip.top();
        // The bounds are tested in double before the conversion to int, so a point far off the
        // plot is dropped before its pixel could leave int range; points within one clip size
        // around the clip are kept and cut row by row.
        if (!(fx > -width && fx < 2.0 * width && fy > -height && fy < 2.0 * height))
            continue;
        const int px = int(fx);
        const int py = int(fy);
        // The colours are opaque here, so their plain rgba value is already the premultiplied one
        // the image format expects.
        const QRgb rgb = point.colour.rgba();
        for (const Span& span : spans) {
            const int y = py + span.dy;
            // Each row is cut to the image's columns; rows above or below it, or rows cut to
            // nothing, are skipped.
            const int from = std::max(px + span.from, 0);
            const int to = std::min(px + span.to, width - 1);
            if (y < 0 || y >= height || from > to)
                continue;
            auto* line = reinterpret_cast<QRgb*>(stamped.scanLine(y));
            std::fill(line + from, line + to + 1, rgb);
        }
    }
    // All stamped dots reach the painter in a single image draw.
    painter->drawImage(clip.topLeft(), stamped);
}

void ChartPointSeries::DrawLines(QCPPainter* painter) const
{
    // Consecutive segments of one colour go out as one polyline; a missing
    // value ends the line, which starts again at the next point.
    QPolygonF run;
    QColor runColour;
    const auto flush = [&] {
        // A run of one point draws nothing, so a lone finite point between two gaps does not show
        // in a line.
        if (run.size() >= 2) {
            painter->setPen(QPen(runColour, m_penWidth));
            painter->drawPolyline(run);
        }
        run.clear();
    };
    for (const ChartPoint& point : m_points) {
        if (!Finite(point)) {
            flush();
            continue;
        }
        const QPointF at = PixelOf(point);
        // A colour change flushes the run and starts the next one at the previous point, so the
        // line stays joined and the segment into a recoloured point takes that point's colour.
        if (!run.isEmpty() && point.colour != runColour) {
            const QPointF last = run.back();
            flush();
            run << last;
        }
        runColour = point.colour;
        run << at;
    }
    flush();
}

void ChartPointSeries::DrawArea(QCPPainter* painter) const
{
    // Down to 0, or to the bottom of a logarithmic axis, which has no 0; kept
    // near the plot so a far-away 0 does not make huge polygons.
    const QCPRange range = valueAxis()->range();
    const double zero = valueAxis()->scaleType() == QCPAxis::stLogarithmic ? range.lower : 0.0;
    const QRect clip = clipRect();
    const double base = std::clamp(valueAxis()->coordToPixel(zero), double(clip.top() - 1), double(clip.bottom() + 1));
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_fill);
    QPolygonF area;
    const auto flush = [&] {
        if (area.size() >= 2) {
            // Each run is closed down to base at both ends, giving the curve plus two upright
            // edges.
            area << QPointF(area.back().x(), base);
            area.prepend(QPointF(area.front().x(), base));
            painter->drawPolygon(area);
        }
        area.clear();
    };
    for (const ChartPoint& point : m_points) {
        // A non-finite point ends the current polygon; the next starts fresh at the following
        // finite point.
        if (Finite(point))
            area << PixelOf(point);
        else
            flush();
    }
    flush();
}

void ChartPointSeries::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    // The legend takes the first point's colour, or black for an empty series.
    const QColor colour = m_points.empty() ? QColor(Qt::black) : m_points.front().colour;
    painter->setPen(QPen(colour, m_penWidth));
    if (m_style == PointStyle::Lines || m_style == PointStyle::Area) {
        painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
        return;
    }
    painter->setBrush(colour);
    const QRectF box(rect.center().x() - m_dotRadius, rect.center().y() - m_dotRadius, 2 * m_dotRadius, 2 * m_dotRadius);
    if (m_style == PointStyle::Squares)
        painter->drawRect(box);
    else
        painter->drawEllipse(box);
}
