// The GPS import's matching at full size: 64000 kept rows, ten per mid point along
// 640 m of line, against a track of 5000 points 0.2 m apart along it, the
// positioning error 5 m. Budget: 3 s.
#include "common/TKytralVorlex.h"
#include "platform/Progress.h"
#include "positioning/GpsImport.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int kRows = 64000;
constexpr int kPoints = 5000;
constexpr double kRadius = 6378137.0;
constexpr double kDegree = 3.141592653589793 / 180.0;

std::unique_ptr<TKytral> Rows()
{
    auto data = std::make_unique<TKytralVorlex>();
    for (int i = 0; i < kRows; ++i) {
        TQuintMesure* r = data->AppendRecord();
        r->HasXyz = 1;
        const float x = float(i / 10) * 0.1f;
        r->xA = r->xB = r->xM = r->xN = x;
        r->yA = r->yB = r->yM = r->yN = float(i % 10) * 0.05f;
    }
    return data;
}

// Along the parallel 45 degrees north, due east of (45, 5).
std::vector<GpsPoint> Track()
{
    std::vector<GpsPoint> points;
    for (int j = 0; j < kPoints; ++j) {
        const double metres = 0.2 * (kPoints - 1 - j);  // walked backwards: the best comes late in file order
        const double half = std::asin(std::sin(metres / (2 * kRadius)) / std::cos(45.0 * kDegree));
        points.push_back({45.0f, float(5.0 + 2 * half / kDegree), 0.0f});
    }
    return points;
}

void MatchRows(benchmark::State& state)
{
    const std::unique_ptr<TKytral> data = Rows();
    const TRowKeepList rows(kRows);
    const std::vector<GpsPoint> points = Track();
    TGpsFrame frame;
    frame.refLatitude = 45.0f;
    frame.refLongitude = 5.0f;
    frame.dirX = 999.8f;
    frame.dirLatitude = 45.0f;
    frame.dirLongitude = points.front().longitude;
    frame.gpsError = 5.0f;
    for (auto _ : state) {
        MatchRowsToGpsPoints(*data, rows, frame, points, NullProgress::Instance());
        benchmark::DoNotOptimize(data->Record(kRows - 1)->Longitude);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(MatchRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
