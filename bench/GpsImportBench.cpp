// The GPS import's matching at full size: 64000 kept rows, ten per mid point along
// 640 m of line, against a track of 5000 points 0.2 m apart along it, the
// positioning error 5 m. Budget: 3 s.
#include "common/TKytralVorlex.h"
#include "platform/Progress.h"
#include "positioning/GpsImport.h"
#include "tests/positioning/GpsLineEast.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRows = 64000;
constexpr int kPoints = 5000;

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
    for (int j = 0; j < kPoints; ++j)  // walked backwards: the best comes late in file order
        points.push_back(GpsLineEast::PointAt(0.2 * (kPoints - 1 - j)));
    return points;
}

void MatchRows(benchmark::State& state)
{
    const std::unique_ptr<TKytral> data = Rows();
    const TRowKeepList rows(kRows);
    const std::vector<GpsPoint> points = Track();
    const TGpsFrame frame = GpsLineEast::Frame(999.8f, points.front().longitude);
    for (auto _ : state) {
        MatchRowsToGpsPoints(*data, rows, frame, points, NullProgress::Instance());
        benchmark::DoNotOptimize(data->Record(kRows - 1)->Longitude);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(MatchRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
