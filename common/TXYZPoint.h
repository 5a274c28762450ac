#pragma once

#include <cmath>

// Position of an electrode node, metres.
struct TXYZPoint {
    double x = 0;
    double y = 0;
    double z = 0;

    TXYZPoint() = default;
    TXYZPoint(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // Nodes within a millimetre of each other on every axis are one node.
    static constexpr double kTolerance = 0.001;

    friend bool operator==(const TXYZPoint& a, const TXYZPoint& b)
    {
        return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
    }

private:
    static bool Near(double a, double b) { return a >= b - kTolerance && a <= b + kTolerance; }
};

// Distance of two positions in plan, heights left out.
inline double DistanceXY(const TXYZPoint& a, const TXYZPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}
