/*
 * Turns what a GPS file read gives into compact picker entries and makes each entry's text only
 * when asked for it. A point entry holds its three numbers and may hold an index into m_texts. An
 * entry that is not a point holds only such an index. Line formats the numbers with fixed digit
 * patterns and the caller's separators. ParseGpsPointLine goes the other way and reads the
 * latitude and longitude texts back out of such a line, or out of a PCX5 line through its field
 * splitter.
 */
#include "positioning/GpsPointList.h"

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

QString Signed(bool negative, QStringView digits)
{
    return (negative ? QStringLiteral("-") : QString()) + digits.toString();
}

}  // namespace

QString GpsPointList::Line(qsizetype index, const NumberSeparators& separators) const
{
    const Entry& entry = m_entries[std::size_t(index)];
    // A negative index gives an empty text, so a point without a name gets no "Name :" part.
    // AddLine always stores an index, so a line that is not a point is never empty by this route.
    const QString text = entry.text < 0 ? QString() : m_texts[entry.text];
    if (!entry.point)
        return text;
    return PointLine(entry.latitude, entry.longitude, entry.altitude, text, separators);
}

void GpsPointList::AddPoint(double latitude, double longitude, double altitude, const QString& name)
{
    Entry entry{latitude, longitude, altitude, -1, true};
    if (!name.isEmpty()) {
        // The index is taken before the append, so it is the slot the name lands in.
        entry.text = qint32(m_texts.size());
        m_texts.append(name);
    }
    m_entries.push_back(entry);
}

void GpsPointList::Add(const GpxPoint& point)
{
    // Only a point at exactly 0, 0 is dropped. A point with just one coordinate at 0 is listed.
    // The name is kept only for waypoints.
    if (point.latitude != 0 || point.longitude != 0)
        AddPoint(point.latitude, point.longitude, point.altitude, point.waypoint ? point.name : QString());
}

void GpsPointList::AddTrackStart()
{
    AddLine(QString());
}

void GpsPointList::AddTrackName(const QString& name)
{
    AddLine(QStringLiteral("Track : ") + name);
}

void GpsPointList::Add(const KmlTuple& tuple)
{
    // Each coordinate falls back separately to the last KML value, which is 0 before any has been
    // seen.
    m_kmlLongitude = tuple.longitude.value_or(m_kmlLongitude);
    m_kmlLatitude = tuple.latitude.value_or(m_kmlLatitude);
    AddPoint(m_kmlLatitude, m_kmlLongitude, tuple.altitude, QString());
}

void GpsPointList::AddLine(const QString& line)
{
    m_entries.push_back({0, 0, 0, qint32(m_texts.size()), false});
    m_texts.append(line);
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
    // The +4 and +5 skip the keys themselves. "Long:" is searched only after "Lat:", so a line
    // with them in the other order gives nothing.
    const QStringView latitude = SkipLeadingBlanks(line.sliced(latitudeKey + 4));
    const qsizetype longitudeKey = latitude.indexOf(u"Long:");
    if (longitudeKey < 0)
        return std::nullopt;
    const QStringView longitude = SkipLeadingBlanks(latitude.sliced(longitudeKey + 5));
    return GpsPointTexts{TextUpToBlank(latitude).toString(), TextUpToBlank(longitude).toString()};
}
