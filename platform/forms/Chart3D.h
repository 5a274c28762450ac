#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector3D>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class Q3DScatter;
class QScatter3DSeries;

// A rotatable 3D scatter view of coloured points. Each series has one colour,
// so a caller that colours points one by one groups them by colour first. It
// needs OpenGL: where no context can be made (the offscreen platform), it shows
// a notice in place of the view and every view call does nothing.
class Chart3D : public QWidget {
    Q_OBJECT

public:
    static inline const QString NoOpenGLText = QStringLiteral("The 3D view needs OpenGL.");

    explicit Chart3D(QWidget* parent = nullptr);
    ~Chart3D() override;

    // Whether this platform can make an OpenGL context at all.
    static bool OpenGLAvailable();
    bool HasView() const { return m_graph != nullptr; }

    // How the points of one series are drawn.
    enum class Mesh { Minimal, Cube };
    struct SeriesLook {
        Mesh mesh = Mesh::Minimal;
        // A fraction of the graph, 0..1; 0 takes the view's item size.
        float size = 0;
        // The colour of the point a click selected.
        QColor selectedColour = QColor(255, 255, 0);
    };
    struct AxisRange {
        float lower = 0;
        float upper = 0;
    };

    // Removes every series and sets the look back: rotation, height, no
    // shadows, the zoom at 100, each axis fitted to its data.
    void Reset();
    // Adds a series of points in one colour; its index, in the order added.
    int AddSeries(const QColor& colour, const std::vector<QVector3D>& points, const SeriesLook& look);
    int AddSeries(const QColor& colour, const std::vector<QVector3D>& points);
    int SeriesCount() const { return int(m_series.size()); }
    void SetAxisTitles(const QString& x, const QString& y, const QString& z);
    // Rotation about the vertical and viewing height in degrees.
    void SetViewAngles(float rotation, float height);
    // Percent; 100 shows the whole graph with the labels along its edges.
    void SetZoom(float percent);
    // What the user turned and zoomed the view to (0 without a view).
    float ViewRotation() const;
    float ViewHeight() const;
    float Zoom() const;
    // Fixes the range of each axis (x across, y upwards, z in depth) and draws
    // them as the edges of a cube, so that equal spans are equal scales. An
    // axis without a span is opened by 1 on each side. Reset fits them again.
    void SetCubicRanges(const AxisRange& x, const AxisRange& y, const AxisRange& z);
    void SetGridVisible(bool visible, const QColor& gridColour);
    // Point size as a fraction of the graph, 0..1.
    void SetItemSize(float size);

    // The view drawn into an image of the size; null without a view.
    QImage Render(const QSize& size);
    // Selects the point drawn at a position of the view (pixels of the view),
    // as a click there with the modifiers held does; the selection is made at
    // the next frame.
    void PickAt(const QPoint& position, Qt::KeyboardModifiers modifiers = {});
    // The keyboard modifiers held at the last press on the view.
    Qt::KeyboardModifiers PressModifiers() const { return m_pressModifiers; }

    // A click selected a point: its series and its index there. Called once
    // the view has drawn, so it may rebuild the view.
    std::function<void(int series, int index)> OnPointClicked;
    // A mouse button was released over the view, with these modifiers held.
    std::function<void(Qt::KeyboardModifiers modifiers)> OnReleased;
    // The wheel turned over the view; the view itself does not zoom with it.
    std::function<void(int delta)> OnWheel;

    Q3DScatter* Graph() const { return m_graph; }
    QLabel* Notice() const { return m_notice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Aims the camera so that the graph with its labels stands in the middle
    // of the view, for the height it looks from.
    void CentreGraph();

    Q3DScatter* m_graph = nullptr;
    QWidget* m_container = nullptr;
    QLabel* m_notice = nullptr;
    std::vector<QScatter3DSeries*> m_series;
    // Per series: whether its points follow the view's item size.
    std::vector<bool> m_followsItemSize;
    // Counts the resets, so that a click still on its way from a series
    // already removed is dropped.
    unsigned m_generation = 0;
    float m_itemSize = 0.05f;
    Qt::KeyboardModifiers m_pressModifiers;
};
