/*
 * Turns the mapped input into records and their file image. Each conversion builds a RecordWriter,
 * which clears the earlier conversion. For each line or keyed record it calls Begin, then Store
 * for each column, and ends with Finish, which writes the image into the data set's stream for
 * SaveConversion to copy to disk. A column's code picks where its text goes: a float field, the
 * status bits, the date, the name or the row's Cole-Cole entry. Text that is no number is stored
 * as 0 and counted.
 */
#include "converter/DataFileBuilder.h"

#include "converter/ConverterDataSet.h"
#include "converter/CsvReader.h"
#include "converter/KeyedTextReader.h"
#include "platform/Cp1252.h"
#include "platform/DateTime.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/Progress.h"

#include <QLocale>
#include <cmath>

namespace {

// The last code that keyed text applies: its other fields are the instrument's own.
constexpr TDestinationField kLastKeyedCode = 66;
// Store sends 70 to the date reader and 79 to the name, 73 to 75 to the Cole-Cole entry, and skips
// 77 and 78.
constexpr TDestinationField kDateCode = 70;
constexpr TDestinationField kNameCode = 79;

// The record field of the codes that store their value as it is.
float* FloatField(TQuintMesure& r, TDestinationField code)
{
    // Codes 12 to 31 fill Mi[0..19] and 33 to 52 fill TM[0..19]: code 40 lands in TM[7].
    if (code >= 12 && code <= 31)
        return &r.Mi[code - 12];
    if (code >= 33 && code <= 52)
        return &r.TM[code - 33];
    switch (code) {
    case 1: return &r.xA;
    case 2: return &r.xB;
    case 3: return &r.xM;
    case 4: return &r.xN;
    case 5: return &r.Rho;
    case 6: return &r.Dev;
    case 7: return &r.M;
    case 8: return &r.Sp;
    case 9: return &r.Vp;
    case 10: return &r.In;
    case 11: return &r.Time;
    case 32: return &r.Mdly;
    case 53: return &r.Stack;
    case 54: return &r.RsCheck;
    case 55: return &r.Latitude;
    case 56: return &r.Longitude;
    case 59: return &r.yA;
    case 60: return &r.yB;
    case 61: return &r.yM;
    case 62: return &r.yN;
    case 63: return &r.zA;
    case 64: return &r.zB;
    case 65: return &r.zM;
    case 66: return &r.zN;
    case 67: return &r.TxBat;
    case 68: return &r.RxBat;
    case 69: return &r.Temperature;
    case 76: return &r.Vab;
    default: return nullptr;
    }
}

// The integer part of a value, truncated toward zero; values beyond any
// count are held at a bound whose low bits are 0.
int64_t IntegerPart(double value)
{
    // 2^60 keeps the cast within int64 range; NaN fails the test too, so the status bits below
    // read 0.
    constexpr double kBound = 0x1p60;
    if (!(std::fabs(value) < kBound))
        return 0;
    return int64_t(value);
}

// Fills records of the data set from the text of their mapped fields.
class RecordWriter {
public:
    RecordWriter(ConverterDataSet& data, const TColumnMap& map, int arrayCode, bool xyz, TDestinationField lastCode)
        : m_data(data), m_map(map), m_arrayCode(arrayCode), m_xyz(xyz), m_lastCode(lastCode),
          m_regional(NumberSeparators::Regional()), m_dates(QLocale::system())
    {
        m_data.ClearConversion();
    }

    // The next record, or null once the data set is full.
    TQuintMesure* Begin()
    {
        // Past TKytral::kMaxRecords nothing is appended, and the flag makes Finish warn once.
        TQuintMesure* record = m_data.RecordCount() < TKytral::kMaxRecords ? m_data.AppendRecord() : nullptr;
        if (!record) {
            m_leftOut = true;
            return nullptr;
        }
        m_row = m_data.RecordCount() - 1;
        record->Kind = 3;
        record->Status.SetReserved1(1);
        record->Status.SetRecordNumber(m_row + 1);
        record->ElArray = TElectrodeArray(m_arrayCode);
        record->HasXyz = m_xyz ? 1 : 0;
        return record;
    }

    // Stores the text of input column k by its code.
    void Store(TQuintMesure& r, int column, QStringView text, bool decimalComma)
    {
        const TDestinationField code = m_map[std::size_t(column)];
        // Codes above the kind's last code are ignored, so in keyed text a column mapped to a date
        // or a name stores nothing.
        if (code <= 0 || code > m_lastCode || code == 77 || code == 78)
            return;
        if (code == kNameCode) {
            Cp1252::SetField(r.Name, sizeof r.Name, Cp1252::Encode(text.toString()), false);
            return;
        }
        if (code == kDateCode) {
            // The CSV split turned inner blanks into no-break spaces; the date reader gets plain
            // spaces back, and a date it cannot read is stored as 0.
            const QString date = text.toString().replace(QChar(0x00A0), u' ');
            r.DateTime = m_dates.Read(date).value_or(0.0);
            return;
        }
        const double value = Number(text, decimalComma);
        if (float* field = FloatField(r, code)) {
            *field = NarrowToFloat(value);
            return;
        }
        switch (code) {
        case 57:
            // The channel is kept as value minus 1 in four bits: 1 gives 0, 16 gives 15, 17 wraps
            // to 0 and 0 gives 15.
            r.Status.SetChannel(int(IntegerPart(value - 1) & 15));
            break;
        case 58:
            // Only the lowest bit of the integer part counts: 2 clears the flag and 3 sets it.
            r.Status.SetOverload((IntegerPart(value) & 1) != 0);
            break;
        case 71:
            r.Status.SetGapFiller((IntegerPart(value) & 1) != 0);
            break;
        case 72:
            r.Status.SetSynch((IntegerPart(value) & 1) != 0);
            break;
        default:
            StoreColeCole(code, NarrowToFloat(value));
            break;
        }
    }

    // Writes the file image of the records stored; the counts of the conversion.
    ConversionCounts Finish()
    {
        if (m_leftOut)
            m_data.WarnRecordLimit();
        m_data.FHasColeCole = m_coleCole ? 1 : 0;
        m_data.FVersion = DataFileVersion::Standard;
        m_data.SaveToStream(2, false, 0, 0);
        return {m_data.RecordCount(), m_unread};
    }

private:
    double Number(QStringView text, bool decimalComma)
    {
        std::optional<double> value = ParseFloat(text, m_regional);
        // When the line was split at ";" or TAB, text the regional settings reject is tried again
        // with a decimal comma, so "2,5" reads 2.5.
        if (!value && decimalComma)
            value = ParseFloat(text, {QStringLiteral(","), QString()});
        // Empty or blank text gives 0 without counting as unread.
        if (!value && !text.trimmed().isEmpty())
            ++m_unread;
        return value.value_or(0.0);
    }

    void StoreColeCole(TDestinationField code, float value)
    {
        // The row's entry is read, changed in one member and written back with Set, so each code
        // keeps the other two values.
        TColeColeEntry entry = std::as_const(m_data.FColeCole)[std::size_t(m_row)];
        (code == 73 ? entry.Tau : code == 74 ? entry.M : entry.Rms) = value;
        m_data.FColeCole.Set(std::size_t(m_row), entry);
        // Once any mapped Cole-Cole value is not 0, the flag stays set and Finish marks the image
        // as holding the block.
        m_coleCole = m_coleCole || value != 0.0f;
    }

    ConverterDataSet& m_data;
    const TColumnMap& m_map;
    int m_arrayCode;
    bool m_xyz;
    TDestinationField m_lastCode;
    NumberSeparators m_regional;
    DateTime::RegionalTextReader m_dates;
    int m_row = 0;
    int m_unread = 0;
    bool m_coleCole = false;
    bool m_leftOut = false;
};

}  // namespace

bool ConfirmKeyedConversion(int arrayCode, Interaction& ui)
{
    if (arrayCode != ConverterDataSet::kMixedArray)
        return true;
    const MessageRequest question{
        QStringLiteral("Electrode array specified : 'Mixed / non conventional'\r\n\r\nAre you sure ?"),
        QStringLiteral("Ledgrin"), MessageIcon::Warning, MessageButtons::YesNo, IdNo};
    return ui.Message(question) == IdYes;
}

ConversionCounts CreateFromCsv(ConverterDataSet& data, const CsvColumns& csv, const TColumnMap& map, int arrayCode)
{
    // CSV takes every code up to 79 and marks each record as having y and z coordinates.
    RecordWriter writer(data, map, arrayCode, true, kDestinationCount - 1);
    ProgressReporter& progress = data.Progress();
    const int lines = int(csv.lines.size());
    progress.SetRange(0, lines - 1);
    const int first = csv.FirstColumnField();
    // The column count comes from the first data line: later lines lose any extra fields, and
    // shorter lines pass empty text for the missing ones.
    const int columns = std::min(csv.fieldCount - first, kMaxInputColumns);
    for (int line = csv.firstDataLine; line < lines; ++line) {
        if (line % 10 == 0)
            progress.SetPosition(line);
        TQuintMesure* record = writer.Begin();
        if (!record)
            break;
        const QString& text = csv.lines[line];
        const QChar separator = CsvSeparator(text);
        const QStringList fields = SplitCsvLine(text, separator);
        for (int k = 0; k < columns; ++k) {
            const qsizetype field = first + k;
            // Decimal commas are tried only on lines split at ";" or TAB.
            writer.Store(*record, k, field < fields.size() ? QStringView(fields[field]) : QStringView(),
                         separator != u',');
        }
    }
    progress.SetRange(0, 1);
    return writer.Finish();
}

std::optional<ConversionCounts> CreateFromKeyedText(ConverterDataSet& data, QStringView text, const TColumnMap& map,
                                                    int arrayCode)
{
    Interaction& ui = data.UserInteraction();
    // Keyed text stops at code 66 and sets no coordinates. Column k is the k-th value of each
    // record, whatever that field's name.
    RecordWriter writer(data, map, arrayCode, false, kLastKeyedCode);
    const bool read = ReadKeyedRecords(text, ui, [&](std::span<const QStringView> values) {
        TQuintMesure* record = writer.Begin();
        // Once the data set is full, later records are still scanned, so a cut record there still
        // refuses the file.
        if (!record)
            return;
        for (std::size_t k = 0; k < values.size(); ++k)
            writer.Store(*record, int(k), values[k], false);
    });
    // Records stored before a refusal stay in the data set, but Finish is not called, so no image
    // is written.
    if (!read)
        return std::nullopt;
    return writer.Finish();
}

void SaveConversion(const ConverterDataSet& data, const ConversionCounts& counts, const QString& path)
{
    data.FStream.SaveToFile(path);
    if (counts.unreadNumbers > 0) {
        data.UserInteraction().ShowMessage(
            QStringLiteral("%1 fields could not be read as numbers and were stored as 0.").arg(counts.unreadNumbers));
    }
}
