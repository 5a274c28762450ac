// One autosave tick of a full data set: 64000 records with IP windows written
// to the autosave copy, which the window does on its own thread while the user
// waits.
#include "common/TKytralVorlex.h"
#include "mainwindow/MainSession.h"
#include "platform/Busy.h"

#include "tests/support/SurveyBuilder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void AutosaveTick64000(benchmark::State& state)
{
    TKytralVorlex data;
    SurveyBuilder().Electrodes(96, 2.0f).Levels(20).Lines(40, 10.0f).IpWindows(20, 40.0f).AppendTo(data);
    QTemporaryDir dir;
    TMainSession session(dir.filePath(QStringLiteral("autosave")));
    BusyState idle;
    for (auto _ : state) {
        session.SetSaved(false);
        const bool written =
            session.AutosaveTick(true, idle, [&data](const QString& path) { data.SaveToFile(path); });
        benchmark::DoNotOptimize(written);
    }
    state.counters["records"] = data.RecordCount();
    state.counters["bytes"] = double(data.FStream.Size());
}

}  // namespace

BENCHMARK(AutosaveTick64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
