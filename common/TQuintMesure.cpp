/*
 * Names electrode-array codes from a fixed table, reads and writes a record's name field through
 * the Windows-1252 helpers, and derives a record's AB contact resistance and transmitter power
 * from its Vab and In fields.
 */
#include "common/TQuintMesure.h"

#include "platform/Cp1252.h"

#include <array>
#include <cmath>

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
    // A code outside 0 .. 15 falls back to the Mixed entry at index 10, so the lookup never
    // indexes past the sixteen names.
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

float TQuintMesure::GetRab() const
{
    float rab = 0.0f;
    if (Vab > 99998.0f)
        rab = 99999.0f;
    const float current = std::fabs(In);
    // A usable current overrides the 99999 marker: Vab 500 with In -2 gives 500 / 2 = 250, and
    // with In 0 and Vab 99999 the result stays 99999.
    if (current > 0.0001)
        rab = Vab / current;
    return rab;
}

float TQuintMesure::GetPab() const
{
    return Vab * std::fabs(In) / 1000.0f;
}
