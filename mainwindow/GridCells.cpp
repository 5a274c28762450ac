#include "mainwindow/GridCells.h"

#include "common/RecordColumns.h"
#include "common/TKytral.h"
#include "platform/Cp1252.h"
#include "platform/DateTime.h"

#include <array>

namespace {

constexpr std::array<TGridColumnSpec, ColumnNumber::kCount> BuildSpecs()
{
    std::array<TGridColumnSpec, ColumnNumber::kCount> specs{};
    specs[0].width = 133;
    specs[11].width = 40;
    for (int k = 17; k <= 19; ++k)
        specs[std::size_t(k)].width = 74;
    const std::array<int, 16> more = {68, 87, 62, 62, 63, 78, 87, 96, 51, 51, 71, 72, 70, 120, 51, 51};
    for (std::size_t j = 0; j < more.size(); ++j)
        specs[ColumnNumber::kFirstMore + j].width = more[j];
    specs[77].width = 83;
    specs[78].width = 73;
    specs[79].width = 80;
    // Texts, dates and status bits make no graph.
    for (int k : {0, 11, 68, 74, 75, 76})
        specs[std::size_t(k)].graphable = false;
    return specs;
}

constexpr std::array<TGridColumnSpec, ColumnNumber::kCount> kSpecs = BuildSpecs();

// The number format of each data column; the columns formatted otherwise
// have none.
constexpr std::array<const char16_t*, ColumnNumber::kCount> BuildMasks()
{
    std::array<const char16_t*, ColumnNumber::kCount> masks{};
    for (int k = 1; k <= 8; ++k)
        masks[std::size_t(k)] = u"0.00";
    masks[9] = masks[10] = u"0.000";
    masks[11] = u"0";
    for (int k = 12; k <= 39; ++k)
        masks[std::size_t(k)] = u"0.00";
    for (int k = 40; k <= 61; ++k)
        masks[std::size_t(k)] = u"0";
    masks[62] = u"0.000";
    masks[63] = masks[64] = u"0";
    masks[65] = u"0.0";
    masks[66] = masks[67] = u"00.000000";
    masks[71] = masks[72] = u"0.00";
    masks[73] = u"0.0";
    masks[78] = u"0.00";
    masks[79] = u"0.0";
    return masks;
}

constexpr std::array<const char16_t*, ColumnNumber::kCount> kMasks = BuildMasks();

}  // namespace

const TGridColumnSpec& GridColumnSpec(int column)
{
    static const TGridColumnSpec none{0, false};
    return column >= 0 && column < ColumnNumber::kCount ? kSpecs[std::size_t(column)] : none;
}

TGridCellFormatter::TGridCellFormatter(const NumberSeparators& separators)
    : m_separators(separators), m_locale(QLocale::system()), m_dateTimeFormat(DateTime::DateAndLongTimeFormat(m_locale))
{
}

QString TGridCellFormatter::Number(const char16_t* mask, double value) const
{
    return FormatFloat(QStringView(mask), value, m_separators);
}

QString TGridCellFormatter::DateText(double value) const
{
    if (value == 0.0)
        return QStringLiteral("0");
    try {
        return m_locale.toString(DateTime::ToQDateTime(value), m_dateTimeFormat);
    } catch (const DateTime::DateTimeError&) {
        // A value that is no date shows nothing rather than a made-up one.
        return {};
    }
}

QString TGridCellFormatter::Text(const TKytral& data, int row, int column) const
{
    const TQuintMesure* rec = data.Record(row);
    if (!rec || column < 0 || column >= ColumnNumber::kCount)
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
    case 69:
        return QString::number(int(value) + 1);
    case 70:
    case 75:
    case 76:
        return value != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
    case 74:
        return DateText(value);
    case 77:
        // Tau is kept in seconds and shown in milliseconds.
        return Number(u"0.0", float(value) * 1000.0f);
    default:
        return Number(kMasks[std::size_t(column)], value);
    }
}
