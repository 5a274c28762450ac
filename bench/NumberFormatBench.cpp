// Number text for a whole data set: one column of 64000 values, as an export
// or a full pass over the grid formats it.
#include "platform/NumberFormat.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kValues = 64000;

std::vector<double> Values()
{
    std::vector<double> values(kValues);
    // Values run from (0 - 20000) / 7 ≈ -2857.14 at i = 0 up to about (87678.6 - 20000) / 7 ≈
    // 9668.4 at i = 63999, so both signs and several integer digit counts are formatted; the
    // product is rounded to float before the double division.
    for (int i = 0; i < kValues; ++i)
        values[std::size_t(i)] = double(float(i) * 1.37f - 20000.0f) / 7.0;
    return values;
}

void FormatFloatMask(benchmark::State& state, const char* mask)
{
    const std::vector<double> values = Values();
    // The mask is converted once, outside the loop, so each timed iteration measures only
    // FormatFloat over the 64000 values.
    const QString pattern = QString::fromLatin1(mask);
    const NumberSeparators point = NumberSeparators::Point();
    for (auto _ : state) {
        for (double v : values)
            benchmark::DoNotOptimize(FormatFloat(pattern, v, point));
    }
    // Items are counted as single values, so the reported rate is values per second rather than
    // columns.
    state.SetItemsProcessed(state.iterations() * kValues);
}

// Qt's own fixed formatting, for scale (it rounds the binary value, half to even).
void QtNumberFixed2(benchmark::State& state)
{
    const std::vector<double> values = Values();
    for (auto _ : state) {
        for (double v : values)
            benchmark::DoNotOptimize(QString::number(v, 'f', 2));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void GeneralText(benchmark::State& state)
{
    const std::vector<double> values = Values();
    const NumberSeparators point = NumberSeparators::Point();
    for (auto _ : state) {
        for (double v : values)
            benchmark::DoNotOptimize(FloatToText(v, point));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void Parse(benchmark::State& state)
{
    QStringList texts;
    // The texts are made with the same separators that ParseFloat later reads, and outside the
    // timed loop, so only parsing is measured.
    const NumberSeparators comma{QStringLiteral(","), QStringLiteral(".")};
    for (double v : Values())
        texts.append(FloatToText(v, comma));
    for (auto _ : state) {
        for (const QString& t : texts)
            benchmark::DoNotOptimize(ParseFloat(t, comma));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

}  // namespace

// The first argument names the case and the second is the mask passed to FormatFloatMask.
BENCHMARK_CAPTURE(FormatFloatMask, "0.00", "0.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatFloatMask, "00.000000", "00.000000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatFloatMask, "#,##0.####", "#,##0.####")->Unit(benchmark::kMillisecond);
BENCHMARK(QtNumberFixed2)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralText)->Unit(benchmark::kMillisecond);
BENCHMARK(Parse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
