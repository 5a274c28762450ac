// The GPS file reader and the point picker's list over the same bytes.
#include "tests/fuzz/FuzzTargets.h"

#include "platform/NumberFormat.h"
#include "positioning/GpsFile.h"
#include "positioning/GpsPointList.h"

#include <QByteArray>
#include <cstdlib>

namespace {

// The first byte chooses the kind: '0' GPX, '1' PCX5, '2' KML.
constexpr GpsFileKind kKinds[] = {GpsFileKind::Gpx, GpsFileKind::Pcx5, GpsFileKind::Kml};

// A read up to a capacity gives the first points of the whole read.
void CheckCapacity(const QByteArray& bytes, GpsFileKind kind, const QString& name, const GpsFilePoints& all)
{
    const GpsFilePoints few = ReadGpsPoints(bytes, kind, name, 2);
    const std::size_t expected = std::min<std::size_t>(all.points.size(), 2);
    if (few.points.size() != expected)
        std::abort();
    for (std::size_t i = 0; i < expected; ++i) {
        if (few.points[i].latitude != all.points[i].latitude || few.points[i].longitude != all.points[i].longitude)
            std::abort();
    }
}

// Each point line of the list is taken back by OK.
void CheckList(const GpsPointList& list, GpsFileKind kind)
{
    const NumberSeparators point = NumberSeparators::Point();
    for (qsizetype i = 0; i < list.Count(); ++i) {
        const QString line = list.Line(i, point);
        if (kind != GpsFileKind::Pcx5 && line.startsWith(u"Lat: ") && !ParseGpsPointLine(line, kind))
            std::abort();
        if (kind == GpsFileKind::Pcx5)
            ParseGpsPointLine(line, kind);
    }
}

}  // namespace

int FuzzGpsFile(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const GpsFileKind kind = kKinds[data[0] % std::size(kKinds)];
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    static const QString name = QStringLiteral("fuzz");
    // The points and the list of the whole file, from one read as the
    // commands make it.
    GpsPointList list;
    GpsFilePoints all;
    try {
        all = ReadGpsPoints(bytes, kind, name, std::numeric_limits<qsizetype>::max(), &list);
    } catch (const NumberError&) {
        return 0;
    }
    CheckCapacity(bytes, kind, name, all);
    CheckList(list, kind);
    return 0;
}
