// Smoothing operations over a full data set, every row kept: 63680 dipole-
// dipole records with 20 levels on 32 parallel lines of 112 electrodes, or
// 63990 on one line of 3212; the lines laid along x, along y and diagonally.
#include "bench/SmoothingSurvey.h"

#include <benchmark/benchmark.h>

namespace {

using Heading = SurveyBuilder::Heading;

struct Layout {
    Heading heading;
    int lines;
};

template <typename Operation>
void Smoothing(benchmark::State& state, Layout layout, Operation operation)
{
    auto data = SmoothingSurvey(layout.heading, layout.lines);
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    TKytral::TKeyArray levels;
    levels.fill(0);
    for (auto _ : state)
        operation(*data, levels, rows);
    state.counters["records"] = data->RecordCount();
}

// The dialogs propose twice the smallest spacing as the sliding distance.
constexpr float kDistance = 2.0f;

void Despike64000(benchmark::State& state, Layout layout)
{
    Smoothing(state, layout, [](TKytral& data, const TKytral::TKeyArray& levels, const TRowKeepList& rows) {
        data.Despike(levels, kDistance, 1.25f, rows);
    });
}

void SlidingAverage64000(benchmark::State& state, Layout layout)
{
    Smoothing(state, layout, [](TKytral& data, const TKytral::TKeyArray& levels, const TRowKeepList& rows) {
        data.SlidingAverage(levels, kDistance, rows);
    });
}

void MedianAverage64000(benchmark::State& state, Layout layout)
{
    Smoothing(state, layout, [](TKytral& data, const TKytral::TKeyArray& levels, const TRowKeepList& rows) {
        data.MedianAverage(levels, kDistance, rows);
    });
}

// Both passes with the counts of a missing "Filter.ini".
void AutomaticFilter64000(benchmark::State& state, Layout layout)
{
    Smoothing(state, layout, [](TKytral& data, const TKytral::TKeyArray&, const TRowKeepList& rows) {
        data.AutomaticFilter(1.0f, 1.0f, rows);
    });
}

}  // namespace

#define SMOOTHING_BENCHMARK(operation, name, heading, lines) \
    BENCHMARK_CAPTURE(operation, name, Layout{Heading::heading, lines})->Unit(benchmark::kMillisecond)
#define SMOOTHING_BENCHMARKS(operation)                               \
    SMOOTHING_BENCHMARK(operation, AlongX, AlongX, 32);               \
    SMOOTHING_BENCHMARK(operation, AlongY, AlongY, 32);               \
    SMOOTHING_BENCHMARK(operation, Diagonal, Diagonal, 32);           \
    SMOOTHING_BENCHMARK(operation, OneLineAlongX, AlongX, 1);         \
    SMOOTHING_BENCHMARK(operation, OneLineAlongY, AlongY, 1);         \
    SMOOTHING_BENCHMARK(operation, OneLineDiagonal, Diagonal, 1)

SMOOTHING_BENCHMARKS(Despike64000);
SMOOTHING_BENCHMARKS(SlidingAverage64000);
SMOOTHING_BENCHMARKS(MedianAverage64000);
SMOOTHING_BENCHMARKS(AutomaticFilter64000);
BENCHMARK_MAIN();
