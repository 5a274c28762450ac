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

    // Removes every series and sets the look back: rotation, height, axis
    // titles, no shadows, the zoom at 100.
    void Reset();
    // Adds a series of points in one colour; its index, in the order added.
    int AddSeries(const QColor& colour, const std::vector<QVector3D>& points);
    int SeriesCount() const { return int(m_series.size()); }
    void SetAxisTitles(const QString& x, const QString& y, const QString& z);
    // Rotation about the vertical and viewing height in degrees.
    void SetViewAngles(float rotation, float height);
    // Percent; 100 shows the whole graph.
    void SetZoom(float percent);
    void SetGridVisible(bool visible, const QColor& gridColour);
    // Point size as a fraction of the graph, 0..1.
    void SetItemSize(float size);

    // The view drawn into an image of the size; null without a view.
    QImage Render(const QSize& size);
    // Selects the point drawn at a position of the view (pixels of the view),
    // as a click there does; the selection is made at the next frame.
    void PickAt(const QPoint& position);

    // A click selected a point: its series and its index there.
    std::function<void(int series, int index)> OnPointClicked;
    // The wheel turned over the view; the view itself does not zoom with it.
    std::function<void(int delta)> OnWheel;

    Q3DScatter* Graph() const { return m_graph; }
    QLabel* Notice() const { return m_notice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Q3DScatter* m_graph = nullptr;
    QWidget* m_container = nullptr;
    QLabel* m_notice = nullptr;
    std::vector<QScatter3DSeries*> m_series;
    float m_itemSize = 0.05f;
};
