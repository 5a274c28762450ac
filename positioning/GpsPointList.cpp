#include "positioning/GpsPointList.h"

#include "platform/StringList.h"
#include "positioning/GpsFile.h"

namespace {

const QString kSeparator = QStringLiteral("     ");

QString PointLine(double latitude, double longitude, double altitude, const QString& name,
                  const NumberSeparators& separators)
{
    QString line = QStringLiteral("Lat: ") + FormatFloat(u"000.000000", latitude, separators) + kSeparator +
                   QStringLiteral("Long: ") + FormatFloat(u"000.000000", longitude, separators) + kSeparator +
                   QStringLiteral("Alt: ") + FormatFloat(u"000.000", altitude, separators);
    if (!name.isEmpty())
        line += kSeparator + QStringLiteral("Name : ") + name;
    return line;
}

QString ListGpx(const QByteArray& bytes, const QString& fileName, const NumberSeparators& separators,
                QStringList& lines)
{
    GpxVisitor visitor;
    visitor.point = [&](const GpxPoint& point) {
        if (point.latitude != 0 || point.longitude != 0)
            lines << PointLine(point.latitude, point.longitude, point.altitude,
                               point.waypoint ? point.name : QString(), separators);
        return true;
    };
    visitor.trackStart = [&lines] { lines << QString(); };
    visitor.trackName = [&lines](const QString& name) { lines << QStringLiteral("Track : ") + name; };
    return WalkGpx(bytes, fileName, visitor);
}

QString ListKml(const QByteArray& bytes, const QString& fileName, const NumberSeparators& separators,
                QStringList& lines)
{
    double longitude = 0;
    double latitude = 0;
    return WalkKml(bytes, fileName, [&](const KmlTuple& tuple) {
        longitude = tuple.longitude.value_or(longitude);
        latitude = tuple.latitude.value_or(latitude);
        lines << PointLine(latitude, longitude, tuple.altitude, QString(), separators);
        return true;
    });
}

QString Signed(bool negative, QStringView digits)
{
    return (negative ? QStringLiteral("-") : QString()) + digits.toString();
}

}  // namespace

GpsPointList ListGpsPoints(const QByteArray& bytes, GpsFileKind kind, const QString& fileName,
                           const NumberSeparators& separators)
{
    GpsPointList list;
    switch (kind) {
    case GpsFileKind::Gpx:
        list.problem = ListGpx(bytes, fileName, separators, list.lines);
        break;
    case GpsFileKind::Kml:
        list.problem = ListKml(bytes, fileName, separators, list.lines);
        break;
    case GpsFileKind::Pcx5:
        StringList::AppendCp1252Lines(list.lines, bytes);
        break;
    case GpsFileKind::None:
        break;
    }
    return list;
}

GpsPointList ListGpsPoints(const QString& fileName, const NumberSeparators& separators)
{
    const GpsFileBytes file = LoadGpsFile(fileName);
    if (!file.problem.isEmpty())
        return {{}, file.problem};
    return ListGpsPoints(file.bytes, file.kind, fileName, separators);
}

std::optional<GpsPointTexts> ParseGpsPointLine(QStringView line, GpsFileKind kind)
{
    if (kind == GpsFileKind::Pcx5) {
        const std::optional<Pcx5Fields> fields = SplitPcx5Line(line);
        if (!fields)
            return std::nullopt;
        return GpsPointTexts{Signed(fields->south, fields->latitude), Signed(fields->west, fields->longitude)};
    }
    if (kind == GpsFileKind::None)
        return std::nullopt;
    const qsizetype latitudeKey = line.indexOf(u"Lat:");
    if (latitudeKey < 0)
        return std::nullopt;
    const QStringView latitude = SkipLeadingBlanks(line.sliced(latitudeKey + 4));
    const qsizetype longitudeKey = latitude.indexOf(u"Long:");
    if (longitudeKey < 0)
        return std::nullopt;
    const QStringView longitude = SkipLeadingBlanks(latitude.sliced(longitudeKey + 5));
    return GpsPointTexts{TextUpToBlank(latitude).toString(), TextUpToBlank(longitude).toString()};
}
