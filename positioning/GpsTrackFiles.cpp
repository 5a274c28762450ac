/*
 * Writes the kept rows' GPS positions as PCX5, GPX and KML documents into the data set's text
 * stream. The stored positions are in degrees*100 + minutes form and are turned into decimal
 * degrees by PackedMagnitude and DecimalOf. ForEachGpsRow narrows ForEachKeptRecord to the rows
 * that carry a position. Each writer builds the whole document in memory and assigns it to the
 * stream once. The waypoint writer drops repeated positions with DistinctPoints. In electrode mode
 * it converts UTM electrode positions on several threads, each with its own cache, and then writes
 * them in row order.
 */
#include "positioning/GpsTrackFiles.h"

#include "common/ParallelRows.h"
#include "common/TKytral.h"
#include "platform/CFormat.h"
#include "platform/Interaction.h"
#include "platform/MakerSites.h"
#include "positioning/KeptRecords.h"
#include "positioning/TGeoCoordinate.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Written only before the first row with a position, so a file without one stays empty.
constexpr char kPcx5Header[] =
    "H  SOFTWARE NAME & VERSION\r\n"
    "I  PCX5 2.09\r\n"
    "\r\n"
    "H  R DATUM                IDX DA             DF             DX             DY             DZ\r\n"
    "M  G WGS 84               121 +0.000000e+000 +0.000000e+000 +0.000000e+000 +0.000000e+000 +0.000000e+000\r\n"
    "\r\n"
    "H  COORDINATE SYSTEM\r\n"
    "U  LAT LON DEG\r\n"
    "\r\n"
    "H  LATITUDE    LONGITUDE    DATE      TIME     ALT   ;track\r\n";

constexpr char kGpxNamespace[] = "http://www.topografix.com/GPX/1/1";
constexpr char kKmlStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://earth.google.com/kml/2.2\">\r\n"
    "<Document>\r\n";
constexpr char kKmlEnd[] = "</Document>\r\n</kml>\r\n";

// Whole degrees and the minutes as a fraction of a degree, as the positions
// have always been converted: the division and the fraction in float.
double PackedMagnitude(float packed)
{
    // Example: 4530 gives v = 45.3, whole = 45, and a fraction of about 0.3 * 5/3 = 0.5, so about
    // 45.5. For -115 the magnitude is 1 + 0.25 = 1.25, and Sign adds the minus.
    const float v = std::fabs(packed) / 100.0f;
    const float whole = std::trunc(v);
    const float fraction = float(double(v - whole) * 1.6666666666666667);
    return double(whole) + double(fraction);
}

double Sign(float packed)
{
    // -0 is not below 0, so it reads as positive.
    return packed < 0 ? -1.0 : 1.0;
}

bool HasGpsPosition(const TQuintMesure& record)
{
    return record.Latitude != 0 && record.Longitude != 0;
}

double MeanElectrodeZ(const TQuintMesure& record)
{
    // Summed in double so the four floats lose nothing before the division.
    return (double(record.zA) + double(record.zB) + double(record.zM) + double(record.zN)) / 4;
}

struct DecimalPosition {
    double latitude;
    double longitude;
};

DecimalPosition DecimalOf(const TQuintMesure& record)
{
    return {Sign(record.Latitude) * double(float(PackedMagnitude(record.Latitude))),
            Sign(record.Longitude) * PackedMagnitude(record.Longitude)};
}

// Calls work(record) for each kept row with a GPS position.
template <typename Work>
void ForEachGpsRow(TKytral& data, const TRowKeepList& rows, Work work)
{
    ForEachKeptRecord(data, rows, data.Progress(), [&](int, const TQuintMesure& record) {
        if (HasGpsPosition(record))
            work(record);
    });
}

QByteArray MakerAddress()
{
    const QString host = MakerSites::Defaults().webHost;
    return XmlText(host.contains(QLatin1String("://")) ? host : QStringLiteral("https://") + host);
}

QByteArray FileNamePart(const QString& name)
{
    return XmlText(QFileInfo(name).fileName());
}

// The points already written of one waypoint list, found by their exact
// latitude and longitude (-0 as 0). A position that is no number equals no
// point, so it is never found.
class DistinctPoints {
public:
    // True the first time a position is offered.
    bool Add(double latitude, double longitude)
    {
        // No entry is made, so each such position counts as new and is written every time it
        // comes.
        if (std::isnan(latitude) || std::isnan(longitude))
            return true;
        // Adding 0.0 turns -0.0 into +0.0, so both zeros share one bit pattern and one key.
        return m_points.insert({std::bit_cast<std::uint64_t>(latitude + 0.0),
                                std::bit_cast<std::uint64_t>(longitude + 0.0)}).second;
    }

private:
    struct Key {
        std::uint64_t latitude;
        std::uint64_t longitude;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            // Both coordinates' bits mixed, so near positions spread over the table.
            std::uint64_t h = k.latitude ^ (k.longitude * 0x9E3779B97F4A7C15ull);
            // The shifts and the multiplication carry the high bits into the low ones, so keys
            // that differ only in their high bits still hash apart.
            h ^= h >> 31;
            h *= 0xBF58476D1CE4E5B9ull;
            return std::size_t(h ^ (h >> 29));
        }
    };
    std::unordered_set<Key, KeyHash> m_points;
};

void AppendIconStyle(QByteArray& out, const char* icon)
{
    // Also closes the Style element, so each call must follow an opening <Style> that the caller
    // wrote.
    out += "\t\t<IconStyle>\r\n"
           "\t\t\t<scale>1</scale>\r\n"
           "\t\t\t<Icon>\r\n"
           "\t\t\t\t<href>";
    out += icon;
    out += "</href>\r\n"
           "\t\t\t</Icon>\r\n"
           "\t\t\t<hotSpot x=\"32\" y=\"1\" xunits=\"pixels\" yunits=\"pixels\"/>\r\n"
           "\t\t</IconStyle>\r\n"
           "\t\t<ListStyle>\r\n"
           "\t\t</ListStyle>\r\n"
           "\t</Style>\r\n";
}

enum class WaypointStyle { Point, Current };

// A placemark's numbers as they are written: "longitude,latitude" and the
// elevation, each "%f".
QByteArray LongitudeLatitudeText(const DecimalPosition& position)
{
    return CFormat("%f,%f", {position.longitude, position.latitude});
}

QByteArray ElevationText(double z)
{
    return CFormat("%f", {z});
}

// The two styles' placemarks differ in their style and their indent.
void AppendPlacemark(QByteArray& out, WaypointStyle style, const QByteArray& longitudeLatitude,
                     const QByteArray& elevation)
{
    const bool point = style == WaypointStyle::Point;
    // Point placemarks are indented by six tabs, current ones by seven.
    const QByteArrayView tabs = point ? "\t\t\t\t\t\t" : "\t\t\t\t\t\t\t";
    for (const QByteArrayView part :
         {QByteArrayView("<Placemark>\r\n<styleUrl>#"), QByteArrayView(point ? "bt" : "bt2"),
          QByteArrayView("</styleUrl>\r\n"), tabs, QByteArrayView("<name></name>\r\n"), tabs,
          QByteArrayView("<Point>\r\n<coordinates>"), QByteArrayView(longitudeLatitude), QByteArrayView(","),
          QByteArrayView(elevation), QByteArrayView("</coordinates>\r\n</Point>\r\n"), tabs,
          QByteArrayView("</Placemark>\r\n")})
        out.append(part);
}

// An electrode's position in degrees, with its text.
struct ProjectedPoint {
    DecimalPosition position;
    QByteArray text;
};

// Electrode positions read as UTM coordinates of one zone: each (x, y) is
// handed to the library once, a refused one remembered as refused.
class ProjectedPoints {
public:
    ProjectedPoints(int zone, const QString& hemisphere) : m_zone(zone), m_hemisphere(hemisphere) {}

    std::optional<ProjectedPoint> Find(float x, float y)
    {
        // The key is the exact bit patterns of x and y. Each distinct float pair is converted at
        // most once per converter.
        const std::uint64_t key = (std::uint64_t(std::bit_cast<std::uint32_t>(x)) << 32) | std::bit_cast<std::uint32_t>(y);
        const auto known = m_points.find(key);
        if (known != m_points.end())
            return known->second;
        std::optional<ProjectedPoint> position;
        try {
            const TGeoCoordinate point(m_zone, m_hemisphere, x, y);
            const DecimalPosition degrees{point.GetLatitude(), point.GetLongitude()};
            position = ProjectedPoint{degrees, LongitudeLatitudeText(degrees)};
        } catch (const std::exception&) {
        }
        // A refused pair is also stored, as no value, so the library is not asked about it again.
        m_points.emplace(key, position);
        return position;
    }

private:
    int m_zone;
    QString m_hemisphere;
    std::unordered_map<std::uint64_t, std::optional<ProjectedPoint>> m_points;
};

// The rows the writers walk: up to the first slot without a record.
int RowsWithRecords(const TKytral& data, const TRowKeepList& rows)
{
    // Capped both by the keep list and by the record slots.
    const int count = std::min<int>(int(rows.size()), TKytral::kMaxRecords);
    for (int row = 0; row < count; ++row) {
        if (!data.Record(row))
            return row;
    }
    return count;
}

}  // namespace

QByteArray XmlText(const QString& text)
{
    QByteArray out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size());
    // Works byte by byte on UTF-8. The bytes of a multi-byte sequence are never ASCII, so they
    // pass through unchanged and only the five ASCII characters are replaced.
    for (const char c : bytes) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

void GetGpsLatLong(const TKytral& data, int row, double& latitude, double& longitude)
{
    const TQuintMesure* record = data.Record(row);
    if (!record) {
        latitude = 0;
        longitude = 0;
        return;
    }
    const DecimalPosition position = DecimalOf(*record);
    latitude = position.latitude;
    longitude = position.longitude;
}

void ExportTrackPcx5(TKytral& data, const TRowKeepList& rows)
{
    QByteArray out;
    ForEachGpsRow(data, rows, [&](const TQuintMesure& record) {
        if (out.isEmpty())
            out += kPcx5Header;
        // Writes the hemisphere letter and then the magnitude. Example: latitude -115 becomes 'S'
        // and 1.25. The date and time are fixed, and the altitude is zA alone.
        CFormatAppend(out, "T  %c%-10.7f %c%-11.7f 01-JAN-01 00:00:00 %10.2f\r\n",
                      {(long long)(record.Latitude >= 0 ? 'N' : 'S'), double(float(PackedMagnitude(record.Latitude))),
                       (long long)(record.Longitude >= 0 ? 'E' : 'W'), double(float(PackedMagnitude(record.Longitude))),
                       double(record.zA)});
    });
    data.FTextStream.Assign(out);
}

void ExportTrackGpx(TKytral& data, const TRowKeepList& rows)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n";
    out += QByteArray("<gpx xmlns=\"") + kGpxNamespace +
           "\" creator=\"Vorlex II\" version=\"1.1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"" + kGpxNamespace + " http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n";
    out += "\r\n  <metadata>\r\n    <link href=\"" + MakerAddress() + "\">\r\n";
    out += "      <text>OSKA dazurezurir</text>\r\n"
           "    </link>\r\n"
           "  </metadata>\r\n"
           "  <trk>\r\n"
           "    <name>Vorlex track</name>\r\n"
           "    <trkseg>\r\n";
    ForEachGpsRow(data, rows, [&](const TQuintMesure& record) {
        const DecimalPosition position = DecimalOf(record);
        // The elevation here is zA, while both KML writers use the mean of the four electrode z
        // values.
        CFormatAppend(out, "      <trkpt lat=\"%.6f\" lon=\"%.6f\">\r\n        <ele>%.6f</ele>\r\n      </trkpt>\r\n",
                      {position.latitude, position.longitude, double(record.zA)});
    });
    out += "    </trkseg>\r\n  </trk>\r\n\r\n</gpx>\r\n";
    data.FTextStream.Assign(out);
}

void ExportTrackKml(TKytral& data, const TRowKeepList& rows, const QString& name)
{
    QByteArray out = kKmlStart;
    out += "\t<name>" + XmlText(name) + "</name>\r\n";
    out += "\t<Placemark>\r\n";
    out += "\t\t<name>" + FileNamePart(name) + "</name>\r\n";
    out += "        <visibility>1</visibility>\r\n"
           "        <Style>\r\n"
           "            <LineStyle id=\"khLineStyle989\">\r\n"
           "            <color>fff000ff</color>\r\n"
           "            </LineStyle>\r\n"
           "       </Style>\r\n"
           "\t\t<LineString>\r\n"
           "\t\t\t<tessellate>1</tessellate>\r\n"
           "\t\t\t<altitudeMode>clampToGround</altitudeMode>\r\n"
           "\t\t\t<coordinates>\r\n"
           "            ";
    ForEachGpsRow(data, rows, [&](const TQuintMesure& record) {
        const DecimalPosition position = DecimalOf(record);
        // KML puts longitude first. Each tuple ends with CR LF and a space.
        CFormatAppend(out, "%f,%f,%f\r\n ", {position.longitude, position.latitude, MeanElectrodeZ(record)});
    });
    out += "</coordinates>\r\n\t\t</LineString>\r\n\t</Placemark>\r\n";
    out += kKmlEnd;
    data.FTextStream.Assign(out);
}

void ExportKmlWaypoints(TKytral& data, const TRowKeepList& rows, const QString& name, bool electrodeMode, int zone,
                        const QString& hemisphere)
{
    QByteArray out = kKmlStart;
    out += "\t<name>" + FileNamePart(name) + "</name>\r\n";
    out += "\t<Style id=\"bt\">\r\n";
    AppendIconStyle(out, GpsTrackText::kPointIcon);
    out += "    <Style id=\"bt2\">\r\n";
    AppendIconStyle(out, GpsTrackText::kCurrentIcon);
    out += "   ";

    // There are two separate sets, so one position can be written once in each style.
    DistinctPoints pointList;
    DistinctPoints currentList;
    bool failed = false;
    const auto finish = [&] {
        out += kKmlEnd;
        data.FTextStream.Assign(out);
    };
    if (!electrodeMode) {
        try {
            ForEachGpsRow(data, rows, [&](const TQuintMesure& record) {
                const DecimalPosition position = DecimalOf(record);
                // The position is checked through the library, and its converted values are the
                // key for removing repeats. The placemark text still comes from the unconverted
                // position. A position the library refuses throws out of the walk.
                const TGeoCoordinate point(position.latitude, position.longitude);
                if (pointList.Add(point.GetLatitude(), point.GetLongitude()))
                    AppendPlacemark(out, WaypointStyle::Point, LongitudeLatitudeText(position),
                                    ElevationText(MeanElectrodeZ(record)));
            });
        } catch (...) {
            // The document up to the last point written stays in the stream.
            data.FTextStream.Assign(out);
            throw;
        }
        finish();
        return;
    }

    // The library's conversions are spread over the cores; the placemarks
    // are written in row order as each row's electrodes are known.
    const int count = RowsWithRecords(data, rows);
    // One thread per 4096 rows plus one, capped by the machine. Example: 10000 rows give 1 + 2 = 3
    // threads when at least 3 are available, and 0 rows give 1.
    const int threads = std::min(ProcessorThreadCount(), 1 + count / 4096);
    // One converter per thread index, so no cache is shared between threads. The max keeps at
    // least one converter if the machine count comes back below 1.
    std::vector<ProjectedPoints> converters(std::size_t(std::max(threads, 1)), ProjectedPoints(zone, hemisphere));
    struct ConvertedRow {
        std::array<std::optional<ProjectedPoint>, 4> electrodes;
        QByteArray elevation;
    };
    // One slot per row. The first callback fills it and the second reads it.
    std::vector<ConvertedRow> converted(static_cast<std::size_t>(count));
    // M, N (potential), A, B (current).
    const auto electrodes = [](const TQuintMesure& r) {
        return std::array<std::pair<float, float>, 4>{{{r.xM, r.yM}, {r.xN, r.yN}, {r.xA, r.yA}, {r.xB, r.yB}}};
    };
    RunRowsInParallel(
        0, count, threads,
        [&](int thread, int row) {
            // Rows not kept leave their slot empty. The writing callback skips them too.
            if (rows[std::size_t(row)].Kept) {
                // Rows below count have records, as RowsWithRecords found.
                const TQuintMesure& record = *data.Record(row);
                ConvertedRow& done = converted[std::size_t(row)];
                const auto positions = electrodes(record);
                for (std::size_t k = 0; k < 4; ++k)
                    done.electrodes[k] = converters[std::size_t(thread)].Find(positions[k].first, positions[k].second);
                done.elevation = ElevationText(MeanElectrodeZ(record));
            }
            return true;
        },
        [&](int row) {
            if (!rows[std::size_t(row)].Kept)
                return true;
            const ConvertedRow& done = converted[std::size_t(row)];
            for (std::size_t k = 0; k < 4; ++k) {
                const std::optional<ProjectedPoint>& point = done.electrodes[k];
                if (!point) {
                    // Only this electrode is left out. The row's other electrodes are still
                    // written.
                    failed = true;
                    continue;
                }
                // Indices 0 and 1 are M and N, so they get the potential style.
                const WaypointStyle style = k < 2 ? WaypointStyle::Point : WaypointStyle::Current;
                DistinctPoints& list = style == WaypointStyle::Point ? pointList : currentList;
                // Repeats are found by the converted degrees, not by the input x and y.
                if (list.Add(point->position.latitude, point->position.longitude))
                    AppendPlacemark(out, style, point->text, done.elevation);
            }
            return true;
        });
    finish();
    // The message comes after the document is in the stream, at most once however many electrodes
    // failed.
    if (failed)
        data.UserInteraction().ShowMessage(GpsTrackText::BadUtm);
}
