// The file commands of the main window on full data sets: open (read, parse,
// spacing transform, keep list), save, and the merge of two files that both
// refer to receiver recordings.
#include "common/TKytralVorlex.h"
#include "mainwindow/DataFileCommands.h"

#include "bench/PageCache.h"
#include "bench/ProcessCpu.h"
#include "tests/mainwindow/FakeDataFileWindow.h"
#include "tests/support/SurveyBuilder.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

// Exactly count records on parallel lines.
std::unique_ptr<TKytral> Survey(int count, float firstX)
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(96, 2.0f, firstX).Levels(20).Lines(45, 10.0f).IpWindows(20, 40.0f).AppendTo(*data);
    for (int row = data->RecordCount() - 1; row >= count; --row)
        data->TakeRecord(row);
    return data;
}

void WithRecordings(TKytral& data, const QByteArray& folder, const QList<QByteArray>& names)
{
    data.FVersion = DataFileVersion::WaveFiles;
    data.FWaveFolder = folder;
    data.FWaveFiles = names;
    data.FWaveFileIndex.clear();
    for (int row = 0; row < data.RecordCount(); ++row)
        data.FWaveFileIndex.push_back({int16_t(row % names.size()), -1});
}

// With cold, the file's pages are dropped from the page cache before each
// open, so it is read from the disk. Runs last (see FreshLargeBlocks).
void Open64000(benchmark::State& state, bool cold)
{
    QTemporaryDir dir;
    auto source = Survey(TKytral::kMaxRecords, 0.0f);
    const QString file = WriteFile(dir.filePath(QStringLiteral("full.bin")), ImageOf(*source));
    FakeDataFileWindow window;
    TDataFileCommands commands(window);
    FreshLargeBlocks();
    // The memory a first open takes and keeps: its image, records and rows.
    const double residentBefore = ResidentMegabytes();
    commands.LoadFile(file, true);
    state.counters["heldMB"] = ResidentMegabytes() - residentBefore;
    const long faults = ProcessMinorFaults();
    for (auto _ : state) {
        if (cold && !StartColdRead(state, file))
            break;
        window.saved = true;
        commands.LoadFile(file, true);
        benchmark::DoNotOptimize(window.rows.data());
    }
    state.counters["pageFaults"] = FaultsPerIteration(faults, state.iterations());
    state.counters["fileMB"] = double(QFileInfo(file).size()) / 1e6;
    state.counters["records"] = window.data->RecordCount();
}

void Save64000(benchmark::State& state)
{
    QTemporaryDir dir;
    auto source = Survey(TKytral::kMaxRecords, 0.0f);
    const QString file = WriteFile(dir.filePath(QStringLiteral("full.bin")), ImageOf(*source));
    FakeDataFileWindow window;
    TDataFileCommands commands(window);
    commands.LoadFile(file, true);
    for (auto _ : state)
        commands.SaveFile(false, QString());
    state.counters["records"] = window.data->RecordCount();
}

void MergeRecordings2x32000(benchmark::State& state)
{
    QTemporaryDir dir;
    auto first = Survey(32000, 0.0f);
    WithRecordings(*first, "D:\\Rec\\Day1", {"a.wav", "b.wav", "c.wav"});
    const QByteArray firstImage = ImageOf(*first);
    auto second = Survey(32000, 500.0f);
    WithRecordings(*second, "D:\\Rec\\Day2", {"c.wav", "d.wav"});
    const QString secondFile = WriteFile(dir.filePath(QStringLiteral("second.bin")), ImageOf(*second));

    FakeDataFileWindow window;
    TDataFileCommands commands(window);
    for (auto _ : state) {
        state.PauseTiming();
        auto current = std::make_unique<TKytralVorlex>();
        current->FStream.Assign(firstImage);
        window.SetData(std::move(current));
        window.RefreshDisplay(true);
        state.ResumeTiming();
        commands.AddFile(secondFile);
    }
    state.counters["records"] = window.data->RecordCount();
}

}  // namespace

BENCHMARK(Save64000)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeRecordings2x32000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open64000, warm, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open64000, cold, true)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
