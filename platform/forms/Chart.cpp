#include "platform/forms/Chart.h"

#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/forms/ChartCornerLabels.h"
#include "platform/forms/ChartPointSeries.h"
#include "platform/forms/ChartTicker.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <qcustomplot.h>
#include <algorithm>
#include <cmath>

namespace {

// How near a press must be to a marker line to take it, in pixels.
constexpr double LinePickTolerance = 4.0;
// Room above the tallest bar of an automatic axis.
constexpr double AutomaticHeadroom = 1.05;
constexpr int MarkerLineWidth = 2;
// How near a press must be to a point's dot (beyond its radius) or line.
constexpr double PointPickTolerance = 3.0;
// A layout that moves an axis' length or margins for its labels settles in a few.
constexpr int MostLayoutPasses = 6;
constexpr int LargestRasterSide = 4096;
// The least plot area, in lines of its axes' titles: room for a few labels.
constexpr int LeastPlotLinesAcross = 4;
constexpr int LeastPlotLinesDown = 3;
// Between the legend's frame and the chart's right edge.
constexpr int LegendRightMargin = 6;

bool UsableRange(double lower, double upper)
{
    return std::abs(lower) < QCPRange::maxRange && std::abs(upper) < QCPRange::maxRange
        && std::abs(upper - lower) < QCPRange::maxRange;
}

// The plotting library refuses a range without width (it would keep the old
// one), so equal bounds open up around their value.
QCPRange WithWidth(double lower, double upper)
{
    if (lower > upper)
        std::swap(lower, upper);
    if (upper - lower > QCPRange::minRange * 1e3 && upper - lower > std::abs(upper) * 1e-12)
        return {lower, upper};
    const double centre = (lower + upper) / 2;
    const double half = centre == 0.0 ? 1.0 : std::max(std::abs(centre) * 0.01, 1e-200);
    return {centre - half, centre + half};
}

QFont TitleFont(const QFont& base, int extraPoints, bool bold)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() + extraPoints);
    font.setBold(bold);
    return font;
}

QMargins Larger(const QMargins& a, const QMargins& b)
{
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

// The axes' ticks are chosen at the start of a layout, for the lengths of the
// last one. When a layout gives an axis another length (a resize, a picture
// of another size, wider labels on the neighbouring axis), the plot is laid
// out again, so labels are chosen for the length they are drawn at.
// Labels at the ends of an axis that reach past the edge of the plot get the
// room they need there, as the library would leave them out, and stand clear
// of the labels of the other axis where the two meet.
class ChartPlot : public QCustomPlot {
public:
    explicit ChartPlot(QWidget* parent)
        : QCustomPlot(parent), m_leastMargins(axisRect()->minimumMargins()), m_leastPadding(xAxis->tickLabelPadding())
    {
    }

protected:
    void updateLayout() override
    {
        {
            const QSignalBlocker quiet(this);
            if (viewport().size() != m_laidOutSize) {
                m_laidOutSize = viewport().size();
                LabelsAtTheAxes();
            }
            QCustomPlot::updateLayout();
            bool grown = false;
            bool moved = false;
            for (int pass = 1; pass < MostLayoutPasses; ++pass) {
                const bool ticksChosen = TicksChosenForLengths();
                const bool roomAtEnds = RoomForEndLabels(grown);
                const bool legendFits = LegendInColumnsThatFit();
                if (LabelsClearOfCorners(moved) && roomAtEnds && ticksChosen && legendFits)
                    break;
                QCustomPlot::updateLayout();
            }
        }
        // What the plot needs follows its labels, margins and legend: the
        // window's layout learns of it.
        if (const QSize least = minimumSizeHint(); least != m_leastSize) {
            m_leastSize = least;
            updateGeometry();
        }
        emit afterLayout();
    }

private:
    bool TicksChosenForLengths() const
    {
        QList<QCPAxis*> axes;
        for (QCPAxisRect* rect : axisRects())
            axes += rect->axes();
        for (QCPLayoutElement* element : plotLayout()->elements(true)) {
            if (auto* scale = qobject_cast<QCPColorScale*>(element))
                axes += scale->axis();
        }
        return std::all_of(axes.begin(), axes.end(), [](QCPAxis* axis) {
            const auto ticker = axis->ticker().dynamicCast<ChartTicker>();
            return !ticker || !axis->visible() || ticker->ChosenForLength();
        });
    }

    // Sets the plot's least margins to what its end labels need; false when
    // they changed. Labels given room can leave it again, as the axis grew
    // shorter and they no longer stand apart, so once they have grown in a
    // layout the margins keep what they took.
    bool RoomForEndLabels(bool& grown)
    {
        QCPAxisRect* rect = axisRect();
        QMargins needed;
        for (QCPAxis* axis : rect->axes()) {
            const auto ticker = axis->ticker().dynamicCast<ChartTicker>();
            if (!ticker || !axis->visible() || !axis->tickLabels())
                continue;
            const ChartTicker::Overhang overhang = ticker->LabelOverhang();
            // The lower end of a range is at the left or the bottom, unless reversed.
            const int leftOrBottom = axis->rangeReversed() ? overhang.upper : overhang.lower;
            const int rightOrTop = axis->rangeReversed() ? overhang.lower : overhang.upper;
            if (axis->orientation() == Qt::Horizontal) {
                needed.setLeft(std::max(needed.left(), leftOrBottom));
                needed.setRight(std::max(needed.right(), rightOrTop));
            } else {
                needed.setBottom(std::max(needed.bottom(), leftOrBottom));
                needed.setTop(std::max(needed.top(), rightOrTop));
            }
        }
        // The margin that gives an end label its room between the edge of
        // the plot area and the edge of the plot, never less than the
        // library's own.
        const QRect outer = rect->outerRect();
        const QRect view = viewport();
        const QMargins wanted(std::max(m_leastMargins.left(), needed.left() - (outer.left() - view.left())),
                              std::max(m_leastMargins.top(), needed.top() - (outer.top() - view.top())),
                              std::max(m_leastMargins.right(), needed.right() - (view.right() - outer.right())),
                              std::max(m_leastMargins.bottom(), needed.bottom() - (view.bottom() - outer.bottom())));
        const QMargins current = rect->minimumMargins();
        const QMargins minimum = grown ? Larger(current, wanted) : wanted;
        if (minimum == current)
            return true;
        grown = grown || Larger(current, wanted) != current;
        rect->setMinimumMargins(minimum);
        return false;
    }

    // A layout at another size starts from the labels at the library's
    // distance, so that where they stand depends on the size alone, not on
    // earlier sizes (a picture's, say).
    void LabelsAtTheAxes()
    {
        for (QCPAxis* horizontal : axisRect()->axes(QCPAxis::atTop | QCPAxis::atBottom))
            horizontal->setTickLabelPadding(m_leastPadding);
    }

    // Sets the padding of each horizontal axis' labels so that they stand
    // clear of the vertical axes' labels; false when one changed. As with the
    // margins, labels moved away in a layout do not come back in it. A plot
    // without room of its own (a chart not yet shown) has no corners to keep.
    bool LabelsClearOfCorners(bool& moved)
    {
        QCPAxisRect* rect = axisRect();
        if (rect->width() <= 0 || rect->height() <= 0)
            return true;
        const QList<QCPAxis*> verticals = rect->axes(QCPAxis::atLeft | QCPAxis::atRight);
        bool settled = true;
        for (QCPAxis* horizontal : rect->axes(QCPAxis::atTop | QCPAxis::atBottom)) {
            if (!Labelled(horizontal))
                continue;
            int padding = m_leastPadding;
            for (QCPAxis* vertical : verticals) {
                if (Labelled(vertical))
                    padding = std::max(padding, CornerClearPadding(*horizontal, *vertical, m_leastPadding));
            }
            const int current = horizontal->tickLabelPadding();
            if (moved)
                padding = std::max(padding, current);
            if (padding == current)
                continue;
            moved = moved || padding > current;
            horizontal->setTickLabelPadding(padding);
            settled = false;
        }
        return settled;
    }

    static bool Labelled(const QCPAxis* axis) { return axis->visible() && axis->tickLabels(); }

    // A legend beside the plot takes as many columns as its entries need to
    // stand within the plot's height; false when it took another number.
    bool LegendInColumnsThatFit()
    {
        QCPLayoutElement* column = legend->layout();
        if (!legend->visible() || column == axisRect()->insetLayout())
            return true;
        // The legend's cells, of which those past the last entry are empty.
        int entries = 0;
        int entryHeight = 1;
        for (int i = 0; i < legend->itemCount(); ++i) {
            if (const QCPAbstractLegendItem* entry = legend->item(i)) {
                ++entries;
                entryHeight = std::max(entryHeight, entry->minimumOuterSizeHint().height());
            }
        }
        const QMargins margins = legend->margins();
        const int available = column->rect().height() - margins.top() - margins.bottom();
        const int rows = std::max(1, (available + legend->rowSpacing()) / (entryHeight + legend->rowSpacing()));
        const int wrap = rows >= entries ? 0 : rows;
        if (wrap != legend->wrap()) {
            legend->setWrap(wrap);
            legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true);
        }
        // As tall as its entries, at the top of its column.
        const QSize most(QWIDGETSIZE_MAX, legend->minimumOuterSizeHint().height());
        if (legend->maximumSize() == most)
            return true;
        legend->setMaximumSize(most);
        return false;
    }

    const QMargins m_leastMargins;
    const int m_leastPadding;
    QSize m_leastSize;
    QSize m_laidOutSize;
};

// The tick labels are drawn as the plain text their room is measured by.
void UsePlainLabels(QCPAxis* axis)
{
    axis->setNumberFormat(QStringLiteral("g"));
}

QCPColorGradient BandGradient(const std::vector<QColor>& bands)
{
    QCPColorGradient gradient;
    gradient.clearColorStops();
    const int count = std::max(int(bands.size()), 2);
    for (int i = 0; i < count; ++i)
        gradient.setColorStopAt(double(i) / (count - 1), bands.empty() ? QColor(Qt::white) : bands[std::min<std::size_t>(std::size_t(i), bands.size() - 1)]);
    gradient.setLevelCount(count);
    gradient.setColorInterpolation(QCPColorGradient::ciRGB);
    gradient.setNanHandling(QCPColorGradient::nhTransparent);
    gradient.setPeriodic(false);
    return gradient;
}

// Puts a grid of one row in the element's cell of its layout, the element
// taken out of it; the caller places the element and its neighbours in the row.
QCPLayoutGrid* RowInPlaceOf(QCPLayoutElement* element)
{
    auto* grid = qobject_cast<QCPLayoutGrid*>(element->layout());
    int row = 0;
    int column = 0;
    grid->indexToRowCol(grid->elements(false).indexOf(element), row, column);
    grid->take(element);
    auto* pair = new QCPLayoutGrid;
    grid->addElement(row, column, pair);
    return pair;
}

// The plot area stays as long as each axis' title, so that no title runs past
// its axis, and a few lines each way, so that it has labels to be read by.
// The chart's least size is the plot's, so its window's layout learns of it.
void KeepRoomForAxisTitles(QCustomPlot& plot)
{
    QCPAxisRect* rect = plot.axisRect();
    QSize least(0, 0);
    for (QCPAxis* axis : rect->axes()) {
        if (!axis->visible())
            continue;
        const QFontMetrics metrics(axis->labelFont());
        const bool horizontal = axis->orientation() == Qt::Horizontal;
        const int lines = metrics.height() * (horizontal ? LeastPlotLinesAcross : LeastPlotLinesDown);
        int& length = horizontal ? least.rwidth() : least.rheight();
        length = std::max({length, lines, metrics.horizontalAdvance(axis->label())});
    }
    if (rect->minimumSize() == least)
        return;
    rect->setMinimumSize(least);
    plot.updateGeometry();
}

}  // namespace

// The band map and its legend, made at the first SetBandMap.
struct Chart::BandMap {
    QCPColorMap* map = nullptr;
    QCPColorScale* legend = nullptr;
    // The view the owner was last asked for a raster of.
    QCPRange askedX;
    QCPRange askedY;
    QSize askedPixels;
};

// The window of a chart shown alone: closing it or Escape brings the chart back.
class Chart::FullScreenHost : public QWidget {
public:
    explicit FullScreenHost(Chart* chart) : QWidget(chart, Qt::Window), m_chart(chart)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(chart->window()->windowTitle());
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        m_chart->ReturnFromFullScreen();
        QWidget::closeEvent(event);
    }

private:
    Chart* m_chart;
};

Chart::Chart(QWidget* parent) : QWidget(parent), m_plot(new ChartPlot(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);

    // Exact colours at known pixels: the tests read them, and a histogram
    // gains nothing from smoothing.
    m_plot->setNotAntialiasedElements(QCP::aePlottables | QCP::aeItems | QCP::aeAxes | QCP::aeGrid);
    m_xAxis = m_plot->xAxis;
    for (QCPAxis* axis : m_plot->axisRect()->axes()) {
        axis->grid()->setVisible(false);
        UsePlainLabels(axis);
    }
    SetTicker(Axis::X);
    SetTicker(Axis::Y);
    KeepRoomForAxisTitles(*m_plot);
    m_xMode.home = {m_plot->xAxis->range().lower, m_plot->xAxis->range().upper};
    m_yMode.home = {m_plot->yAxis->range().lower, m_plot->yAxis->range().upper};

    m_title = new QCPTextElement(m_plot, QString(), TitleFont(font(), 3, true));
    m_plot->plotLayout()->insertRow(0);
    m_plot->plotLayout()->addElement(0, 0, m_title);

    connect(m_plot, &QCustomPlot::mousePress, this, &Chart::OnMousePress);
    connect(m_plot, &QCustomPlot::mouseDoubleClick, this, &Chart::OnDoubleClick);
    connect(m_plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { ShowCursorAt(event->position()); });
    connect(m_plot, &QCustomPlot::afterLayout, this, &Chart::OnAfterLayout);
    connect(m_plot, &QCustomPlot::legendClick, this,
            [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent* event) {
                auto* entry = qobject_cast<QCPPlottableLegendItem*>(item);
                if (!entry)
                    return;
                const auto found = std::find(m_pointSeries.begin(), m_pointSeries.end(), entry->plottable());
                if (found != m_pointSeries.end())
                    emit legendClicked(int(found - m_pointSeries.begin()), event->button());
            });
    connect(m_plot, &QCustomPlot::axisClick, this, [this](QCPAxis* axis, QCPAxis::SelectablePart, QMouseEvent* event) {
        emit axisClicked(axis->orientation() == Qt::Horizontal ? Axis::X : Axis::Y, event->button());
    });
    // Connected after the library's own zoom, so the ranges are the new ones.
    connect(m_plot->selectionRect(), &QCPSelectionRect::accepted, this, [this] { emit zoomed(); });
}

Chart::~Chart() = default;

void Chart::SetTitle(const QString& text)
{
    m_title->setText(text);
}

QString Chart::Title() const
{
    return m_title->text();
}

void Chart::SetSubtitle(const QString& text)
{
    QCPLayoutGrid* grid = m_plot->plotLayout();
    if (text.isEmpty()) {
        if (m_subtitle) {
            grid->remove(m_subtitle);
            grid->simplify();
            m_subtitle = nullptr;
        }
        return;
    }
    if (!m_subtitle) {
        m_subtitle = new QCPTextElement(m_plot, QString(), TitleFont(font(), 1, false));
        grid->insertRow(1);
        grid->addElement(1, 0, m_subtitle);
    }
    m_subtitle->setText(text);
}

void Chart::SetAxisTitle(Axis axis, const QString& text)
{
    AxisOf(axis)->setLabel(text);
    KeepRoomForAxisTitles(*m_plot);
}

void Chart::SetAxisRange(Axis axis, double lower, double upper)
{
    AxisMode& mode = ModeOf(axis);
    mode.automaticFromZero = false;
    if (!UsableRange(lower, upper))
        return;
    QCPAxis* shown = AxisOf(axis);
    shown->setRange(WithWidth(lower, upper));
    mode.home = {shown->range().lower, shown->range().upper};
}

void Chart::SetAxisAutomaticFromZero(Axis axis)
{
    ModeOf(axis).automaticFromZero = true;
}

void Chart::SetXAxisAtTop(bool top)
{
    QCPAxis* target = top ? m_plot->xAxis2 : m_plot->xAxis;
    QCPAxis* old = m_xAxis;
    if (target == old)
        return;
    target->setRange(old->range());
    target->setLabel(old->label());
    target->setScaleType(old->scaleType());
    target->setRangeReversed(old->rangeReversed());
    target->grid()->setVisible(old->grid()->visible());
    target->setTickLabels(true);
    target->setVisible(true);
    old->setVisible(false);
    old->grid()->setVisible(false);
    for (int i = 0; i < m_plot->plottableCount(); ++i)
        m_plot->plottable(i)->setKeyAxis(target);
    for (int i = 0; i < m_plot->itemCount(); ++i)
        for (QCPItemPosition* position : m_plot->item(i)->positions())
            position->setAxes(target, position->valueAxis());
    m_plot->axisRect()->setRangeZoomAxes(target, m_plot->yAxis);
    m_xAxis = target;
    SetTicker(Axis::X);
    KeepRoomForAxisTitles(*m_plot);
}

void Chart::SetAxisReversed(Axis axis, bool reversed)
{
    AxisOf(axis)->setRangeReversed(reversed);
}

void Chart::SetAxisScale(Axis axis, Scale scale)
{
    AxisOf(axis)->setScaleType(scale == Scale::Logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
}

Chart::Scale Chart::AxisScale(Axis axis) const
{
    return AxisOf(axis)->scaleType() == QCPAxis::stLogarithmic ? Scale::Logarithmic : Scale::Linear;
}

void Chart::SetGridVisible(Axis axis, bool visible)
{
    AxisOf(axis)->grid()->setVisible(visible);
}

void Chart::SetTickFormat(Axis axis, std::function<QString(double)> format)
{
    ModeOf(axis).format = std::move(format);
    SetTicker(axis);
}

std::vector<double> Chart::TickPositions(Axis axis) const
{
    const QVector<double> ticks = AxisOf(axis)->tickVector();
    return {ticks.begin(), ticks.end()};
}

void Chart::SetTicker(Axis axis)
{
    const AxisMode& mode = ModeOf(axis);
    AxisOf(axis)->setTicker(QSharedPointer<ChartTicker>::create(AxisOf(axis), TickRule{mode.format, mode.tickStep, false}));
}

void Chart::SetTickStep(Axis axis, double step)
{
    ModeOf(axis).tickStep = step;
    SetTicker(axis);
}

Chart::Range Chart::AxisRange(Axis axis) const
{
    const QCPRange range = AxisOf(axis)->range();
    return {range.lower, range.upper};
}

int Chart::AddBarSeries(const QColor& fill, const QColor& border)
{
    auto* bars = new QCPBars(m_xAxis, m_plot->yAxis);
    bars->setBrush(fill);
    bars->setPen(QPen(border));
    bars->setWidthType(QCPBars::wtPlotCoords);
    m_barSeries.push_back(bars);
    return int(m_barSeries.size()) - 1;
}

void Chart::SetBars(int series, const std::vector<double>& centres, const std::vector<double>& heights, double width)
{
    QCPBars* bars = m_barSeries.at(series);
    const QVector<double> keys(centres.begin(), centres.end());
    const QVector<double> values(heights.begin(), heights.end());
    bars->setData(keys, values, true);
    bars->setWidth(width);
}

int Chart::BarCount(int series) const
{
    return m_barSeries.at(series)->data()->size();
}

int Chart::AddPointSeries(const QString& name, PointStyle style)
{
    auto* series = new ChartPointSeries(m_xAxis, m_plot->yAxis, style);
    series->setName(name);
    m_pointSeries.push_back(series);
    if (int(m_pointSeries.size()) > m_legendMaxRows)
        series->removeFromLegend();
    PlaceOnPointLayers();
    return int(m_pointSeries.size()) - 1;
}

void Chart::RemovePointSeries()
{
    for (ChartPointSeries* series : m_pointSeries)
        m_plot->removePlottable(series);
    m_pointSeries.clear();
    m_seriesCursors.clear();
    m_seriesPerLayer = 1;
}

void Chart::PlaceOnPointLayers()
{
    // Buffered layers let a change of one series repaint its own layer over
    // the others' buffers; but every full redraw clears and blends each
    // buffer of the plot's size, which with one layer per series costs more
    // than drawing 64000 points. So neighbouring series share a layer, in
    // order, and the plot never has more than a few of them. The share
    // doubles, so series move between layers only a few times in all.
    const std::size_t count = m_pointSeries.size();
    if (count <= MaxPointLayers * m_seriesPerLayer) {
        PlaceSeries(count - 1);
        return;
    }
    while (count > MaxPointLayers * m_seriesPerLayer)
        m_seriesPerLayer *= 2;
    for (std::size_t i = 0; i < count; ++i)
        PlaceSeries(i);
    const std::size_t used = (count + m_seriesPerLayer - 1) / m_seriesPerLayer;
    while (m_pointLayers.size() > used) {
        m_plot->removeLayer(m_pointLayers.back());
        m_pointLayers.pop_back();
    }
}

void Chart::PlaceSeries(std::size_t series)
{
    const std::size_t index = series / m_seriesPerLayer;
    while (m_pointLayers.size() <= index) {
        const QString layerName = QStringLiteral("points %1").arg(m_pointLayers.size());
        QCPLayer* below = m_pointLayers.empty() ? m_plot->layer(QStringLiteral("main")) : m_pointLayers.back();
        m_plot->addLayer(layerName, below, QCustomPlot::limAbove);
        QCPLayer* layer = m_plot->layer(layerName);
        layer->setMode(QCPLayer::lmBuffered);
        m_pointLayers.push_back(layer);
    }
    m_pointSeries[series]->setLayer(m_pointLayers[index]);
}

void Chart::SetPoints(int series, std::vector<ChartPoint> points)
{
    m_pointSeries.at(series)->SetPoints(std::move(points));
}

int Chart::PointCount(int series) const
{
    return int(m_pointSeries.at(series)->Points().size());
}

const ChartPoint& Chart::Point(int series, int index) const
{
    return m_pointSeries.at(series)->Points().at(std::size_t(index));
}

void Chart::SetPointColour(int series, int index, const QColor& colour)
{
    m_pointSeries.at(series)->SetColour(index, colour);
    RepaintSeries(series);
}

void Chart::SetSeriesPenWidth(int series, int width)
{
    m_pointSeries.at(series)->SetPenWidth(width);
}

void Chart::SetSeriesDotRadius(int series, double radius)
{
    m_pointSeries.at(series)->SetDotRadius(radius);
}

void Chart::SetSeriesFill(int series, const QColor& fill)
{
    m_pointSeries.at(series)->SetFill(fill);
}

void Chart::SetSeriesVisible(int series, bool visible)
{
    m_pointSeries.at(series)->setVisible(visible);
    RepaintSeries(series);
}

bool Chart::SeriesVisible(int series) const
{
    return m_pointSeries.at(series)->visible();
}

std::optional<std::pair<int, int>> Chart::VisibleIndexRange(int series) const
{
    return m_pointSeries.at(series)->VisibleRange();
}

std::optional<Chart::PointHit> Chart::PointAt(const QPointF& pixel) const
{
    if (!InPlotArea(pixel))
        return std::nullopt;
    for (int i = int(m_pointSeries.size()) - 1; i >= 0; --i) {
        const ChartPointSeries* series = m_pointSeries[std::size_t(i)];
        if (!series->visible())
            continue;
        const double reach = series->DotRadius() + series->PenWidth() / 2.0 + PointPickTolerance;
        if (const auto hit = series->PointNear(pixel, reach))
            return PointHit{i, hit->first};
    }
    return std::nullopt;
}

void Chart::SetLegendVisible(bool visible)
{
    if (visible)
        PlaceLegendBesidePlot();
    m_plot->legend->setVisible(visible);
}

void Chart::SetLegendMaxRows(int rows)
{
    m_legendMaxRows = rows;
    for (std::size_t i = 0; i < m_pointSeries.size(); ++i) {
        if (int(i) < rows)
            m_pointSeries[i]->addToLegend();
        else
            m_pointSeries[i]->removeFromLegend();
    }
}

void Chart::PlaceLegendBesidePlot()
{
    QCPLegend* legend = m_plot->legend;
    QCPLayoutInset* inset = m_plot->axisRect()->insetLayout();
    if (legend->layout() != inset)
        return;
    inset->take(legend);
    // What stands in the plot's cell of the whole layout: the plot, or the
    // plot beside the band legend.
    QCPLayoutElement* body = m_plot->axisRect();
    while (body->layout() != m_plot->plotLayout())
        body = body->layout();
    QCPLayoutGrid* row = RowInPlaceOf(body);
    row->addElement(0, 0, body);
    // The legend at the top of its column, which the layout lets grow up to
    // the height of its entries.
    auto* column = new QCPLayoutGrid;
    column->setMargins(QMargins(0, 0, LegendRightMargin, 0));
    row->addElement(0, 1, column);
    row->setColumnStretchFactor(1, 0.001);
    column->addElement(0, 0, legend);
    column->addElement(1, 0, new QCPLayoutElement(m_plot));
    column->setRowStretchFactor(1, 0.001);
    legend->setMinimumSize(0, 1);
}

void Chart::SetSeriesCursor(int series, Qt::CursorShape shape)
{
    m_seriesCursors[series] = shape;
    m_plot->setMouseTracking(true);
}

void Chart::ShowCursorAt(const QPointF& pixel)
{
    if (m_seriesCursors.empty())
        return;
    const std::optional<PointHit> hit = PointAt(pixel);
    const auto shape = hit ? m_seriesCursors.find(hit->series) : m_seriesCursors.end();
    if (shape != m_seriesCursors.end())
        m_plot->setCursor(shape->second);
    else
        m_plot->unsetCursor();
}

QRect Chart::LegendEntryRect(int series) const
{
    if (!m_plot->legend->visible())
        return {};
    const QCPPlottableLegendItem* entry = m_plot->legend->itemWithPlottable(m_pointSeries.at(std::size_t(series)));
    return entry && entry->visible() ? entry->outerRect() : QRect();
}

void Chart::SetRectangleZoom(bool enabled)
{
    m_plot->setSelectionRectMode(enabled ? QCP::srmZoom : QCP::srmNone);
}

void Chart::ZoomTo(const Range& x, const Range& y)
{
    for (const auto& [axis, range] : {std::pair{Axis::X, x}, std::pair{Axis::Y, y}})
        if (UsableRange(range.lower, range.upper))
            AxisOf(axis)->setRange(WithWidth(range.lower, range.upper));
}

void Chart::UnZoom()
{
    for (const Axis axis : {Axis::X, Axis::Y})
        AxisOf(axis)->setRange(ModeOf(axis).home.lower, ModeOf(axis).home.upper);
}

void Chart::SetBandMap(BandRaster raster, const std::vector<QColor>& bands, double lower, double upper)
{
    if (!m_bandMap) {
        m_bandMap = std::make_unique<BandMap>();
        m_plot->addLayer(QStringLiteral("band map"), m_plot->layer(QStringLiteral("main")), QCustomPlot::limBelow);
        m_bandMap->map = new QCPColorMap(m_xAxis, m_plot->yAxis);
        m_bandMap->map->setLayer(QStringLiteral("band map"));
        m_bandMap->map->setInterpolate(false);
        m_plot->legend->removeItem(m_plot->legend->itemWithPlottable(m_bandMap->map));
    }
    // A single column or row is drawn as two halves of the same value, as a
    // cell of the library's map needs a neighbour to know its size.
    if (raster.width == 1 || raster.height == 1) {
        BandRaster doubled = raster;
        doubled.width = raster.width == 1 ? 2 : raster.width;
        doubled.height = raster.height == 1 ? 2 : raster.height;
        doubled.values.assign(std::size_t(doubled.width * doubled.height), 0.0f);
        doubled.covered.assign(doubled.values.size(), 0);
        for (int row = 0; row < doubled.height; ++row)
            for (int col = 0; col < doubled.width; ++col) {
                const std::size_t from = std::size_t(std::min(row, raster.height - 1) * raster.width + std::min(col, raster.width - 1));
                doubled.values[std::size_t(row * doubled.width + col)] = raster.values.at(from);
                doubled.covered[std::size_t(row * doubled.width + col)] = raster.covered.at(from);
            }
        raster = std::move(doubled);
    }
    const std::size_t cells = std::size_t(std::max(raster.width, 0)) * std::size_t(std::max(raster.height, 0));
    if (raster.width <= 0 || raster.height <= 0 || raster.values.size() < cells || raster.covered.size() < cells
        || !UsableRange(raster.minX, raster.maxX) || !UsableRange(raster.minY, raster.maxY)) {
        m_bandMap->map->data()->clear();
        // A scale beside nothing would still read as a drawn section.
        if (m_bandMap->legend)
            m_bandMap->legend->setVisible(false);
        return;
    }
    // The library places values at cell centres.
    const double halfX = (raster.maxX - raster.minX) / raster.width / 2;
    const double halfY = (raster.maxY - raster.minY) / raster.height / 2;
    auto* data = new QCPColorMapData(raster.width, raster.height,
                                     QCPRange(raster.minX + halfX, raster.maxX - halfX),
                                     QCPRange(raster.minY + halfY, raster.maxY - halfY));
    data->fillAlpha(255);
    for (int row = 0; row < raster.height; ++row) {
        const int cellRow = raster.height - 1 - row;
        for (int col = 0; col < raster.width; ++col) {
            const std::size_t at = std::size_t(row) * std::size_t(raster.width) + std::size_t(col);
            data->setCell(col, cellRow, raster.values[at]);
            if (!raster.covered[at])
                data->setAlpha(col, cellRow, 0);
        }
    }
    m_bandMap->map->setData(data, false);
    m_bandMap->map->setGradient(BandGradient(bands));
    m_bandMap->map->setDataRange(WithWidth(lower, upper));
    if (m_bandMap->legend) {
        m_bandMap->legend->setGradient(m_bandMap->map->gradient());
        m_bandMap->legend->setDataRange(m_bandMap->map->dataRange());
        m_bandMap->legend->setVisible(true);
    }
}

void Chart::SetBandLegend(const QString& title, double tickStep)
{
    if (!m_bandMap)
        SetBandMap({}, {}, 0, 1);
    if (!m_bandMap->legend) {
        // The legend and the plot side by side in the plot's cell of the layout.
        QCPAxisRect* rect = m_plot->axisRect();
        QCPLayoutGrid* pair = RowInPlaceOf(rect);
        m_bandMap->legend = new QCPColorScale(m_plot);
        m_bandMap->legend->setType(QCPAxis::atLeft);
        pair->addElement(0, 0, m_bandMap->legend);
        pair->addElement(0, 1, rect);
        pair->setColumnStretchFactor(0, 0.01);
        auto* margins = new QCPMarginGroup(m_plot);
        rect->setMarginGroup(QCP::msTop | QCP::msBottom, margins);
        m_bandMap->legend->setMarginGroup(QCP::msTop | QCP::msBottom, margins);
        m_bandMap->legend->setGradient(m_bandMap->map->gradient());
        m_bandMap->legend->setDataRange(m_bandMap->map->dataRange());
        m_bandMap->legend->setVisible(HasBandMap());
    }
    m_bandMap->legend->setLabel(title);
    QCPAxis* axis = m_bandMap->legend->axis();
    UsePlainLabels(axis);
    const double step = tickStep > 0 && std::isfinite(tickStep) ? tickStep : 1.0;
    axis->setTicker(QSharedPointer<ChartTicker>::create(axis, TickRule{{}, step, true}));
}

bool Chart::HasBandMap() const
{
    return m_bandMap && !m_bandMap->map->data()->isEmpty();
}

bool Chart::BandLegendVisible() const
{
    return m_bandMap && m_bandMap->legend && m_bandMap->legend->visible();
}

std::vector<double> Chart::BandLegendTicks() const
{
    if (!m_bandMap || !m_bandMap->legend)
        return {};
    const QVector<double> ticks = m_bandMap->legend->axis()->tickVector();
    return {ticks.begin(), ticks.end()};
}

int Chart::AddVerticalLine(const QString& label, LabelSide side)
{
    VerticalLine marker;
    marker.line = new QCPItemStraightLine(m_plot);
    marker.line->point1->setCoords(0, 0);
    marker.line->point2->setCoords(0, 1);
    marker.label = new QCPItemText(m_plot);
    marker.label->setText(label);
    marker.label->position->setTypeX(QCPItemPosition::ptPlotCoords);
    marker.label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
    marker.label->position->setCoords(0, 0);
    marker.label->setPositionAlignment(Qt::AlignTop | (side == LabelSide::Left ? Qt::AlignRight : Qt::AlignLeft));
    marker.label->setPadding(QMargins(4, 2, 4, 2));
    marker.label->setFont(TitleFont(font(), 0, true));
    m_lines.push_back(marker);
    return int(m_lines.size()) - 1;
}

void Chart::SetVerticalLine(int line, double x, const QColor& colour)
{
    const VerticalLine& marker = m_lines.at(line);
    marker.line->point1->setCoords(x, 0);
    marker.line->point2->setCoords(x, 1);
    marker.line->setPen(QPen(colour, MarkerLineWidth));
    marker.label->position->setCoords(x, 0);
    marker.label->setColor(colour);
}

double Chart::VerticalLinePosition(int line) const
{
    return m_lines.at(line).line->point1->coords().x();
}

QColor Chart::VerticalLineColour(int line) const
{
    return m_lines.at(line).line->pen().color();
}

std::optional<int> Chart::VerticalLineAt(const QPointF& pixel) const
{
    if (!InPlotArea(pixel))
        return std::nullopt;
    std::optional<int> nearest;
    double nearestDistance = LinePickTolerance;
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const double x = m_xAxis->coordToPixel(VerticalLinePosition(i));
        const double distance = std::abs(x - pixel.x());
        if (distance <= nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QPointF Chart::CoordToPixel(double x, double y) const
{
    return {m_xAxis->coordToPixel(x), m_plot->yAxis->coordToPixel(y)};
}

QPointF Chart::PixelToCoord(const QPointF& pixel) const
{
    return {m_xAxis->pixelToCoord(pixel.x()), m_plot->yAxis->pixelToCoord(pixel.y())};
}

bool Chart::InPlotArea(const QPointF& pixel) const
{
    return m_plot->axisRect()->rect().contains(pixel.toPoint());
}

void Chart::Redraw()
{
    FitAutomaticAxes();
    m_plot->replot();
}

QImage Chart::RenderImage() const
{
    return m_plot->toPixmap(m_plot->width(), m_plot->height()).toImage();
}

QImage Chart::RenderImage(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    Paint(image, size);
    return image;
}

void Chart::Paint(QPaintDevice& device, const QSize& size)
{
    FitAutomaticAxes();
    QCPPainter painter(&device);
    if (!painter.isActive())
        throw AppError(QStringLiteral("The chart could not be drawn: the output could not be opened."));
    const int type = device.devType();
    if (type != QInternal::Image && type != QInternal::Pixmap)
        painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    m_plot->toPainter(&painter, size.width(), size.height());
    painter.end();
    // The picture laid the chart out at its own size; the screen's mapping of
    // pixels and coordinates (and the band map's raster) come back with it.
    if (size != m_plot->viewport().size())
        m_plot->replot(QCustomPlot::rpImmediateRefresh);
}

PaintPicture Chart::Painter()
{
    return [this](QPaintDevice& device, const QSize& size) { Paint(device, size); };
}

void Chart::SavePng(const QString& path) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!RenderImage().save(&buffer, "PNG"))
        throw FileError(QStringLiteral("%1: the picture could not be encoded").arg(path));
    WriteFileAtomically(path, bytes);
}

void Chart::saveImage(const QString& path, const QSize& size)
{
    SavePicture(path, size, Painter());
}

void Chart::Print(QPrinter& printer)
{
    try {
        PrintPicture(printer, Painter());
    } catch (const AppError& error) {
        throw AppError(QStringLiteral("Printing failed. %1").arg(error.Text()));
    }
    if (printer.printerState() == QPrinter::Error)
        throw AppError(QStringLiteral("Printing failed: the printer reported an error."));
}

bool Chart::PrintWithDialog()
{
    // Lines and text go to the page as vectors whatever the resolution; the
    // band map goes as a picture at three times the printer's resolution,
    // which at high resolution is a picture of gigabytes.
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Print(printer);
    return true;
}

void Chart::ShowFullScreen()
{
    if (m_fullScreen)
        return;
    m_fullScreen = new FullScreenHost(this);
    m_fullScreen->layout()->addWidget(m_plot);
    m_fullScreen->showMaximized();
    m_plot->setFocus();
}

bool Chart::IsFullScreen() const
{
    return m_fullScreen != nullptr;
}

void Chart::ReturnFromFullScreen()
{
    if (!m_fullScreen)
        return;
    layout()->addWidget(m_plot);
    m_plot->show();
    m_fullScreen = nullptr;
    m_plot->replot();
}

QWidget* Chart::Surface() const
{
    return m_plot;
}

QCPAxis* Chart::AxisOf(Axis axis) const
{
    return axis == Axis::X ? m_xAxis : m_plot->yAxis;
}

Chart::AxisMode& Chart::ModeOf(Axis axis)
{
    return axis == Axis::X ? m_xMode : m_yMode;
}

const Chart::AxisMode& Chart::ModeOf(Axis axis) const
{
    return axis == Axis::X ? m_xMode : m_yMode;
}

void Chart::RepaintSeries(int series)
{
    m_pointSeries.at(std::size_t(series))->layer()->replot();
}

void Chart::FitAutomaticAxes()
{
    for (const Axis axis : {Axis::X, Axis::Y}) {
        AxisMode& mode = ModeOf(axis);
        if (!mode.automaticFromZero)
            continue;
        double top = 0.0;
        for (QCPBars* bars : m_barSeries) {
            bool found = false;
            const QCPRange span = axis == Axis::Y ? bars->getValueRange(found) : bars->getKeyRange(found);
            if (found)
                top = std::max(top, span.upper);
        }
        const double upper = top > 0.0 ? top * AutomaticHeadroom : 1.0;
        AxisOf(axis)->setRange(WithWidth(0.0, upper));
        mode.home = {AxisOf(axis)->range().lower, AxisOf(axis)->range().upper};
    }
}

void Chart::OnMousePress(QMouseEvent* event)
{
    const QPointF pixel = event->position();
    const Qt::MouseButton button = event->button();
    emit mousePressed(pixel, button);
    if (const std::optional<int> line = VerticalLineAt(pixel)) {
        emit verticalLineClicked(*line, button);
        return;
    }
    if (const std::optional<PointHit> hit = PointAt(pixel)) {
        emit pointClicked(hit->series, hit->index, button, false);
        return;
    }
    if (InPlotArea(pixel)) {
        const QPointF coord = PixelToCoord(pixel);
        emit plotAreaClicked(coord.x(), coord.y(), button);
    }
}

void Chart::OnDoubleClick(QMouseEvent* event)
{
    if (const std::optional<PointHit> hit = PointAt(event->position()))
        emit pointClicked(hit->series, hit->index, event->button(), true);
}

void Chart::OnAfterLayout()
{
    if (!m_bandMap)
        return;
    const QCPRange x = m_xAxis->range();
    const QCPRange y = m_plot->yAxis->range();
    // A printer page at its full resolution would ask for a raster of a
    // hundred million cells; a few thousand a side is already sharp on paper.
    QSize pixels = m_plot->axisRect()->size();
    if (std::max(pixels.width(), pixels.height()) > LargestRasterSide)
        pixels.scale(LargestRasterSide, LargestRasterSide, Qt::KeepAspectRatio);
    BandMap& asked = *m_bandMap;
    if (asked.askedX == x && asked.askedY == y && asked.askedPixels == pixels)
        return;
    // Recorded before asking, so an owner that does not answer is not asked
    // again at every repaint of the same view.
    asked.askedX = x;
    asked.askedY = y;
    asked.askedPixels = pixels;
    emit bandRasterWanted(x.lower, x.upper, y.lower, y.upper, pixels);
}
