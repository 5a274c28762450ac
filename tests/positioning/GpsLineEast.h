#pragma once

#include "positioning/GpsImport.h"

#include <cmath>

// GPS positions along the parallel 45 degrees north, due east of (45, 5), and
// the frame that lays them on the array's x axis.
namespace GpsLineEast {

inline constexpr double kRadius = 6378137.0;
inline constexpr double kDegree = 3.141592653589793 / 180.0;

// The longitude east of the position, at its latitude, whose great-circle
// distance is the given metres: the haversine solved for the longitude.
inline double LongitudeEastBy(double latitude, double longitude, double metres)
{
    const double half = std::asin(std::sin(metres / (2 * kRadius)) / std::cos(latitude * kDegree));
    return longitude + 2 * half / kDegree;
}

inline GpsPoint PointAt(double metres, float altitude = 0.0f)
{
    return {45.0f, float(LongitudeEastBy(45.0, 5.0, metres)), altitude};
}

// The reference (45, 5) at the array's origin, the direction point at dirX on
// the x axis; a positioning error of 5 m.
inline TGpsFrame Frame(float dirX, float dirLongitude)
{
    TGpsFrame frame;
    frame.refLatitude = 45.0f;
    frame.refLongitude = 5.0f;
    frame.dirX = dirX;
    frame.dirLatitude = 45.0f;
    frame.dirLongitude = dirLongitude;
    frame.gpsError = 5.0f;
    return frame;
}

}  // namespace GpsLineEast
