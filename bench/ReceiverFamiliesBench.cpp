// The receiver and V9 families from a byte buffer: 64000 stored records of
// each class parsed, 64000 raw ".k3r" frames converted and parsed, and the
// printout of 2500 stores.
#include "download/TKytralV9.h"
#include "download/TTavik6.h"
#include "platform/MemoryStream.h"

#include "tests/download/ReceiverStores.h"

#include <benchmark/benchmark.h>

namespace {

// Stores of every array code 0-9 and both domains, with a date and windows;
// converted as the download does, or left as the instrument sent them.
template <typename Record>
Record VariedStore(int i, bool convert = true)
{
    // For i = 100 the store gets code 0, values {3, 12, 2.5, 2} and 10 as its third argument,
    // since 100 % 97 = 3, 100 % 89 + 1 = 12, 100 % 7 = 2 and 10 + 100 % 50 = 10.
    auto r = StoreOf<Record>(i % 10, {float(i % 97), float(i % 89 + 1), 2.5f, float(i % 7)}, 10.0f + i % 50, 5.0f);
    // Domain is 1 for i = 0, 3, 6, … and 0 for every other store, so both domains show up in every
    // run.
    r.Frame.Domain = int8_t(i % 3 == 0 ? 1 : 0);
    r.Frame.Time = 2000;
    // The loop is bounded by Width's size, but Raw is indexed with the same w, so Raw must hold at
    // least as many entries as Width.
    for (std::size_t w = 0; w < std::size(r.Frame.Width); ++w) {
        r.Frame.Raw[w] = int16_t(100 + i % 300);
        // The widths grow by window: 20, 40, 60, … for w = 0, 1, 2, ….
        r.Frame.Width[w] = int16_t(20 * (w + 1));
    }
    // The requires-expression compiles the date assignment only for record types that have a
    // Frame.Date member; other families skip it at compile time.
    if constexpr (requires { r.Frame.Date; })
        r.Frame.Date = (31u << 25) | (5u << 21) | (uint32_t(1 + i % 28) << 16) | (10u << 11);
    // With convert false the frame stays as the instrument sent it; RawTransfer64000 depends on
    // that to build its raw dump.
    if (convert)
        ConvertFrame(r);
    return r;
}

// Appends count varied stores one at a time, each built in a local copy whose address goes to
// AppendStoredRecord.
template <typename Family, typename Record>
void FillStores(Family& data, int count)
{
    for (int i = 0; i < count; ++i) {
        const Record r = VariedStore<Record>(i);
        data.AppendStoredRecord(&r);
    }
}

template <typename Family, typename Record>
void LoadFromStream64000(benchmark::State& state)
{
    Family data;
    // The stores are filled once, outside the timed loop, so each iteration times only
    // LoadFromStream parsing the same stored records again.
    FillStores<Family, Record>(data, TKytral::kMaxRecords);
    for (auto _ : state) {
        data.LoadFromStream();
        // Reading the record at 63999 keeps the parse result in use, so the optimizer cannot drop
        // it.
        benchmark::DoNotOptimize(data.Record(63999));
    }
    state.counters["records"] = data.RecordCount();
}

void RawTransfer64000(benchmark::State& state)
{
    QByteArray raw;
    for (int i = 0; i < TKytral::kMaxRecords; ++i)
        raw += BytesOf(VariedStore<TKytralV9Record>(i, false)).left(TKytralV9::kFrameSize);
    MemoryStream file;
    file.Assign(raw);
    for (auto _ : state) {
        // A fresh data set on each iteration keeps records from piling up, and it puts both the
        // raw conversion and the parse inside the timing.
        TKytralV9 data;
        data.LoadRawDump(file);
        data.LoadFromStream();
        benchmark::DoNotOptimize(data.Record(63999));
        state.counters["records"] = data.RecordCount();
    }
}

template <typename Family, typename Record>
void Report2500(benchmark::State& state)
{
    Family data;
    FillStores<Family, Record>(data, 2500);
    // Parsing happens once before the loop, so only ReportRecords is timed, with empty columns and
    // no extra argument.
    data.LoadFromStream();
    const TRowKeepList rows = AllKept(data.RecordCount());
    QStringList out;
    for (auto _ : state) {
        data.ReportRecords(out, rows, {}, nullptr);
        benchmark::DoNotOptimize(out.size());
    }
    // The count of lines comes from the last iteration's output.
    state.counters["lines"] = double(out.size());
}

}  // namespace

BENCHMARK(LoadFromStream64000<TTavik6, TTavik6Record>)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromStream64000<TTavik6_20, TTavik6_20Record>)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromStream64000<TKytralV9, TKytralV9Record>)->Unit(benchmark::kMillisecond);
BENCHMARK(RawTransfer64000)->Unit(benchmark::kMillisecond);
BENCHMARK(Report2500<TTavik6, TTavik6Record>)->Unit(benchmark::kMillisecond);
BENCHMARK(Report2500<TTavik6_20, TTavik6_20Record>)->Unit(benchmark::kMillisecond);
BENCHMARK(Report2500<TKytralV9, TKytralV9Record>)->Unit(benchmark::kMillisecond);
// BENCHMARK_MAIN supplies main and runs every registration above.
BENCHMARK_MAIN();
