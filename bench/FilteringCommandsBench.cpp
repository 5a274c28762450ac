// The value filter dialog, the averaging commands and the Y-location selection
// on full data sets, headless: what the dialogs and commands add over the data
// set's own operations (bench_edits' FilterRangesAndApplyFilter64000,
// bench_averaging).
#include "bench/SmoothingSurvey.h"
#include "common/TKytralVorlex.h"
#include "processing/Averaging.h"
#include "processing/GroupSelection.h"
#include "processing/ProcessingFrame.h"
#include "processing/forms/TFilterFrm.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/SurveyBuilder.h"

#include <benchmark/benchmark.h>

namespace {

// 64000 rows on 100 lines of 100 electrodes, 7 levels, with IP values.
std::unique_ptr<TKytral> FullSurvey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder()
        .Electrodes(100, 1.0f)
        .Levels(7)
        .Lines(100, 5.0f)
        .Each([](int row, TQuintMesure& r) {
            r.Rho *= 1.0f + float((row * 7919) % 101) / 50.0f;
            r.Dev = float(row % 13) / 10.0f;
        })
        .AppendTo(*data);
    return data;
}

// 61440 rows on 4096 lines 0.05 m apart: one mid-point band per line.
std::unique_ptr<TKytral> ManyYPositions()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(9, 1.0f).Levels(3).Lines(4096, 0.05f).AppendTo(*data);
    return data;
}

// The dialog opened: ranges, the eight collections and fills.
void ValueFilterOpen64000(benchmark::State& state)
{
    HeadlessHost host;
    host.Load(FullSurvey());
    bool absVp = true;
    bool changeM = true;
    for (auto _ : state) {
        TFilterFrm form(nullptr, host, &absVp, &changeM, host.data.get(), &host.rows);
        benchmark::DoNotOptimize(form.FLimits.size());
    }
    state.counters["rows"] = double(host.rows.size());
}

// "Apply" with the limits the dialog opened with: filter, file image, keep
// list and the histograms refilled.
void ValueFilterApply64000(benchmark::State& state)
{
    HeadlessHost host;
    host.Load(FullSurvey());
    bool absVp = true;
    bool changeM = true;
    TFilterFrm form(nullptr, host, &absVp, &changeM, host.data.get(), &host.rows);
    for (auto _ : state)
        form.ApplyButtonClick();
    state.counters["rows"] = double(host.rows.size());
    state.counters["kept"] = form.KeptCount();
}

// The whole command with OK at once: mirror, levels, operation, commit.
void Averaging(benchmark::State& state, TAveragingKind kind)
{
    HeadlessHost host;
    host.Load(SmoothingSurvey());
    ScriptedDialog<TAveragingChoice> dialog;
    dialog.answer = [](TAveragingChoice& choice) {
        choice.distance = 2.0f;
        return true;
    };
    for (auto _ : state)
        RunAveraging(TProcessingFrame(host), kind, dialog);
    state.counters["rows"] = double(host.rows.size());
}

void SlidingAverageCommand64000(benchmark::State& state)
{
    Averaging(state, TAveragingKind::Sliding);
}

void MedianAverageCommand64000(benchmark::State& state)
{
    Averaging(state, TAveragingKind::Median);
}

void DespikeCommand64000(benchmark::State& state)
{
    Averaging(state, TAveragingKind::Despike);
}

// The application of "Select Y location..." alone, every other band ignored.
void SelectYLocationApply4096(benchmark::State& state)
{
    auto data = ManyYPositions();
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    TGroupChoice choice = OfferGroups(*data, rows, TGroupKind::MidY);
    for (std::size_t i = 0; i < choice.checked.size(); i += 2)
        choice.checked[i] = false;
    for (auto _ : state)
        ApplyGroups(*data, rows, TGroupKind::MidY, choice);
    state.counters["groups"] = double(choice.keys.size());
    state.counters["rows"] = data->RecordCount();
}

// The whole command: mirror, the two listings, the application and the commit.
void SelectYLocationCommand4096(benchmark::State& state)
{
    HeadlessHost host;
    host.Load(ManyYPositions());
    ScriptedDialog<TGroupChoice> dialog;
    dialog.answer = [](TGroupChoice& choice) {
        for (std::size_t i = 0; i < choice.checked.size(); i += 2)
            choice.checked[i] = !choice.checked[i];
        return true;
    };
    for (auto _ : state)
        RunGroupSelection(TProcessingFrame(host), TGroupKind::MidY, dialog);
    state.counters["rows"] = double(host.rows.size());
}

}  // namespace

BENCHMARK(ValueFilterOpen64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ValueFilterApply64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SlidingAverageCommand64000)->Unit(benchmark::kMillisecond);
BENCHMARK(MedianAverageCommand64000)->Unit(benchmark::kMillisecond);
BENCHMARK(DespikeCommand64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectYLocationApply4096)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectYLocationCommand4096)->Unit(benchmark::kMillisecond);
