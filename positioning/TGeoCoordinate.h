#pragma once

#include <GeographicLib/GeoCoords.hpp>

#include <QString>

// A position on the WGS84 ellipsoid, known at once in decimal degrees and in
// its standard UTM/UPS zone. The library does every conversion and raises
// GeographicLib::GeographicErr for a position it cannot hold (a latitude
// beyond 90 degrees, a projected text that is no UTM/UPS coordinate); the
// class lets it through for the caller to word.
class TGeoCoordinate : public GeographicLib::GeoCoords {
public:
    // No position: every value NaN, the zone UTMUPS::INVALID.
    TGeoCoordinate() = default;
    // Latitude and longitude in signed decimal degrees, in the standard zone.
    TGeoCoordinate(double latitude, double longitude);
    // A zone, a hemisphere text ("N" or "S") and metres in that zone.
    TGeoCoordinate(int zone, const QString& hemisphere, double easting, double northing);

    // The other coordinate stays; the zone becomes the new position's.
    void SetLatitude(double latitude);
    void SetLongitude(double longitude);

    double GetLatitude() const { return Latitude(); }
    double GetLongitude() const { return Longitude(); }
    double GetEasting() const { return Easting(); }
    double GetNorthing() const { return Northing(); }

    // Same latitude and same longitude, compared exactly (never for NaN).
    bool operator==(const TGeoCoordinate& other) const;

    // The library keeps 180 as it is; our positions fold it once, to -180,
    // so that 180 and -180 are one point (540 stays 180 after one fold).
    static double FoldLongitude(double longitude);
    // The text the projected constructor hands the library ("31N 500000.5 12.25").
    static QByteArray ProjectedText(int zone, const QString& hemisphere, double easting, double northing);
};
static_assert(sizeof(TGeoCoordinate) == sizeof(GeographicLib::GeoCoords));
