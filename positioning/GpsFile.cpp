#include "positioning/GpsFile.h"

#include "platform/MemoryStream.h"
#include "platform/StringList.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// A GPX point nearer than this to latitude 0, longitude 0 (in the sum of the
// two) is taken for a receiver's empty fix.
constexpr double kNoPosition = 0.00001;

bool IsPosition(float latitude, float longitude)
{
    return double(std::fabs(latitude) + std::fabs(longitude)) > kNoPosition;
}

// Appends points while there is room; false once the capacity is reached.
class PointSink {
public:
    PointSink(std::vector<GpsPoint>& points, qsizetype capacity) : m_points(points), m_capacity(capacity) {}

    bool HasRoom() const { return qsizetype(m_points.size()) < m_capacity; }
    bool Add(double latitude, double longitude, double altitude)
    {
        m_points.push_back({float(latitude), float(longitude), float(altitude)});
        return HasRoom();
    }

private:
    std::vector<GpsPoint>& m_points;
    qsizetype m_capacity;
};

QString ReadGpx(const QByteArray& bytes, const QString& fileName, PointSink& sink)
{
    GpxVisitor visitor;
    visitor.point = [&sink](const GpxPoint& point) {
        if (!IsPosition(float(point.latitude), float(point.longitude)))
            return true;
        return sink.Add(point.latitude, point.longitude, point.altitude);
    };
    return WalkGpx(bytes, fileName, visitor);
}

QString ReadKml(const QByteArray& bytes, const QString& fileName, PointSink& sink)
{
    return WalkKml(bytes, fileName, [&sink](const KmlTuple& tuple) {
        if (!tuple.longitude || !tuple.latitude)
            return true;
        return sink.Add(*tuple.latitude, *tuple.longitude, tuple.altitude);
    });
}

void ReadPcx5(const QByteArray& bytes, const QString& fileName, PointSink& sink)
{
    QStringList lines;
    StringList::AppendCp1252Lines(lines, bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<Pcx5Fields> fields = SplitPcx5Line(lines[i]);
        if (!fields)
            continue;
        const qint64 line = i + 1;
        const double latitude = GpsNumber(fields->latitude, fileName, line);
        const double longitude = GpsNumber(fields->longitude, fileName, line);
        const QStringView altitude = Pcx5AltitudeText(fields->afterLongitude);
        if (!sink.Add(fields->south ? -latitude : latitude, fields->west ? -longitude : longitude,
                      altitude.isEmpty() ? 0.0 : GpsNumber(altitude, fileName, line)))
            return;
    }
}

}  // namespace

GpsFileBytes LoadGpsFile(const QString& fileName)
{
    GpsFileBytes file;
    const GpsFileKind kind = GpsFileKindOf(fileName);
    if (kind == GpsFileKind::None || !QFileInfo::exists(fileName))
        return file;
    MemoryStream stream;
    try {
        if (!stream.LoadFromFile(fileName, kMaxGpsFileBytes)) {
            file.problem = QStringLiteral("%1: the GPS file is larger than %2 MiB and was not read.")
                               .arg(fileName)
                               .arg(kMaxGpsFileBytes / (1024 * 1024));
            return file;
        }
    } catch (const FileError& error) {
        file.problem = error.Text();
        return file;
    }
    file.kind = kind;
    file.bytes = stream.Bytes();
    return file;
}

GpsFilePoints ReadGpsPoints(const QByteArray& bytes, GpsFileKind kind, const QString& fileName, qsizetype capacity)
{
    GpsFilePoints read;
    PointSink sink(read.points, capacity);
    if (!sink.HasRoom())
        return read;
    switch (kind) {
    case GpsFileKind::Gpx:
        read.problem = ReadGpx(bytes, fileName, sink);
        break;
    case GpsFileKind::Kml:
        read.problem = ReadKml(bytes, fileName, sink);
        break;
    case GpsFileKind::Pcx5:
        ReadPcx5(bytes, fileName, sink);
        break;
    case GpsFileKind::None:
        break;
    }
    return read;
}

GpsFilePoints ReadGpsPoints(const QString& fileName, qsizetype capacity)
{
    const GpsFileBytes file = LoadGpsFile(fileName);
    if (!file.problem.isEmpty())
        return {{}, file.problem};
    return ReadGpsPoints(file.bytes, file.kind, fileName, capacity);
}

qint32 CountGpsPoints(const QString& fileName, QString* problem)
{
    GpsFilePoints read = ReadGpsPoints(fileName, std::numeric_limits<qint32>::max());
    if (problem)
        *problem = std::move(read.problem);
    return qint32(read.points.size());
}

void ReadGpsFile(const QString& fileName, float* latitudes, float* longitudes, float* altitudes, qint32& count,
                 QString* problem)
{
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
