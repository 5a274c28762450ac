/*
 * Turns one column of one record into the text that the grid and the text writers show. Text reads
 * the record and answers the two name columns at once. For every other column it fetches the
 * number through RecordColumnValue and formats it with the column's mask from kMasks, a special
 * rule, or Date. The TColumnTextRules given at construction pick between the grid's forms and the
 * files' forms. AppendFields and CaptionLine build delimited lines in which only text is quoted.
 */
#include "common/ColumnTexts.h"

#include "common/RecordColumns.h"
#include "common/TKytral.h"
#include "platform/Cp1252.h"
#include "platform/StringList.h"

#include <array>

namespace {

constexpr int kColumnCount = 80;

// The number format of each data column; the columns formatted otherwise
// have none.
constexpr std::array<const char16_t*, kColumnCount> BuildMasks()
{
    // Slots left null (0, 62, 68 to 70 and 74 to 77) belong to columns that Text formats by its
    // own cases, so it never reads them.
    std::array<const char16_t*, kColumnCount> masks{};
    for (int k = 1; k <= 8; ++k)
        masks[std::size_t(k)] = u"0.00";
    masks[9] = masks[10] = u"0.000";
    masks[11] = u"0";
    for (int k = 12; k <= 39; ++k)
        masks[std::size_t(k)] = u"0.00";
    for (int k = 40; k <= 61; ++k)
        masks[std::size_t(k)] = u"0";
    masks[63] = masks[64] = u"0";
    masks[65] = u"0.0";
    masks[66] = masks[67] = u"00.000000";
    masks[71] = masks[72] = u"0.00";
    masks[73] = u"0.0";
    masks[78] = u"0.00";
    masks[79] = u"0.0";
    return masks;
}

// BuildMasks is constexpr, so the table is filled at compile time.
constexpr std::array<const char16_t*, kColumnCount> kMasks = BuildMasks();

// Rho, M, SP, Vp, In and the window chargeabilities M1 to M20.
constexpr bool IsMeasuredColumn(int column)
{
    return (column >= 7 && column <= 10) || column == 5 || (column >= 20 && column <= 39);
}

// The columns written as text rather than as a number.
constexpr bool IsTextColumn(int column)
{
    return column == 0 || column == 68 || column == 74;
}

}  // namespace

TColumnTexts::TColumnTexts(const NumberSeparators& separators, const TColumnTextRules& rules, const QLocale& locale)
    : m_separators(separators),
      m_rules(rules),
      m_locale(locale),
      m_gridDateFormat(DateTime::DateAndLongTimeFormat(locale)),
      m_fileDate(locale)
{
}

QString TColumnTexts::Number(const char16_t* mask, double value) const
{
    return FormatFloat(QStringView(mask), value, m_separators);
}

QString TColumnTexts::Measured(const char16_t* mask, double value) const
{
    return FormatMeasured(QStringView(mask), value, m_separators);
}

QString TColumnTexts::Date(double value) const
{
    try {
        // Under the file rule m_fileDate formats every value, day 0 included; only the grid rule
        // writes "0" for it.
        if (m_rules.date == TColumnTextRules::DateText::DateTimeToStr)
            return m_fileDate.Text(value);
        if (value == 0.0)
            return QStringLiteral("0");
        return m_locale.toString(DateTime::ToQDateTime(value), m_gridDateFormat);
    } catch (const DateTime::DateTimeError&) {
        // A value that is no date shows nothing rather than a made-up one.
        return {};
    }
}

QString TColumnTexts::Text(const TKytral& data, int row, int column) const
{
    const TQuintMesure* rec = data.Record(row);
    // Leaving here keeps kMasks and FColeCole from being indexed out of range.
    if (!rec || column < 0 || column >= kColumnCount)
        return {};
    const TQuintMesure& r = *rec;
    switch (column) {
    case 0:
        return data.ArrayName(r.ElArray);
    case 68:
        return Cp1252::Decode(r.NameBytes());
    default:
        break;
    }
    const double value = RecordColumnValue(r, data.FColeCole[std::size_t(row)], column);
    switch (column) {
    case 62:
        return Number(m_rules.rsCheckMask, value);
    case 65:
        // With rabByVabFirst and a Vab of 100000 the text is "99999.0" whatever the computed
        // value.
        return Number(u"0.0", m_rules.rabByVabFirst && r.Vab > 99998.0f ? 99999.0 : value);
    case 69:
        // int truncates toward zero, so a value of 2.0 gives "3" and 2.9 also gives "3".
        return QString::number(int(value) + 1);
    case 70:
    case 75:
    case 76:
        // Any nonzero value gives "1", including negative ones.
        return value != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
    case 74:
        return Date(value);
    case 77:
        // Tau is kept in seconds and written in milliseconds.
        return Number(u"0.0", float(value) * 1000.0f);
    default:
        // Without measuredDigits the measured columns fall through to their plain masks.
        if (m_rules.measuredDigits && IsMeasuredColumn(column))
            return Measured(kMasks[std::size_t(column)], value);
        return Number(kMasks[std::size_t(column)], value);
    }
}

void TColumnTexts::AppendFields(QString& line, QChar separator, const TKytral& data, int row,
                                std::span<const int> columns) const
{
    for (int column : columns) {
        line += separator;
        // A separator goes before every field, so the line must already hold its first field.
        // Numbers are appended without quoting, since they cannot contain the separator.
        line += IsTextColumn(column) ? StringList::DelimitedField(Text(data, row, column), separator)
                                     : Text(data, row, column);
    }
}

QString CaptionLine(const QStringList& captions, QChar separator)
{
    // Each caption is led by the separator, the same way AppendFields leads each field, so
    // captions line up with their data fields.
    QString line;
    for (const QString& caption : captions) {
        line += separator;
        line += StringList::DelimitedField(caption, separator);
    }
    return line;
}
