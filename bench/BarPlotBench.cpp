// The histogram of 64000 values: counting them into the bins, and the whole
// fill of the frame followed by one redraw.
#include "processing/BarPlotModel.h"
#include "processing/forms/TBarPlotFrm.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

// Resistivities spread over four decades, sorted as the owners give them.
std::vector<float> Values64000()
{
    std::mt19937 random(29);
    std::lognormal_distribution<float> spread(4.0f, 1.5f);
    std::vector<float> values(64000);
    for (float& v : values)
        v = spread(random);
    std::sort(values.begin(), values.end());
    return values;
}

void CountValues64000(benchmark::State& state)
{
    const std::vector<float> values = Values64000();
    BarPlotModel model;
    for (auto _ : state) {
        model.CountValues(values, values.front(), values.back());
        benchmark::DoNotOptimize(model.GetBars().counts.data());
    }
}

void FillAndRedraw64000(benchmark::State& state)
{
    const std::vector<float> values = Values64000();
    TBarPlotFrm frame;
    frame.Init(QStringLiteral("Rho"), int(values.size()));
    frame.show();
    QApplication::processEvents();
    frame.SetMin(values.front());
    frame.SetMax(values.back());
    for (auto _ : state) {
        frame.fillGraph(values, values.front(), values.back());
        frame.Redraw();
    }
}

}  // namespace

BENCHMARK(CountValues64000)->Unit(benchmark::kMillisecond);
BENCHMARK(FillAndRedraw64000)->Unit(benchmark::kMillisecond);
