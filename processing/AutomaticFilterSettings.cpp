/*
 * Reads the automatic-filter settings from an INI file and reports what in them cannot be used.
 * Read starts from the struct's defaults and replaces each bound found in the [Filter] section,
 * going through the kLimitKeys table. It notes keys that hold no number, and bound pairs whose
 * minimum lies above their maximum. Problems turns those two lists into the message for the user.
 * OverwriteLimits copies the bounds over a data set's own ranges.
 */
#include "processing/AutomaticFilterSettings.h"

#include "platform/IniFile.h"
#include "platform/NumberFormat.h"

#include <cmath>
#include <limits>

namespace {

// One row of kLimitKeys: the quantity in Limits and the INI keys of its two bounds.
struct LimitKeys {
    TFilterQuantity quantity;
    const char* minKey;  // nullptr: the minimum stays as it is
    const char* maxKey;
};

// The spelling is the file's: "Imin", "Rhomin" and "Mmin" end in a lower-case "min".
constexpr LimitKeys kLimitKeys[] = {
    {FilterQuantity::Vp, "VMin", "VMax"},      {FilterQuantity::In, "Imin", "IMax"},
    {FilterQuantity::Rho, "Rhomin", "RhoMax"}, {FilterQuantity::Dev, nullptr, "DevMax"},
    {FilterQuantity::M, "Mmin", "MMax"},       {FilterQuantity::K, "KMin", "KMax"},
    {FilterQuantity::DevOverM, "DevMMin", "DevMMax"},
};

// The value of the key, or the default when it is absent; a key that is
// there but holds no number keeps the default and is noted.
float ReadFloat(const IniFile& ini, const QString& section, const char* key, float defaultValue,
                QStringList& unreadable)
{
    // NaN as the default lets a single read both fetch a number and show that none was obtained;
    // ValueExists then tells an absent key from an unreadable one.
    const double value = ini.ReadFloat(section, QLatin1String(key), std::numeric_limits<double>::quiet_NaN());
    if (!std::isnan(value))
        return NarrowToFloat(value);
    if (ini.ValueExists(section, QLatin1String(key)))
        unreadable.append(QLatin1String(key));
    return defaultValue;
}

}  // namespace

TAutomaticFilterSettings TAutomaticFilterSettings::Read(const IniFile& ini)
{
    TAutomaticFilterSettings s;
    const QString filter = QStringLiteral("Filter");
    // This switch is read from the [RejectOverload] section, not from [Filter].
    s.Execute = ini.ReadInteger(QStringLiteral("RejectOverload"), QStringLiteral("Execute"), s.Execute);
    s.AbsVp = ini.ReadInteger(filter, QStringLiteral("Abs(vp)"), 0) != 0;
    for (const LimitKeys& keys : kLimitKeys) {
        // at() finds every quantity of the table, because Limits starts with all seven; min and
        // max are references into it.
        auto& [min, max] = s.Limits.at(keys.quantity);
        if (keys.minKey)
            min = ReadFloat(ini, filter, keys.minKey, min, s.Unreadable);
        max = ReadFloat(ini, filter, keys.maxKey, max, s.Unreadable);
        // Checked after both reads, so a default can be inverted against a read value: RhoMax=0.05
        // with Rhomin absent (0.1) gives "Rhomin/RhoMax". Dev has no minimum key and is listed as
        // "DevMax". Equal bounds pass.
        if (min > max) {
            s.Inverted.append(keys.minKey ? QStringLiteral("%1/%2").arg(QLatin1String(keys.minKey), QLatin1String(keys.maxKey))
                                          : QLatin1String(keys.maxKey));
        }
    }
    // Both passes use a key named NbSpacing; only the section tells them apart.
    s.MedianNbSpacing = ReadFloat(ini, QStringLiteral("Median"), "NbSpacing", s.MedianNbSpacing, s.Unreadable);
    s.SliceNbSpacing = ReadFloat(ini, QStringLiteral("Slice"), "NbSpacing", s.SliceNbSpacing, s.Unreadable);
    return s;
}

QString TAutomaticFilterSettings::Problems() const
{
    QStringList lines;
    if (!Unreadable.isEmpty())
        lines.append(QStringLiteral("Filter.ini: these values are no numbers, their defaults are used: %1.")
                         .arg(Unreadable.join(QStringLiteral(", "))));
    if (!Inverted.isEmpty())
        lines.append(QStringLiteral("Filter.ini: the minimum lies above the maximum in %1, which would reject "
                                    "every row. Nothing was filtered.")
                         .arg(Inverted.join(QStringLiteral(", "))));
    return lines.join(QLatin1Char('\n'));
}

// Only the quantities held in Limits are replaced; any other entry of dataRanges keeps the data's
// own range.
void TAutomaticFilterSettings::OverwriteLimits(TFilterLimits& dataRanges) const
{
    for (const auto& [quantity, bounds] : Limits)
        dataRanges[quantity] = bounds;
}
