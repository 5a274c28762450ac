// The automatic electrode merge on GPS-placed electrodes: 2500 nodes on a
// 50 x 50 grid 2 m apart, each placed twice with a few centimetres of
// scatter, so 5000 distinct positions merged pairwise at 1 m.
#include "common/TKytralVorlex.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

std::unique_ptr<TKytral> ScatteredSurvey()
{
    auto data = std::make_unique<TKytralVorlex>();
    // A fixed seed, so every run builds the same scattered positions.
    std::mt19937 random(5000);
    std::uniform_real_distribution<float> scatter(-0.05f, 0.05f);
    std::vector<std::array<float, 3>> positions;
    // The grid is laid out twice in turn, so a node's second placement comes 2500 positions after
    // its first. Each coordinate is off by up to 0.05 m, and z stays near 100.
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < 50; ++i)
            for (int j = 0; j < 50; ++j)
                positions.push_back({2.0f * float(i) + scatter(random), 2.0f * float(j) + scatter(random),
                                     100.0f + scatter(random)});
    // Four consecutive positions become the A, B, M and N electrodes of one record, so the 5000
    // positions make 1250 records with true coordinates.
    for (std::size_t p = 0; p + 3 < positions.size(); p += 4) {
        TQuintMesure& r = *data->AppendRecord();
        r.HasXyz = 1;
        float* c[4][3] = {{&r.xA, &r.yA, &r.zA}, {&r.xB, &r.yB, &r.zB}, {&r.xM, &r.yM, &r.zM}, {&r.xN, &r.yN, &r.zN}};
        for (std::size_t k = 0; k < 4; ++k)
            for (std::size_t a = 0; a < 3; ++a)
                *c[k][a] = positions[p + k][a];
    }
    return data;
}

void MergeElectrodesAuto5000Positions(benchmark::State& state)
{
    const auto survey = ScatteredSurvey();
    const TRowKeepList rows(std::size_t(survey->RecordCount()));
    for (auto _ : state) {
        // An untimed copy of the survey is built for each iteration, so every timed merge starts
        // from the same scattered positions.
        state.PauseTiming();
        auto data = std::make_unique<TKytralVorlex>();
        for (int i = 0; i < survey->RecordCount(); ++i)
            data->PutRecord(i, *survey->Record(i));
        state.ResumeTiming();
        benchmark::DoNotOptimize(data->MergeElectrodesAuto(rows, 1));
    }
}
BENCHMARK(MergeElectrodesAuto5000Positions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
