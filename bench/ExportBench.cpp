// The export writers on 64000 kept rows.
#include "exports/Res2dinvExport.h"
#include "common/SpreadsheetExport.h"
#include "exports/ColumnExports.h"
#include "exports/GeosoftExport.h"
#include "exports/SurferExport.h"
#include "exports/UbcExport.h"
#include "exports/VoltigramExport.h"
#include "mainwindow/ColumnCaptions.h"

#include "bench/ElectrodeGridSurvey.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct KeptSurvey {
    KeptSurvey() : data(ElectrodeGridSurvey()), rows(std::size_t(data->RecordCount())) {}
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
};

KeptSurvey& Survey64000()
{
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
    state.counters["bytes"] = double(survey.data->FTextStream.Size());
}

// No dialog is needed for dipole-dipole data.
template <typename Values>
class NoDialog final : public TCommandDialog<Values> {
public:
    bool Execute(Values&) override { return false; }
};

// 64000 dipole-dipole rows with the topography of their 9800 distinct
// electrodes taken from the data.
void ExportRes2dinvTopography64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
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

// Every one of the 80 columns shown, the widest spreadsheet.
void ExportSpreadsheet64000(benchmark::State& state)
{
    KeptSurvey& survey = Survey64000();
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
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("line1.dat"));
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

}  // namespace

BENCHMARK(ExportSpreadsheet64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportVoxi64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportSurfer64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportRes2dinvTopography64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportGeosoft64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportUbc64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportVoltigram64000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
