#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QCPAxis;
class QCPBars;
class QCPItemStraightLine;
class QCPItemText;
class QCPTextElement;
class QCustomPlot;
class QMouseEvent;

// The chart widget every plot of the program is drawn on. The windows set up
// titles, axes, series and markers through it and never reach the plotting
// library underneath; they redraw it explicitly after a change, as a chart
// that is filled in several steps is only drawn when it is complete.
class Chart : public QWidget {
    Q_OBJECT

public:
    enum class Axis { X, Y };
    enum class LabelSide { Left, Right };

    struct Range {
        double lower = 0.0;
        double upper = 0.0;
    };

    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    // A bold title above the plot; the subtitle goes under it and takes no
    // room while it is empty.
    void SetTitle(const QString& text);
    void SetSubtitle(const QString& text);
    void SetAxisTitle(Axis axis, const QString& text);

    // A fixed range, bounds in either order. A range without width is widened
    // around its value, as an axis needs one; a non-finite bound leaves the
    // range as it was.
    void SetAxisRange(Axis axis, double lower, double upper);
    // The axis follows the data at every redraw, from 0 to a little above the
    // largest value.
    void SetAxisAutomaticFromZero(Axis axis);
    Range AxisRange(Axis axis) const;

    // Bars of one colour with a border, each centred on its x.
    int AddBarSeries(const QColor& fill, const QColor& border);
    void SetBars(int series, const std::vector<double>& centres, const std::vector<double>& heights, double width);
    int BarCount(int series) const;

    // A vertical marker line across the plot with its label at the top, on the
    // given side of the line.
    int AddVerticalLine(const QString& label, LabelSide side);
    void SetVerticalLine(int line, double x, const QColor& colour);
    double VerticalLinePosition(int line) const;
    QColor VerticalLineColour(int line) const;
    // The line drawn within a few pixels of the point (the nearest one).
    std::optional<int> VerticalLineAt(const QPointF& pixel) const;

    // Between data coordinates and the widget's pixels, as last drawn.
    QPointF CoordToPixel(double x, double y) const;
    QPointF PixelToCoord(const QPointF& pixel) const;
    bool InPlotArea(const QPointF& pixel) const;

    void Redraw();
    // The chart as drawn at the widget's size.
    QImage RenderImage() const;
    // The chart as a PNG file at the widget's size, written whole or not at
    // all; throws FileError with the reason.
    void SavePng(const QString& path) const;

    // The widget that receives the mouse, for tests that click the chart.
    QWidget* Surface() const;

signals:
    // Every mouse press on the chart, before the two signals below.
    void mousePressed(const QPointF& pixel, Qt::MouseButton button);
    void verticalLineClicked(int line, Qt::MouseButton button);
    // A press in the plot area away from any marker line.
    void plotAreaClicked(double x, double y, Qt::MouseButton button);

private:
    struct VerticalLine {
        QCPItemStraightLine* line = nullptr;
        QCPItemText* label = nullptr;
    };
    struct AxisMode {
        bool automaticFromZero = false;
    };

    QCPAxis* AxisOf(Axis axis) const;
    void FitAutomaticAxes();
    void OnMousePress(QMouseEvent* event);

    QCustomPlot* m_plot = nullptr;
    QCPTextElement* m_title = nullptr;
    QCPTextElement* m_subtitle = nullptr;
    std::vector<QCPBars*> m_barSeries;
    std::vector<VerticalLine> m_lines;
    AxisMode m_xMode;
    AxisMode m_yMode;
};
