#include "tests/fuzz/ConverterFuzzTargets.h"

#include "converter/ColumnMapping.h"
#include "converter/ConverterInput.h"
#include "converter/CsvReader.h"
#include "converter/KeyedTextReader.h"
#include "platform/Interaction.h"

#include <QByteArray>
#include <cstdlib>

namespace {

QByteArray InputBytes(const uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Lists the columns in the mapping, maps them, and ticks each listed column
// in turn the way a user works down the list.
void MapColumns(ColumnMapping& mapping, const QStringList& texts, const QStringList& names, InputKind kind)
{
    if (texts.size() > kMaxInputColumns || texts.size() != names.size())
        std::abort();
    mapping.SetColumns(texts, names);
    mapping.AutoMap(kind);
    for (int k = 0; k < mapping.ColumnCount(); ++k) {
        mapping.Tick(k, !mapping.IsChecked(k));
        mapping.ChooseDestination(k, mapping.Entry(k));
        mapping.LeaveDestinationList(k);
    }
    for (const int32_t code : mapping.Map()) {
        if (code < 0 || code >= kDestinationCount)
            std::abort();
    }
    mapping.Clear();
}

ColumnMapping& SharedMapping()
{
    static ColumnMapping mapping;
    return mapping;
}

}  // namespace

int FuzzLedgrinCsv(const uint8_t* data, std::size_t size)
{
    Interaction& ui = SilentInteraction::Instance();
    const std::optional<CsvColumns> csv = ReadCsvColumns(InputBytes(data, size), ui);
    if (!csv)
        return 0;
    MapColumns(SharedMapping(), csv->columnTexts, csv->fieldNames, InputKind::Csv);
    for (qsizetype line = csv->firstDataLine; line < csv->lines.size(); ++line) {
        const QStringList fields = SplitCsvLine(csv->lines[line]);
        if (fields.join(QString()).size() > csv->lines[line].size())
            std::abort();
    }
    return 0;
}

int FuzzLedgrinKeyed(const uint8_t* data, std::size_t size)
{
    Interaction& ui = SilentInteraction::Instance();
    const QString text = DecodeInputText(InputBytes(data, size));
    const std::optional<KeyedColumns> keyed = ReadKeyedText(text, ui);
    if (keyed)
        MapColumns(SharedMapping(), keyed->columnTexts, keyed->fieldNames, InputKind::KeyedText);
    int records = 0;
    const bool read = ReadKeyedRecords(text, ui, [&](std::span<const QStringView> values) {
        if (values.size() > std::size_t(kMaxInputColumns))
            std::abort();
        ++records;
    });
    // Every text whose first record is listed has a record to convert.
    if (keyed && read && records == 0)
        std::abort();
    return 0;
}
