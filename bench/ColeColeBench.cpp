// Cole-Cole fitting of a full data set: 64000 kept rows with 20 IP windows,
// all sharing one timing, or each with its own; on every core (argument 0) or
// on one thread (argument 1). Wall-clock times: the fits run on worker threads.
#include "common/ColeColeModel.h"
#include "common/TKytralVorlex.h"

#include "tests/support/SurveyBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<TKytral> FullSurvey(const SurveyBuilder::RecordFunction& timing)
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(96, 2.0f).Levels(20).Lines(40, 10.0f).IpWindows(20, 40.0f, 300.0f).Each(timing).AppendTo(
        *data);
    return data;
}

void FitAll(benchmark::State& state, const SurveyBuilder::RecordFunction& timing)
{
    auto data = FullSurvey(timing);
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    const int threads = int(state.range(0));
    for (auto _ : state) {
        data->ComputeColeCole(rows, threads);
        benchmark::DoNotOptimize(data->FColeCole.data());
    }
    int fitted = 0;
    for (int i = 0; i < data->RecordCount(); ++i)
        fitted += data->FColeCole[std::size_t(i)].Tau != 0.0f ? 1 : 0;
    state.counters["records"] = data->RecordCount();
    state.counters["fitted"] = fitted;
}

void ComputeColeColeSharedTiming64000(benchmark::State& state)
{
    FitAll(state, nullptr);
}

// Delay and window widths differ from row to row; the pulse length is one of
// the instrument's few settings.
void ComputeColeColeOwnWindows64000(benchmark::State& state)
{
    FitAll(state, [](int row, TQuintMesure& r) {
        r.Mdly = 20.0f + float(row % 97);
        for (int w = 0; w < 20; ++w)
            r.TM[w] = 20.0f + float((row / 97 + w) % 61);
    });
}

// Nothing shared at all: the pulse length differs too.
void ComputeColeColeOwnTiming64000(benchmark::State& state)
{
    FitAll(state, [](int row, TQuintMesure& r) {
        r.Time = 2000.0f + float(row) / 16.0f;
        r.Mdly = 20.0f + float(row % 97);
        for (int w = 0; w < 20; ++w)
            r.TM[w] = 20.0f + float((row / 97 + w) % 61);
    });
}

// One fit evaluated term by term, as the literal model would for every row.
void FitColeColeDirect(benchmark::State& state)
{
    float absMi[ColeCole::kWindows];
    float parameters[ColeCole::kParameters] = {2000.0f, 20.0f};
    for (int w = 0; w < ColeCole::kWindows; ++w) {
        parameters[2 + w] = 40.0f;
        absMi[w] = 10.0f * std::exp(-(20.0f + 40.0f * float(w)) / 300.0f);
    }
    for (auto _ : state) {
        TColeColeEntry result;
        FitColeCole(absMi, parameters, result, nullptr);
        benchmark::DoNotOptimize(result);
    }
}

// Two surveys of 31860 rows on 36 parallel lines, the second in reverse order.
void ComputeDifferences64000(benchmark::State& state)
{
    const SurveyBuilder survey = SurveyBuilder().Electrodes(96, 2.0f).Levels(10).Lines(36, 10.0f);
    std::vector<TQuintMesure> later = SurveyBuilder(survey).Rho(120.0f).Records();
    std::reverse(later.begin(), later.end());
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<TKytralVorlex>();
        survey.AppendTo(*data);
        const int second = data->RecordCount();
        for (const TQuintMesure& r : later)
            *data->AppendRecord() = r;
        const TRowKeepList rows(std::size_t(data->RecordCount()));
        state.ResumeTiming();
        data->ComputeDifferences(rows, second);
        state.PauseTiming();
        kept = 0;
        for (int i = 0; i < data->RecordCount(); ++i)
            kept += data->Record(i)->Ignored == 0 ? 1 : 0;
        state.counters["records"] = data->RecordCount();
        state.ResumeTiming();
    }
    state.counters["kept"] = kept;
}

}  // namespace

BENCHMARK(ComputeColeColeSharedTiming64000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ComputeColeColeOwnWindows64000)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(ComputeColeColeOwnTiming64000)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(FitColeColeDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(ComputeDifferences64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
