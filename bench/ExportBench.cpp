// The export writers on 64000 kept rows.
#include "exports/SurferExport.h"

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

}  // namespace

BENCHMARK(ExportSurfer64000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
