#pragma once

#include "platform/forms/PictureFile.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ChartPointSeries;
class QCPAxis;
class QCPBars;
class QCPColorMap;
class QCPColorScale;
class QCPLayer;
class QCPItemStraightLine;
class QCPItemText;
class QCPTextElement;
class QCustomPlot;
class QMouseEvent;
class QPrinter;

// One point of a point series: where it lies, the colour it is drawn in and the
// label a window shows for it.
struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
    QColor colour;
    QString label;
};

// How a point series is drawn: a dot per point, a line through the points, or
// the line with the area under it filled down to 0.
enum class PointStyle { Circles, Squares, Lines, Area };

// A raster of values over a rectangle of data coordinates, as a band map
// shows it: row 0 lies at the top (maxY), cells not covered are not drawn.
struct BandRaster {
    int width = 0;
    int height = 0;
    std::vector<float> values;     // row-major, height rows of width
    std::vector<uint8_t> covered;  // 0 where the cell is not drawn
    double minX = 0.0;
    double maxX = 1.0;
    double minY = 0.0;
    double maxY = 1.0;
};

// The chart widget every plot of the program is drawn on. The windows set up
// titles, axes, series and markers through it and never reach the plotting
// library underneath; they redraw it explicitly after a change, as a chart
// that is filled in several steps is only drawn when it is complete.
// At every size it is drawn at, no two tick labels of an axis run into each
// other (where they would, the axis takes fewer), and the labels of two axes
// stand apart where the axes meet. Its least size keeps the plot as long as
// each axis' title and a few lines, beside the legend.
class Chart : public QWidget {
    Q_OBJECT

public:
    enum class Axis { X, Y };
    Q_ENUM(Axis)
    enum class LabelSide { Left, Right };
    enum class Scale { Linear, Logarithmic };

    struct Range {
        double lower = 0.0;
        double upper = 0.0;
    };

    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    // A bold title above the plot; the subtitle goes under it and takes no
    // room while it is empty.
    void SetTitle(const QString& text);
    QString Title() const;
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
    // The x axis at the top of the plot instead of at the bottom.
    void SetXAxisAtTop(bool top);
    // Larger values to the left (x) or lower down (y).
    void SetAxisReversed(Axis axis, bool reversed);
    // A logarithmic axis is labelled at its decades; the series stay as they are.
    void SetAxisScale(Axis axis, Scale scale);
    Scale AxisScale(Axis axis) const;
    void SetGridVisible(Axis axis, bool visible);
    // How tick values are written; the library's own format when unset.
    void SetTickFormat(Axis axis, std::function<QString(double)> format);
    // Ticks at the multiples of step (or of a multiple of it, where labels
    // would crowd) on a linear axis; 0 lets the library choose again.
    void SetTickStep(Axis axis, double step);
    // The tick positions as last drawn.
    std::vector<double> TickPositions(Axis axis) const;

    // Bars of one colour with a border, each centred on its x.
    int AddBarSeries(const QColor& fill, const QColor& border);
    void SetBars(int series, const std::vector<double>& centres, const std::vector<double>& heights, double width);
    int BarCount(int series) const;

    // Points drawn each in its own colour. Changing one point's colour needs
    // only a repaint of the series, not a new fill.
    int AddPointSeries(const QString& name, PointStyle style);
    // Removes every point series; the next one added is series 0 again.
    void RemovePointSeries();
    void SetPoints(int series, std::vector<ChartPoint> points);
    int PointCount(int series) const;
    const ChartPoint& Point(int series, int index) const;
    // Repaints the series at once.
    void SetPointColour(int series, int index, const QColor& colour);
    void SetSeriesPenWidth(int series, int width);
    // Half the size of a dot, in pixels.
    void SetSeriesDotRadius(int series, double radius);
    // The colour under the line of an area series.
    void SetSeriesFill(int series, const QColor& fill);
    // Repaints the series at once.
    void SetSeriesVisible(int series, bool visible);
    bool SeriesVisible(int series) const;
    // For points in ascending x: the first and last index inside the x range
    // shown; nothing when no point is.
    std::optional<std::pair<int, int>> VisibleIndexRange(int series) const;
    struct PointHit {
        int series = 0;
        int index = 0;
    };
    // The visible point drawn at the pixel; the top series wins.
    std::optional<PointHit> PointAt(const QPointF& pixel) const;
    // The legend stands beside the plot at its right, over neither the data
    // nor the labels; where its entries are more than the plot's height
    // holds, they stand in several columns.
    void SetLegendVisible(bool visible);
    // Series past this many have no legend entry.
    void SetLegendMaxRows(int rows);
    // The mouse cursor over the series' points; elsewhere the chart's own.
    void SetSeriesCursor(int series, Qt::CursorShape shape);
    // Where the series' entry in the legend was last drawn; empty when it is not shown.
    QRect LegendEntryRect(int series) const;

    // Dragging a rectangle with the left button zooms into it.
    void SetRectangleZoom(bool enabled);
    void ZoomTo(const Range& x, const Range& y);
    // Back to the ranges the owner set last, or fitted at the last redraw.
    void UnZoom();

    // A band map under the series: each covered cell in the colour of its
    // band, bands.size() equal steps over lower..upper (below lower the first,
    // above upper the last), without smoothing. The legend of the bands goes at
    // the left of the plot, with a tick every tickStep (every multiple of it
    // where the labels would crowd), shown only while a band map is.
    void SetBandMap(BandRaster raster, const std::vector<QColor>& bands, double lower, double upper);
    void SetBandLegend(const QString& title, double tickStep);
    bool HasBandMap() const;
    bool BandLegendVisible() const;
    // The legend's tick values as last drawn.
    std::vector<double> BandLegendTicks() const;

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
    // The chart as drawn at the widget's size, or at the size given.
    QImage RenderImage() const;
    QImage RenderImage(const QSize& size);
    // Draws the chart over a paint device at the size given, for pictures,
    // PDF pages and printers.
    void Paint(QPaintDevice& device, const QSize& size);
    PaintPicture Painter();
    // The chart as a PNG file at the widget's size, written whole or not at
    // all; throws FileError with the reason.
    void SavePng(const QString& path) const;
    // The chart as a picture of the size, in the format of the extension (PNG,
    // JPEG, BMP, PDF; any case), written whole or not at all. Throws FileError
    // with the file name and the reason; an unknown extension is refused.
    void saveImage(const QString& path, const QSize& size);
    // The chart over the whole page of the printer.
    void Print(QPrinter& printer);
    // The print dialog, then the chart; false when the user cancelled.
    bool PrintWithDialog();

    // The chart alone, maximised in a window of its own; Escape or closing
    // that window puts it back.
    void ShowFullScreen();
    bool IsFullScreen() const;

    // The widget that receives the mouse, for tests that click the chart.
    QWidget* Surface() const;

signals:
    // Windows connect these through GuardedSlot: a handler that throws must not
    // unwind through the chart's event handling or painting.
    // Every mouse press on the chart, before the signals below.
    void mousePressed(const QPointF& pixel, Qt::MouseButton button);
    void verticalLineClicked(int line, Qt::MouseButton button);
    // A press in the plot area away from any marker line.
    void plotAreaClicked(double x, double y, Qt::MouseButton button);
    // A press (or double click) on a point of a visible series.
    void pointClicked(int series, int index, Qt::MouseButton button, bool doubleClick);
    void legendClicked(int series, Qt::MouseButton button);
    void axisClicked(Chart::Axis axis, Qt::MouseButton button);
    // The user zoomed with the mouse.
    void zoomed();
    // The band map is shown over other data ranges or at another pixel size
    // than its raster has: the owner answers with SetBandMap for them, so
    // zoomed and printed maps stay sharp.
    void bandRasterWanted(double minX, double maxX, double minY, double maxY, const QSize& pixels);

private:
    struct VerticalLine {
        QCPItemStraightLine* line = nullptr;
        QCPItemText* label = nullptr;
    };
    struct AxisMode {
        bool automaticFromZero = false;
        std::function<QString(double)> format;
        double tickStep = 0.0;
        // The range of the last fill, which UnZoom returns to.
        Range home{0.0, 5.0};
    };
    struct BandMap;
    class FullScreenHost;

    QCPAxis* AxisOf(Axis axis) const;
    AxisMode& ModeOf(Axis axis);
    const AxisMode& ModeOf(Axis axis) const;
    void SetTicker(Axis axis);
    void FitAutomaticAxes();
    void OnMousePress(QMouseEvent* event);
    void OnDoubleClick(QMouseEvent* event);
    void OnAfterLayout();
    void RepaintSeries(int series);
    void PlaceLegendBesidePlot();
    void PlaceOnPointLayers();
    void PlaceSeries(std::size_t series);
    void ShowCursorAt(const QPointF& pixel);
    void ReturnFromFullScreen();

    QCPAxis* m_xAxis = nullptr;

    QCustomPlot* m_plot = nullptr;
    QCPTextElement* m_title = nullptr;
    QCPTextElement* m_subtitle = nullptr;
    std::vector<QCPBars*> m_barSeries;
    std::vector<VerticalLine> m_lines;
    std::vector<ChartPointSeries*> m_pointSeries;
    static constexpr std::size_t MaxPointLayers = 8;
    std::vector<QCPLayer*> m_pointLayers;
    std::size_t m_seriesPerLayer = 1;
    int m_legendMaxRows = std::numeric_limits<int>::max();
    std::map<int, Qt::CursorShape> m_seriesCursors;
    std::unique_ptr<BandMap> m_bandMap;
    FullScreenHost* m_fullScreen = nullptr;
    AxisMode m_xMode;
    AxisMode m_yMode;
};
