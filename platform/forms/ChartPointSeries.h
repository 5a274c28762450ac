#pragma once

#include "platform/forms/Chart.h"

#include <qcustomplot.h>
#include <optional>
#include <utility>
#include <vector>

// The plottable behind a chart's point series. Each point keeps its own colour,
// so recolouring a point changes one entry and needs only a repaint. Used only
// inside the chart layer.
class ChartPointSeries : public QCPAbstractPlottable {
    Q_OBJECT

public:
    ChartPointSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, PointStyle style);

    void SetPoints(std::vector<ChartPoint> points);
    const std::vector<ChartPoint>& Points() const { return m_points; }
    void SetColour(int index, const QColor& colour) { m_points.at(std::size_t(index)).colour = colour; }

    void SetPenWidth(int width) { m_penWidth = width; }
    int PenWidth() const { return m_penWidth; }
    void SetDotRadius(double radius) { m_dotRadius = radius; }
    double DotRadius() const { return m_dotRadius; }
    void SetFill(const QColor& fill) { m_fill = fill; }

    // The nearest point drawn within tolerance pixels of the pixel, with its distance.
    std::optional<std::pair<int, double>> PointNear(const QPointF& pixel, double tolerance) const;
    // First and last index with x inside the key axis range, for points in
    // ascending x; nothing when none is visible.
    std::optional<std::pair<int, int>> VisibleRange() const;

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    QPointF PixelOf(const ChartPoint& point) const;
    // The span of one coordinate over the finite points in the sign domain.
    QCPRange SpanOf(double ChartPoint::*coordinate, bool& found, QCP::SignDomain domain) const;
    // A row of a dot's pixels, relative to its centre pixel.
    struct Span {
        int dy;
        int from;
        int to;
    };
    void DrawDots(QCPPainter* painter) const;
    void PaintDots(QCPPainter* painter) const;
    void StampDots(QCPPainter* painter) const;
    std::vector<Span> DotSpans() const;
    void DrawLines(QCPPainter* painter) const;
    void DrawArea(QCPPainter* painter) const;

    PointStyle m_style;
    std::vector<ChartPoint> m_points;
    int m_penWidth = 1;
    double m_dotRadius = 3.0;
    QColor m_fill = QColor(192, 192, 192);
};
