/*
 * Reports which of three fixed electrode arrays occur among the kept records, and maps a chosen
 * name back to its array code. Both functions read the same kExportArrays table, so the order of
 * the offered names and the codes they map back to always agree.
 */
#include "exports/ExportArrayChoice.h"

#include "common/RowLoops.h"
#include "common/TKytral.h"

#include <array>

namespace {

struct ExportArray {
    int code;
    const char* name;
};

constexpr std::array<ExportArray, 3> kExportArrays{{
    {ElectrodeArray::DipoleDipole, "Dipole dipole"},
    {ElectrodeArray::PoleDipole, "Pole dipole"},
    {ElectrodeArray::PolePole, "Pole pole"},
}};

}  // namespace

QStringList ExportArrayChoices(const TKytral& data, const TRowKeepList& rows)
{
    // One flag per table entry, by the same index; records of any other array set none, so no kept
    // rows give an empty list.
    std::array<bool, kExportArrays.size()> present{};
    ForEachKeptRow(data, rows, [&](int, const TQuintMesure& record) {
        for (std::size_t i = 0; i < kExportArrays.size(); ++i) {
            if (record.ElArray == kExportArrays[i].code)
                present[i] = true;
        }
    });
    QStringList names;
    for (std::size_t i = 0; i < kExportArrays.size(); ++i) {
        if (present[i])
            names.append(QString::fromLatin1(kExportArrays[i].name));
    }
    return names;
}

std::optional<int> ExportArrayCode(const QString& name)
{
    for (const ExportArray& array : kExportArrays) {
        if (name == QLatin1String(array.name))
            return array.code;
    }
    return std::nullopt;
}
