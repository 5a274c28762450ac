#pragma once

#include "platform/Progress.h"
#include "positioning/GpsFileWalk.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <limits>
#include <memory>
#include <vector>

class GpsPointList;
class QIODevice;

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
    // The progress asked the read to stop: the points are to be dropped.
    bool cancelled = false;
};

// A larger GPS file is refused before it is read.
inline constexpr qint64 kMaxGpsFileBytes = 256LL * 1024 * 1024;

// A GPS file opened for reading, and its kind; the kind None, and no device,
// for a missing file or another suffix, and with the problem set for a file
// too large or unreadable.
struct GpsFileSource {
    GpsFileKind kind = GpsFileKind::None;
    std::unique_ptr<QIODevice> device;
    QString problem;
};
GpsFileSource OpenGpsFile(const QString& fileName);

// The points of the file, read as the kind says, up to capacity points (a GPX
// point at latitude and longitude 0 is no position and is passed over), with
// the progress of the read. A number that is no number raises NumberError.
// With list, the same read makes the point picker's list of the whole file.
GpsFilePoints ReadGpsPoints(QIODevice& file, GpsFileKind kind, const QString& fileName, qsizetype capacity,
                            ProgressReporter& progress, GpsPointList* list = nullptr);
GpsFilePoints ReadGpsPoints(const QByteArray& bytes, GpsFileKind kind, const QString& fileName,
                            qsizetype capacity = std::numeric_limits<qsizetype>::max(), GpsPointList* list = nullptr);
// The same from the file; no point for a missing file or another suffix.
GpsFilePoints ReadGpsPoints(const QString& fileName, qsizetype capacity = std::numeric_limits<qsizetype>::max(),
                            ProgressReporter& progress = NullProgress::Instance(), GpsPointList* list = nullptr);

// The number of points the file gives, 0 when it gives none; the size for the
// arrays of ReadGpsFile. problem, when given, receives the file's problem.
qint32 CountGpsPoints(const QString& fileName, QString* problem = nullptr);
// Stores up to count points (count holds the arrays' capacity on entry) and
// sets count to the number stored.
void ReadGpsFile(const QString& fileName, float* latitudes, float* longitudes, float* altitudes, qint32& count,
                 QString* problem = nullptr);
