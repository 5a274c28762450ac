#pragma once

// One (x, y) position of the node map and of its list of nodes in plan, as
// the records store coordinates: single precision.
struct TMapPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Floats that differ by at most 1.25e-6 of the larger magnitude (about ten
// units in the last place); two zeros are equal.
bool FloatsNearlyEqual(float a, float b);

// Both coordinates nearly equal, as the charts compare the points they draw.
inline bool SameMapPoint(const TMapPoint& a, const TMapPoint& b)
{
    return FloatsNearlyEqual(a.x, b.x) && FloatsNearlyEqual(a.y, b.y);
}
