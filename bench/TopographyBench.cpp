// The topography editor at full size: 64000 nodes on 8 lines of 8000, every
// third elevation known. Opening the editor with the first profile drawn
// (budget 0.5 s), the interpolation (budget 0.1 s) and the elevations of a
// GPS track of 5000 points 0.2 m apart along the first line (budget 3 s).
#include "platform/Progress.h"
#include "positioning/Topography.h"
#include "positioning/forms/TTopographyFrm.h"
#include "tests/positioning/GpsLineEast.h"
#include "tests/support/ScriptedInteraction.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kNodes = 64000;
constexpr int kPerLine = 8000;
constexpr int kPoints = 5000;

std::vector<float> Nodes()
{
    std::vector<float> nodes;
    nodes.reserve(3 * kNodes);
    for (int i = 0; i < kNodes; ++i) {
        const int along = i % kPerLine;
        nodes.insert(nodes.end(), {float(along) * 0.125f, float(i / kPerLine) * 5.0f,
                                   along % 3 == 0 ? 100.0f + float(along % 50) : 0.0f});
    }
    return nodes;
}

void OpenEditor64000(benchmark::State& state)
{
    TTopographyValues values;
    values.nodes = Nodes();
    ScriptedInteraction ui;
    for (auto _ : state) {
        TTopographyFrm form(nullptr, ui);
        form.Fill(values);
        benchmark::DoNotOptimize(form.Rows().size());
    }
}

void Interpolation64000(benchmark::State& state)
{
    const TTopographyRows start = TopographyRows(Nodes());
    for (auto _ : state) {
        state.PauseTiming();
        TTopographyRows rows = start;
        state.ResumeTiming();
        InterpolateTopography(rows, -1);
        benchmark::DoNotOptimize(rows.back()[tcZ]);
    }
}

void GpsElevations64000x5000(benchmark::State& state)
{
    std::vector<GpsPoint> points;
    for (int j = 0; j < kPoints; ++j)  // walked backwards: the best comes late in file order
        points.push_back(GpsLineEast::PointAt(0.2 * (kPoints - 1 - j), float(j)));
    const TGpsFrame frame = GpsLineEast::Frame(999.8f, points.front().longitude);
    const TTopographyRows start = TopographyRows(Nodes());
    for (auto _ : state) {
        state.PauseTiming();
        TTopographyRows rows = start;
        state.ResumeTiming();
        benchmark::DoNotOptimize(InsertGpsElevations(rows, frame, points, NullProgress::Instance()));
    }
}

BENCHMARK(OpenEditor64000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Interpolation64000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(GpsElevations64000x5000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
