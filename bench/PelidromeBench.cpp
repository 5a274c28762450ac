// The receiver current-file import: an hour of samples read and searched for
// the pulses of the five durations, and the currents of 64000 rows matched.
#include "common/PackedDate.h"
#include "common/TKytralVorlex.h"
#include "platform/Progress.h"
#include "positioning/PelidromeImport.h"
#include "tests/support/IabWriter.h"
#include "tests/support/SurveyBuilder.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr uint32_t kStart = 1000000000;
constexpr int kHourSamples = 360000;

// An hour at 100 samples a second: trains of 8 pulses (Stack 4) of each
// duration in turn, 4 s of quiet before each, with 1 % noise.
QByteArray HourFile()
{
    std::vector<float> samples;
    std::mt19937 random(68);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    for (int train = 0; int(samples.size()) < kHourSamples; ++train) {
        const int b = PulseDuration::Samples(train % PulseDuration::kCount);
        const std::vector<float> wave = Iab::SquareWave(b, 1.0f, 8, 400);
        samples.insert(samples.end(), wave.begin(), wave.end());
    }
    samples.resize(kHourSamples);
    for (float& v : samples)
        v += noise(random);
    return Iab::SampleBlocks(kStart, samples);
}

void AnalyseOneHour(benchmark::State& state)
{
    const QByteArray file = HourFile();
    TPulseTables tables;
    for (auto _ : state) {
        const std::optional<TCurrentSamples> samples = ReadIabSamples(file);
        for (int p = 0; p < PulseDuration::kCount; ++p)
            AnalyseCurrent(*samples, p, tables[std::size_t(p)]);
        benchmark::DoNotOptimize(tables);
    }
    std::size_t pulses = 0;
    for (const TPulseTable& table : tables)
        pulses += table.size();
    state.counters["samples"] = kHourSamples;
    state.counters["pulses"] = double(pulses);
}

// 64000 kept rows of the five durations over the hour, each expecting its
// pulses 16 s after it; every fifth row finds none.
void MatchRows64000(benchmark::State& state)
{
    TPulseTables tables;
    {
        const QByteArray file = HourFile();
        const std::optional<TCurrentSamples> samples = ReadIabSamples(file);
        for (int p = 0; p < PulseDuration::kCount; ++p)
            AnalyseCurrent(*samples, p, tables[std::size_t(p)]);
    }
    TKytralVorlex data;
    SurveyBuilder().Electrodes(100, 1.0f).Levels(7).Lines(100, 5.0f).AppendTo(data);
    const double hourStart = SecondsSince1990ToDateTime(int32_t(kStart));
    for (int row = 0; row < data.RecordCount(); ++row) {
        TQuintMesure& r = *data.Record(row);
        const int p = row % PulseDuration::kCount;
        const TPulseTable& table = tables[std::size_t(p)];
        r.Time = float(PulseDuration::Milliseconds(p));
        r.Stack = 4.0f;
        const double wait = (4.0 + 4.0 * (2.0 * r.Time / 1000.0 - 1.0)) / 86400.0;
        r.DateTime = row % 5 == 4 || table.empty() ? hourStart - 1.0
                                                   : table[std::size_t(row / 5) % table.size()].Time - wait;
    }
    const TRowKeepList rows(std::size_t(data.RecordCount()));
    for (auto _ : state)
        MatchPulseCurrents(data, rows, tables, 0.0, NullProgress::Instance());
    state.counters["rows"] = data.RecordCount();
}

}  // namespace

BENCHMARK(AnalyseOneHour)->Unit(benchmark::kMillisecond);
BENCHMARK(MatchRows64000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
