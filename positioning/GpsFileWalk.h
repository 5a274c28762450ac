#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

class ProgressReporter;
class QIODevice;

// The passes over a GPS file that the point reader and the point picker share:
// each gives the file's own values in file order and leaves choosing and
// storing to its caller. Numbers are always read with a point.

enum class GpsFileKind { None, Gpx, Pcx5, Kml };

// By the file name's suffix, in any case: ".gpx", ".trk" or ".kml".
GpsFileKind GpsFileKindOf(const QString& fileName);

// A number of a GPS file, with a point; raises NumberError naming the file and
// line when the text is no number a float can hold.
double GpsNumber(QStringView text, const QString& fileName, qint64 line);
// The same, nothing for such a text.
std::optional<double> OptionalGpsNumber(QStringView text);

// A waypoint or track point of a GPX file as it stands there. A point without a
// longitude attribute has longitude, altitude and name left empty.
struct GpxPoint {
    bool waypoint = false;
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    QString name;
};

struct GpxVisitor {
    // Called at the end of each point; false ends the walk.
    std::function<bool(const GpxPoint&)> point;
    // Called at the start of each track, and for the name of the track.
    std::function<void()> trackStart;
    std::function<void(const QString&)> trackName;
};

// One tuple of a KML coordinates element: longitude and latitude when they are
// numbers, the altitude 0 when it is none or absent.
struct KmlTuple {
    std::optional<double> longitude;
    std::optional<double> latitude;
    double altitude = 0;
};

// How a walk over a GPS file ended.
struct GpsWalkEnd {
    // Where the file is damaged, and why: "line 3, column 7 (...)"; empty
    // when the file was read to its end or the visitor stopped.
    QString damage;
    // The progress asked the walk to stop: what it gave is to be dropped.
    bool cancelled = false;
};

// Each walk reads the device from its start to its end in pieces, so that
// only the values it gives are held; it moves the progress (0 to 1000) with
// the bytes read and stops when the progress asks it to.
GpsWalkEnd WalkGpx(QIODevice& file, const QString& fileName, const GpxVisitor& visitor, ProgressReporter& progress);
// Calls tuple for every tuple of every coordinates element; false ends the walk.
GpsWalkEnd WalkKml(QIODevice& file, const std::function<bool(const KmlTuple&)>& tuple, ProgressReporter& progress);
// Calls line for every line of the text (numbered from 1), split as the
// program's string lists split it; false ends the walk.
GpsWalkEnd WalkPcx5(QIODevice& file, const std::function<bool(const QString& line, qint64 number)>& line,
                    ProgressReporter& progress);

// The most characters the entities of a GPX or KML file of that many bytes may
// add to its text: at the reference that would pass it the file counts as
// damaged. A file's own text is never longer than the file, so with its
// entities it stays within twice its size, or 64 Ki characters more for a
// small one.
qint64 GpsEntityGrowthBound(qint64 fileBytes);

// The position fields of a PCX5 track or waypoint line (one that begins with
// "T" or "W"): the text after the latitude letter up to the first blank, the
// same after the longitude letter, and what follows the longitude.
struct Pcx5Fields {
    bool south = false;
    QStringView latitude;
    bool west = false;
    QStringView longitude;
    QStringView afterLongitude;
};

// Nothing for a line that is no such line or lacks either letter.
std::optional<Pcx5Fields> SplitPcx5Line(QStringView line);
// The altitude field of what follows the longitude: past the date and the
// time, up to the first blank or the line's end; empty when there is none.
QStringView Pcx5AltitudeText(QStringView afterLongitude);

// A field of a line: the text up to its first blank, or all of it.
QStringView TextUpToBlank(QStringView text);
// The text without its leading blanks and control characters.
QStringView SkipLeadingBlanks(QStringView text);
