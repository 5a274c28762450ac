#pragma once

#include "positioning/GpsFileWalk.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>
#include <vector>

// The points of a GPS file (GPX waypoints and track points, PCX5 track and
// waypoint lines, KML coordinate tuples) in file order: latitude and longitude
// in signed decimal degrees, altitude in metres, 0 when the file gives none.
struct GpsPoint {
    float latitude = 0;
    float longitude = 0;
    float altitude = 0;
};

struct GpsFilePoints {
    std::vector<GpsPoint> points;
    // For a damaged file, or one refused, the text the caller shows the user;
    // empty otherwise.
    QString problem;
};

// A GPS file is read whole; a larger one is refused before it is read.
inline constexpr qint64 kMaxGpsFileBytes = 256LL * 1024 * 1024;

// The bytes of a GPS file and its kind; the kind None, and no bytes, for a
// missing file or another suffix, and with the problem set for a file too
// large or unreadable.
struct GpsFileBytes {
    GpsFileKind kind = GpsFileKind::None;
    QByteArray bytes;
    QString problem;
};
GpsFileBytes LoadGpsFile(const QString& fileName);

// The points of the file's bytes, read as the kind says, up to capacity points
// (a GPX point at latitude and longitude 0 is no position and is passed over).
// A number that is no number raises NumberError.
GpsFilePoints ReadGpsPoints(const QByteArray& bytes, GpsFileKind kind, const QString& fileName,
                            qsizetype capacity = std::numeric_limits<qsizetype>::max());
// The same from the file; no point for a missing file or another suffix.
GpsFilePoints ReadGpsPoints(const QString& fileName, qsizetype capacity = std::numeric_limits<qsizetype>::max());

// The number of points the file gives, 0 when it gives none; the size for the
// arrays of ReadGpsFile. problem, when given, receives the file's problem.
qint32 CountGpsPoints(const QString& fileName, QString* problem = nullptr);
// Stores up to count points (count holds the arrays' capacity on entry) and
// sets count to the number stored.
void ReadGpsFile(const QString& fileName, float* latitudes, float* longitudes, float* altitudes, qint32& count,
                 QString* problem = nullptr);
