// The sounding window's model on 64000 rows: the extraction at a row (one
// pass against the pass per level it replaced), the multi sounding's points
// and the reject step on a 2-D line and on one group of every point.
#include "plots/Sounding.h"

#include "tests/support/SoundingReference.h"
#include "tests/support/SurveyBuilder.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

struct Line {
    Line()
        : data(SurveyBuilder()
                   .Electrodes(1000, 2.0f)
                   .Levels(66)
                   .Each([this](int, TQuintMesure& r) {
                       // Resistivities around 100 with a few far ones, so every group is judged.
                       const int draw = std::uniform_int_distribution<int>(0, 999)(random);
                       r.Rho = draw < 5 ? 5000.0f : 60.0f + float(draw % 80);
                   })
                   .Build()),
          rows(std::size_t(data->RecordCount()))
    {
    }
    std::mt19937 random{64000};
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
};

const Line& Line64000()
{
    static const Line line;
    return line;
}

void ExtractSounding64000(benchmark::State& state)
{
    const Line& line = Line64000();
    for (auto _ : state)
        benchmark::DoNotOptimize(line.data->ExtractSounding(line.rows, 32000));
    state.counters["rows"] = line.data->RecordCount();
}

void ExtractSoundingPassPerLevel64000(benchmark::State& state)
{
    const Line& line = Line64000();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferenceSounding(*line.data, line.rows, 32000));
    state.counters["levels"] = double(line.data->ExtractSounding(line.rows, 32000).size());
}

void MultiSoundingPoints64000(benchmark::State& state)
{
    const Line& line = Line64000();
    for (auto _ : state) {
        std::vector<Sounding::Point> points = Sounding::MultiPoints(*line.data, line.rows);
        Sounding::SortByRho(points);
        benchmark::DoNotOptimize(points);
    }
}

// Each step on fresh marks.
void TimeRejectSteps(benchmark::State& state, const std::vector<Sounding::Point>& points)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Sounding::Point> marked = points;
        state.ResumeTiming();
        Sounding::RejectStep(marked, 0, int(marked.size()) - 1);
        benchmark::DoNotOptimize(marked);
    }
}

void RejectStepLine64000(benchmark::State& state)
{
    const Line& line = Line64000();
    std::vector<Sounding::Point> points = Sounding::MultiPoints(*line.data, line.rows);
    Sounding::SortByRho(points);
    TimeRejectSteps(state, points);
    state.counters["points"] = double(points.size());
}

// The worst case: every point at one depth, about 2e9 pair terms.
void RejectStepOneGroup64000(benchmark::State& state)
{
    std::mt19937 random(1);
    std::vector<Sounding::Point> points(64000);
    for (auto& p : points)
        p = {std::uniform_real_distribution<double>(50.0, 400.0)(random), 10.0, Sounding::Mark::Kept, -1};
    Sounding::SortByRho(points);
    TimeRejectSteps(state, points);
}

}  // namespace

BENCHMARK(ExtractSounding64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtractSoundingPassPerLevel64000)->Unit(benchmark::kMillisecond);
BENCHMARK(MultiSoundingPoints64000)->Unit(benchmark::kMillisecond);
BENCHMARK(RejectStepLine64000)->Unit(benchmark::kMillisecond);
BENCHMARK(RejectStepOneGroup64000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
