/*
 * Tests the GPS file readers on GPX, KML and PCX5 (.trk) files written to a temporary folder.
 * Table cases fix what each format yields through ReadGpsPoints and CountGpsPoints. Further tests
 * cover the array form ReadGpsFile and its capacity, other suffixes, numbers with a comma, files
 * cut short, entity expansion and external entities, and a size limit checked before reading.
 * Damage is reported in the result's problem text with the points read before it, while a bad
 * number throws NumberError.
 */
#include "positioning/GpsFile.h"

#include "platform/NumberFormat.h"
#include "positioning/GpsPointList.h"
#include "tests/positioning/GpsFileFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Expected {
    double latitude;
    double longitude;
    double altitude;
};

// The comparison is exact: each value read must equal the expected double narrowed to float.
void ExpectPoints(const std::vector<GpsPoint>& points, const std::vector<Expected>& expected)
{
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].latitude, float(expected[i].latitude));
        EXPECT_EQ(points[i].longitude, float(expected[i].longitude));
        EXPECT_EQ(points[i].altitude, float(expected[i].altitude));
    }
}

QByteArray Gpx(const char* body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"test\">\r\n") +
           body + "\r\n</gpx>\r\n";
}

QByteArray Kml(const char* body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
                      "<Document>\r\n") +
           body + "\r\n</Document>\r\n</kml>\r\n";
}

// The PCX5 header the program writes before its track lines.
const QByteArray kPcx5Header =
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

// A file name whose suffix, in any case, selects the format, plus its bytes and the points
// expected in order. In the PCX5 cases only T and W lines give points, and header lines give none.
// LF, CRLF or a lone CR ends a line. S and W make a coordinate negative, a missing altitude reads
// 0, and text after the altitude is ignored. A line whose latitude or longitude lacks its
// hemisphere letter is passed over, as "T  12.5 E3" and "T  N12.5 3.25" are.
struct ReaderCase {
    const char* what;
    const char* fileName;
    QByteArray content;
    std::vector<Expected> points;
};

class GpsFileReader : public testing::TestWithParam<ReaderCase> {
protected:
    GpsFileFolder folder;
};

// The count and the read must agree, and a well-formed file leaves problem empty.
TEST_P(GpsFileReader, GivesThePointsOfTheFile)
{
    const ReaderCase& c = GetParam();
    const QString path = folder.Write(QString::fromLatin1(c.fileName), c.content);
    const GpsFilePoints read = ReadGpsPoints(path);
    ExpectPoints(read.points, c.points);
    EXPECT_EQ(read.problem, QString());
    EXPECT_EQ(CountGpsPoints(path), qint32(c.points.size()));
}

// In the GPX cases a missing ele gives altitude 0, and only the first ele directly in a point
// counts, never one inside extensions. A point at 0,0 is dropped even with an elevation, while
// 0.00002 is kept. A point without latitude is dropped; one without longitude is kept at longitude
// 0 and loses its elevation. The gpx element may have no namespace or a prefix, and a declared
// non-UTF-8 encoding with an internal entity still reads.
const ReaderCase kReaderCases[] = {
    {"GpxElevationOnTheNextLine", "t.gpx",
     Gpx("<trk><trkseg><trkpt lat=\"48.85\" lon=\"2.35\">\r\n<ele>35</ele>\r\n</trkpt></trkseg></trk>"),
     {{48.85, 2.35, 35}}},
    {"GpxWaypointWithoutElevation", "w.gpx",
     Gpx("<wpt lat=\"45.5\" lon=\"-1.25\">\r\n<name>A</name>\r\n</wpt>\r\n"
         "<wpt lat=\"-12.5\" lon=\"3\"><ele>12.5</ele><name>B</name></wpt>"),
     {{45.5, -1.25, 0}, {-12.5, 3, 12.5}}},
    {"GpxLongitudeBeforeLatitude", "t.gpx", Gpx("<wpt  lon=\"2.35\"\r\n lat=\"48.85\"><ele>35</ele></wpt>"),
     {{48.85, 2.35, 35}}},
    {"GpxSuffixInCapitals", "T.GPX", Gpx("<wpt lat=\"1.5\" lon=\"2.5\"/>"), {{1.5, 2.5, 0}}},
    // The sum of the two floats 0.000005 is just below the double 1e-5.
    {"GpxPointsAtNoPositionPassedOver", "t.gpx",
     Gpx("<wpt lat=\"0\" lon=\"0\"><ele>5</ele></wpt><wpt lat=\"0.000005\" lon=\"-0.000005\"/>"
         "<wpt lat=\"0.00002\" lon=\"0\"/>"),
     {{0.00002, 0, 0}}},
    {"GpxWithoutLongitudeKeepsNoAltitude", "t.gpx", Gpx("<wpt lat=\"7\"><ele>5</ele></wpt><wpt lon=\"7\"/>"),
     {{7, 0, 0}}},
    {"GpxOnlyTheFirstElevationAndNotOneOfAnExtension", "t.gpx",
     Gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><extensions><ele>9</ele></extensions><ele>3</ele>"
         "<ele>4</ele></trkpt></trkseg></trk>"),
     {{1, 2, 3}}},
    {"GpxInAnotherEncodingBuiltOnAscii", "t.gpx",
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!DOCTYPE gpx [<!ENTITY c \"Caf\xE9\">]>\n"
     "<gpx><wpt lat=\"1\" lon=\"2\"><name>&c;</name><ele>3</ele></wpt></gpx>",
     {{1, 2, 3}}},
    {"GpxWithAnotherPrefix", "t.gpx",
     "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:wpt lat=\"1\" lon=\"2\"><g:ele>3</g:ele></g:wpt></g:gpx>",
     {{1, 2, 3}}},
    {"Pcx5AsTheProgramWritesIt", "t.trk",
     kPcx5Header + "T  S12.5000000 W045.2500000 01-JAN-01 00:00:00     123.45\r\n"
                   "T  N33.7583351 E151.5041809 01-JAN-01 00:00:00    1234.56\r\n",
     {{-12.5, -45.25, 123.45}, {33.7583351, 151.5041809, 1234.56}}},
    {"Pcx5LongAltitudeAtTheLineEnd", "t.trk", "T  N12.5 E3.25 01-JAN-01 00:00:00 1234.567", {{12.5, 3.25, 1234.567}}},
    {"Pcx5WaypointsAndLinesWithoutPosition", "t.trk",
     "W  N1.5 E2.5 01-JAN-01 00:00:00 7 more\nT  12.5 E3\r\nT  N12.5 3.25\rX  N5 E5 01-JAN-01 00:00:00 1\n"
     "T  S1 W2\n",
     {{1.5, 2.5, 7}, {-1, -2, 0}}},
    {"KmlPointWithAltitude", "p.kml",
     Kml("<Placemark><Point><coordinates>2.35,48.85,35</coordinates></Point></Placemark>"), {{48.85, 2.35, 35}}},
    {"KmlPointWithoutAltitude", "p.kml",
     Kml("<Placemark><Point><coordinates>2.35,48.85</coordinates></Point></Placemark>"), {{48.85, 2.35, 0}}},
    {"KmlLineStringAsTheProgramWritesIt", "l.kml",
     Kml("\t<Placemark>\r\n\t\t<LineString>\r\n\t\t\t<coordinates>\r\n"
         "            151.504176,-33.758335,123.400002\r\n 2.350000,48.850000,35.000000\r\n"
         " -1.250000,45.500000,0.000000\r\n </coordinates>\r\n\t\t</LineString>\r\n\t</Placemark>"),
     {{-33.758335, 151.504176, 123.400002}, {48.85, 2.35, 35}, {45.5, -1.25, 0}}},
    {"KmlOnOneLine", "o.kml",
     "<kml><Document><Placemark><Point><coordinates>2.35,48.85,35</coordinates></Point></Placemark></Document></kml>",
     {{48.85, 2.35, 35}}},
    {"KmlTuplesThatAreNoPositionPassedOver", "p.kml",
     Kml("<Point><coordinates>x,48.85,35 2.35 ,1 2.35,y 1,2,z 0,0,0</coordinates></Point>"),
     {{2, 1, 0}, {0, 0, 0}}},
};

// In the KML cases a tuple runs longitude, latitude, altitude, and tuples split at white space. A
// tuple without a number for longitude or latitude is passed over. An altitude that is no number
// reads 0, so "1,2,z" gives latitude 2, longitude 1. Unlike in GPX, a 0,0,0 tuple is kept.
INSTANTIATE_TEST_SUITE_P(Files, GpsFileReader, testing::ValuesIn(kReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.what); });

class GpsFileRead : public testing::Test {
protected:
    // Ten waypoints at latitude i and longitude -i, for i from 1 to 10, one per line and without
    // elevations.
    QString WriteTenPoints()
    {
        QByteArray body;
        for (int i = 1; i <= 10; ++i)
            body += QByteArray("<wpt lat=\"") + QByteArray::number(i) + "\" lon=\"" + QByteArray::number(-i) + "\"/>\n";
        return folder.Write(QStringLiteral("ten.gpx"), Gpx(body.constData()));
    }

    GpsFileFolder folder;
};

TEST_F(GpsFileRead, StopsAtTheCapacityOfTheArrays)
{
    const QString path = WriteTenPoints();
    ASSERT_EQ(CountGpsPoints(path), 10);
    std::vector<float> latitudes(10, -99.0f), longitudes(10, -99.0f), altitudes(10, -99.0f);
    // count goes in as the capacity of the arrays and comes back as the number of points stored;
    // slots past it keep -99.
    qint32 count = 3;
    ReadGpsFile(path, latitudes.data(), longitudes.data(), altitudes.data(), count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(latitudes, (std::vector<float>{1, 2, 3, -99, -99, -99, -99, -99, -99, -99}));
    EXPECT_EQ(longitudes, (std::vector<float>{-1, -2, -3, -99, -99, -99, -99, -99, -99, -99}));
    // The third point has no ele, so its altitude is written as 0.
    EXPECT_EQ(altitudes[2], 0.0f);

    // A capacity of zero stores nothing and leaves the arrays as they were.
    count = 0;
    ReadGpsFile(path, latitudes.data(), longitudes.data(), altitudes.data(), count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(latitudes[0], 1.0f);
}

TEST_F(GpsFileRead, GivesNoPointForAMissingFileOrAnotherSuffix)
{
    const QByteArray gpx = Gpx("<wpt lat=\"1\" lon=\"2\"/>");
    // A missing file, a suffix other than .gpx, a file named just "gpx" and an empty path all give
    // no points. problem is cleared from "left" to empty, and count drops from 5 to 0.
    for (const QString& path : {folder.Path(QStringLiteral("missing.gpx")), folder.Write(QStringLiteral("p.txt"), gpx),
                                folder.Write(QStringLiteral("gpx"), gpx), QString()}) {
        SCOPED_TRACE(path.toStdString());
        QString problem = QStringLiteral("left");
        EXPECT_EQ(CountGpsPoints(path, &problem), 0);
        EXPECT_EQ(problem, QString());
        qint32 count = 5;
        float value = 0;
        ReadGpsFile(path, &value, &value, &value, count);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(GpsFileRead, ReadsNumbersWithAPointOnly)
{
    const QString path = folder.Write(QStringLiteral("comma.gpx"), Gpx("<wpt lat=\"1.5\" lon=\"2.5\"/>\n"
                                                                       "<wpt lat=\"48,85\" lon=\"2\"/>"));
    try {
        // A bad number is thrown rather than reported as damage in problem; PCX5 files and
        // counting throw it too.
        ReadGpsPoints(path);
        FAIL() << "a comma was taken for a decimal separator";
    } catch (const NumberError& error) {
        EXPECT_EQ(error.Text(), path + QStringLiteral(", line 4: \"48,85\" is not a valid number"));
    }
    const QString trk = folder.Write(QStringLiteral("comma.trk"), "T  N12,5 E3.25 01-JAN-01 00:00:00 5\r\n");
    EXPECT_THROW(CountGpsPoints(trk), NumberError);
}

TEST_F(GpsFileRead, KeepsThePointsBeforeTheDamageOfAFileCutShort)
{
    const QByteArray whole = Gpx("<trk><trkseg>\r\n<trkpt lat=\"1\" lon=\"2\"><ele>3</ele></trkpt>\r\n"
                                 "<trkpt lat=\"4\" lon=\"5\"><ele>6</ele></trkpt>");
    const QString path = folder.Write(QStringLiteral("cut.gpx"), whole.left(whole.indexOf("<ele>6")));
    const GpsFilePoints read = ReadGpsPoints(path);
    ExpectPoints(read.points, {{1, 2, 3}});
    EXPECT_EQ(read.problem, path + QStringLiteral(": the GPS file is damaged at line 5, column 24 (Premature end of "
                                                  "document.); the points before it were read."));
    QString problem;
    // Counting stops at the same damage and reports the same problem.
    EXPECT_EQ(CountGpsPoints(path, &problem), 1);
    EXPECT_EQ(problem, read.problem);

    // Cut before its first point, it gave none to read.
    const QString early = folder.Write(QStringLiteral("early.gpx"), whole.left(whole.indexOf("<ele>3")));
    // With no points read, the text ends without the clause about points before the damage.
    EXPECT_EQ(ReadGpsPoints(early).problem,
              early + QStringLiteral(": the GPS file is damaged at line 4, column 24 (Premature end of document.)."));

    // A line string cut inside a tuple keeps the tuples before it.
    const QByteArray lineString = Kml("<LineString><coordinates>\r\n1,2,3\r\n4,5,6\r\n</coordinates></LineString>");
    const QString kml = folder.Write(QStringLiteral("cut.kml"), lineString.left(lineString.indexOf("5,6")));
    const GpsFilePoints line = ReadGpsPoints(kml);
    ExpectPoints(line.points, {{2, 1, 3}});
    EXPECT_TRUE(line.problem.contains(QStringLiteral("the GPS file is damaged at line 6"))) << line.problem.toStdString();
}

// A document whose fourth line is `count` references to an entity, after its
// declaration, its document type and the line before them.
QByteArray Amplified(const QByteArray& documentType, const QByteArray& before, const QByteArray& reference,
                     int count, const QByteArray& after)
{
    return "<?xml version=\"1.0\"?>\n" + documentType + "\n" + before + "\n" + reference.repeated(count) + "\n" +
           after + "\n";
}

TEST_F(GpsFileRead, ReadsNoOtherFileAndBoundsWhatEntitiesExpandTo)
{
    // Holds a number that would read as a valid elevation if the external entity were followed.
    const QString secret = folder.Write(QStringLiteral("secret.txt"), "77");
    const QByteArray external = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY x SYSTEM \"file://" +
                                secret.toUtf8() + "\">]>\n<gpx><wpt lat=\"1\" lon=\"2\"><ele>&x;</ele></wpt></gpx>\n";
    // Ten levels, each entity ten references to the one below it, so l9 stands for 10^9 copies of
    // the 6-character tuple, about 6e9 characters.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE kml [<!ENTITY l0 \"1,2,3 \">";
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY l" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += "&l" + QByteArray::number(level - 1) + ";";
        laughs += "\">";
    }
    laughs += "]>\n<kml><coordinates>&l9;</coordinates></kml>\n";

    // Entities of 4000 characters; a tuple of 6 characters 600 times.
    const QByteArray x4000(4000, 'x');
    const QByteArray gpxType = "<!DOCTYPE gpx [<!ENTITY a \"" + x4000 + "\">]>";
    // b is four references to a 1000-character a, so each &b; expands to 4000 characters, like
    // each &a; of gpxType.
    const QByteArray nestedType =
        "<!DOCTYPE gpx [<!ENTITY a \"" + x4000.left(1000) + "\"><!ENTITY b \"&a;&a;&a;&a;\">]>";
    const QByteArray kmlType = "<!DOCTYPE kml [<!ENTITY t \"" + QByteArray("1,2,3 ").repeated(600) + "\">]>";
    // The parameter entity c is "<!-- ", 4000 x and " -->", 4009 characters in all. The subset is
    // left open for the before and after lines to close.
    const QByteArray parameterType = "<!DOCTYPE gpx [<!ENTITY % c \"<!-- " + x4000 + " -->\">";
    // A parameter entity that leaves the reader in an entity's value: what
    // follows it in the file no longer stands where it seems to.
    const QByteArray openingType = parameterType + "<!ENTITY % open \"<!ENTITY q '\">";
    const QByteArray point = "<gpx><wpt lat=\"1\" lon=\"2\"/>";
    const QString grows = QStringLiteral("(its entities expand to more than ");
    // This reason comes when a single reference alone exceeds the reader's limit, as in laughs.kml
    // and over the limit.gpx.
    const QString overLimit = QStringLiteral("(Entity expands to more characters than the entity expansion limit.)");

    // The first two names give the rough file sizes: 10000 and 100000 references of 3 characters
    // plus a 4000-character entity. Both are refused, since the bound is computed from the file's
    // size.
    const struct {
        const char* name;
        QByteArray content;
        QString reason;
        // The first points read.
        std::vector<Expected> points;
        // What each reference of the fourth line expands to; 0 when the
        // file is refused before.
        qint64 expansion;
    } cases[] = {
        {"name of 34 KB.gpx", Amplified(gpxType, point + "<wpt lat=\"3\" lon=\"4\"><name>", "&a;", 10000,
                                        "</name></wpt></gpx>"),
         grows, {{1, 2, 0}}, 4000},
        {"name of 304 KB.gpx", Amplified(gpxType, point + "<wpt lat=\"3\" lon=\"4\"><name>", "&a;", 100000,
                                         "</name></wpt></gpx>"),
         grows, {{1, 2, 0}}, 4000},
        {"attribute.gpx", Amplified(gpxType, point + "<wpt lat=\"3\" lon=\"4\" x=\"", "&a;", 100000, "\"/></gpx>"),
         grows, {{1, 2, 0}}, 4000},
        {"nested.gpx", Amplified(nestedType, point + "<trk><name>", "&b;", 100000, "</name></trk></gpx>"), grows,
         {{1, 2, 0}}, 4000},
        {"coordinates.kml",
         Amplified(kmlType, "<kml><Point><coordinates>5,6,7</coordinates></Point><LineString><coordinates>", "&t;",
                   100000, "</coordinates></LineString></kml>"),
         grows, {{6, 5, 7}, {2, 1, 3}}, 3600},
        {"parameter entities.gpx", Amplified(parameterType, "", "%c;", 100000, "]>\n<gpx/>"), grows, {}, 4009},
        {"parameter entity opening a value.gpx",
         Amplified(openingType, "%open;<!-- '>", "%c;", 100000, "-->]>\n<gpx/>"), grows, {}, 4009},
        {"attribute default.gpx",
         Amplified(gpxType.chopped(2), "<!ATTLIST wpt name CDATA \"", "&a;", 100000, "\">]>\n<gpx/>"), grows, {}, 4000},
        {"external.gpx", external, QStringLiteral("(external entity \"x\" is not read)"), {}, 0},
        // "+ACY-" is the ampersand in UTF-7.
        {"hidden references.gpx",
         "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n" + gpxType + "\n" + point + "<wpt lat=\"3\" lon=\"4\"><name>" +
             QByteArray("+ACY-a;").repeated(20000) + "</name></wpt></gpx>\n",
         QStringLiteral("(the encoding \"UTF-7\" is not read)"), {}, 0},
        {"laughs.kml", laughs, overLimit, {}, 0},
        {"over the limit.gpx",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY a \"" + x4000 + "\"><!ENTITY b \"&a;&a;\">]>\n" + point +
             "<wpt lat=\"3\" lon=\"4\"><name>&b;</name></wpt></gpx>\n",
         overLimit, {{1, 2, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Write(QString::fromLatin1(c.name), c.content);
        QElapsedTimer timer;
        timer.start();
        const GpsFilePoints read = ReadGpsPoints(path);
        // Each file must be done within five seconds, so expansion has to be stopped, not only
        // reported.
        EXPECT_LT(timer.elapsed(), 5000);
        ASSERT_GE(read.points.size(), c.points.size());
        // Only the leading points are checked, because a coordinates element can give further
        // points from expanded tuples.
        ExpectPoints({read.points.begin(), read.points.begin() + qsizetype(c.points.size())}, c.points);
        EXPECT_TRUE(read.problem.startsWith(path + QStringLiteral(": the GPS file is damaged at line ")))
            << read.problem.toStdString();
        EXPECT_TRUE(read.problem.contains(c.reason)) << read.problem.toStdString();
        // The closing clause appears exactly when some point was read.
        EXPECT_EQ(read.problem.endsWith(QStringLiteral("; the points before it were read.")), !read.points.empty());
        if (c.expansion == 0)
            continue;
        // The damage is at the reference past the bound: the references
        // before it expanded to no more than the bound allows, and not much
        // less.
        const QRegularExpressionMatch at =
            QRegularExpression(QStringLiteral("at line 4, column (\\d+) ")).match(read.problem);
        ASSERT_TRUE(at.hasMatch()) << read.problem.toStdString();
        // Each reference is 3 characters, so damage at column 1201 means 400 references were read
        // before it. Each adds its expansion less the 3 characters it replaces: 400 * 3997 =
        // 1598800 for a 4000-character entity.
        const qint64 expanded = (at.captured(1).toLongLong() - 1) / 3 * (c.expansion - 3);
        EXPECT_LE(expanded, GpsEntityGrowthBound(c.content.size()));
        EXPECT_GT(expanded, GpsEntityGrowthBound(c.content.size()) / 2);
        // A coordinates element gives its tuples up to the damage.
        EXPECT_LE(qint64(read.points.size()) * 6, expanded + c.content.size());
    }
}

// A GPX file whose document type names the crew once and each waypoint after
// it, one entity a line, the waypoints taking their names from them.
QByteArray CrewNamedWaypoints(int count)
{
    // Every p entity refers to org, which is declared once.
    QByteArray type = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE gpx [\n<!ENTITY org \"Field crew\">\n";
    QByteArray points;
    for (int n = 1; n <= count; ++n) {
        const QByteArray number = QByteArray::number(n);
        // Three digits after the point: 1000 + n without its first digit, so n = 7 gives "007" and
        // latitude 45.007. This holds for n below 1000.
        const QByteArray thousandths = QByteArray::number(1000 + n).sliced(1);
        type += "<!ENTITY p" + number + " \"&org; point " + number + "\">\n";
        points += "<wpt lat=\"45." + thousandths + "\" lon=\"6." + thousandths + "\"><name>&p" + number +
                  ";</name></wpt>\n";
    }
    return type + "]>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"crew\">\n" + points +
           "</gpx>\n";
}

// An entity whose value refers to another adds what it expands to, once,
// where it is used: its declaration adds nothing.
TEST_F(GpsFileRead, ReadsEntitiesThatReferToOthers)
{
    // Both sizes must be read whole, with no problem reported.
    for (const int count : {20, 200}) {
        SCOPED_TRACE(count);
        const QString path = folder.Write(QStringLiteral("crew.gpx"), CrewNamedWaypoints(count));
        GpsPointList list;
        const GpsFilePoints read =
            ReadGpsPoints(path, std::numeric_limits<qsizetype>::max(), NullProgress::Instance(), &list);
        EXPECT_EQ(read.problem, QString());
        ASSERT_EQ(read.points.size(), std::size_t(count));
        // With 200 points the last latitude is 45.2.
        EXPECT_FLOAT_EQ(read.points.back().latitude, float(45 + count / 1000.0));
        ASSERT_EQ(list.Count(), count);
        // The list's line for the last point ends with the name expanded through both entities.
        EXPECT_TRUE(list.Line(count - 1, NumberSeparators::Point())
                        .endsWith(QStringLiteral("Name : Field crew point %1").arg(count)))
            << list.Line(count - 1, NumberSeparators::Point()).toStdString();
    }
}

TEST_F(GpsFileRead, RefusesAFileLargerThanTheBoundBeforeReadingIt)
{
    const QString path = folder.Write(QStringLiteral("huge.gpx"), Gpx("<wpt lat=\"1\" lon=\"2\"/>"));
    QFile file(path);
    // A sparse file: the bound is checked before any byte is read.
    ASSERT_TRUE(file.resize(kMaxGpsFileBytes + 1));
    QString problem;
    EXPECT_EQ(CountGpsPoints(path, &problem), 0);
    // The message names 256 MiB, and no point is counted.
    EXPECT_EQ(problem, path + QStringLiteral(": the GPS file is larger than 256 MiB and was not read."));
}

}  // namespace
