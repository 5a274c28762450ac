#include "tests/fuzz/ConverterFuzzTargets.h"

#include "converter/ColumnMapping.h"
#include "converter/ConverterDataSet.h"
#include "converter/ConverterInput.h"
#include "converter/CsvReader.h"
#include "converter/DataFileBuilder.h"
#include "converter/KeyedTextReader.h"
#include "converter/MapProfile.h"
#include "platform/Interaction.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>

namespace {

QByteArray InputBytes(const uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Lists the columns in the mapping, maps them, and ticks each listed column
// in turn the way a user works down the list. The map that " Create" then
// uses gives the columns left unmapped codes of every kind.
TColumnMap MapColumns(ColumnMapping& mapping, const QStringList& texts, const QStringList& names, InputKind kind)
{
    if (texts.size() > kMaxInputColumns || texts.size() != names.size())
        std::abort();
    mapping.Clear();
    mapping.SetColumns(texts, names);
    mapping.AutoMap(kind);
    for (int k = 0; k < mapping.ColumnCount(); ++k) {
        mapping.Tick(k, !mapping.IsChecked(k));
        mapping.ChooseDestination(k, mapping.Entry(k));
        mapping.LeaveDestinationList(k);
    }
    TColumnMap map = mapping.Map();
    for (std::size_t k = 0; k < map.size(); ++k) {
        if (map[k] < 0 || map[k] >= kDestinationCount)
            std::abort();
        if (map[k] == 0)
            map[k] = int32_t((k * 37 + 11) % kDestinationCount);
    }
    return map;
}

struct Harness {
    Harness() { data.SetServices({&SilentInteraction::Instance(), nullptr, nullptr}); }
    ColumnMapping mapping;
    ConverterDataSet data;
};

Harness& Shared()
{
    static Harness harness;
    return harness;
}

// The image holds the header, the Cole-Cole block when it is due, and every record whole.
void CheckImage(const ConverterDataSet& data, int records)
{
    const qint64 block = data.FHasColeCole ? TKytral::kColeColeBlockSize : 0;
    if (data.RecordCount() != records ||
        data.FStream.Size() != TKytral::kHeaderSize + block + qint64(records) * qint64(sizeof(TQuintMesure)))
        std::abort();
}

}  // namespace

int FuzzLedgrinCsv(const uint8_t* data, std::size_t size)
{
    Harness& h = Shared();
    const std::optional<CsvColumns> csv = ReadCsvColumns(InputBytes(data, size), SilentInteraction::Instance());
    if (!csv)
        return 0;
    const TColumnMap map = MapColumns(h.mapping, csv->columnTexts, csv->fieldNames, InputKind::Csv);
    const ConversionCounts counts = CreateFromCsv(h.data, *csv, map, int(size % ConverterDataSet::kArrayCount));
    if (counts.records != csv->lines.size() - csv->firstDataLine)
        std::abort();
    CheckImage(h.data, counts.records);
    return 0;
}

int FuzzLedgrinKeyed(const uint8_t* data, std::size_t size)
{
    Harness& h = Shared();
    const QString text = DecodeInputText(InputBytes(data, size));
    const std::optional<KeyedColumns> keyed = ReadKeyedText(text, SilentInteraction::Instance());
    if (!keyed)
        return 0;
    const TColumnMap map = MapColumns(h.mapping, keyed->columnTexts, keyed->fieldNames, InputKind::KeyedText);
    const std::optional<ConversionCounts> counts =
        CreateFromKeyedText(h.data, text, map, int(size % ConverterDataSet::kArrayCount));
    if (counts) {
        // Every text whose first record is listed has a record to convert.
        if (counts->records == 0)
            std::abort();
        CheckImage(h.data, counts->records);
    }
    return 0;
}

int FuzzMapProfile(const uint8_t* data, std::size_t size)
{
    ColumnMapping& mapping = Shared().mapping;
    const QByteArray bytes = InputBytes(data, size);
    const std::optional<int> arrayCode = ApplyMapProfile(bytes, mapping, SilentInteraction::Instance());
    if (!arrayCode)
        return 0;
    // Saved again, the profile holds what it set.
    const QByteArray saved = MapProfileBytes(*arrayCode, mapping.Map());
    for (qsizetype i = 1; i < std::min<qsizetype>(bytes.size(), kMapProfileSize); ++i) {
        if (uint8_t(saved[i]) != (uint8_t(bytes[i]) < kDestinationCount ? uint8_t(bytes[i]) : 0))
            std::abort();
    }
    return 0;
}
