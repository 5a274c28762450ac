/*
 * Wraps GeographicLib::GeoCoords so that each position is held in its standard UTM/UPS zone. The
 * degree constructor and both setters fold the longitude once and call the base's Reset, which
 * re-projects the whole position. The projected constructor instead builds a "zone hemisphere
 * easting northing" text and has the library parse it. The getters read straight from the base.
 */
#include "positioning/TGeoCoordinate.h"

#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

#include <string>

namespace {

// The library's coordinate texts are short; a longer hemisphere text is cut.
constexpr qsizetype kMaxProjectedText = 100;

}  // namespace

TGeoCoordinate::TGeoCoordinate(double latitude, double longitude)
    : GeoCoords(latitude, FoldLongitude(longitude), GeographicLib::UTMUPS::STANDARD)
{
}

TGeoCoordinate::TGeoCoordinate(int zone, const QString& hemisphere, double easting, double northing)
{
    const QByteArray text = ProjectedText(zone, hemisphere, easting, northing);
    Reset(std::string(text.constData(), std::size_t(text.size())), true, false);
}

void TGeoCoordinate::SetLatitude(double latitude)
{
    Reset(latitude, Longitude(), GeographicLib::UTMUPS::STANDARD);
}

void TGeoCoordinate::SetLongitude(double longitude)
{
    Reset(Latitude(), FoldLongitude(longitude), GeographicLib::UTMUPS::STANDARD);
}

bool TGeoCoordinate::operator==(const TGeoCoordinate& other) const
{
    return Latitude() == other.Latitude() && Longitude() == other.Longitude();
}

double TGeoCoordinate::FoldLongitude(double longitude)
{
    // Only one shift of 360 is made: 200 gives -160, -190 gives 170 and 180 gives -180.
    if (longitude >= 180)
        return longitude - 360;
    if (longitude < -180)
        return longitude + 360;
    return longitude;
}

QByteArray TGeoCoordinate::ProjectedText(int zone, const QString& hemisphere, double easting, double northing)
{
    // The point separator keeps the numbers readable to the library whatever the region, and the
    // leading space parts the easting from the hemisphere.
    const QByteArray numbers = ' ' + FloatToText(easting, NumberSeparators::Point()).toLatin1() + ' ' +
                               FloatToText(northing, NumberSeparators::Point()).toLatin1();
    const QByteArray zoneText = QByteArray::number(zone);
    // The hemisphere gets whatever the 100 characters leave. Zone "31" and " 500000.5 12.25" leave
    // 83. When zone and numbers already pass 100, room is 0 and the hemisphere is dropped.
    const qsizetype room = std::max<qsizetype>(0, kMaxProjectedText - zoneText.size() - numbers.size());
    return zoneText + Cp1252::Encode(hemisphere).left(room) + numbers;
}
