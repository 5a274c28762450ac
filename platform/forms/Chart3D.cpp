#include "platform/forms/Chart3D.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DInputHandler>
#include <QtDataVisualization/Q3DScatter>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QScatter3DSeries>
#include <QtDataVisualization/QScatterDataProxy>
#include <QtDataVisualization/QValue3DAxis>

namespace {

void SetAxisTitle(QValue3DAxis* axis, const QString& title)
{
    axis->setTitle(title);
    axis->setTitleVisible(true);
}

QAbstract3DSeries::Mesh MeshOf(Chart3D::Mesh mesh)
{
    switch (mesh) {
    case Chart3D::Mesh::Cube:
        return QAbstract3DSeries::MeshCube;
    case Chart3D::Mesh::Minimal:
        break;
    }
    return QAbstract3DSeries::MeshMinimal;
}

void SetFixedRange(QValue3DAxis* axis, const Chart3D::AxisRange& range)
{
    axis->setAutoAdjustRange(false);
    if (range.upper > range.lower)
        axis->setRange(range.lower, range.upper);
    else
        axis->setRange(range.lower - 1.0f, range.lower + 1.0f);
}

// The graph's own proportions: a box twice as wide as high, its floor fitted
// to the x and z ranges.
constexpr float kDefaultAspectRatio = 2.0f;
constexpr float kDefaultHorizontalAspectRatio = 0.0f;

// The camera's zoom level at which the graph fits the view with the labels
// along its edges; at the library's own 100 the labels of the near corner
// fall off the view.
constexpr float kWholeGraphZoom = 80.0f;

// Seen from above, the labels hang below the floor's near edges, and the
// graph with them reaches further down the view than up: the camera looks at
// a point below the centre, the more so the more the view looks down at a
// slant (none from the side or from straight above). Seen from below, the
// other way round. The target's height counts in halves of the graph's
// height, which is its width over the aspect ratio.
QVector3D TargetFor(float heightDegrees, float aspectRatio)
{
    constexpr float DegreesToRadians = 3.14159265f / 180.0f;
    const float below = std::sin(2.0f * heightDegrees * DegreesToRadians) * aspectRatio / kDefaultAspectRatio;
    return {0.0f, -std::clamp(below, -1.0f, 1.0f), 0.0f};
}

}  // namespace

bool Chart3D::OpenGLAvailable()
{
    // The view crashes on a platform without OpenGL windows, so it is only
    // made on a windowing platform where a context could be made. The
    // offscreen platform can make a context when a display is near, yet the
    // view still crashes there.
    static const bool available = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return false;
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

Chart3D::Chart3D(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!OpenGLAvailable()) {
        m_notice = new QLabel(NoOpenGLText, this);
        m_notice->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_notice);
        return;
    }
    m_graph = new Q3DScatter;
    m_container = QWidget::createWindowContainer(m_graph, this);
    m_container->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_container);
    m_graph->setOptimizationHints(QAbstract3DGraph::OptimizationStatic);
    m_graph->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    m_graph->setSelectionMode(QAbstract3DGraph::SelectionItem);
    if (auto* input = qobject_cast<Q3DInputHandler*>(m_graph->activeInputHandler()))
        input->setZoomEnabled(false);
    m_graph->installEventFilter(this);
    Q3DTheme* theme = m_graph->activeTheme();
    theme->setType(Q3DTheme::ThemeQt);
    theme->setBackgroundColor(Qt::white);
    theme->setWindowColor(Qt::white);
    theme->setLabelTextColor(Qt::black);
    theme->setLabelBackgroundEnabled(false);
    theme->setColorStyle(Q3DTheme::ColorStyleUniform);
    theme->setAmbientLightStrength(0.6f);
    theme->setLightStrength(2.0f);
    connect(m_graph->scene()->activeCamera(), &Q3DCamera::yRotationChanged, this, &Chart3D::CentreGraph);
    connect(m_graph, &Q3DScatter::aspectRatioChanged, this, &Chart3D::CentreGraph);
    Reset();
}

Chart3D::~Chart3D() = default;

void Chart3D::Reset()
{
    if (!m_graph)
        return;
    for (QScatter3DSeries* series : m_series) {
        m_graph->removeSeries(series);
        // A click's selection may still be on its way from this series.
        series->deleteLater();
    }
    m_series.clear();
    m_followsItemSize.clear();
    ++m_generation;
    m_graph->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    m_graph->scene()->activeCamera()->setCameraPosition(0.0f, 0.0f, kWholeGraphZoom);
    for (QValue3DAxis* axis : {m_graph->axisX(), m_graph->axisY(), m_graph->axisZ()})
        axis->setAutoAdjustRange(true);
    m_graph->setAspectRatio(kDefaultAspectRatio);
    m_graph->setHorizontalAspectRatio(kDefaultHorizontalAspectRatio);
}

void Chart3D::CentreGraph()
{
    Q3DCamera* camera = m_graph->scene()->activeCamera();
    camera->setTarget(TargetFor(camera->yRotation(), float(m_graph->aspectRatio())));
}

int Chart3D::AddSeries(const QColor& colour, const std::vector<QVector3D>& points, const SeriesLook& look)
{
    if (!m_graph)
        return -1;
    auto* data = new QScatterDataArray;
    data->reserve(qsizetype(points.size()));
    for (const QVector3D& p : points)
        data->append(QScatterDataItem(p));
    auto* proxy = new QScatterDataProxy;
    proxy->resetArray(data);
    auto* series = new QScatter3DSeries(proxy);
    series->setMesh(MeshOf(look.mesh));
    series->setMeshSmooth(false);
    series->setItemSize(look.size > 0 ? look.size : m_itemSize);
    series->setBaseColor(colour);
    series->setColorStyle(Q3DTheme::ColorStyleUniform);
    series->setItemLabelVisible(false);
    series->setSingleHighlightColor(look.selectedColour);
    const int index = int(m_series.size());
    // Queued: the selection is made while the graph draws, where removing its
    // series would pull them from under it.
    connect(
        series, &QScatter3DSeries::selectedItemChanged, this,
        [this, index, generation = m_generation](int item) {
            if (item >= 0 && generation == m_generation && OnPointClicked)
                OnPointClicked(index, item);
        },
        Qt::QueuedConnection);
    m_series.push_back(series);
    m_followsItemSize.push_back(look.size <= 0);
    m_graph->addSeries(series);
    return index;
}

int Chart3D::AddSeries(const QColor& colour, const std::vector<QVector3D>& points)
{
    return AddSeries(colour, points, SeriesLook());
}

void Chart3D::SetAxisTitles(const QString& x, const QString& y, const QString& z)
{
    if (!m_graph)
        return;
    SetAxisTitle(m_graph->axisX(), x);
    SetAxisTitle(m_graph->axisY(), y);
    SetAxisTitle(m_graph->axisZ(), z);
}

void Chart3D::SetViewAngles(float rotation, float height)
{
    if (!m_graph)
        return;
    Q3DCamera* camera = m_graph->scene()->activeCamera();
    camera->setCameraPosition(rotation, height, camera->zoomLevel());
}

void Chart3D::SetZoom(float percent)
{
    if (m_graph)
        m_graph->scene()->activeCamera()->setZoomLevel(percent * kWholeGraphZoom / 100.0f);
}

float Chart3D::ViewRotation() const
{
    return m_graph ? m_graph->scene()->activeCamera()->xRotation() : 0.0f;
}

float Chart3D::ViewHeight() const
{
    return m_graph ? m_graph->scene()->activeCamera()->yRotation() : 0.0f;
}

float Chart3D::Zoom() const
{
    return m_graph ? m_graph->scene()->activeCamera()->zoomLevel() * 100.0f / kWholeGraphZoom : 0.0f;
}

void Chart3D::SetCubicRanges(const AxisRange& x, const AxisRange& y, const AxisRange& z)
{
    if (!m_graph)
        return;
    SetFixedRange(m_graph->axisX(), x);
    SetFixedRange(m_graph->axisY(), y);
    SetFixedRange(m_graph->axisZ(), z);
    m_graph->setAspectRatio(1.0);
    m_graph->setHorizontalAspectRatio(1.0);
}

void Chart3D::SetGridVisible(bool visible, const QColor& gridColour)
{
    if (!m_graph)
        return;
    m_graph->activeTheme()->setGridEnabled(visible);
    m_graph->activeTheme()->setGridLineColor(gridColour);
}

void Chart3D::SetItemSize(float size)
{
    m_itemSize = size;
    for (std::size_t i = 0; i < m_series.size(); ++i)
        if (m_followsItemSize[i])
            m_series[i]->setItemSize(size);
}

QImage Chart3D::Render(const QSize& size)
{
    if (!m_graph)
        return {};
    return m_graph->renderToImage(0, size);
}

void Chart3D::PickAt(const QPoint& position, Qt::KeyboardModifiers modifiers)
{
    m_pressModifiers = modifiers;
    if (m_graph)
        m_graph->scene()->setSelectionQueryPosition(position);
}

bool Chart3D::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_graph)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel:
        if (OnWheel)
            OnWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    case QEvent::MouseButtonPress:
        m_pressModifiers = static_cast<QMouseEvent*>(event)->modifiers();
        break;
    case QEvent::MouseButtonRelease:
        if (OnReleased)
            OnReleased(static_cast<QMouseEvent*>(event)->modifiers());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
