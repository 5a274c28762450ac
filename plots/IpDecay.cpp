/*
 * Turns one record's twenty IP windows into the curves the decay plot draws. WindowEnds sums the
 * widths of the used windows only, and Build walks the windows the same way. It fills the decay
 * and negative curves and, when the record has an injection time, gives each window a weight from
 * the polynomial at the window's scaled centre. The weights are then divided by their mean over
 * the used windows.
 */
#include "plots/IpDecay.h"

namespace IpDecay {
namespace {

// Strictly above: a width of exactly 0.001 ms counts as unused.
bool Used(const TQuintMesure& r, int k)
{
    return r.TM[k] > kUsedWidth;
}

}  // namespace

WindowValues WindowEnds(const TQuintMesure& record)
{
    WindowValues ends;
    float end = 0.0f;
    for (int k = 0; k < kWindows; ++k) {
        if (Used(record, k)) {
            end += record.TM[k];
            ends[std::size_t(k)] = end;
        } else {
            ends[std::size_t(k)] = kGap;
        }
    }
    return ends;
}

double Polynomial(float centre)
{
    const double c = centre;
    return 0.02112269 + c * (0.03077762 + c * (-0.0005940282 + c * (7.867431e-06 + c * (-5.620084e-08 +
           c * (2.060248e-10 + c * -3.043126e-13)))));
}

Curves Build(const TQuintMesure& record)
{
    Curves curves;
    curves.x = WindowEnds(record);
    curves.decay.fill(kGap);
    curves.negative.fill(kGap);
    curves.normalised.fill(kGap);

    // Weights in single precision, as the records hold their values.
    const bool timed = std::isfinite(record.Time) && record.Time != 0.0f;
    std::array<float, kWindows> weights{};
    float sum = 0.0f;
    int used = 0;
    float end = 0.0f;
    for (int k = 0; k < kWindows; ++k) {
        if (!Used(record, k))
            continue;
        end += record.TM[k];
        ++used;
        curves.decay[std::size_t(k)] = record.Mi[k];
        if (record.Mi[k] < 0.0f)
            curves.negative[std::size_t(k)] = record.Mi[k];
        if (!timed)
            continue;
        // The window's centre is the delay plus this window's end minus half its width. For
        // example, Mdly 20 with widths 10 and 10 gives window 1 a centre of 20 + 20 - 5 = 35
        // before the scaling by 2000/Time and 1/10.
        const float centre = (record.Mdly + end - record.TM[k] / 2.0f) * (2000.0f / record.Time) / 10.0f;
        weights[std::size_t(k)] = float(Polynomial(centre)) * record.Mi[k];
        sum += weights[std::size_t(k)];
    }
    if (!timed)
        return curves;
    // This is the mean weight of the used windows. A mean below 0.001, negative or NaN falls back
    // to 1, so the division below always stays defined.
    float normaliser = used > 0 ? sum / float(used) : sum;
    if (!(normaliser >= 0.001f))
        normaliser = 1.0f;
    curves.normaliser = normaliser;
    for (int k = 0; k < kWindows; ++k) {
        if (Used(record, k))
            curves.normalised[std::size_t(k)] = weights[std::size_t(k)] / normaliser;
    }
    return curves;
}

}  // namespace IpDecay
