/*
 * Compares two floats within a tolerance relative to the larger magnitude, worked in double
 * precision.
 */
#include "common/MapPoint.h"

#include <algorithm>
#include <cmath>

bool FloatsNearlyEqual(float a, float b)
{
    double tolerance = 1.25e-6 * std::max(std::fabs(double(a)), std::fabs(double(b)));
    if (tolerance == 0.0)
        tolerance = 6.25e-37;
    return std::fabs(double(a) - double(b)) <= tolerance;
}
