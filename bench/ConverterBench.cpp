// The converter on 64000 measurements: the column list of a CSV file as it is
// opened, the values of every record of a keyed text file as " Create" reads
// them, and " Create" of each to the file image.
#include "bench/ConverterFiles.h"
#include "converter/ColumnMapping.h"
#include "converter/ConverterDataSet.h"
#include "converter/DataFileBuilder.h"
#include "converter/ConverterInput.h"
#include "converter/CsvReader.h"
#include "converter/KeyedTextReader.h"
#include "platform/Interaction.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

using namespace converter_bench;

// Each measurement takes three CRLF lines: the number and four spacings from a = i % 500, then
// Rho, Dev., M, Sp, Vp and In, then #Lvl from 1 to 8. For example, i = 0 starts "#1 Spa.1 = 0
// Spa.2 = 1", and Rho grows by 0.013 per record.
QByteArray KeyedFile()
{
    QByteArray text;
    text.reserve(kMeasurements * 160);
    for (int i = 0; i < kMeasurements; ++i) {
        const int a = i % 500;
        text += '#' + QByteArray::number(i + 1) + " Spa.1 = " + QByteArray::number(a) +
                " Spa.2 = " + QByteArray::number(a + 1) + " Spa.3 = " + QByteArray::number(a + 2) +
                " Spa.4 = " + QByteArray::number(a + 3) + "\r\n Rho = " + QByteArray::number(100.0 + i * 0.013, 'f', 3) +
                " Dev. = 0.12 M = 3.456% Sp = -1.5 Vp = " + QByteArray::number(12.5 + i % 90, 'f', 2) +
                " In = 250.0\r\n #Lvl = " + QByteArray::number(1 + i % 8) + "\r\n";
    }
    return text;
}

// The map that the automatic mapping proposes for the columns listed.
TColumnMap AutoMapped(const QStringList& columnTexts, const QStringList& fieldNames, InputKind kind)
{
    // The mapping gets both the listed column texts and the field names before AutoMap picks their
    // pairing for the input kind.
    ColumnMapping mapping;
    mapping.SetColumns(columnTexts, fieldNames);
    mapping.AutoMap(kind);
    return mapping.Map();
}

void ListCsvColumns(benchmark::State& state)
{
    const QByteArray bytes = CsvFile();
    for (auto _ : state) {
        // The timing covers the parse of the whole file plus the automatic mapping.
        const std::optional<CsvColumns> csv = ReadCsvColumns(bytes, SilentInteraction::Instance());
        benchmark::DoNotOptimize(AutoMapped(csv->columnTexts, csv->fieldNames, InputKind::Csv));
    }
    // Items are counted per measurement, so the report gives a rate per record.
    state.SetItemsProcessed(state.iterations() * kMeasurements);
}
BENCHMARK(ListCsvColumns)->Unit(benchmark::kMillisecond);

void ReadAllKeyedRecords(benchmark::State& state)
{
    const QByteArray bytes = KeyedFile();
    for (auto _ : state) {
        // Decoding stays inside the loop, so it is timed with the read.
        const QString text = DecodeInputText(bytes);
        int records = 0;
        // The callback runs once per record with views of its values and only counts them.
        ReadKeyedRecords(text, SilentInteraction::Instance(), [&](std::span<const QStringView> values) {
            benchmark::DoNotOptimize(values.data());
            ++records;
        });
        // A run that sees fewer or more records than were written is reported as an error, not as
        // a time.
        if (records != kMeasurements)
            state.SkipWithError("records lost");
    }
    state.SetItemsProcessed(state.iterations() * kMeasurements);
}
BENCHMARK(ReadAllKeyedRecords)->Unit(benchmark::kMillisecond);

void CreateCsvImage(benchmark::State& state)
{
    const QByteArray bytes = CsvFile();
    // One data set is reused, and every iteration converts into it again.
    ConverterDataSet data;
    for (auto _ : state) {
        const std::optional<CsvColumns> csv = ReadCsvColumns(bytes, SilentInteraction::Instance());
        const TColumnMap map = AutoMapped(csv->columnTexts, csv->fieldNames, InputKind::Csv);
        // The run counts only if every record was created and no number failed to read.
        const ConversionCounts counts = CreateFromCsv(data, *csv, map, ElectrodeArray::DipoleDipole);
        if (counts.records != kMeasurements || counts.unreadNumbers != 0)
            state.SkipWithError("records lost");
    }
    state.SetItemsProcessed(state.iterations() * kMeasurements);
}
BENCHMARK(CreateCsvImage)->Unit(benchmark::kMillisecond);

void CreateKeyedImage(benchmark::State& state)
{
    const QByteArray bytes = KeyedFile();
    ConverterDataSet data;
    for (auto _ : state) {
        const QString text = DecodeInputText(bytes);
        const std::optional<KeyedColumns> keyed = ReadKeyedText(text, SilentInteraction::Instance());
        const TColumnMap map = AutoMapped(keyed->columnTexts, keyed->fieldNames, InputKind::KeyedText);
        // An empty result counts as a failure just like a short count.
        const std::optional<ConversionCounts> counts = CreateFromKeyedText(data, text, map, ElectrodeArray::DipoleDipole);
        if (!counts || counts->records != kMeasurements || counts->unreadNumbers != 0)
            state.SkipWithError("records lost");
    }
    state.SetItemsProcessed(state.iterations() * kMeasurements);
}
BENCHMARK(CreateKeyedImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
