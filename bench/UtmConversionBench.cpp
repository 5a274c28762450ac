// The UTM conversion on 64000 kept rows of one 48-electrode line.
#include "positioning/UtmConversion.h"

#include "common/TKytralVorlex.h"
#include "tests/support/SurveyBuilder.h"

#include <benchmark/benchmark.h>

namespace {

// Repeats of a 48-electrode dipole-dipole line until 64000 rows, each row
// with a GPS fix along the line by its first electrode (a minute of latitude
// is about 1850 m).
std::unique_ptr<TKytral> GpsLine()
{
    auto data = std::make_unique<TKytralVorlex>();
    while (data->RecordCount() < TKytral::kMaxRecords) {
        SurveyBuilder()
            .Electrodes(48, 5.0f)
            .Levels(8)
            .Each([](int, TQuintMesure& r) {
                r.Latitude = 4500.0f + r.xA / 1850.0f;
                r.Longitude = 500.0f;
            })
            .AppendTo(*data);
    }
    return data;
}

void ConvertGpsToUtm64000(benchmark::State& state)
{
    const std::unique_ptr<TKytral> line = GpsLine();
    TRowKeepList rows(std::size_t(line->RecordCount()));
    TKytralVorlex data;
    for (auto _ : state) {
        state.PauseTiming();
        data.Clear();
        for (int row = 0; row < line->RecordCount(); ++row)
            data.PutRecord(row, *line->Record(row));
        state.ResumeTiming();
        benchmark::DoNotOptimize(ConvertGpsToUtm(data, rows, false, false, 2));
    }
    state.counters["rows"] = double(rows.size());
}

}  // namespace

BENCHMARK(ConvertGpsToUtm64000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
