/*
 * Turns the instruments' frames into stored records and supplies the geometry and text lookups
 * that the receiver and V9 code uses. Each ConvertFrame clears the record's Ignored field, then
 * the shared window step derives the window chargeabilities and their width-weighted mean. It then
 * takes the geometric factor of the array code and computes the apparent resistivity from it. The
 * label and text lookups return views of constant strings, with a fallback for an index out of
 * range. The remaining helpers move values between stored 16-bit fields, spacing values and
 * measurement coordinates.
 */
#include "download/ReceiverRecords.h"

#include "common/TQuintMesure.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The steps shared by the three members; they differ in field positions,
// window count and raw divisor.
template <typename Record, std::size_t Windows>
void ConvertWindows(Record& r, float divisor)
{
    auto& frame = r.Frame;
    r.Rho = 0.0f;
    float m = 0.0f;
    float weights = 0.0f;
    for (std::size_t i = 0; i < Windows; ++i) {
        // Raw values are scaled integers: a raw 1234 with divisor 100 gives 12.34 mV/V.
        const float mi = float(frame.Raw[i]) / divisor;
        r.Mi[i] = mi;
        m = m + mi * float(frame.Width[i]);
        weights = weights + float(frame.Width[i]);
    }
    // Widths that sum to zero leave M at 0 instead of dividing by zero.
    if (weights == 0.0f) {
        m = 0.0f;
    } else {
        m = m / weights;
        // Example: chargeabilities 10 and 20 over widths 1 and 3 give (10 + 60) / 4 = 17.5, stored
        // as 17.45.
        if (m >= 0.05f)
            m = m - 0.05f;
    }
    r.M = m;
    // Taken as a magnitude, so a reversed voltage still gives a positive Rho.
    frame.Vp = std::fabs(frame.Vp);
    // Compared in single precision, as the current is stored: a current of
    // exactly 0.001 mA computes nothing.
    if (!(frame.In > 0.001f)) {
        r.Rho = 0.0f;
        frame.StoreFlag = 0;
    }
    // A store without a measurement, or one whose current was just rejected, keeps Rho at 0.
    if (frame.StoreFlag == 0)
        return;
    const float g[4] = {frame.G[0], frame.G[1], frame.G[2], frame.G[3]};
    double factor = 0.0;
    // A code outside 0-9 has no factor, so Rho stays 0 and the store flag stays set.
    if (!ReceiverGeometricFactor(frame.Array, g, factor))
        return;
    // Example: factor 100, Vp 50 mV and In 10 mA give Rho 100 x 50 / 10 = 500 Ohm.m.
    r.Rho = float(factor * double(frame.Vp) / double(frame.In));
    // After conversion, a non-zero flag therefore means only that the current was usable but the
    // array code had no factor.
    frame.StoreFlag = 0;
}

// Inverts k = 2/(d+a) - 1/d - 1/(d+2a) as 2/k; any zero sum gives 0. Example: g0 0, g1 10, g2 10
// give k = 0.1 - 0.1 - 1/30, so 2/k = -60 and the factor is 60π.
double Dipole(double g0, double g1, double g2)
{
    const double a = std::fabs(g2);
    const double d = std::fabs(g1 - g0);
    const double s1 = d + a;
    const double s2 = d + 2.0 * a;
    double k = 0.0;
    if (d != 0.0 && s1 != 0.0 && s2 != 0.0)
        k = 2.0 / s1 - 1.0 / d - 1.0 / s2;
    if (k != 0.0)
        k = 2.0 / k;
    return kPi * std::fabs(k);
}

// Dipole without its third term. Example: d 10 and a 10 give k = 1/20 - 1/10 = -0.05, so 2/k = -40
// and the factor is 40π.
double PoleDipole(double g0, double g1, double g2)
{
    const double a = std::fabs(g2);
    const double d = std::fabs(g1 - g0);
    const double s1 = d + a;
    double k = 0.0;
    if (d != 0.0 && s1 != 0.0)
        k = 1.0 / s1 - 1.0 / d;
    if (k != 0.0)
        k = 2.0 / k;
    return kPi * std::fabs(k);
}

// Takes four distances built from g3 ± g0 and g3 ± (g0 + g2), with g1 as the second term under
// each root. A g2 of 0, or any zero distance, gives a factor of 0.
double Gradient(double g0, double g1, double g2, double g3)
{
    double k = 0.0;
    if (g2 != 0.0) {
        const double h = g1;
        const double am = std::sqrt((g3 + g0) * (g3 + g0) + h * h);
        const double an = std::sqrt((g3 + g0 + g2) * (g3 + g0 + g2) + h * h);
        const double bm = std::sqrt((g3 - g0) * (g3 - g0) + h * h);
        const double bn = std::sqrt((g3 - g0 - g2) * (g3 - g0 - g2) + h * h);
        if (am != 0.0 && an != 0.0 && bm != 0.0 && bn != 0.0)
            k = 1.0 / am - 1.0 / an - 1.0 / bm + 1.0 / bn;
        if (k != 0.0)
            k = 2.0 / k;
    }
    return kPi * std::fabs(k);
}

// Example: outer 10 and inner 1 give (100 / 1 - 1) / 2 = 49.5, so the factor is 49.5π; an inner of
// 0 gives 0.
double Schlumberger(double outer, double inner)
{
    double k = 0.0;
    if (inner != 0.0)
        k = (outer * outer / inner - inner) / 2.0;
    return kPi * std::fabs(k);
}

// Rows are indexed by array code 0-9, columns by spacing index 0-3.
constexpr std::array<std::array<const char*, 4>, 10> kGeometryLabels{{
    {"  XC", "  XP", "   D", "Line"},
    {"  XC", "  XP", "   D", "Line"},
    {"  XC", "li.C", "li.P", "  CP"},
    {"  XP", "Line", "   D", "AB/2"},
    {"AB/2", "MN/2", "Line", "opt1"},
    {"   X", "AB/2", "MN/2", "Line"},
    {"AB/3", "Line", "opt1", "opt2"},
    {"   X", "AB/3", "Line", "opt1"},
    {"Ref.", "li.X", "li.Y", "MN/2"},
    {"   K", "opt1", "opt2", "opt3"},
}};

// fromRawData does not copy, so the text must outlive the array; string literals do.
QByteArray ConstantText(const char* text)
{
    return QByteArray::fromRawData(text, qsizetype(std::strlen(text)));
}

template <std::size_t N>
QByteArray TextAt(const std::array<const char*, N>& texts, int index)
{
    // An index out of range gives an empty array.
    return index >= 0 && std::size_t(index) < N ? ConstantText(texts[std::size_t(index)]) : QByteArray();
}

}  // namespace

bool ReceiverGeometricFactor(int arrayCode, const float (&g)[4], double& factor)
{
    const double g0 = g[0], g1 = g[1], g2 = g[2], g3 = g[3];
    // Codes 4 and 5 read the outer and inner spacings from different positions, code 8 is a fixed
    // factor and code 9 takes G0 itself as the factor.
    switch (arrayCode) {
    case 0: factor = Dipole(g0, g1, g2); return true;
    case 1: factor = PoleDipole(g0, g1, g2); return true;
    case 2: factor = kPi * std::fabs(2.0 * g3); return true;
    case 3: factor = Gradient(g0, g1, g2, g3); return true;
    case 4: factor = Schlumberger(g0, g1); return true;
    case 5: factor = Schlumberger(g1, g2); return true;
    case 6: factor = 2.0 * kPi * g0; return true;
    case 7: factor = 2.0 * kPi * g1; return true;
    case 8: factor = 1000.0; return true;
    case 9: factor = g0; return true;
    default: return false;
    }
}

void ConvertFrame(TTavik6Record& record)
{
    // Cleared before conversion so that every converted store starts as kept.
    record.Ignored = 0;
    ConvertWindows<TTavik6Record, 10>(record, 100.0f);
}

void ConvertFrame(TTavik6_20Record& record)
{
    record.Ignored = 0;
    ConvertWindows<TTavik6_20Record, 20>(record, 100.0f);
}

void ConvertFrame(TKytralV9Record& record)
{
    // The V9 frame holds Ignored itself, and its raw values are scaled by 10, not 100.
    record.Frame.Ignored = 0;
    ConvertWindows<TKytralV9Record, 4>(record, 10.0f);
}

bool AcceptFrame(int16_t storeFlag, int8_t arrayCode, int arrayMask)
{
    // The range check comes before the shift. Example: array code 3 passes only a mask with bit 8
    // set.
    return storeFlag != 0 && arrayCode >= 0 && arrayCode <= 9 && (arrayMask & (1 << arrayCode)) != 0;
}

QByteArray GeometryLabel(int arrayCode, int index)
{
    // Guards both indexes, so a bad code or a bad position gives "?" and never reads outside the
    // table.
    if (arrayCode < 0 || std::size_t(arrayCode) >= kGeometryLabels.size() || index < 0 || index > 3)
        return ConstantText("?");
    return ConstantText(kGeometryLabels[std::size_t(arrayCode)][std::size_t(index)]);
}

QByteArray Tavik6DomainText(int domain)
{
    static constexpr std::array<const char*, 3> texts{"Time  T wave", "Freq. T wave", "Freq. F wave"};
    return TextAt(texts, domain);
}

QByteArray WindowModeText(int mode)
{
    static constexpr std::array<const char*, 4> texts{"Arithmetic", "Semi logarithmic", "Logarithmic", "Programmable"};
    return TextAt(texts, mode);
}

QByteArray KytralV9DomainText(int domain)
{
    static constexpr std::array<const char*, 4> texts{"Tx-Rx time domain", "Rx only time domain",
                                                      "Tx only time domain", "Tx-Rx freq. domain"};
    return TextAt(texts, domain);
}

int16_t TruncateToInt16(float value)
{
    // NaN is tested first because every comparison with it is false and converting it to an
    // integer is undefined.
    if (std::isnan(value))
        return 0;
    if (value >= 32767.0f)
        return 32767;
    if (value <= -32768.0f)
        return -32768;
    // The conversion truncates toward zero: -2.7 gives -2.
    return int16_t(value);
}

void SpacingToCoordinates(int arrayCode, const float (&g)[4], TQuintMesure& record)
{
    // Pole Pole packs its spacing values differently; every other code maps G0 to G3 straight onto
    // xA to xN.
    if (arrayCode == ElectrodeArray::PolePole) {
        record.xA = g[0];
        record.xB = g[0] + g[3];
        record.xM = g[3];
        record.xN = g[2];
        record.yA = g[1];
        return;
    }
    record.xA = g[0];
    record.xB = g[1];
    record.xM = g[2];
    record.xN = g[3];
}

void CoordinatesToSpacing(const TQuintMesure& record, float (&g)[4])
{
    g[0] = record.xA;
    if (record.ElArray == ElectrodeArray::PolePole) {
        g[1] = record.yA;
        g[2] = record.xN;
        g[3] = record.xM;
        return;
    }
    g[1] = record.xB;
    g[2] = record.xM;
    g[3] = record.xN;
}

int16_t ScaledInt16(int16_t stored, float value, float scale)
{
    // The stored value is kept only when it still reads as value exactly in single precision; any
    // edited value falls through to the truncated product.
    return float(stored) / scale == value ? stored : TruncateToInt16(value * scale);
}
