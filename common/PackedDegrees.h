#pragma once

#include <cmath>

// A GPS position as the records keep it (degrees x 100 + minutes, negative
// for south or west) to signed decimal degrees, and back.
inline double DecimalDegrees(float packed)
{
    const double sign = packed < 0 ? -1.0 : 1.0;
    const double v = std::fabs(double(packed)) / 100.0;
    const double whole = std::trunc(v);
    return (whole + (v - whole) * 1.6666666666666667) * sign;
}

inline float PackedDegrees(double decimal)
{
    const double sign = decimal < 0 ? -1.0 : 1.0;
    const double v = std::fabs(decimal);
    const double whole = std::trunc(v);
    return float((whole + (v - whole) * 0.6) * sign * 100.0);
}
