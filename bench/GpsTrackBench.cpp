// The GPS track and waypoint writers on 64000 kept rows.
#include "positioning/GpsTrackFiles.h"
#include "positioning/TGeoCoordinate.h"

#include "bench/ElectrodeGridSurvey.h"

#include <benchmark/benchmark.h>

namespace {

// The grid survey moved into UTM zone 56 south, each row with a GPS position
// of its own. With distinct, every one of the 256000 electrodes stands apart.
struct GpsSurvey {
    // The initializer order is safe only because data is declared before rows, so
    // data->RecordCount() is read from a built survey. Latitude steps by 0.01 over 3000 rows and
    // longitude by 0.01 every 3000 rows: row 3001 gets -3345.01 and 15130.01.
    explicit GpsSurvey(bool distinct) : data(ElectrodeGridSurvey()), rows(std::size_t(data->RecordCount()))
    {
        for (int row = 0; row < data->RecordCount(); ++row) {
            TQuintMesure& r = *data->Record(row);
            r.Latitude = -3345.0f - float(row % 3000) * 0.01f;
            r.Longitude = 15130.0f + float(row / 3000) * 0.01f;
            float* xs[] = {&r.xA, &r.xB, &r.xM, &r.xN};
            float* ys[] = {&r.yA, &r.yB, &r.yM, &r.yN};
            for (int k = 0; k < 4; ++k) {
                *xs[k] = distinct ? 300000.0f + float(row % 1000) * 4 + float(k) : *xs[k] + 334000.0f;
                *ys[k] = distinct ? 6200000.0f + float(row / 1000) * 10 : *ys[k] + 6263000.0f;
            }
        }
    }
    // Must stay above rows, because the constructor sizes rows from data.
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
};

GpsSurvey& Survey(bool distinct)
{
    // Both statics are built on the first call, whichever survey is asked for. After that, every
    // benchmark shares them, and their construction runs before any timed loop.
    static GpsSurvey grid(false);
    static GpsSurvey apart(true);
    return distinct ? apart : grid;
}

template <typename Write>
void Measure(benchmark::State& state, GpsSurvey& survey, Write write)
{
    for (auto _ : state) {
        write(*survey.data, survey.rows);
        benchmark::DoNotOptimize(survey.data->FTextStream.Data());
    }
    // Both counters are read after the loop, so "bytes" is the text stream's size after the last
    // write.
    state.counters["rows"] = double(survey.rows.size());
    state.counters["bytes"] = double(survey.data->FTextStream.Size());
}

void TrackPcx5_64000(benchmark::State& state)
{
    Measure(state, Survey(false), [](TKytral& data, const TRowKeepList& rows) { ExportTrackPcx5(data, rows); });
}

void TrackGpx64000(benchmark::State& state)
{
    Measure(state, Survey(false), [](TKytral& data, const TRowKeepList& rows) { ExportTrackGpx(data, rows); });
}

void TrackKml64000(benchmark::State& state)
{
    Measure(state, Survey(false),
            [](TKytral& data, const TRowKeepList& rows) { ExportTrackKml(data, rows, QStringLiteral("/d/t.kml")); });
}

void WaypointsGps64000(benchmark::State& state)
{
    Measure(state, Survey(false), [](TKytral& data, const TRowKeepList& rows) {
        // The 1 and "N" differ from the zone 56, "S" pair that matches the survey's projection.
        ExportKmlWaypoints(data, rows, QStringLiteral("/d/w.kml"), false, 1, QStringLiteral("N"));
    });
}

void WaypointsElectrodes64000(benchmark::State& state)
{
    // Any nonzero argument picks the survey with distinct electrodes.
    Measure(state, Survey(state.range(0) != 0), [](TKytral& data, const TRowKeepList& rows) {
        ExportKmlWaypoints(data, rows, QStringLiteral("/d/w.kml"), true, 56, QStringLiteral("S"));
    });
}

// The projected construction alone, for 1000 electrodes.
void ProjectedPoint1000(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // The 4 m step in x and the fixed y of 6200000 repeat the first line of the distinct
            // survey.
            const TGeoCoordinate point(56, QStringLiteral("S"), 300000.0 + i * 4, 6200000.0);
            benchmark::DoNotOptimize(point.GetLatitude());
        }
    }
}

}  // namespace

BENCHMARK(ProjectedPoint1000)->Unit(benchmark::kMillisecond);
BENCHMARK(TrackPcx5_64000)->Unit(benchmark::kMillisecond);
BENCHMARK(TrackGpx64000)->Unit(benchmark::kMillisecond);
BENCHMARK(TrackKml64000)->Unit(benchmark::kMillisecond);
BENCHMARK(WaypointsGps64000)->Unit(benchmark::kMillisecond);
// 0: the grid's 9800 electrodes; 1: 256000 distinct electrodes.
BENCHMARK(WaypointsElectrodes64000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
