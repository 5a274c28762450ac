/*
 * Writes kept rows as one-dimensional sounding files, each replacing the data set's text stream
 * and leaving its position at the end. The RESIX and IX1D layouts, with and without IP, share one
 * writer and differ only in a header function and a line function. The header is chosen by the
 * array of the first kept row. Winsev is written separately: it counts its rows first and appends
 * fixed trailing lines.
 */
#include "exports/SoundingFiles.h"

#include "common/SpreadsheetExport.h"
#include "common/TKytral.h"
#include "platform/CFormat.h"
#include "platform/NumberFormat.h"

#include <QByteArray>
#include <cmath>
#include <optional>

namespace {

using namespace ElectrodeArray;

bool IsSchlumberger(int code)
{
    return code == SchlumbergerVes || code == SchlumbergerProfile;
}

bool IsWenner(int code)
{
    return code == WennerVes || code == WennerProfile;
}

constexpr char kResixFirstLines[] =
    "     OSKA DAZUREZURIR                        Jan , 2000\r\n"
    "     Quevral                                 1\r\n"
    "     NORAVE                                  0\r\n"
    "     Demo                                    KYTRAL\r\n";

// The current spacing (AB/2 or AB/3) and MN of a Schlumberger or Wenner row.
struct Spacing {
    float current = 0.0f;
    float mn = 0.0f;
};

// Only Schlumberger and Wenner rows give a spacing; other arrays get no line. Rows without true
// coordinates store the spacing directly: for a VES xA is the current spacing and MN is twice xB,
// for a profile xB and twice xM. With coordinates the AB distance is divided by 2 (Schlumberger)
// or 3 (Wenner).
std::optional<Spacing> SpacingOf(const TQuintMesure& r)
{
    const int code = r.ElArray;
    if (!IsSchlumberger(code) && !IsWenner(code))
        return std::nullopt;
    if (r.HasXyz == 0) {
        if (code == SchlumbergerVes || code == WennerVes)
            return Spacing{r.xA, 2.0f * r.xB};
        return Spacing{r.xB, 2.0f * r.xM};
    }
    const float divisor = IsSchlumberger(code) ? 2.0f : 3.0f;
    return Spacing{std::fabs(r.xA - r.xB) / divisor, std::fabs(r.xN - r.xM)};
}

// The layouts of the RESIX and IX1D files: the header chosen by the first
// kept row's array, and the line of a row with its number and spacing.
struct SoundingLayout {
    QByteArray (*header)(int firstArray);
    void (*line)(QByteArray& text, long long number, const Spacing& spacing, const TQuintMesure& r);
};

void WriteSoundingFile(TKytral& data, const TRowKeepList& rows, const SoundingLayout& layout)
{
    QByteArray text;
    const int count = ExportedRowCount(data, rows);
    long long number = 0;
    bool headerWritten = false;
    for (int row = 0; row < count; ++row) {
        if (!rows[std::size_t(row)].Kept)
            continue;
        const TQuintMesure& r = *data.Record(row);
        // The header follows the first kept row even when that row gives no spacing line. With no
        // kept row the text stays empty.
        if (!headerWritten) {
            text = layout.header(r.ElArray);
            headerWritten = true;
        }
        // number counts only written lines, so rows without a spacing leave no gap in the
        // numbering.
        if (const std::optional<Spacing> spacing = SpacingOf(r))
            layout.line(text, ++number, *spacing, r);
    }
    data.FTextStream.Assign(std::move(text));
    data.FTextStream.Seek(data.FTextStream.Size());
}

QByteArray ResixHeader(int firstArray, const char* columnNames)
{
    // Any array that is not Schlumberger gets the Wenner header line.
    QByteArray header = IsSchlumberger(firstArray)
                            ? "     OSKA      SCHL     0.000     0.000    1          0.000          0.000\r\n"
                            : "     OSKA      WENN     0.000     0.000    1          0.000          0.000\r\n";
    return header + kResixFirstLines + columnNames;
}

const char* Ix1dSpacingName(int firstArray)
{
    return IsWenner(firstArray) ? "AB/3" : "AB/2";
}

constexpr SoundingLayout kResix{
    [](int firstArray) { return ResixHeader(firstArray, "     No.         SPACING         RHO-A\r\n"); },
    [](QByteArray& text, long long number, const Spacing& spacing, const TQuintMesure& r) {
        CFormatAppend(text, "%5d%13.4f%13.4f\r\n", {number, double(spacing.current), MeasuredValue{double(r.Rho)}});
    }};

constexpr SoundingLayout kResixIp{
    [](int firstArray) { return ResixHeader(firstArray, "  No.   SPACING    RESISTIVITY         IP\r\n"); },
    [](QByteArray& text, long long number, const Spacing& spacing, const TQuintMesure& r) {
        CFormatAppend(text, "%5d%13.4f%13.4f%13.4f\r\n",
                      {number, double(spacing.current), MeasuredValue{double(r.Rho)}, MeasuredValue{double(r.M)}});
    }};

constexpr SoundingLayout kIx1d{
    [](int firstArray) {
        return CFormat("DataSet: Vorlex                   NORTH:     0.00    EAST:       0.00  ELEVATION:      0.00\r\n"
                       "Number         %s           MN  RESISTIVITY\r\n",
                       {QByteArray(Ix1dSpacingName(firstArray))});
    },
    [](QByteArray& text, long long number, const Spacing& spacing, const TQuintMesure& r) {
        CFormatAppend(text, "%6d%13.4f%13.4f%13.4f\r\n",
                      {number, double(spacing.current), double(spacing.mn), MeasuredValue{double(r.Rho)}});
    }};

constexpr SoundingLayout kIx1dIp{
    [](int firstArray) {
        return CFormat("DataSet: Vorlex               NORTH:     0.00     EAST:       0.00  ELEVATION:      0.00\r\n"
                       "Number         %s           MN  RESISTIVITY     IP VALUE\r\n",
                       {QByteArray(Ix1dSpacingName(firstArray))});
    },
    [](QByteArray& text, long long number, const Spacing& spacing, const TQuintMesure& r) {
        CFormatAppend(text, "%6d%13.4f%13.4f%13.4f%13.4f\r\n",
                      {number, double(spacing.current), double(spacing.mn), MeasuredValue{double(r.Rho)},
                       MeasuredValue{double(r.M)}});
    }};

// Winsev's integers: the single-precision value truncated toward zero,
// saturated at the int range (NaN gives 0), and its absolute value.
long long WholeOf(float value)
{
    return TruncateToInt(double(value));
}

long long AbsWholeOf(float value)
{
    return SaturatingAbs(TruncateToInt(double(value)));
}

bool CountsForWinsev(const TQuintMesure& r)
{
    return r.ElArray == SchlumbergerVes || r.ElArray == WennerVes || r.ElArray == PolePole;
}

void AppendWinsevLine(QByteArray& text, const TQuintMesure& r)
{
    // Rho is scaled by 100 before truncation; example: 56.78 × 100 = 5678.
    const long long rho = AbsWholeOf(r.Rho * 100.0f);
    // Rows without coordinates store the spacing in xA (VES) or xN (pole-pole), scaled by 10:
    // 12.34 gives 123.
    if (r.HasXyz == 0) {
        if (r.ElArray == SchlumbergerVes || r.ElArray == WennerVes)
            CFormatAppend(text, "%d,%d,0,0,0,0\r\n", {WholeOf(r.xA * 10.0f), rho});
        else if (r.ElArray == PolePole)
            CFormatAppend(text, "%d,%d,0,0,0,0\r\n", {WholeOf(r.xN * 10.0f), rho});
        return;
    }
    const char* const fourElectrodes = "%d,%d,%d,%d,0,%d\r\n";
    switch (r.ElArray) {
    case SchlumbergerVes:
        CFormatAppend(text, fourElectrodes,
                      {AbsWholeOf((r.xA - r.xB) / 2.0f * 10.0f), rho, AbsWholeOf((r.xM - r.xN) / 2.0f * 100.0f),
                       WholeOf(r.Vp * 100.0f), WholeOf(r.In * 10.0f)});
        break;
    case WennerVes:
        CFormatAppend(text, fourElectrodes,
                      {AbsWholeOf((r.xA - r.xB) / 3.0f * 10.0f), rho, AbsWholeOf((r.xM - r.xN) * 100.0f),
                       WholeOf(r.Vp * 100.0f), WholeOf(r.In * 10.0f)});
        break;
    case PolePole: {
        // The electrodes left at infinity are the other two.
        const float current = r.xA > 99998.0f ? r.xB : r.xA;
        const float potential = r.xM > 99998.0f ? r.xN : r.xM;
        CFormatAppend(text, "%d,%d,0,0,0,0\r\n", {AbsWholeOf((current - potential) * 10.0f), rho});
        break;
    }
    // Other arrays write nothing, matching CountsForWinsev, so the header count equals the number
    // of data lines.
    default:
        break;
    }
}

}  // namespace

void ExportResix(TKytral& data, const TRowKeepList& rows)
{
    WriteSoundingFile(data, rows, kResix);
}

void ExportResixIP(TKytral& data, const TRowKeepList& rows)
{
    WriteSoundingFile(data, rows, kResixIp);
}

void ExportIx1D(TKytral& data, const TRowKeepList& rows)
{
    WriteSoundingFile(data, rows, kIx1d);
}

void ExportIx1DIP(TKytral& data, const TRowKeepList& rows)
{
    WriteSoundingFile(data, rows, kIx1dIp);
}

void ExportWinsev(TKytral& data, const TRowKeepList& rows)
{
    const int count = ExportedRowCount(data, rows);
    long long soundingRows = 0;
    // The count covers only kept Schlumberger VES, Wenner VES and pole-pole rows, and it goes into
    // the first line.
    for (int row = 0; row < count; ++row)
        soundingRows += rows[std::size_t(row)].Kept && CountsForWinsev(*data.Record(row)) ? 1 : 0;
    QByteArray text;
    // Without a counted row the stream is replaced by an empty text.
    if (soundingRows > 0) {
        CFormatAppend(text, "%d.5\r\n", {soundingRows});
        for (int row = 0; row < count; ++row) {
            if (rows[std::size_t(row)].Kept)
                AppendWinsevLine(text, *data.Record(row));
        }
        // Twenty all-zero lines and the quoted lines close every file that has data.
        for (int i = 0; i < 20; ++i)
            text += "0,0,0,0,0,0\r\n";
        text += "\"Vorlex export\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n";
    }
    data.FTextStream.Assign(std::move(text));
    data.FTextStream.Seek(data.FTextStream.Size());
}
