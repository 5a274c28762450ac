/*
 * Builds the observation file and its topography file for a 2-D inversion program from the kept
 * rows. Each row's electrodes become plan distances from the first electrode that GetElectrodes
 * returns. A row is dropped when two of its distances coincide or, for resistances, when it has no
 * current. Both files are written atomically, and the outcome is gathered as report lines. The
 * topography text comes from the same electrode list after the rows are done.
 */
#include "exports/UbcExport.h"

#include "common/SpreadsheetExport.h"
#include "common/TKytral.h"
#include "exports/ExportFrame.h"
#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/CFormat.h"
#include "platform/Cp1252.h"

#include <QByteArray>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Below this the current is no measurement: the resistance would be infinite.
constexpr float kLeastCurrent = 0.0001f;
// A line of four distances and two values of the usual width.
constexpr qsizetype kTypicalLineBytes = 48;

// Compares the six pairs of the four distances; for example, {0, 5, 5, 10} fails on the pair 5 and
// 5.
bool AllDistinct(const std::array<double, 4>& d)
{
    for (std::size_t i = 0; i < d.size(); ++i) {
        for (std::size_t j = i + 1; j < d.size(); ++j) {
            if (d[i] == d[j])
                return false;
        }
    }
    return true;
}

QByteArray TopographyText(const std::vector<TXYZPoint>& electrodes)
{
    QByteArray text;
    // The first line is the electrode count and 0, so an empty list gives just "0 0". After it,
    // each electrode gives its plan distance from the first electrode and its elevation.
    CFormatAppend(text, "%d 0\r\n", {(long long)electrodes.size()});
    if (electrodes.empty())
        return text;
    const TXYZPoint& origin = electrodes.front();
    for (const TXYZPoint& p : electrodes)
        CFormatAppend(text, "%g %g\r\n", {DistanceXY(origin, p), p.z});
    return text;
}

// The file is written, or the report says it could not be.
void WriteReported(const QString& name, const QByteArray& bytes, QStringList& report)
{
    try {
        WriteFileAtomically(name, bytes);
        report << name;
    } catch (const FileError&) {
        report << QStringLiteral("Cannot create ") + name;
    }
}

}  // namespace

QString UbcTopographyName(const QString& dataFileName)
{
    const qsizetype nameStart = FileNameStart(dataFileName);
    const qsizetype point = dataFileName.lastIndexOf(QLatin1Char('.'));
    // A point before FileNameStart lies in a folder name, not in the file's own name, so the whole
    // name is kept. For example, "line.dat" gives "line_topo.dat", but "a.b/line" gives
    // "a.b/line_topo.dat".
    const QString stem = point >= nameStart ? dataFileName.left(point) : dataFileName;
    return stem + QStringLiteral("_topo.dat");
}

QStringList ExportUbc(TKytral& data, const TRowKeepList& rows, const QString& fileName, bool ip)
{
    const std::vector<TXYZPoint> electrodes = data.GetElectrodes(rows);
    QByteArray text = "!" + Cp1252::Encode(fileName) + "\r\n";
    text.reserve(text.size() + qsizetype(ExportedRowCount(data, rows)) * kTypicalLineBytes);
    bool negative = false;
    int withoutCurrent = 0;
    ForEachKeptRowWithProgress(data, rows, [&](int, const TQuintMesure& r) {
        // Without electrodes no row can be placed, so every row is skipped; both files are still
        // written.
        if (electrodes.empty())
            return;
        const TXYZPoint& origin = electrodes.front();
        const auto distance = [&](float x, float y) { return DistanceXY(origin, TXYZPoint(x, y, 0)); };
        const std::array<double, 4> d{distance(r.xA, r.yA), distance(r.xB, r.yB), distance(r.xM, r.yM),
                                      distance(r.xN, r.yN)};
        if (!AllDistinct(d))
            return;
        float value = r.M;
        if (!ip) {
            // Tested before the division Vp / In below. Such a row only adds to the count for the
            // warning.
            if (std::fabs(r.In) <= kLeastCurrent) {
                ++withoutCurrent;
                return;
            }
            // The warning follows the sign of Rho, while the value written is the resistance Vp /
            // In.
            negative = negative || r.Rho < 0.0f;
            value = r.Vp / r.In;
        }
        CFormatAppend(text, "%g %g %g %g %g %g\r\n", {d[0], d[1], d[2], d[3], double(value), double(std::fabs(r.Dev))});
    });

    QStringList report;
    // The data file is tried first. Its failure does not stop the topography file; each outcome
    // gets its own report line.
    WriteReported(fileName, text, report);
    WriteReported(UbcTopographyName(fileName), TopographyText(electrodes), report);
    if (negative)
        report << QStringLiteral("\nWarning : Negative resistivity exported");
    if (withoutCurrent > 0)
        report << QStringLiteral("\nWarning : %1 rows with zero current skipped").arg(withoutCurrent);
    return report;
}
