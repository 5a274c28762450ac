// The UTM conversion on 64000 kept rows of one 48-electrode line.
#include "positioning/UtmConversion.h"

#include "common/TKytralVorlex.h"
#include "tests/support/SurveyBuilder.h"

#include <benchmark/benchmark.h>

namespace {

// Repeats of a 48-electrode dipole-dipole line until 64000 rows, each row
// with a GPS fix along the line by its first electrode (a minute of latitude
// is about 1850 m); with jitter, each row's fix moved east by a step of 4 cm
// times its row number modulo 4001, so that nearly every row brings a fix of
// its own.
std::unique_ptr<TKytral> GpsLine(bool jitter)
{
    auto data = std::make_unique<TKytralVorlex>();
    while (data->RecordCount() < TKytral::kMaxRecords) {
        const int first = data->RecordCount();
        SurveyBuilder()
            .Electrodes(48, 5.0f)
            .Levels(8)
            .Each([first, jitter](int row, TQuintMesure& r) {
                r.Latitude = 4500.0f + r.xA / 1850.0f;
                r.Longitude = 500.0f + (jitter ? float((first + row) % 4001) * 3.1e-5f : 0.0f);
            })
            .AppendTo(*data);
    }
    return data;
}

void ConvertGpsToUtm64000(benchmark::State& state)
{
    const std::unique_ptr<TKytral> line = GpsLine(state.range(0) != 0);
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

// 0: about 48 fixes; 1: a fix per row.
BENCHMARK(ConvertGpsToUtm64000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
