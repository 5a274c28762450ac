/*
 * Tests the list of lines that the point picker shows for a GPS file, built while ReadGpsPoints
 * reads the file, and ParseGpsPointLine, which takes the latitude and longitude texts back out of
 * such a line. Each format has a case. GPX waypoints list elevation and name. GPX tracks list an
 * empty line and a "Track :" line per track. KML lists one line per coordinate tuple. PCX5 lines
 * appear exactly as in the file, and a file with another suffix gives no list. A damaged file
 * lists the points read before the damage and reports where it broke.
 */
#include "positioning/GpsPointList.h"

#include "positioning/GpsFile.h"
#include "tests/positioning/GpsFileFolder.h"
#include "tests/support/RegionalText.h"

#include <gtest/gtest.h>

namespace {

// The picker's list of a file, made in the read of its points, with every
// line it shows; the problem of the read.
struct Listed {
    QStringList lines;
    QString problem;
};

// Reads the file with ReadGpsPoints and formats each listed line with the given separators.
Listed ListOf(const QString& path, const NumberSeparators& separators)
{
    GpsPointList list;
    const GpsFilePoints read = ReadGpsPoints(path, 0, NullProgress::Instance(), &list);
    Listed listed{{}, read.problem};
    for (qsizetype i = 0; i < list.Count(); ++i)
        listed.lines << list.Line(i, separators);
    return listed;
}

const QString kPcx5Line = QStringLiteral("T  S12.5000000 W045.2500000 01-JAN-01 00:00:00     123.45");

struct ListCase {
    const char* what;
    const char* fileName;
    QByteArray content;
    // Numbers with a point, as the regional settings write them in the list
    // (the lines of a PCX5 track stand as the file has them).
    QStringList lines;
};

class GpsPointListing : public testing::TestWithParam<ListCase> {};

TEST_P(GpsPointListing, ListsThePointsOfTheFile)
{
    GpsFileFolder folder;
    const ListCase& c = GetParam();
    const QString path = folder.Write(QString::fromLatin1(c.fileName), c.content);
    const Listed list = ListOf(path, NumberSeparators::Regional());
    // PCX5 lines are compared as they stand. Every other kind goes through Regional, which swaps
    // the decimal point for the regional one.
    EXPECT_EQ(list.lines, GpsFileKindOf(path) == GpsFileKind::Pcx5 ? c.lines : Regional(c.lines));
    EXPECT_EQ(list.problem, QString());
}

// The KML case shows that a field which is not a number keeps the previous tuple's value: after
// "1,2", "x,y,7" lists latitude 2 and longitude 1, and "3,z,8" keeps latitude 2. In GPX, a missing
// elevation is listed as 0.
const ListCase kListCases[] = {
    {"GpxWaypointWithItsNameOnTheNextLines", "w.gpx",
     "<gpx>\n<wpt lat=\"45.5\" lon=\"-1.25\">\n<ele>12.5</ele>\n<name>P1</name>\n</wpt>\n"
     "<wpt lat=\"1\" lon=\"2\"><name>N\xc3\xa9ron</name><ele>-3</ele></wpt>\n"
     "<wpt lat=\"3\" lon=\"4\"/>\n</gpx>\n",
     {"Lat: 045.500000     Long: -001.250000     Alt: 012.500     Name : P1",
      QString::fromUtf8("Lat: 001.000000     Long: 002.000000     Alt: -003.000     Name : N\xc3\xa9ron"),
      "Lat: 003.000000     Long: 004.000000     Alt: 000.000"}},
    {"GpxTracksWithTheirNames", "t.gpx",
     "<gpx><trk>\n<name>Line 1</name>\n<trkseg><trkpt lat=\"-12.5\" lon=\"0\"><ele>123.4</ele><name>x</name></trkpt>\n"
     "<trkpt lat=\"0\" lon=\"0\"/><trkpt lat=\"0.000001\" lon=\"0\"/></trkseg></trk>\n"
     "<trk><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk></gpx>",
     {"", "Track : Line 1", "Lat: -012.500000     Long: 000.000000     Alt: 123.400",
      "Lat: 000.000001     Long: 000.000000     Alt: 000.000", "", "Lat: 001.000000     Long: 001.000000     Alt: 000.000"}},
    {"KmlTuplesOneLineEach", "p.kml",
     "<kml><Placemark><Point><coordinates>2.35,48.85,35</coordinates></Point></Placemark>\n"
     "<Placemark><LineString><coordinates>\n 1,2 x,y,7 3,z,8 \n</coordinates></LineString></Placemark></kml>",
     {"Lat: 048.850000     Long: 002.350000     Alt: 035.000", "Lat: 002.000000     Long: 001.000000     Alt: 000.000",
      "Lat: 002.000000     Long: 001.000000     Alt: 007.000", "Lat: 002.000000     Long: 003.000000     Alt: 008.000"}},
    {"Pcx5LinesAsTheyStand", "t.trk", "H  LATITUDE    LONGITUDE\r\n\r\n" + kPcx5Line.toLatin1() + "\r\n",
     {"H  LATITUDE    LONGITUDE", "", kPcx5Line}},
    {"NoListForAnotherSuffix", "t.txt", "<gpx><wpt lat=\"1\" lon=\"2\"/></gpx>", {}},
};

INSTANTIATE_TEST_SUITE_P(Files, GpsPointListing, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.what); });

TEST(GpsPointListing, ListsThePointsBeforeTheDamageAndSaysSo)
{
    GpsFileFolder folder;
    const QString path = folder.Write(QStringLiteral("cut.gpx"), "<gpx><wpt lat=\"1\" lon=\"2\"/>\n<wpt lat=\"3\" lon=");
    const Listed list = ListOf(path, NumberSeparators::Point());
    // Only the complete first waypoint is listed.
    EXPECT_EQ(list.lines, QStringList{QStringLiteral("Lat: 001.000000     Long: 002.000000     Alt: 000.000")});
    EXPECT_TRUE(list.problem.startsWith(path + QStringLiteral(": the GPS file is damaged at line 2")))
        << list.problem.toStdString();
}

TEST(GpsPointLine, GivesTheTextsOfTheLatitudeAndLongitude)
{
    const struct {
        QString line;
        GpsFileKind kind;
        std::optional<std::pair<QString, QString>> texts;
    } cases[] = {
        {Regional("Lat: 045.500000     Long: -001.250000     Alt: 012.500     Name : P1"), GpsFileKind::Gpx,
         std::pair{Regional("045.500000"), Regional("-001.250000")}},
        {QStringLiteral("Lat:\t1.5 Long:  -2"), GpsFileKind::Kml, std::pair{QStringLiteral("1.5"), QStringLiteral("-2")}},
        {QStringLiteral("Track : Lat"), GpsFileKind::Gpx, std::nullopt},
        {QStringLiteral("Lat: 1.5"), GpsFileKind::Gpx, std::nullopt},
        {QString(), GpsFileKind::Kml, std::nullopt},
        {kPcx5Line, GpsFileKind::Pcx5, std::pair{QStringLiteral("-12.5000000"), QStringLiteral("-045.2500000")}},
        {QStringLiteral("W  N1.5 E2.5"), GpsFileKind::Pcx5, std::pair{QStringLiteral("1.5"), QStringLiteral("2.5")}},
        {QStringLiteral("H  LATITUDE    LONGITUDE    DATE      TIME     ALT   ;track"), GpsFileKind::Pcx5,
         std::nullopt},
        {QStringLiteral("T  N1.5 2.5"), GpsFileKind::Pcx5, std::nullopt},
        {QStringLiteral("Lat: 1 Long: 2"), GpsFileKind::None, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const std::optional<GpsPointTexts> texts = ParseGpsPointLine(c.line, c.kind);
        ASSERT_EQ(texts.has_value(), c.texts.has_value());
        if (texts) {
            EXPECT_EQ(texts->latitude, c.texts->first);
            EXPECT_EQ(texts->longitude, c.texts->second);
        }
    }
}

}  // namespace
