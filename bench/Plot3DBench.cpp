// The 3D pseudo-section over 64000 records: the model with its colour series,
// and the window's first frame (only where OpenGL windows can be made, as
// under xvfb-run; elsewhere that case reports an error and is skipped).
#include "plots/Plot3D.h"

#include "common/TKytralVorlex.h"
#include "platform/forms/Chart3D.h"
#include "plots/forms/TPlotFrm.h"

#include "tests/support/HeadlessHost.h"
#include "tests/support/SurveyBuilder.h"

#include <QSlider>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// 300 parallel lines of 40 electrodes, 6 levels: 62 100 records, Rho varying.
std::unique_ptr<TKytral> Survey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder()
        .Electrodes(40, 1.0f)
        .Levels(6)
        .Lines(300, 5.0f)
        .Each([](int row, TQuintMesure& r) { r.Rho = 10.0f + float(row % 997); })
        .AppendTo(*data);
    return data;
}

void ModelAndSeries(benchmark::State& state)
{
    const auto data = Survey();
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    std::size_t points = 0;
    for (auto _ : state) {
        const Plot3DModel model = BuildPlot3D(*data, rows, {0, true, true});
        const ColourSeries series = SplitIntoColourSeries(model.values, model.valueMin, model.valueMax);
        points = model.points.size() + series.members.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["records"] = double(data->RecordCount());
}

void FirstFrame(benchmark::State& state)
{
    if (!Chart3D::OpenGLAvailable()) {
        state.SkipWithError("no OpenGL windows on this platform");
        return;
    }
    HeadlessHost host;
    host.Load(Survey());
    TPlotFrm frm(nullptr, &host.ui);
    frm.resize(1242, 790);
    frm.show();
    if (!QTest::qWaitForWindowExposed(&frm)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    for (auto _ : state) {
        frm.ShowData(host, 0);
        const QImage image = frm.Pe3do1->Render(QSize(1000, 700));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(frm.Model().points.size());
}

}  // namespace

BENCHMARK(ModelAndSeries)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
