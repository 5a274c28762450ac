// Geometry queries over a full data set: 64000 dipole-dipole records on 98
// parallel lines of 100 electrodes (9800 distinct electrodes).
#include "bench/ElectrodeGridSurvey.h"

#include <benchmark/benchmark.h>

namespace {

// A keep list with one entry per record, passed to the queries as the rows they read.
TRowKeepList AllKept(const TKytral& data)
{
    return TRowKeepList(std::size_t(data.RecordCount()));
}

// A list query over the kept rows; counts the points it gives.
template <typename List>
void KeptRowList(benchmark::State& state, List list)
{
    // Each benchmark builds its own survey, and only the size of the last iteration's list is
    // reported.
    auto data = ElectrodeGridSurvey();
    const TRowKeepList rows = AllKept(*data);
    std::size_t count = 0;
    for (auto _ : state) {
        count = list(*data, rows).size();
        benchmark::DoNotOptimize(count);
    }
    // Both counters are read after the loop, so points shows what the query returned on its last
    // run.
    state.counters["records"] = data->RecordCount();
    state.counters["points"] = double(count);
}

void GetElectrodes64000(benchmark::State& state)
{
    // Lists the electrodes of the kept rows; points is the size of that list.
    KeptRowList(state, [](const TKytral& data, const TRowKeepList& rows) { return data.GetElectrodes(rows); });
}

void GetMidPoints64000(benchmark::State& state)
{
    KeptRowList(state, [](const TKytral& data, const TRowKeepList& rows) { return data.GetMidPoints(rows); });
}

// One per-row query over every row, as a plot or an export runs it.
template <typename Query>
void EveryRow(benchmark::State& state, Query query)
{
    auto data = ElectrodeGridSurvey();
    for (auto _ : state) {
        // A scope object is made over the data for each pass and lives until every row has been
        // queried.
        TKytral::BadPointScope command(*data);
        double sum = 0;
        // Every row is queried and the results are summed into a double, which DoNotOptimize keeps
        // so the queries are not dropped.
        for (int i = 0; i < data->RecordCount(); ++i)
            sum += double(query(*data, i));
        benchmark::DoNotOptimize(sum);
    }
}

void PseudoDepthEveryRow64000(benchmark::State& state)
{
    EveryRow(state, [](const TKytral& data, int row) { return data.GetPseudoDepth(row); });
}

void GeometricFactorEveryRow64000(benchmark::State& state)
{
    EveryRow(state, [](const TKytral& data, int row) { return data.GetGeometricFactor(row); });
}

void LevelEveryRow64000(benchmark::State& state)
{
    EveryRow(state, [](const TKytral& data, int row) { return data.GetLevel(row, 1.0f); });
}

void ListLevels64000(benchmark::State& state)
{
    auto data = ElectrodeGridSurvey();
    const TRowKeepList rows = AllKept(*data);
    // One key array is reused by every iteration of the listing.
    TKytral::TKeyArray keys;
    for (auto _ : state)
        benchmark::DoNotOptimize(data->ListLevels(keys, rows, true, true));
}

void ListMidYPositions64000(benchmark::State& state)
{
    auto data = ElectrodeGridSurvey();
    const TRowKeepList rows = AllKept(*data);
    TKytral::TKeyArray keys;
    for (auto _ : state)
        benchmark::DoNotOptimize(data->ListMidYPositions(keys, rows, -1, true));
}

void TransformSpacingXyz64000(benchmark::State& state)
{
    auto data = ElectrodeGridSurvey();
    const TRowKeepList rows = AllKept(*data);
    for (auto _ : state) {
        state.PauseTiming();
        // HasXyz is cleared on every record outside the timed region, so each timed transform
        // starts from records not marked as having XYZ.
        for (int i = 0; i < data->RecordCount(); ++i)
            data->Record(i)->HasXyz = 0;
        state.ResumeTiming();
        data->TransformSpacingXyz(rows);
    }
}

}  // namespace

// No iteration count is set, so each benchmark runs until Google Benchmark's own time limit and
// reports in milliseconds.
BENCHMARK(GetElectrodes64000)->Unit(benchmark::kMillisecond);
BENCHMARK(GetMidPoints64000)->Unit(benchmark::kMillisecond);
BENCHMARK(PseudoDepthEveryRow64000)->Unit(benchmark::kMillisecond);
BENCHMARK(GeometricFactorEveryRow64000)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelEveryRow64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListLevels64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListMidYPositions64000)->Unit(benchmark::kMillisecond);
BENCHMARK(TransformSpacingXyz64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
