// The pseudo-section build over 64000 records in three layouts, and the
// drawing of one section from it.
#include "plots/PseudoSection.h"

#include "common/TKytralVorlex.h"

#include "tests/support/SurveyBuilder.h"

#include <benchmark/benchmark.h>

namespace {

// 2000 electrodes on one line, 32 levels: 62 900 records in one XZ section.
SurveyBuilder Line() { return SurveyBuilder().Electrodes(2000, 1.0f).Levels(32); }
// 300 parallel lines of 40 electrodes, 6 levels: 62 100 records in 300 sections.
SurveyBuilder Grid() { return SurveyBuilder().Electrodes(40, 1.0f).Levels(6).Lines(300, 5.0f); }
// Mixed-array records with distinct mid points: 64000 sections in each of YZ and XZ.
SurveyBuilder Mixed()
{
    return SurveyBuilder().Electrodes(64003, 1.0f).Levels(1).Each([](int, TQuintMesure& r) { r.ElArray = 10; });
}

std::unique_ptr<TKytral> Survey(const SurveyBuilder& builder)
{
    auto data = std::make_unique<TKytralVorlex>();
    builder.AppendTo(*data);
    return data;
}

void Build(benchmark::State& state, const SurveyBuilder& builder)
{
    const auto data = Survey(builder);
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    std::size_t sections = 0;
    for (auto _ : state) {
        const auto build = BuildPseudoSection(*data, rows, pqRho, true);
        sections = build->Plane[spXZ].Sections.size() + build->Plane[spYZ].Sections.size() +
                   build->Plane[spXY].Sections.size();
        benchmark::DoNotOptimize(sections);
    }
    state.counters["records"] = data->RecordCount();
    state.counters["sections"] = double(sections);
}

void BuildLine(benchmark::State& state) { Build(state, Line()); }
void BuildGrid(benchmark::State& state) { Build(state, Grid()); }
void BuildMixed(benchmark::State& state) { Build(state, Mixed()); }

// The whole line's section as a grid and a 1000 x 500 raster of it.
void DrawLargestSection(benchmark::State& state)
{
    const auto data = Survey(Line());
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    const auto build = BuildPseudoSection(*data, rows, pqRho, true);
    TPlotFields fields;
    StorePlotValues(*build, fields);
    std::size_t covered = 0;
    for (auto _ : state) {
        const TSectionGrid grid = SectionGrid(*build, spXZ, 0, false, fields);
        const TSectionRaster raster = RasterizeSection(grid, {grid.X.Min, grid.X.Max, grid.Y.Min, grid.Y.Max}, 1000, 500);
        covered = std::size_t(std::count(raster.Covered.begin(), raster.Covered.end(), 1));
        benchmark::DoNotOptimize(covered);
    }
    state.counters["covered"] = double(covered);
}

}  // namespace

BENCHMARK(BuildLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawLargestSection)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
