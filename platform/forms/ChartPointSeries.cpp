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
    const auto first = std::lower_bound(m_points.begin(), m_points.end(), range.lower,
                                        [](const ChartPoint& p, double x) { return p.x < x; });
    const auto end = std::upper_bound(m_points.begin(), m_points.end(), range.upper,
                                      [](double x, const ChartPoint& p) { return x < p.x; });
    if (first >= end)
        return std::nullopt;
    return std::make_pair(int(first - m_points.begin()), int(end - m_points.begin()) - 1);
}

double ChartPointSeries::selectTest(const QPointF& pos, bool onlySelectable, QVariant*) const
{
    if (onlySelectable && !selectable())
        return -1;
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
    const QRect clip = clipRect();
    const double margin = m_dotRadius + m_penWidth;
    const QRectF visible = QRectF(clip).adjusted(-margin, -margin, margin, margin);
    // The colour last painted at each pixel centre of the clip: a dot of the
    // same colour there again would change nothing visible.
    std::vector<QRgb> painted(std::size_t(clip.width()) * std::size_t(std::max(clip.height(), 0)), 0);
    QRgb current = 0;
    bool started = false;
    for (const ChartPoint& point : m_points) {
        if (!Finite(point))
            continue;
        const QPointF at = PixelOf(point);
        if (!visible.contains(at))
            continue;
        const QRgb rgb = point.colour.rgba() | 0x1000000u;  // never 0, the unpainted mark
        const int px = int(std::floor(at.x())) - clip.left();
        const int py = int(std::floor(at.y())) - clip.top();
        if (px >= 0 && py >= 0 && px < clip.width() && py < clip.height()) {
            QRgb& stamp = painted[std::size_t(py) * std::size_t(clip.width()) + std::size_t(px)];
            if (stamp == rgb)
                continue;
            stamp = rgb;
        }
        if (!started || rgb != current) {
            painter->setPen(QPen(point.colour, m_penWidth));
            painter->setBrush(point.colour);
            current = rgb;
            started = true;
        }
        const QRectF box(at.x() - m_dotRadius, at.y() - m_dotRadius, 2 * m_dotRadius, 2 * m_dotRadius);
        if (m_style == PointStyle::Squares)
            painter->drawRect(box);
        else
            painter->drawEllipse(box);
    }
}

void ChartPointSeries::DrawLines(QCPPainter* painter) const
{
    // Consecutive segments of one colour go out as one polyline; a missing
    // value ends the line, which starts again at the next point.
    QPolygonF run;
    QColor runColour;
    const auto flush = [&] {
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
    const double base = valueAxis()->coordToPixel(0.0);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_fill);
    QPolygonF area;
    const auto flush = [&] {
        if (area.size() >= 2) {
            area << QPointF(area.back().x(), base);
            area.prepend(QPointF(area.front().x(), base));
            painter->drawPolygon(area);
        }
        area.clear();
    };
    for (const ChartPoint& point : m_points) {
        if (Finite(point))
            area << PixelOf(point);
        else
            flush();
    }
    flush();
}

void ChartPointSeries::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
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
