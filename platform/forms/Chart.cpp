#include "platform/forms/Chart.h"

#include "platform/AppError.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QMouseEvent>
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

}  // namespace

Chart::Chart(QWidget* parent) : QWidget(parent), m_plot(new QCustomPlot(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);

    // Exact colours at known pixels: the tests read them, and a histogram
    // gains nothing from smoothing.
    m_plot->setNotAntialiasedElements(QCP::aePlottables | QCP::aeItems | QCP::aeAxes | QCP::aeGrid);
    m_plot->xAxis->grid()->setVisible(false);
    m_plot->yAxis->grid()->setVisible(false);

    m_title = new QCPTextElement(m_plot, QString(), TitleFont(font(), 3, true));
    m_plot->plotLayout()->insertRow(0);
    m_plot->plotLayout()->addElement(0, 0, m_title);

    connect(m_plot, &QCustomPlot::mousePress, this, &Chart::OnMousePress);
}

Chart::~Chart() = default;

void Chart::SetTitle(const QString& text)
{
    m_title->setText(text);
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
}

void Chart::SetAxisRange(Axis axis, double lower, double upper)
{
    (axis == Axis::X ? m_xMode : m_yMode).automaticFromZero = false;
    if (!UsableRange(lower, upper))
        return;
    AxisOf(axis)->setRange(WithWidth(lower, upper));
}

void Chart::SetAxisAutomaticFromZero(Axis axis)
{
    (axis == Axis::X ? m_xMode : m_yMode).automaticFromZero = true;
}

Chart::Range Chart::AxisRange(Axis axis) const
{
    const QCPRange range = AxisOf(axis)->range();
    return {range.lower, range.upper};
}

int Chart::AddBarSeries(const QColor& fill, const QColor& border)
{
    auto* bars = new QCPBars(m_plot->xAxis, m_plot->yAxis);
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
        const double x = m_plot->xAxis->coordToPixel(VerticalLinePosition(i));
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
    return {m_plot->xAxis->coordToPixel(x), m_plot->yAxis->coordToPixel(y)};
}

QPointF Chart::PixelToCoord(const QPointF& pixel) const
{
    return {m_plot->xAxis->pixelToCoord(pixel.x()), m_plot->yAxis->pixelToCoord(pixel.y())};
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

void Chart::SavePng(const QString& path) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!RenderImage().save(&buffer, "PNG"))
        throw FileError(QStringLiteral("%1: the picture could not be encoded").arg(path));
    WriteFileAtomically(path, bytes);
}

QWidget* Chart::Surface() const
{
    return m_plot;
}

QCPAxis* Chart::AxisOf(Axis axis) const
{
    return axis == Axis::X ? m_plot->xAxis : m_plot->yAxis;
}

void Chart::FitAutomaticAxes()
{
    for (const Axis axis : {Axis::X, Axis::Y}) {
        if (!(axis == Axis::X ? m_xMode : m_yMode).automaticFromZero)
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
    if (InPlotArea(pixel)) {
        const QPointF coord = PixelToCoord(pixel);
        emit plotAreaClicked(coord.x(), coord.y(), button);
    }
}
