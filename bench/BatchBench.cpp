// The batch on one 64000-record file: every block but the automatic filter,
// saved and exported to disk; and the automatic filter block against the
// automatic filter command alone.
#include "bench/ElectrodeGridSurvey.h"
#include "platform/IniFile.h"
#include "processing/AutomaticFilterSettings.h"
#include "processing/AutomaticFiltering.h"
#include "processing/BatchProcessor.h"
#include "processing/ProcessingFrame.h"
#include "tests/support/BatchTestHost.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Every section switches its block on with Execute=1. There is no AutomaticFilter section, so that
// block stays off here. Rig replaces the bare name nodes.csv with the full path of the node file
// it writes in the temporary folder.
const QByteArray kEveryBlock = "[TransformSpacing]\nExecute=1\n"
                               "[ElArray]\nChange=1\nDispo=3\n"
                               "[RejectOverload]\nExecute=1\n"
                               "[RejectGapfiller]\nExecute=1\n"
                               "[AbsoluteRhoValue]\nExecute=1\n"
                               "[FilterValue]\nExecute=1\n"
                               "[IncrementSpacing1]\nExecute=1\nX1=0.5\nRecomputeRho=1\n"
                               "[MultiplySpacing2]\nExecute=1\nX1=1.01\nRecomputeRho=1\n"
                               "[IncrementSpacing3]\nExecute=1\nY1=0.5\nRecomputeRho=1\n"
                               "[MultiplySpacing4]\nExecute=1\nY1=1.01\nRecomputeRho=1\n"
                               "[RejectNode]\nExecute=1\nXfrom=10\nXto=11\nYfrom=0\nYto=0\nZfrom=0\nZto=0\n"
                               "[ReplaceNodeSpacing]\nExecute=1\nX=20\nXby=20.5\nRecomputeRho=1\n"
                               "[ReplaceNodeSpacingfromfile]\nExecute=1\nFile=nodes.csv\n"
                               "[RejectLevel]\nExecute=1\nLevel_a=40\n"
                               "[RejectChannel]\nExecute=1\nChannel_a=3\n"
                               "[AdjustGpsPosition]\nExecute=1\nXGps=0\n"
                               "[SaveFile]\nExecute=1\nDeleteIgnoredData=1\n"
                               "[ExportFile]\nExecute=1\n";

// The temporary folder holds line1.bin, nodes.csv and Batch.ini, and the host's program folder
// points at it. Members are built in declaration order, so host must stay above batch, which is
// constructed from it.
struct Rig {
    QTemporaryDir folder;
    HeadlessHost host;
    TestBatchHost batch{host};
    // The bytes of the saved survey, written as line1.bin.
    QByteArray image;

    explicit Rig(const QByteArray& batchFile)
    {
        host.programFolder = folder.path();
        const std::unique_ptr<TKytral> survey = ElectrodeGridSurvey();
        // Fills the survey's FStream, whose bytes then become the file image.
        survey->SaveToStream(2, false, 0, 0);
        image = survey->FStream.Bytes();
        Write(QStringLiteral("line1.bin"), image);
        const QString nodes = Write(QStringLiteral("nodes.csv"), "# X\nn1,30,0,0,30.5,0,0\n");
        // The copy is needed because replace changes its array in place and batchFile is const.
        batch.batchFile = Write(QStringLiteral("Batch.ini"), QByteArray(batchFile).replace("nodes.csv", nodes.toUtf8()));
        Reload();
    }
    // Returns the full path even when the file could not be opened, in which case nothing is
    // written.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }
    // Loads the untouched line1.bin again, so every timed run starts from the same data that the
    // previous run processed.
    void Reload() { batch.LoadWithoutAsking(folder.filePath(QStringLiteral("line1.bin"))); }
};

void RunBatchFile(benchmark::State& state, const QByteArray& batchFile)
{
    Rig rig(batchFile);
    int progressSteps = 0;
    for (auto _ : state) {
        // Reset before each run so the counter holds the positions of one run only.
        rig.host.progress.positions = 0;
        TBatchProcessor(rig.host, rig.batch).RunBatch(rig.batch.current);
        // The reload is left out of the timing.
        state.PauseTiming();
        progressSteps = rig.host.progress.positions;
        rig.Reload();
        state.ResumeTiming();
    }
    // The progress positions one run reports.
    state.counters["progress"] = progressSteps;
}

void BatchEveryBlock64000(benchmark::State& state)
{
    RunBatchFile(state, kEveryBlock);
}

// The batch file alone: read, the final refresh. What the automatic filter
// block adds is the difference to the next one.
void BatchEmpty64000(benchmark::State& state)
{
    // An empty byte array gives a batch file with no sections.
    RunBatchFile(state, {});
}

void BatchAutomaticFilter64000(benchmark::State& state)
{
    RunBatchFile(state, "[AutomaticFilter]\nExecute=1\n");
}

void AutomaticFilterAlone64000(benchmark::State& state)
{
    Rig rig({});
    // Filter.ini is never written in the folder, so Read sees a missing file.
    const IniFile none(rig.folder.filePath(QStringLiteral("Filter.ini")));
    for (auto _ : state) {
        // A new TProcessingFrame over the host is made for each run, as the batch block would
        // have.
        RunAutomaticFilter(TProcessingFrame(rig.host), TAutomaticFilterSettings::Read(none));
        state.PauseTiming();
        rig.Reload();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BatchEveryBlock64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BatchEmpty64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BatchAutomaticFilter64000)->Unit(benchmark::kMillisecond);
BENCHMARK(AutomaticFilterAlone64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
