// Processing commands on a full data set of 64000 records: what the command
// frame (mirror, file image, grid refresh, saved mark) costs over the data
// set's operation alone, headless and through the main window's item.
#include "bench/SmoothingSurvey.h"
#include "common/TKytralVorlex.h"
#include "mainwindow/KeepFlags.h"
#include "mainwindow/forms/TMainFrm.h"
#include "processing/ProcessingCommands.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QAction>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// 64000 rows on 100 lines, with IP windows.
std::unique_ptr<TKytral> FullSurvey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(100, 1.0f).Levels(7).Lines(100, 5.0f).IpWindows(20, 40.0f).AppendTo(*data);
    return data;
}

// The Cole-Cole survey of bench_colecole: 20 windows of one shared timing.
std::unique_ptr<TKytral> ColeColeSurvey()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(96, 2.0f).Levels(20).Lines(40, 10.0f).IpWindows(20, 40.0f, 300.0f).AppendTo(*data);
    return data;
}

// Every ninth Rho negative, for "Absolute Rho value" to change.
void NegateSomeRho(TKytral& data)
{
    for (int row = 0; row < data.RecordCount(); row += 9)
        data.Record(row)->Rho = -std::fabs(data.Record(row)->Rho);
}

void AbsoluteRhoOperation64000(benchmark::State& state)
{
    auto data = FullSurvey();
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    for (auto _ : state) {
        state.PauseTiming();
        NegateSomeRho(*data);
        state.ResumeTiming();
        data->AbsoluteRho(rows);
    }
    state.counters["rows"] = data->RecordCount();
}

// Mirror, operation, file image, keep list rebuilt, saved mark.
void AbsoluteRhoHeadlessFrame64000(benchmark::State& state)
{
    HeadlessHost host;
    host.Load(FullSurvey());
    TProcessingCommands commands(host);
    for (auto _ : state) {
        state.PauseTiming();
        NegateSomeRho(*host.data);
        state.ResumeTiming();
        commands.AbsoluteRhoValue1Click();
    }
    state.counters["rows"] = double(host.rows.size());
}

struct Window {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    std::unique_ptr<TMainFrm> form;

    explicit Window(std::unique_ptr<TKytral> data)
    {
        TMainFrmSetup setup;
        setup.settingsFile = dir.filePath(QStringLiteral("Kytral.ini"));
        setup.autosaveFolder = dir.filePath(QStringLiteral("autosave"));
        setup.interaction = &ui;
        form = std::make_unique<TMainFrm>(setup);
        form->SetData(std::move(data));
        form->RefreshDisplay(false);
        form->EnableMenusAfterLoad();
    }
    void Trigger(const char* item) { form->Command(QString::fromLatin1(item))->trigger(); }
};

// The item of the main window: the long operation, the grid's rows rebuilt.
void AbsoluteRhoMainWindow64000(benchmark::State& state)
{
    Window window(FullSurvey());
    for (auto _ : state) {
        state.PauseTiming();
        NegateSomeRho(*window.form->FData);
        state.ResumeTiming();
        window.Trigger("AbsoluteRhoValue1");
    }
    state.counters["rows"] = double(window.form->FRowKeep.size());
}

// "Automatic filtering" with the default settings through the headless frame:
// the core's passes plus three mirrors, file images and refreshes; lines along
// x, along y and diagonal.
void AutomaticFilteringHeadless64000(benchmark::State& state, SurveyBuilder::Heading heading)
{
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessHost host;
        host.Load(SmoothingSurvey(heading));
        TProcessingCommands commands(host);
        state.ResumeTiming();
        commands.Oskaaverage1Click();
    }
}

void ComputeColeColeOperation64000(benchmark::State& state)
{
    auto data = ColeColeSurvey();
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    for (auto _ : state)
        data->ComputeColeCole(rows);
    state.counters["rows"] = data->RecordCount();
}

// "Compute Cole-Cole parameters..." answered No, busy panel and commit included.
void ComputeColeColeMainWindow64000(benchmark::State& state)
{
    Window window(ColeColeSurvey());
    for (auto _ : state) {
        window.ui.Expect(ProcessingText::ColeColeQuestion, IdNo);
        window.Trigger("ComputeColeColeparameters1");
    }
    state.counters["rows"] = double(window.form->FRowKeep.size());
}

// What the window's long operation costs a data set that reports each of its
// 64000 rows: the bar moved, the queue pumped now and then.
void LongOperationProgress64000(benchmark::State& state)
{
    Window window(std::make_unique<TKytralVorlex>());
    TKytral& data = *window.form->FData;
    for (auto _ : state) {
        TMainFrm::TLongOperation operation(*window.form);
        data.Progress().SetRange(0, TKytral::kMaxRecords);
        for (int row = 0; row < TKytral::kMaxRecords; ++row)
            data.Progress().SetPosition(row);
        data.Progress().SetPosition(0);
    }
}

}  // namespace

BENCHMARK(LongOperationProgress64000)->Unit(benchmark::kMillisecond);
BENCHMARK(AbsoluteRhoOperation64000)->Unit(benchmark::kMillisecond);
BENCHMARK(AbsoluteRhoHeadlessFrame64000)->Unit(benchmark::kMillisecond);
BENCHMARK(AbsoluteRhoMainWindow64000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutomaticFilteringHeadless64000, AlongX, SurveyBuilder::Heading::AlongX)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutomaticFilteringHeadless64000, AlongY, SurveyBuilder::Heading::AlongY)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AutomaticFilteringHeadless64000, Diagonal, SurveyBuilder::Heading::Diagonal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ComputeColeColeOperation64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ComputeColeColeMainWindow64000)->Unit(benchmark::kMillisecond);
