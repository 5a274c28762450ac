/*
 * Writes the kept rows of one electrode array as a Geosoft text block into the data set's text
 * stream. A first pass takes the first matching row as reference, which fixes for the whole file
 * whether IP columns appear and how many time windows. A second pass finds the dipole length, and
 * a third writes one line per matching row. The result is that line count, or 0 when no row
 * matches or the reference has no XYZ positions.
 */
#include "exports/GeosoftExport.h"

#include "common/RowLoops.h"
#include "common/TKytral.h"
#include "platform/CFormat.h"
#include "platform/Interaction.h"

#include <QByteArray>
#include <array>
#include <optional>

namespace {

constexpr char kRawSpacingNotice[] =
    "Function aborted\r\nSelect Processing, Transform spacing XYZ\r\n before using that function";
constexpr char kColumns[] = "\r\n      Tx1      Tx2      Rx1      Rx2        Vp         I        Sp";
constexpr char kColeColeColumns[] = "      Tau     TauM     Mrms";
constexpr char kRemoteField[] = "    *   ";
constexpr int kMaxWindows = 20;

// An electrode at or past the remote position is no part of the line; the
// dipole length leaves out a slightly smaller range, as the file always had.
constexpr double kLengthLimit = 99998;
constexpr double kRemoteLimit = 99999;
constexpr double kLongSpacingLimit = 9999998;
constexpr double kNoLength = 10000000;

// What the first exported row decides for the whole file.
struct TReference {
    int row = -1;
    bool ip = false;
    int windows = 0;
};

// Any code other than the first two, including an unknown one, is written as pole-pole.
const char* ArrayWord(int code)
{
    switch (code) {
    case ElectrodeArray::DipoleDipole:
        return "DPDP";
    case ElectrodeArray::PoleDipole:
        return "PLDP";
    default:
        return "PLPL";
    }
}

std::array<float, 4> ElectrodeX(const TQuintMesure& r) { return {r.xA, r.xB, r.xM, r.xN}; }

int WindowCount(const TQuintMesure& r)
{
    // Counts leading non-zero windows up to 20, stopping at the first zero: TM {10, 20, 0, 40}
    // gives 2.
    int windows = 0;
    while (windows < kMaxWindows && r.TM[windows] != 0.0f)
        ++windows;
    return windows;
}

// The gap between the smallest and the next larger counted position: the
// second value starts far off, so a single position gives that distance.
double DipoleLength(const TKytral& data, const TRowKeepList& rows, int arrayCode, double countedBelow)
{
    // Positions 10, 0, 5 give smallest 0 and second 5, so 5; a repeat of the smallest is skipped,
    // and with no counted position both stay equal and the length is 0.
    double smallest = kNoLength;
    double second = kNoLength;
    ForEachKeptRow(data, rows, [&](int, const TQuintMesure& r) {
        if (r.ElArray != arrayCode)
            return;
        for (const float x : ElectrodeX(r)) {
            const double v = x;
            // The negated test also drops NaN positions.
            if (!(v < countedBelow))
                continue;
            if (v < smallest) {
                second = smallest;
                smallest = v;
            } else if (v < second && v != smallest) {
                second = v;
            }
        }
    });
    return second - smallest;
}

QByteArray LineHeader(const TQuintMesure& first, const TReference& ref, double dipole, bool coleCole)
{
    QByteArray text;
    // With Mdly 20 and windows 10 and 20 the timing reads "T=20,10,20".
    CFormatAppend(text, "\r\nLINE:0 ARRAY:%s DIPOLE:%.0f UNITS:M T=%.0f",
                  {QByteArray(ArrayWord(first.ElArray)), dipole, double(first.Mdly)});
    for (int w = 0; w < ref.windows; ++w)
        CFormatAppend(text, ",%.0f", {double(first.TM[w])});
    text += kColumns;
    if (ref.ip) {
        for (int w = 0; w < ref.windows; ++w)
            CFormatAppend(text, "      Ip%02d", {(long long)w});
    }
    if (coleCole)
        text += kColeColeColumns;
    text += "\r\n";
    return text;
}

void AppendLine(QByteArray& text, const TKytral& data, int row, const TQuintMesure& r, const TReference& ref,
                double remoteFrom, bool coleCole)
{
    for (const float x : ElectrodeX(r)) {
        // Positions from remoteFrom on print as the fixed star field instead of a number.
        if (double(x) < remoteFrom)
            CFormatAppend(text, " %8.2f", {double(x)});
        else
            text += kRemoteField;
    }
    CFormatAppend(text, " %9.3f %9.3f %9.3f",
                  {MeasuredValue{double(r.Vp)}, MeasuredValue{double(r.In) / 1000.0}, MeasuredValue{double(r.Sp)}});
    if (ref.ip) {
        for (int w = 0; w < ref.windows; ++w)
            CFormatAppend(text, " %9.3f", {MeasuredValue{double(r.Mi[w])}});
    }
    if (coleCole) {
        // Indexed by the record's row number, so FColeCole must hold an entry for every kept row
        // of this array.
        const TColeColeEntry& cc = data.FColeCole[std::size_t(row)];
        CFormatAppend(text, " %9.3f %9.3f %9.3f", {double(cc.Tau), double(cc.M), double(cc.Rms)});
    }
    text += "\r\n";
}

}  // namespace

int ExportGeosoft(TKytral& data, const TRowKeepList& rows, int arrayCode)
{
    // Emptied first so every early return leaves no earlier export in the stream.
    data.FTextStream.Assign(QByteArray());
    std::optional<TReference> ref;
    ForEachKeptRow(data, rows, [&](int row, const TQuintMesure& r) {
        // The first kept row of the array becomes the reference; Mdly above 0.005 marks IP data.
        if (!ref && r.ElArray == arrayCode)
            ref = TReference{row, r.Mdly > 0.005f, WindowCount(r)};
    });
    if (!ref)
        return 0;
    const TQuintMesure& first = *data.Record(ref->row);
    QByteArray text = first.NameBytes();
    // Without XYZ positions only the record's name is stored and the notice shown; the 0 result
    // stops the tested Geosoft row before the save dialog.
    if (first.HasXyz == 0) {
        data.FTextStream.Assign(std::move(text));
        data.FTextStream.Seek(data.FTextStream.Size());
        data.UserInteraction().ShowMessage(QString::fromLatin1(kRawSpacingNotice));
        return 0;
    }

    const bool longSpacing = data.Geometry().longSpacing;
    const bool coleCole = data.FHasColeCole != 0;
    const double dipole = DipoleLength(data, rows, arrayCode, longSpacing ? kLongSpacingLimit : kLengthLimit);
    text += LineHeader(first, *ref, dipole, coleCole);
    const double remoteFrom = longSpacing ? kLongSpacingLimit : kRemoteLimit;
    int lines = 0;
    ForEachKeptRow(data, rows, [&](int row, const TQuintMesure& r) {
        if (r.ElArray != arrayCode)
            return;
        AppendLine(text, data, row, r, *ref, remoteFrom, coleCole);
        ++lines;
    });
    data.FTextStream.Assign(std::move(text));
    data.FTextStream.Seek(data.FTextStream.Size());
    // At least 1 here, since the reference row itself matched.
    return lines;
}
