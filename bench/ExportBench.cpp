// The export writers on 64000 kept rows.
#include "exports/InversionExport.h"
#include "exports/Res2dinvExport.h"
#include "exports/Res3dinvExport.h"
#include "exports/Res3dinvGrid.h"
#include "common/SpreadsheetExport.h"
#include "exports/ColumnExports.h"
#include "exports/GeosoftExport.h"
#include "exports/SoundingExport.h"
#include "exports/SoundingFiles.h"
#include "exports/SurferExport.h"
#include "exports/UbcExport.h"
#include "exports/VoltigramExport.h"
#include "mainwindow/ColumnCaptions.h"

#include "bench/ElectrodeGridSurvey.h"
#include "tests/support/SurveyBuilder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <utility>

namespace {

// Members are initialised in declaration order, so data must stay above rows, because the keep
// list is sized from data->RecordCount().
struct KeptSurvey {
    KeptSurvey() : KeptSurvey(ElectrodeGridSurvey()) {}
    explicit KeptSurvey(std::unique_ptr<TKytral> survey)
        : data(std::move(survey)), rows(std::size_t(data->RecordCount()))
    {
    }
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
};

KeptSurvey& Survey64000()
{
    // Built on the first call and shared by every benchmark that asks for it; the writers leave
    // their output in its FTextStream, which the counters read after the loop.
    static KeptSurvey survey;
    return survey;
}

void ExportSurfer64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
    for (auto _ : state) {
        ExportSurfer(*survey.data, survey.rows);
        benchmark::DoNotOptimize(survey.data->FTextStream.Data());
    }
    state.counters["rows"] = double(survey.rows.size());
    // The size of the text stream as the last iteration left it.
    state.counters["bytes"] = double(survey.data->FTextStream.Size());
}

// No dialog is needed for dipole-dipole data.
template <typename Values>
class NoDialog final : public TCommandDialog<Values> {
public:
    // Answers every dialog with false and leaves the values untouched.
    bool Execute(Values&) override { return false; }
};

// 64000 dipole-dipole rows with the topography of their 9800 distinct
// electrodes taken from the data.
void ExportRes2dinvTopography64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
    // The two dialog answerers ExportRes2dinv takes, both answering false.
    NoDialog<TRemoteElectrodeEntries> remote;
    NoDialog<TWaterSurveyEntries> water;
    TRes2dinvOptions options;
    options.title = "Grid";
    options.arrayCode = 0;
    options.includeIp = true;
    options.topographyMode = 1;
    int lines = 0;
    for (auto _ : state)
        lines = ExportRes2dinv(*survey.data, survey.rows, options, {remote, water});
    state.counters["lines"] = lines;
}

// Dipole-dipole lines of 100 electrodes 1 m apart, 5 m between lines.
KeptSurvey& ParallelLines(int lines, int levels)
{
    // Surveys are cached per (lines, levels) pair and built on first request. std::map keeps its
    // nodes in place, so a returned reference stays valid when later pairs are added.
    static std::map<std::pair<int, int>, KeptSurvey> surveys;
    const auto key = std::pair{lines, levels};
    if (!surveys.contains(key)) {
        std::unique_ptr<TKytral> data = std::make_unique<TKytralVorlex>();
        SurveyBuilder().Electrodes(100, 1.0f).Levels(levels).Lines(lines, 5.0f).AppendTo(*data);
        // try_emplace builds the KeptSurvey through its explicit unique_ptr constructor, which
        // sizes the keep list from the new data.
        surveys.try_emplace(key, std::move(data));
    }
    return surveys.at(key);
}

// 63350 kept rows over 5000 distinct electrodes.
void CollectGridElectrodes5000(benchmark::State& state)
{
    // 50 lines of 100 electrodes give the 5000 electrodes; the 14 levels bring the rows to 63350.
    KeptSurvey& survey = ParallelLines(50, 14);
    std::size_t electrodes = 0;
    for (auto _ : state) {
        // A fresh counts record for each call, so counts from earlier iterations do not carry
        // over.
        TGridElectrodeCounts counts;
        electrodes = CollectGridElectrodes(*survey.data, survey.rows, false, TRemoteElectrodes{false, false, false, false},
                                           counts)
                         .size();
    }
    state.counters["rows"] = double(survey.rows.size());
    state.counters["electrodes"] = double(electrodes);
}

// 64000 kept rows over 2000 electrodes on a random grid.
void ExportRes3dinvRandom2000(benchmark::State& state)
{
    // 20 lines of 100 electrodes give the 2000 electrodes; the 42 levels bring the rows to 64000.
    KeptSurvey& survey = ParallelLines(20, 42);
    TRes3dinvOptions options;
    options.title = "Grid";
    options.gridType = TGridType::Random;
    options.includeIp = true;
    options.topographyMode = 1;
    int written = 0;
    for (auto _ : state)
        written = ExportRes3dinv(*survey.data, survey.rows, options);
    // Read after the loop, so the grid-line counts come from the text of the last export.
    const QByteArray text = survey.data->FTextStream.Bytes();
    // Counts the spaces between the end of the first from marker and the next to marker after it.
    // For the x marker followed by ' 0 5 10\r\n', it takes ' 0 5 10' and gives 3.
    const auto count = [&](const char* from, const char* to) {
        const qsizetype begin = text.indexOf(from) + qsizetype(std::strlen(from));
        return double(text.mid(begin, text.indexOf(to, begin) - begin).count(' '));
    };
    state.counters["rows"] = double(survey.rows.size());
    state.counters["written"] = written;
    state.counters["xLines"] = count("x-location of grid-lines\r\n", "\r\n");
    state.counters["yLines"] = count("y-location of grid-lines\r\n", "\r\n");
}

// The inversion options dialog filled in its 3-D layout: the array list, the
// IP check and the remote detection over 64000 kept rows.
void PrepareInversionExport64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
    std::size_t arrays = 0;
    for (auto _ : state)
        arrays = PrepareInversionExport(*survey.data, survey.rows, false, QStringLiteral("/d/grid.bin")).arrays.size();
    state.counters["arrays"] = double(arrays);
}

// Every one of the 80 columns shown, the widest spreadsheet.
void ExportSpreadsheet64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
    // The column model listing every column of the standard header set, so the widest rows are
    // written.
    const TColumnModel every = ColumnCaptions().AllColumns(HeaderSet::Standard);
    for (auto _ : state) {
        ExportSpreadsheet(*survey.data, ';', survey.rows, every);
        benchmark::DoNotOptimize(survey.data->FTextStream.Data());
    }
    state.counters["bytes"] = double(survey.data->FTextStream.Size());
}

void ExportVoxi64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
    for (auto _ : state) {
        // Both the header and the columns are timed on each iteration.
        WriteVoxiHeader(*survey.data);
        ExportColumns(*survey.data, survey.rows, TColumnLayout::Voxi);
        benchmark::DoNotOptimize(survey.data->FTextStream.Data());
    }
    state.counters["bytes"] = double(survey.data->FTextStream.Size());
}

void ExportGeosoft64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
    int lines = 0;
    for (auto _ : state)
        lines = ExportGeosoft(*survey.data, survey.rows, ElectrodeArray::DipoleDipole);
    state.counters["lines"] = lines;
}

// Both files written to disk.
void ExportUbc64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
    // The temporary folder and the files written into it are removed when dir goes out of scope at
    // the end of the benchmark.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("line1.dat"));
    // The same file path is written again on every iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportUbc(*survey.data, survey.rows, file, false));
}

// The 9800 electrodes of the grid numbered along x.
void ExportVoltigram64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
    int included = 0;
    for (auto _ : state)
        included = ExportVoltigram(*survey.data, survey.rows, QStringLiteral("grid.bin")).included;
    state.counters["rows"] = included;
}

// A survey of one line of many levels, kept whole.
struct KeptLine {
    // The line is built directly into the owned data set, and then the keep list is resized to its
    // record count.
    KeptLine(int electrodes, int array, int levels)
    {
        SurveyBuilder().Electrodes(electrodes, 1.0f).Array(array).Levels(levels).AppendTo(data);
        rows.resize(std::size_t(data.RecordCount()));
    }
    TKytralVorlex data;
    TRowKeepList rows;
};

// 64000 Wenner rows of 40 levels; the sounding at the middle of the line
// takes a row of every level.
void ExportSounding64000(benchmark::State& state)
{
    // Built once on the first run. 831 is half of the 1662 electrodes set 1 m apart, which is the
    // middle of the line.
    static KeptLine line(1662, 7, 40);
    for (auto _ : state) {
        ExportSounding(line.data, line.rows, {831.0f, 1.0f, false}, ';');
        benchmark::DoNotOptimize(line.data.FTextStream.Data());
    }
    state.counters["rows"] = line.data.RecordCount();
    // Counts the newline characters the last export wrote.
    state.counters["lines"] = double(line.data.FTextStream.Bytes().count('\n'));
}

// 64000 Schlumberger VES rows with true coordinates: each gives a line.
void ExportSoundingFile64000(benchmark::State& state, void (*writer)(TKytral&, const TRowKeepList&))
{
    // Static inside one function, so this line is built once and shared by all five writer
    // captures registered below.
    static KeptLine line(1623, 4, 40);
    for (auto _ : state) {
        writer(line.data, line.rows);
        benchmark::DoNotOptimize(line.data.FTextStream.Data());
    }
    state.counters["rows"] = line.data.RecordCount();
    state.counters["bytes"] = double(line.data.FTextStream.Size());
}

}  // namespace

BENCHMARK(ExportSounding64000)->Unit(benchmark::kMillisecond);
// Each capture passes a different writer to the same benchmark, and the second argument becomes
// part of the benchmark's name.
BENCHMARK_CAPTURE(ExportSoundingFile64000, Resix, ExportResix)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportSoundingFile64000, ResixIP, ExportResixIP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportSoundingFile64000, Ix1D, ExportIx1D)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportSoundingFile64000, Ix1DIP, ExportIx1DIP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportSoundingFile64000, Winsev, ExportWinsev)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportSpreadsheet64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportVoxi64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportSurfer64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportRes2dinvTopography64000)->Unit(benchmark::kMillisecond);
BENCHMARK(CollectGridElectrodes5000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportRes3dinvRandom2000)->Unit(benchmark::kMillisecond);
BENCHMARK(PrepareInversionExport64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportGeosoft64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportUbc64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportVoltigram64000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
