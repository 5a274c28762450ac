// The current-generation readers on 64000 records from a byte buffer: the
// block dump, the raw transfer file (which ends with the image rebuild) and
// the rebuild alone, so the reading itself is the difference of the two.
#include "download/TKytralZorvan.h"
#include "platform/MemoryStream.h"

#include "tests/support/QuintEncoder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = TKytral::kMaxRecords;

void DecodeBlockDump64000(benchmark::State& state)
{
    const QByteArray dump = QuintEncoder::BlockDump(QuintEncoder::Samples(kRecords));
    TKytralZorvan data;
    for (auto _ : state) {
        data.DecodeRecords(dump);
        benchmark::DoNotOptimize(data.Record(kRecords - 1));
    }
    state.counters["records"] = data.RecordCount();
    state.counters["bytes"] = double(dump.size());
}

void LoadQntWithRebuild64000(benchmark::State& state)
{
    MemoryStream file;
    file.Assign(QuintEncoder::QntFile(QuintEncoder::Samples(kRecords)));
    TKytralZorvan data;
    for (auto _ : state) {
        file.Rewind();
        data.LoadRawDump(file);
        benchmark::DoNotOptimize(data.FStream.Data());
    }
    state.counters["records"] = data.RecordCount();
    state.counters["bytes"] = double(file.Size());
}

void RebuildImage64000(benchmark::State& state)
{
    TKytralZorvan data;
    data.DecodeRecords(QuintEncoder::BlockDump(QuintEncoder::Samples(kRecords)));
    for (auto _ : state) {
        data.SaveToStream(2, false, 0, 0);
        benchmark::DoNotOptimize(data.FStream.Data());
    }
    state.counters["records"] = data.RecordCount();
}

// The record-by-record path: each record converted as it arrives.
void StoreRecords64000(benchmark::State& state)
{
    const QByteArray record = QuintEncoder::Record(QuintEncoder::Sample(1), 3);
    TKytralZorvan data;
    for (auto _ : state) {
        data.ClearRecords();
        for (int i = 0; i < kRecords; ++i)
            data.StoreRecord(record, 3, uint32_t(i));
        benchmark::DoNotOptimize(data.Record(kRecords - 1));
    }
    state.counters["records"] = data.RecordCount();
}

}  // namespace

BENCHMARK(DecodeBlockDump64000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadQntWithRebuild64000)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildImage64000)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreRecords64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
