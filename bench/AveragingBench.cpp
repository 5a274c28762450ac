// Smoothing operations over a full data set: 63680 dipole-dipole records with
// 20 levels on 32 parallel lines of 112 electrodes, every row kept.
#include "bench/SmoothingSurvey.h"

#include <benchmark/benchmark.h>

namespace {

template <typename Operation>
void Smoothing(benchmark::State& state, Operation operation)
{
    auto data = SmoothingSurvey();
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    TKytral::TKeyArray levels;
    levels.fill(0);
    for (auto _ : state)
        operation(*data, levels, rows);
    state.counters["records"] = data->RecordCount();
}

// The dialogs propose twice the smallest spacing as the sliding distance.
constexpr float kDistance = 2.0f;

void Despike64000(benchmark::State& state)
{
    Smoothing(state, [](TKytral& data, const TKytral::TKeyArray& levels, const TRowKeepList& rows) {
        data.Despike(levels, kDistance, 1.25f, rows);
    });
}

void SlidingAverage64000(benchmark::State& state)
{
    Smoothing(state, [](TKytral& data, const TKytral::TKeyArray& levels, const TRowKeepList& rows) {
        data.SlidingAverage(levels, kDistance, rows);
    });
}

void MedianAverage64000(benchmark::State& state)
{
    Smoothing(state, [](TKytral& data, const TKytral::TKeyArray& levels, const TRowKeepList& rows) {
        data.MedianAverage(levels, kDistance, rows);
    });
}

// Both passes with the counts of a missing "Filter.ini".
void AutomaticFilter64000(benchmark::State& state)
{
    Smoothing(state, [](TKytral& data, const TKytral::TKeyArray&, const TRowKeepList& rows) {
        data.AutomaticFilter(1.0f, 1.0f, rows);
    });
}

}  // namespace

BENCHMARK(Despike64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SlidingAverage64000)->Unit(benchmark::kMillisecond);
BENCHMARK(MedianAverage64000)->Unit(benchmark::kMillisecond);
BENCHMARK(AutomaticFilter64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
