#pragma once

#include "common/TQuintMesure.h"

#include <array>
#include <cmath>
#include <limits>

// The decay of one measurement as the IP windows draw it. Window k stands for
// the record's TM[k] and Mi[k]; a window whose width is 0.001 ms or less is not
// used and leaves a gap. Positions are the window ends counted from the start
// of the first window (without the delay), so an unused window neither adds a
// point nor moves the ones after it.
namespace IpDecay {

inline constexpr int kWindows = 20;
inline constexpr float kUsedWidth = 0.001f;
inline constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

using WindowValues = std::array<double, kWindows>;

// The window ends of the used windows; kGap at the others.
WindowValues WindowEnds(const TQuintMesure& record);

// The normalisation polynomial at a scaled centre time.
double Polynomial(float centre);

struct Curves {
    WindowValues x{};         // window ends, kGap where unused
    WindowValues decay{};     // Mi of the used windows
    WindowValues negative{};  // Mi of the used windows below 0, kGap elsewhere
    WindowValues normalised{};  // weight / normaliser, kGap where unused or undefined
    float normaliser = 1.0f;
};

// The decay line, its negative part and the normalised decay of a record. The
// weights need the injection time: without one (0 or not finite) there is no
// normalised curve, while the decay itself is still drawn.
Curves Build(const TQuintMesure& record);

}  // namespace IpDecay
