// Sorting, duplicate removal, GPS-to-midpoint adjustment and the record report
// over a full data set: 64000 dipole-dipole records on 100 parallel lines.
#include "common/TKytralVorlex.h"

#include "tests/support/SurveyBuilder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>

namespace {

std::vector<TQuintMesure> FullSurveyRecords()
{
    // The fixed seed gives the same records on every call, so each benchmark works on identical
    // input.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(0.0f, 1000.0f);
    std::vector<TQuintMesure> records = SurveyBuilder()
                                            .Electrodes(100, 1.0f)
                                            .Levels(7)
                                            .Lines(100, 5.0f)
                                            .Each([&](int row, TQuintMesure& r) {
                                                r.Rho = value(random);
                                                r.Dev = value(random) / 100.0f;
                                                // The latitude steps with row % 640 and the
                                                // longitude with row / 640. For row 1300 that gives
                                                // 4530 + 20 × 0.001 = 4530.02 and -7312 - 2 × 0.001
                                                // = -7312.002.
                                                r.Latitude = 4530.0f + float(row % 640) * 0.001f;
                                                r.Longitude = -7312.0f - float(row / 640) * 0.001f;
                                                r.zA = value(random) / 10.0f;
                                            })
                                            .Records();
    // If the builder produced more records, the tail is dropped; if it produced fewer,
    // default-constructed records are appended.
    records.resize(TKytral::kMaxRecords);
    return records;
}

// Every tenth record repeats the geometry of a random earlier one.
std::vector<TQuintMesure> WithRepeats(std::vector<TQuintMesure> records)
{
    std::mt19937 random(5);
    // Starting at 10 keeps the source range 0..i-1 non-empty. For i = 10 the source is one of
    // records 0-9.
    for (std::size_t i = 10; i < records.size(); i += 10) {
        // The source index is always below i, so a repeat can copy a record that is itself an
        // earlier repeat.
        const TQuintMesure& source = records[std::uniform_int_distribution<std::size_t>(0, i - 1)(random)];
        TQuintMesure& r = records[i];
        // Only the twelve coordinates are copied. Rho, Dev and the GPS values stay as generated,
        // so duplicates match in geometry but differ in values.
        r.xA = source.xA, r.xB = source.xB, r.xM = source.xM, r.xN = source.xN;
        r.yA = source.yA, r.yB = source.yB, r.yM = source.yM, r.yN = source.yN;
        r.zA = source.zA, r.zB = source.zB, r.zM = source.zM, r.zN = source.zN;
    }
    return records;
}

// Existing records are overwritten in place, and a record is appended only where Record(i) returns
// null. Any records beyond the given count are left untouched.
void Fill(TKytral& data, const std::vector<TQuintMesure>& records)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (TQuintMesure* r = data.Record(int(i)))
            *r = records[i];
        else
            *data.AppendRecord() = records[i];
    }
}

TRowKeepList AllKept(int count)
{
    // Every row gets a label from "1" up to count.
    TRowKeepList rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[std::size_t(i)].Label = QByteArray::number(i + 1);
    return rows;
}

// Runs an operation on the records, put back as generated before each run.
template <typename Operation>
void OnFreshRecords(benchmark::State& state, const std::vector<TQuintMesure>& records, Operation operation)
{
    // One data set is reused across iterations, and Fill rewrites it each time.
    TKytralVorlex data;
    for (auto _ : state) {
        // The refill is excluded from the timing, so every timed operation starts from the
        // generated order.
        state.PauseTiming();
        Fill(data, records);
        state.ResumeTiming();
        operation(data);
    }
}

void RemoveDuplicatesAuto64000(benchmark::State& state)
{
    // The records with repeats and the row list are built once, outside the timed loop.
    const std::vector<TQuintMesure> records = WithRepeats(FullSurveyRecords());
    const TRowKeepList rows = AllKept(int(records.size()));
    OnFreshRecords(state, records, [&](TKytral& data) { data.RemoveDuplicatesAuto(rows); });
}

void SortBy(benchmark::State& state, int column)
{
    // The temporary from FullSurveyRecords lives until OnFreshRecords returns, so the reference
    // stays valid through all iterations.
    OnFreshRecords(state, FullSurveyRecords(), [&](TKytral& data) { data.SortByColumn(column, true); });
}

// Each benchmark passes its column number to SortByColumn unchanged.
void SortByRho64000(benchmark::State& state) { SortBy(state, 6); }
void SortByArrayName64000(benchmark::State& state) { SortBy(state, 1); }
void SortByName64000(benchmark::State& state) { SortBy(state, 69); }

void AdjustGpsToMidpoint64000(benchmark::State& state)
{
    OnFreshRecords(state, FullSurveyRecords(), [](TKytral& data) { data.AdjustGpsToMidpoint(0.0f); });
}

void ReportRecords64000(benchmark::State& state)
{
    TKytralVorlex data;
    // The data set is filled once; every iteration reports the same unchanged records.
    Fill(data, FullSurveyRecords());
    const TRowKeepList rows = AllKept(data.RecordCount());
    // The first 20 of the 128 entries are set to 1, and the rest stay 0.
    std::array<int, 128> visible{};
    for (int column = 0; column < 20; ++column)
        visible[std::size_t(column)] = 1;
    const auto caption = [](int column) { return QStringLiteral("Column %1").arg(column); };
    QStringList out;
    for (auto _ : state) {
        data.ReportRecords(out, rows, {visible, caption}, nullptr);
        benchmark::DoNotOptimize(out.size());
    }
    // The count of lines comes from the last iteration's output.
    state.counters["lines"] = double(out.size());
}

}  // namespace

BENCHMARK(RemoveDuplicatesAuto64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByRho64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByArrayName64000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByName64000)->Unit(benchmark::kMillisecond);
BENCHMARK(AdjustGpsToMidpoint64000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportRecords64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
