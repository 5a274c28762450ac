// The export writers on 64000 kept rows.
#include "exports/Res2dinvExport.h"
#include "common/SpreadsheetExport.h"
#include "exports/ColumnExports.h"
#include "exports/SoundingExport.h"
#include "exports/SoundingFiles.h"
#include "exports/SurferExport.h"
#include "mainwindow/ColumnCaptions.h"

#include "bench/ElectrodeGridSurvey.h"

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

// A survey of one line of many levels, kept whole.
struct KeptLine {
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
    static KeptLine line(1662, 7, 40);
    for (auto _ : state) {
        ExportSounding(line.data, line.rows, {831.0f, 1.0f, false}, ';');
        benchmark::DoNotOptimize(line.data.FTextStream.Data());
    }
    state.counters["rows"] = line.data.RecordCount();
    state.counters["lines"] = double(line.data.FTextStream.Bytes().count('\n'));
}

// 64000 Schlumberger VES rows with true coordinates: each gives a line.
void ExportSoundingFile64000(benchmark::State& state, void (*writer)(TKytral&, const TRowKeepList&))
{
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
BENCHMARK_CAPTURE(ExportSoundingFile64000, Resix, ExportResix)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportSoundingFile64000, ResixIP, ExportResixIP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportSoundingFile64000, Ix1D, ExportIx1D)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportSoundingFile64000, Ix1DIP, ExportIx1DIP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportSoundingFile64000, Winsev, ExportWinsev)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportSpreadsheet64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportVoxi64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportSurfer64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportRes2dinvTopography64000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
