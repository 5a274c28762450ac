/*
 * Reads the points of a GPS file in one of three formats (GPX, KML, PCX5) through a
 * format-specific walker. OpenGpsFile gives a device: the file itself when it opens and tells its
 * size, else the bytes loaded up to kMaxGpsFileBytes. ReadGpsPoints feeds each walked item to a
 * PointSink, which keeps at most `capacity` points and tells the walker when to stop. When a
 * GpsPointList is given, it receives every item, position or not, and the walk runs to the file's
 * end. A damaged spot becomes a message saying whether points before it were kept. CountGpsPoints
 * and ReadGpsFile wrap this for array callers.
 */
#include "positioning/GpsFile.h"

#include "platform/MemoryStream.h"
#include "positioning/GpsPointList.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// A GPX point nearer than this to latitude 0, longitude 0 (in the sum of the
// two) is taken for a receiver's empty fix.
constexpr double kNoPosition = 0.00001;

bool IsPosition(float latitude, float longitude)
{
    // The check runs on the float values: latitude 0.000003 and longitude 0.000004 sum to
    // 0.000007, not above 0.00001, so that point is an empty fix.
    return double(std::fabs(latitude) + std::fabs(longitude)) > kNoPosition;
}

QString TooLarge(const QString& fileName)
{
    return QStringLiteral("%1: the GPS file is larger than %2 MiB and was not read.")
        .arg(fileName)
        .arg(kMaxGpsFileBytes / (1024 * 1024));
}

// What the user is told of a file damaged at `damage`.
QString DamagedFileText(const QString& fileName, const QString& damage, bool pointsRead)
{
    const QString text = QStringLiteral("%1: the GPS file is damaged at %2").arg(fileName, damage);
    return pointsRead ? text + QStringLiteral("; the points before it were read.") : text + u'.';
}

// Appends points while there is room. The read goes on while there is, or
// while it makes the picker's list of the whole file.
class PointSink {
public:
    PointSink(std::vector<GpsPoint>& points, qsizetype capacity, bool wholeFile)
        : m_points(points), m_capacity(capacity), m_wholeFile(wholeFile)
    {
    }

    bool GoesOn() const { return m_wholeFile || HasRoom(); }
    // A point past the capacity is dropped, but in whole-file mode the return stays true so the
    // list keeps filling.
    bool Add(double latitude, double longitude, double altitude)
    {
        if (HasRoom())
            m_points.push_back({float(latitude), float(longitude), float(altitude)});
        return GoesOn();
    }

private:
    bool HasRoom() const { return qsizetype(m_points.size()) < m_capacity; }

    std::vector<GpsPoint>& m_points;
    qsizetype m_capacity;
    bool m_wholeFile;
};

GpsWalkEnd ReadGpx(QIODevice& file, const QString& fileName, PointSink& sink, ProgressReporter& progress,
                   GpsPointList* list)
{
    GpxVisitor visitor;
    // The list gets every point, empty fixes included; an empty fix returns true so the walk goes
    // on without adding it to the sink.
    visitor.point = [&sink, list](const GpxPoint& point) {
        if (list)
            list->Add(point);
        if (!IsPosition(float(point.latitude), float(point.longitude)))
            return true;
        return sink.Add(point.latitude, point.longitude, point.altitude);
    };
    if (list) {
        visitor.trackStart = [list] { list->AddTrackStart(); };
        visitor.trackName = [list](const QString& name) { list->AddTrackName(name); };
    }
    return WalkGpx(file, fileName, visitor, progress);
}

GpsWalkEnd ReadKml(QIODevice& file, PointSink& sink, ProgressReporter& progress, GpsPointList* list)
{
    return WalkKml(
        file,
        [&sink, list](const KmlTuple& tuple) {
            if (list)
                list->Add(tuple);
            // A KML tuple missing latitude or longitude is listed but not kept as a point.
            if (!tuple.longitude || !tuple.latitude)
                return true;
            return sink.Add(*tuple.latitude, *tuple.longitude, tuple.altitude);
        },
        progress);
}

GpsWalkEnd ReadPcx5(QIODevice& file, const QString& fileName, PointSink& sink, ProgressReporter& progress,
                    GpsPointList* list)
{
    return WalkPcx5(
        file,
        [&](const QString& line, qint64 number) {
            if (list)
                list->AddLine(line);
            const std::optional<Pcx5Fields> fields = SplitPcx5Line(line);
            if (!fields)
                return true;
            // South and west negate the parsed value; an empty altitude text counts as 0.
            const double latitude = GpsNumber(fields->latitude, fileName, number);
            const double longitude = GpsNumber(fields->longitude, fileName, number);
            const QStringView altitude = Pcx5AltitudeText(fields->afterLongitude);
            return sink.Add(fields->south ? -latitude : latitude, fields->west ? -longitude : longitude,
                            altitude.isEmpty() ? 0.0 : GpsNumber(altitude, fileName, number));
        },
        progress);
}

}  // namespace

GpsFileSource OpenGpsFile(const QString& fileName)
{
    GpsFileSource source;
    const GpsFileKind kind = GpsFileKindOf(fileName);
    // An unknown kind or a missing file gives a source with no device and no problem text.
    if (kind == GpsFileKind::None || !QFileInfo::exists(fileName))
        return source;
    auto file = std::make_unique<QFile>(fileName);
    // Only a seekable, opened file is size-checked up front and read in place.
    if (file->open(QIODevice::ReadOnly) && !file->isSequential()) {
        if (file->size() > kMaxGpsFileBytes) {
            source.problem = TooLarge(fileName);
            return source;
        }
        source.device = std::move(file);
    } else {
        // A pipe or a device tells no size, and a file that does not open
        // tells why: both as the byte stream reads them, up to the bound.
        MemoryStream stream;
        try {
            // A false return means the bound was exceeded; a FileError's text becomes the problem.
            if (!stream.LoadFromFile(fileName, kMaxGpsFileBytes)) {
                source.problem = TooLarge(fileName);
                return source;
            }
        } catch (const FileError& error) {
            source.problem = error.Text();
            return source;
        }
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(stream.Bytes());
        buffer->open(QIODevice::ReadOnly);
        source.device = std::move(buffer);
    }
    // The kind is set only once a device exists.
    source.kind = kind;
    return source;
}

GpsFilePoints ReadGpsPoints(QIODevice& file, GpsFileKind kind, const QString& fileName, qsizetype capacity,
                            ProgressReporter& progress, GpsPointList* list)
{
    GpsFilePoints read;
    // The list is reset to the file's kind before the walk, so nothing from an earlier read
    // remains.
    if (list)
        *list = GpsPointList(kind);
    PointSink sink(read.points, capacity, list != nullptr);
    // With capacity 0 and no list there is nothing to collect, so the file is not walked.
    if (!sink.GoesOn())
        return read;
    GpsWalkEnd end;
    switch (kind) {
    case GpsFileKind::Gpx:
        end = ReadGpx(file, fileName, sink, progress, list);
        break;
    case GpsFileKind::Kml:
        end = ReadKml(file, sink, progress, list);
        break;
    case GpsFileKind::Pcx5:
        end = ReadPcx5(file, fileName, sink, progress, list);
        break;
    case GpsFileKind::None:
        break;
    }
    // The problem text only says "points before it were read" when at least one point was kept.
    if (!end.damage.isEmpty())
        read.problem = DamagedFileText(fileName, end.damage, !read.points.empty());
    read.cancelled = end.cancelled;
    return read;
}

GpsFilePoints ReadGpsPoints(const QByteArray& bytes, GpsFileKind kind, const QString& fileName, qsizetype capacity,
                            GpsPointList* list)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // A read from memory reports no progress.
    return ReadGpsPoints(buffer, kind, fileName, capacity, NullProgress::Instance(), list);
}

GpsFilePoints ReadGpsPoints(const QString& fileName, qsizetype capacity, ProgressReporter& progress,
                            GpsPointList* list)
{
    const GpsFileSource source = OpenGpsFile(fileName);
    // Without a device the result carries OpenGpsFile's problem, which is empty for an unknown
    // kind or a missing file.
    if (!source.device)
        return {{}, source.problem, false};
    return ReadGpsPoints(*source.device, source.kind, fileName, capacity, progress, list);
}

qint32 CountGpsPoints(const QString& fileName, QString* problem)
{
    // The capacity is the largest qint32, so every position counts and the size fits the return
    // type.
    GpsFilePoints read = ReadGpsPoints(fileName, std::numeric_limits<qint32>::max());
    if (problem)
        *problem = std::move(read.problem);
    return qint32(read.points.size());
}

void ReadGpsFile(const QString& fileName, float* latitudes, float* longitudes, float* altitudes, qint32& count,
                 QString* problem)
{
    // `count` is the arrays' room on entry (a negative value is read as 0) and the number of
    // points filled on return.
    GpsFilePoints read = ReadGpsPoints(fileName, std::max<qint32>(count, 0));
    count = qint32(read.points.size());
    for (qint32 i = 0; i < count; ++i) {
        latitudes[i] = read.points[std::size_t(i)].latitude;
        longitudes[i] = read.points[std::size_t(i)].longitude;
        altitudes[i] = read.points[std::size_t(i)].altitude;
    }
    if (problem)
        *problem = std::move(read.problem);
}
