// Load and save of a full data set: 64000 kind-3 records with Cole-Cole values
// (about 20 MB of image).
#include "common/TKytralVorlex.h"

#include "tests/support/SurveyBuilder.h"

#include <benchmark/benchmark.h>

namespace {

// FHasColeCole is set and every record gets the same Cole-Cole entry, so the image also carries
// those values.
std::unique_ptr<TKytral> FullDataSet()
{
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(96, 2.0f).Levels(20).Lines(40, 10.0f).IpWindows(20, 40.0f).AppendTo(*data);
    data->FHasColeCole = 1;
    for (int i = 0; i < data->RecordCount(); ++i)
        data->FColeCole[std::size_t(i)] = {0.1f, 20.0f, 0.01f};
    return data;
}

void SaveToStream64000(benchmark::State& state)
{
    auto data = FullDataSet();
    for (auto _ : state) {
        // FStream is written over on each iteration.
        data->SaveToStream(2, false, 0, 0);
        benchmark::DoNotOptimize(data->FStream.Data());
    }
    state.counters["records"] = data->RecordCount();
    state.counters["bytes"] = double(data->FStream.Size());
}

void LoadFromStream64000(benchmark::State& state)
{
    auto source = FullDataSet();
    source->SaveToStream(2, false, 0, 0);
    auto data = std::make_unique<TKytralVorlex>();
    // The image is copied once, and each iteration parses the same bytes again.
    data->FStream.CopyFrom(source->FStream);
    for (auto _ : state) {
        data->LoadFromStream();
        // Touches the last record, index 63999, so the parse cannot be skipped.
        benchmark::DoNotOptimize(data->Record(63999));
    }
    state.counters["records"] = data->RecordCount();
}

}  // namespace

BENCHMARK(SaveToStream64000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromStream64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
