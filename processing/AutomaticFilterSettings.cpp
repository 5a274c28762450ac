#include "processing/AutomaticFilterSettings.h"

#include "platform/IniFile.h"
#include "platform/NumberFormat.h"

#include <cmath>
#include <limits>

namespace {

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

float ReadFloat(const IniFile& ini, const QString& section, const char* key, float defaultValue)
{
    return NarrowToFloat(ini.ReadFloat(section, QLatin1String(key), defaultValue));
}

}  // namespace

TAutomaticFilterSettings TAutomaticFilterSettings::Read(const IniFile& ini)
{
    TAutomaticFilterSettings s;
    const QString filter = QStringLiteral("Filter");
    s.Execute = ini.ReadInteger(QStringLiteral("RejectOverload"), QStringLiteral("Execute"), s.Execute);
    s.AbsVp = ini.ReadInteger(filter, QStringLiteral("Abs(vp)"), 0) != 0;
    for (const LimitKeys& keys : kLimitKeys) {
        auto& [min, max] = s.Limits.at(keys.quantity);
        if (keys.minKey)
            min = ReadFloat(ini, filter, keys.minKey, min);
        max = ReadFloat(ini, filter, keys.maxKey, max);
    }
    s.MedianNbSpacing = ReadFloat(ini, QStringLiteral("Median"), "NbSpacing", s.MedianNbSpacing);
    s.SliceNbSpacing = ReadFloat(ini, QStringLiteral("Slice"), "NbSpacing", s.SliceNbSpacing);
    return s;
}

void TAutomaticFilterSettings::OverwriteLimits(TFilterLimits& dataRanges) const
{
    for (const auto& [quantity, bounds] : Limits)
        dataRanges[quantity] = bounds;
}
