#pragma once

#include "common/RowKeep.h"

#include <QByteArray>
#include <QString>

class TKytral;

// The GPS positions of the kept rows as files for outside GPS and mapping
// programs, each written into the data set's text stream (8-bit, CR LF). The
// rows are walked in slot order up to the first empty slot; a row carries a
// position when neither its latitude nor its longitude is 0.

namespace GpsTrackText {
inline const QString BadUtm =
    QStringLiteral("Coordinates are not in a correct UTM format and have not been exported to Google Earth.");
// The icons of the two waypoint styles: potential electrodes and GPS
// positions, current electrodes. Only named in the file, never fetched here.
inline constexpr char kPointIcon[] = "https://maps.google.com/mapfiles/kml/shapes/placemark_circle.png";
inline constexpr char kCurrentIcon[] = "https://maps.google.com/mapfiles/kml/shapes/placemark_square.png";
}  // namespace GpsTrackText

// A row's stored position (degrees x 100 + minutes) in signed decimal
// degrees, each step in single precision as the track files have always been
// written; the latitude rounded to a float, the longitude not. A row without
// a record reads 0, 0.
void GetGpsLatLong(const TKytral& data, int row, double& latitude, double& longitude);

// The PCX5 track text; empty when no row carries a position.
void ExportTrackPcx5(TKytral& data, const TRowKeepList& rows);
// The GPX 1.1 track; header and closing part also without a position.
void ExportTrackGpx(TKytral& data, const TRowKeepList& rows);
// The KML 2.2 line string, the document named by name, the placemark by its
// file-name part.
void ExportTrackKml(TKytral& data, const TRowKeepList& rows, const QString& name);
// The KML 2.2 point placemarks of the distinct positions: the rows' GPS
// positions, or, in electrode mode, the electrodes' x and y read as eastings
// and northings of the zone and hemisphere (potential electrodes in one
// style, current electrodes in the other). An electrode that is no UTM
// coordinate there is left out and the user told once, after the document.
// In GPS mode a position the library refuses ends the writer with its error.
void ExportKmlWaypoints(TKytral& data, const TRowKeepList& rows, const QString& name, bool electrodeMode, int zone,
                        const QString& hemisphere);

// Text as the content of an XML element or attribute: & < > " ' escaped,
// every other character kept, in UTF-8.
QByteArray XmlText(const QString& text);
