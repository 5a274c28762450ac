#include "common/TQuintMesure.h"

#include "platform/Cp1252.h"

#include <array>

namespace {

const std::array<QString, kElectrodeArrayCount>& ArrayNames()
{
    static const std::array<QString, kElectrodeArrayCount> names = {
        QStringLiteral("Dipole Dipole"),
        QStringLiteral("Pole Dipole"),
        QStringLiteral("Pole Pole"),
        QStringLiteral("Grad. RCTGL"),
        QStringLiteral("Schlum. VES"),
        QStringLiteral("Schlum. PRF"),
        QStringLiteral("Wenner VES"),
        QStringLiteral("Wenner PRF"),
        QStringLiteral("Hole surf."),
        QStringLiteral("Other"),
        QStringLiteral("Mixed / non conventional"),
        QStringLiteral("Wenner-Schlumberger"),
        QStringLiteral("Water floating nodes"),
        QStringLiteral("Equatorial dipole-dipole"),
        QStringLiteral("Underwater nodes"),
        QStringLiteral("Pole Dipole offset"),
    };
    return names;
}

}  // namespace

bool IsElectrodeArrayCode(int code)
{
    return code >= 0 && code < kElectrodeArrayCount;
}

QString ElectrodeArrayName(int code)
{
    return ArrayNames()[IsElectrodeArrayCode(code) ? code : ElectrodeArray::Mixed];
}

QByteArray TQuint1Mesure::NameBytes() const
{
    return Cp1252::FieldBytes(Name, sizeof Name);
}

void TQuint1Mesure::SetNameBytes(const QByteArray& name)
{
    Cp1252::SetField(Name, sizeof Name, name, false);
}
