// Finding the recording files of the selected rows for the receiver viewer:
// 2000 rows whose 4000 recordings lie two folder levels below the recording
// folder, in four line folders of 1000 files each. The pass finds every file
// and then asks before starting 2000 viewers (answered No), so only the search
// is measured.
#include "mainwindow/MainSettings.h"
#include "mainwindow/OutsidePrograms.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/SurveyBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 2000;
constexpr int kLines = 4;

struct Recordings {
    QTemporaryDir dir;
    std::unique_ptr<TKytral> data;
    QList<QByteArray> labels;

    // upperCaseFiles: the files on disk are upper case while the data set names
    // them in lower case, so each lookup lists its folder.
    explicit Recordings(bool upperCaseFiles)
    {
        const QString rec = dir.filePath(QStringLiteral("rec"));
        data = SurveyBuilder().Electrodes(200, 1).Levels(12).Build();
        for (int row = 0; row < kRows; ++row) {
            const QString line = QStringLiteral("%1/day1/line%2").arg(rec).arg(row % kLines);
            QDir().mkpath(line);
            for (const char* extension : {"iab", "vmn"}) {
                const QString name = QStringLiteral("r%1.%2").arg(row, 5, 10, QLatin1Char('0')).arg(QLatin1String(extension));
                QFile(QDir(line).filePath(upperCaseFiles ? name.toUpper() : name)).open(QIODevice::WriteOnly);
                data->FWaveFiles.append(name.toLatin1());
            }
            data->FWaveFileIndex.push_back({int16_t(2 * row), int16_t(2 * row + 1)});
            labels.append(QByteArray::number(row + 1));
        }
        data->FWaveFolder = rec.toLatin1();
    }
};

void Search(benchmark::State& state, bool upperCaseFiles)
{
    Recordings recordings(upperCaseFiles);
    TMainSettings settings;
    RecordingProcessLauncher launcher;
    FolderDialog openDirectory;
    OutsidePrograms programs(OutsideProgramFolders::Of(settings), SilentInteraction::Instance(), launcher,
                             openDirectory, QString());
    for (auto _ : state)
        programs.ShowRecordings(recordings.data.get(), recordings.dir.path(), recordings.labels, {});
    state.counters["rows"] = kRows;
}

void FindRecordings2000RowsExactNames(benchmark::State& state)
{
    Search(state, false);
}

void FindRecordings2000RowsOtherCase(benchmark::State& state)
{
    Search(state, true);
}

}  // namespace

BENCHMARK(FindRecordings2000RowsExactNames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FindRecordings2000RowsOtherCase)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
