// Reading a rich-text document of about 5 MB: a report of 40000 rows saved as RTF.
#include "plots/RichText.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray FiveMegabyteDocument()
{
    TRichText text;
    text.FontFamily = QStringLiteral("Courier New");
    // The loop stops once Runs holds 80,000 entries, two per row, so there are 40,000 rows
    // labelled #1 to #40000.
    for (int row = 0; text.Runs.size() < 2 * 40000; ++row) {
        TTextRun label;
        label.Bold = true;
        label.Text = QStringLiteral("#%1 Dipole-Dipole  T=2000 ms\n").arg(row + 1);
        TTextRun values;
        // The text holds two non-ASCII characters, so the document includes the writer's output
        // for them.
        values.Text = QStringLiteral("X  10.00  15.00  20.00  25.00  Rho=153.3 \u03a9.m  \u00e9cart 0.2\n");
        text.Runs.push_back(label);
        text.Runs.push_back(values);
    }
    // The RTF is written once; only reading it is timed.
    return Rtf::Write(text);
}

void ReadFiveMegabytes(benchmark::State& state)
{
    const QByteArray rtf = FiveMegabyteDocument();
    std::size_t characters = 0;
    for (auto _ : state) {
        // Each iteration times both Read and PlainText; the character count kept is from the last
        // iteration.
        characters = std::size_t(Rtf::Read(rtf).PlainText().size());
        benchmark::DoNotOptimize(characters);
    }
    state.counters["bytes"] = double(rtf.size());
    state.counters["characters"] = double(characters);
}

}  // namespace

BENCHMARK(ReadFiveMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
