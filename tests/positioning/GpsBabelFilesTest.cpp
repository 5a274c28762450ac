/*
 * Checks the reader against files made by the external gpsbabel program. A CSV of five known
 * points is converted to GPX or KML as waypoints, a track, points or a line. ReadGpsPoints must
 * give the same points back in order, each within one float step. If gpsbabel cannot start, the
 * test fails at the wait.
 */
#include "positioning/GpsFile.h"

#include "tests/positioning/GpsFileFolder.h"

#include <QProcess>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct CsvPoint {
    double latitude;
    double longitude;
    double altitude;
};

// Values that each output keeps whole (KML writes six decimals of a position
// and two of an altitude).
const CsvPoint kCsvPoints[] = {
    {45.5, -1.25, 12.5},
    {-33.758335, 151.504176, 123.4},
    {48.85, 2.35, 35},
    {0.5, -0.75, -2.25},
    {60.123456, 24.654321, 1234.5},
};

QByteArray Csv()
{
    QByteArray csv = "Name,Latitude,Longitude,Altitude\n";
    int number = 1;
    for (const CsvPoint& point : kCsvPoints) {
        // Ten significant digits write each listed value exactly, for example -33.758335, and the
        // rows are named P1 to P5.
        csv += "P" + QByteArray::number(number++) + "," + QByteArray::number(point.latitude, 'g', 10) + "," +
               QByteArray::number(point.longitude, 'g', 10) + "," + QByteArray::number(point.altitude, 'g', 10) + "\n";
    }
    return csv;
}

void ExpectWithinOneFloatStep(float value, double expected)
{
    const float nearest = float(expected);
    // The tolerance is the gap from the float nearest the expected value to the next float toward
    // 2 * nearest + 1. For 45.5 that is the gap above it, 2^-18 or about 3.8e-6, well over the
    // 5e-7 that a six-decimal KML value can be off.
    EXPECT_LE(std::fabs(value - nearest), std::fabs(std::nextafter(nearest, 2 * nearest + 1) - nearest))
        << value << " for " << expected;
}

struct Conversion {
    const char* what;
    const char* output;
    QStringList arguments;
};

class GpsBabelFiles : public testing::TestWithParam<Conversion> {};

// What the users' own conversion program writes from a list of points, the
// reader gives back.
TEST_P(GpsBabelFiles, GiveThePointsTheyWereWrittenFrom)
{
    GpsFileFolder folder;
    const QString csv = folder.Write(QStringLiteral("p.csv"), Csv());
    const QString output = folder.Path(QString::fromLatin1(GetParam().output));
    QProcess gpsbabel;
    gpsbabel.start(QStringLiteral("gpsbabel"), QStringList{QStringLiteral("-i"), QStringLiteral("unicsv"),
                                                           QStringLiteral("-f"), csv} +
                                                   GetParam().arguments + QStringList{QStringLiteral("-F"), output});
    ASSERT_TRUE(gpsbabel.waitForFinished(30000)) << gpsbabel.errorString().toStdString();
    ASSERT_EQ(gpsbabel.exitCode(), 0) << gpsbabel.readAllStandardError().toStdString();

    const GpsFilePoints read = ReadGpsPoints(output);
    EXPECT_EQ(read.problem, QString());
    ASSERT_EQ(read.points.size(), std::size(kCsvPoints));
    for (std::size_t i = 0; i < read.points.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectWithinOneFloatStep(read.points[i].latitude, kCsvPoints[i].latitude);
        ExpectWithinOneFloatStep(read.points[i].longitude, kCsvPoints[i].longitude);
        ExpectWithinOneFloatStep(read.points[i].altitude, kCsvPoints[i].altitude);
    }
}

// The transform filter turns the waypoints into a track and deletes them, so only track points
// reach the reader. The KML options write either the points alone or the line alone. The output
// file's suffix picks the reader.
const Conversion kConversions[] = {
    {"GpxWaypoints", "w.gpx", {"-o", "gpx,gpxver=1.1"}},
    {"GpxTrack", "t.gpx", {"-x", "transform,trk=wpt,del", "-o", "gpx,gpxver=1.1"}},
    {"KmlPoints", "p.kml", {"-o", "kml,lines=0,points=1"}},
    {"KmlLine", "l.kml", {"-x", "transform,trk=wpt,del", "-o", "kml,points=0"}},
};

INSTANTIATE_TEST_SUITE_P(Outputs, GpsBabelFiles, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.what); });

}  // namespace
