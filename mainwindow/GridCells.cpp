#include "mainwindow/GridCells.h"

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

QString Bit(bool set) { return set ? QStringLiteral("1") : QStringLiteral("0"); }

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
    if (!rec)
        return {};
    const TQuintMesure& r = *rec;
    if ((column >= 1 && column <= 4) || (column >= 12 && column <= 19)) {
        const std::array<float, 12> coordinates = {r.xA, r.xB, r.xM, r.xN, r.yA, r.yB,
                                                   r.yM, r.yN, r.zA, r.zB, r.zM, r.zN};
        return Number(u"0.00", coordinates[std::size_t(column <= 4 ? column - 1 : column - 8)]);
    }
    if (column >= 20 && column <= 39)
        return Number(u"0.00", r.Mi[column - 20]);
    if (column >= 41 && column <= 60)
        return Number(u"0", r.TM[column - 41]);
    const TColeColeEntry& cole = data.FColeCole[std::size_t(row)];
    switch (column) {
    case 0:
        return data.ArrayName(r.ElArray);
    case 5:
        return Number(u"0.00", r.Rho);
    case 6:
        return Number(u"0.00", r.Dev);
    case 7:
        return Number(u"0.00", r.M);
    case 8:
        return Number(u"0.00", r.Sp);
    case 9:
        return Number(u"0.000", r.Vp);
    case 10:
        return Number(u"0.000", r.In);
    case 11:
        return Number(u"0", r.Time);
    case 40:
        return Number(u"0", r.Mdly);
    case 61:
        return Number(u"0", r.Stack);
    case 62:
        return Number(u"0.000", r.RsCheck);
    case 63:
        return Number(u"0", r.Vab);
    case 64:
        return Number(u"0", r.GetPab());
    case 65:
        return Number(u"0.0", r.GetRab());
    case 66:
        return Number(u"00.000000", r.Latitude);
    case 67:
        return Number(u"00.000000", r.Longitude);
    case 68:
        return Cp1252::Decode(r.NameBytes());
    case 69:
        return QString::number(r.Status.Channel() + 1);
    case 70:
        return Bit(r.Status.Overload());
    case 71:
        return Number(u"0.00", r.TxBat);
    case 72:
        return Number(u"0.00", r.RxBat);
    case 73:
        return Number(u"0.0", r.Temperature);
    case 74:
        return DateText(r.DateTime);
    case 75:
        return Bit(r.Status.GapFiller());
    case 76:
        return Bit(r.Status.Synch());
    case 77:
        return Number(u"0.0", cole.Tau * 1000.0f);
    case 78:
        return Number(u"0.00", cole.M);
    case 79:
        return Number(u"0.0", cole.Rms);
    default:
        return {};
    }
}
