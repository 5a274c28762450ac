// The spacing, current, array and marine cable commands on 64000 rows, their
// dialogs answered at once, against their data-set operations alone: what the
// location lists, the mirror, the file image, the keep list and the saved mark
// add.
#include "bench/ElectrodeGridSurvey.h"
#include "processing/CorrectionCommands.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ScriptedDialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The host holds the survey, and the three scripted dialogs answer at once. commands is built from
// host and the dialogs, and setup from folder, so those members must stay declared above them.
struct Rig {
    HeadlessHost host;
    ScriptedDialog<TSpacingValues> spacing;
    ScriptedDialog<TCurrentValues> current;
    ScriptedDialog<TArrayValues> array;
    TCorrectionCommands commands{host, {spacing, current, array}};
    QTemporaryDir folder;
    QString setup = folder.filePath(QStringLiteral("cable.ini"));

    Rig()
    {
        host.Load(ElectrodeGridSurvey());
        // Accepts the spacing values as shown.
        spacing.answer = [](TSpacingValues&) { return true; };
        current.answer = [](TCurrentValues& v) {
            // Gives the current text 1, matching the factor of 1.0 in CurrentOperation64000.
            v.text = QStringLiteral("1");
            return true;
        };
        array.answer = [](TArrayValues& v) {
            // Picks entry 0, the same value ChangeArray gets in ArrayOperation64000.
            v.picked = 0;
            return true;
        };
        // The cable setup file that the marine command is given to open, holding a single
        // Parameters section.
        QFile file(setup);
        if (file.open(QIODevice::WriteOnly))
            file.write("[Parameters]\r\nComSpacingA=0\r\n");
    }
    // Clears what the dialogs recorded as shown, so those lists do not grow across iterations. It
    // runs outside the timing.
    void Forget()
    {
        spacing.shown.clear();
        current.shown.clear();
        array.shown.clear();
    }
};

const TKytral::TCoordinates kZeros{};

void SpacingOperation64000(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        // The operation alone is the data-set call followed by RecomputeRho, with nothing of the
        // command's bookkeeping.
        rig.host.data->AddSpacing(kZeros, rig.host.rows);
        rig.host.data->RecomputeRho(rig.host.rows);
    }
}

void SpacingCommand64000(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.commands.Incrementspacing1Click();
        state.PauseTiming();
        rig.Forget();
        state.ResumeTiming();
    }
}

void CurrentOperation64000(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.host.data->MultiplyCurrent(1.0f, rig.host.rows);
        rig.host.data->RecomputeRho(rig.host.rows);
    }
}

void CurrentCommand64000(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.commands.Modifycurrent1Click();
        state.PauseTiming();
        rig.Forget();
        state.ResumeTiming();
    }
}

void ArrayOperation64000(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.host.data->ChangeArray(0, rig.host.rows);
}

void ArrayCommand64000(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.commands.ChangeArrayClick();
        state.PauseTiming();
        rig.Forget();
        state.ResumeTiming();
    }
}

void MarineOperation64000(benchmark::State& state)
{
    Rig rig;
    // Thirteen positions from 0 to 24 in steps of 2.
    const TKytral::TCableLayout layout{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
    for (auto _ : state)
        rig.host.data->ExchangeMarineCable(layout, rig.host.rows);
}

void MarineCommand64000(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        // The open request is queued untimed on each iteration, so each command run gets cable.ini
        // as its answer.
        state.PauseTiming();
        rig.host.ui.ExpectOpen(QStringList{rig.setup});
        state.ResumeTiming();
        rig.commands.ExchangeMarineCableClick();
    }
}

}  // namespace

BENCHMARK(SpacingOperation64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SpacingCommand64000)->Unit(benchmark::kMillisecond);
BENCHMARK(CurrentOperation64000)->Unit(benchmark::kMillisecond);
BENCHMARK(CurrentCommand64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArrayOperation64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ArrayCommand64000)->Unit(benchmark::kMillisecond);
BENCHMARK(MarineOperation64000)->Unit(benchmark::kMillisecond);
BENCHMARK(MarineCommand64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
