// The chart layer with a 64000-point scatter at 1000 x 600: drawing it to a
// picture, writing the PNG, and the interactive repaints after one point
// changed colour or a series was shown or hidden.
#include "platform/forms/Chart.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

// One size for the widget, the rendered picture and the PNG.
const QSize PictureSize(1000, 600);

// The fixed seed 34 draws the same points on every run. x is uniform over 0 to 1000 and y is
// normal around 50 with spread 15, matching the axis ranges set later. The colours cycle every
// five points.
std::vector<ChartPoint> Scatter64000()
{
    std::mt19937 random(34);
    std::uniform_real_distribution<double> x(0.0, 1000.0);
    std::normal_distribution<double> y(50.0, 15.0);
    const QColor colours[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta, QColor(192, 192, 192)};
    std::vector<ChartPoint> points(64000);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {x(random), y(random), colours[i % 5], {}};
    return points;
}

// A shown chart with the scatter on one series and a small one over it.
struct ScatterChart {
    // Series are added and filled before show, Redraw and processEvents, so the layer buffers
    // exist before any timed repaint.
    ScatterChart()
    {
        chart.resize(PictureSize);
        chart.SetTitle(QStringLiteral("Scatter"));
        chart.SetAxisRange(Chart::Axis::X, 0, 1000);
        chart.SetAxisRange(Chart::Axis::Y, 0, 100);
        scatter = chart.AddPointSeries(QStringLiteral("scatter"), PointStyle::Circles);
        chart.SetPoints(scatter, Scatter64000());
        marker = chart.AddPointSeries(QStringLiteral("marker"), PointStyle::Squares);
        // One point at the centre of the axes, on a series added after the scatter so it lies over
        // it.
        chart.SetPoints(marker, {{500, 50, Qt::green, {}}});
        chart.show();
        chart.Redraw();
        QApplication::processEvents();
    }

    // What the screen shows after a change: the layers' buffers put together.
    void Repaint() { chart.Surface()->repaint(); }

    Chart chart;
    int scatter = 0;
    int marker = 0;
};

void RenderScatter64000(benchmark::State& state)
{
    ScatterChart shown;
    for (auto _ : state) {
        // Each iteration makes a new QImage, and its bits are kept from being optimised away.
        const QImage image = shown.chart.RenderImage(PictureSize);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void SaveScatterPng64000(benchmark::State& state)
{
    ScatterChart shown;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scatter.png"));
    for (auto _ : state)
        shown.chart.saveImage(path, PictureSize);
}

void RedrawScatter64000(benchmark::State& state)
{
    ScatterChart shown;
    for (auto _ : state) {
        shown.chart.Redraw();
        shown.Repaint();
    }
}

void RecolourOnePoint64000(benchmark::State& state)
{
    ScatterChart shown;
    int index = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 64000 (2^9 * 5^3), so the index visits all 64000 points
        // before it repeats: 7919, 15838, 23757 and so on.
        index = (index + 7919) % 64000;
        // Odd indices turn black and even ones yellow.
        shown.chart.SetPointColour(shown.scatter, index, (index & 1) ? Qt::black : Qt::yellow);
        shown.Repaint();
    }
}

void ToggleScatter64000(benchmark::State& state)
{
    ScatterChart shown;
    bool visible = true;
    for (auto _ : state) {
        // Iterations alternate between hiding and showing the scatter.
        visible = !visible;
        shown.chart.SetSeriesVisible(shown.scatter, visible);
        shown.Repaint();
    }
}

void RecolourMarkerOverScatter64000(benchmark::State& state)
{
    ScatterChart shown;
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        // The single marker point alternates between black and green.
        shown.chart.SetPointColour(shown.marker, 0, odd ? Qt::black : Qt::green);
        shown.Repaint();
    }
}

}  // namespace

BENCHMARK(RenderScatter64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveScatterPng64000)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawScatter64000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecolourOnePoint64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ToggleScatter64000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecolourMarkerOverScatter64000)->Unit(benchmark::kMillisecond);
