/*
 * Tests the export of rows' GPS positions as PCX5, GPX and KML tracks and as KML waypoints. Each
 * export replaces the data set's FTextStream, which is compared byte for byte with fixed headers
 * and lines. GetGpsLatLong turns the packed degrees-and-minutes form into signed decimal degrees.
 * A row is written only if it is kept and both of its coordinates are nonzero, and writing stops
 * at the first empty slot. Waypoint mode writes each position once. Electrode mode converts each
 * electrode from UTM and reports bad coordinates once, and an out-of-range latitude in GPS mode
 * ends the export with the library's exception.
 */
#include "positioning/GpsTrackFiles.h"

#include "tests/positioning/GpsRows.h"

#include <GeographicLib/Constants.hpp>
#include <cmath>
#include <string>
#include <gtest/gtest.h>

namespace {

// 33 degrees 45.5 minutes south, 151 degrees 30.25 minutes east.
const GpsRow kSydney{-3345.50f, 15130.25f, 123.4f};

// The fixed PCX5 header with CRLF line ends. Its length is checked below.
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

const QByteArray kGpxHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n"
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"Vorlex II\" version=\"1.1\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
    "\r\n"
    "  <metadata>\r\n"
    "    <link href=\"https://www.oska-dazurezurir.com\">\r\n"
    "      <text>OSKA dazurezurir</text>\r\n"
    "    </link>\r\n"
    "  </metadata>\r\n"
    "  <trk>\r\n"
    "    <name>Vorlex track</name>\r\n"
    "    <trkseg>\r\n";
const QByteArray kGpxEnd = "    </trkseg>\r\n  </trk>\r\n\r\n</gpx>\r\n";

// name is the whole path, fileName its last component, as the golden row below shows.
QByteArray KmlTrackHeader(const QByteArray& name, const QByteArray& fileName)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<kml xmlns=\"http://earth.google.com/kml/2.2\">\r\n"
           "<Document>\r\n"
           "\t<name>" + name + "</name>\r\n"
           "\t<Placemark>\r\n"
           "\t\t<name>" + fileName + "</name>\r\n"
           "        <visibility>1</visibility>\r\n"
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
}
const QByteArray kKmlTrackEnd = "</coordinates>\r\n\t\t</LineString>\r\n\t</Placemark>\r\n</Document>\r\n</kml>\r\n";

TEST(GpsTrackFiles, HeadersHaveTheirFixedLengths)
{
    // These lengths hold the headers to exactly their fixed text.
    EXPECT_EQ(kPcx5Header.size(), 347);
    // The track header with its two "%s" as the format holds them.
    EXPECT_EQ(KmlTrackHeader("%s", "%s").size(), 452);
}

struct DegreesCase {
    float packed;
    // The same packed value gives slightly different latitude and longitude, so the two
    // conversions round along different float steps.
    double latitude;  // signed decimal degrees as a latitude (float steps)
    double longitude;
};

class GpsDegrees : public testing::TestWithParam<DegreesCase> {};

TEST_P(GpsDegrees, FollowTheSinglePrecisionSteps)
{
    GpsRows rows({GpsRow{GetParam().packed, GetParam().packed}});
    // Starting at 1 shows that the call overwrites both outputs.
    double latitude = 1;
    double longitude = 1;
    GetGpsLatLong(rows.data, 0, latitude, longitude);
    EXPECT_EQ(latitude, GetParam().latitude);
    EXPECT_EQ(longitude, GetParam().longitude);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GpsDegrees,
    testing::Values(DegreesCase{4851.00f, 48.849998474121094, 48.84999722242355},
                    DegreesCase{-3345.50f, -33.75833511352539, -33.75833636522293},
                    DegreesCase{15130.25f, 151.50418090820312, 151.50417584180832},
                    DegreesCase{-1.0f, -0.01666666567325592, -0.01666666567325592}, DegreesCase{0, 0, 0}),
    [](const testing::TestParamInfo<DegreesCase>& info) { return "Packed" + std::to_string(info.index); });

TEST(GpsTrackFiles, ARowWithoutARecordReadsZero)
{
    GpsRows rows({kSydney});
    double latitude = 1;
    double longitude = 1;
    // Row 5 has no record, and both outputs read 0.
    GetGpsLatLong(rows.data, 5, latitude, longitude);
    EXPECT_EQ(latitude, 0);
    EXPECT_EQ(longitude, 0);
}

TEST(GpsTrackFiles, WriteTheGoldenRowInEachFormat)
{
    GpsRows rows({kSydney});
    ExportTrackPcx5(rows.data, rows.keep);
    // PCX5 writes the hemisphere letter with the absolute value to 7 decimals, a fixed date and
    // time, and the altitude to 2 decimals.
    EXPECT_EQ(rows.Text(), kPcx5Header + "T  S33.7583351 E151.5041809 01-JAN-01 00:00:00     123.40\r\n");
    ExportTrackGpx(rows.data, rows.keep);
    EXPECT_EQ(rows.Text(), kGpxHeader +
                               "      <trkpt lat=\"-33.758335\" lon=\"151.504176\">\r\n"
                               "        <ele>123.400002</ele>\r\n"
                               "      </trkpt>\r\n" +
                               kGpxEnd);
    // KML writes longitude before latitude, with 6 decimals and the float altitude.
    ExportTrackKml(rows.data, rows.keep, QStringLiteral("/data/line1.kml"));
    EXPECT_EQ(rows.Text(),
              KmlTrackHeader("/data/line1.kml", "line1.kml") + "151.504176,-33.758335,123.400002\r\n " + kKmlTrackEnd);
}

TEST(GpsTrackFiles, WithoutAGpsRowPcx5IsEmptyAndTheXmlFilesHoldTheirFrame)
{
    GpsRows rows({GpsRow{0, 15130.25f}, GpsRow{-3345.5f, 0}, GpsRow{kSydney.latitude, kSydney.longitude, 1, 0, 0, false}});
    // Even with no row to write, the old text does not survive: PCX5 leaves nothing, and GPX and
    // KML leave only their frame.
    rows.data.FTextStream.Assign("old text");
    ExportTrackPcx5(rows.data, rows.keep);
    EXPECT_EQ(rows.Text(), QByteArray());
    ExportTrackGpx(rows.data, rows.keep);
    EXPECT_EQ(rows.Text(), kGpxHeader + kGpxEnd);
    ExportTrackKml(rows.data, rows.keep, QStringLiteral("t.kml"));
    EXPECT_EQ(rows.Text(), KmlTrackHeader("t.kml", "t.kml") + kKmlTrackEnd);
}

TEST(GpsTrackFiles, MinusZeroIsNoPositionAndASouthernLatitudeIsWrittenSouth)
{
    GpsRows rows({GpsRow{-0.0f, 15130.25f}, GpsRow{-1.0f, -100.0f, 2}});
    ExportTrackPcx5(rows.data, rows.keep);
    // Packed -1.0 is -1 minute, which is 0.0166667 degrees south. Longitude -100 is -1 degree 0
    // minutes, written W. The packed -0.0 compares equal to zero, so its row is skipped.
    EXPECT_EQ(rows.Text(), kPcx5Header + "T  S0.0166667  W1.0000000   01-JAN-01 00:00:00       2.00\r\n");
}

TEST(GpsTrackFiles, RowsAfterAnEmptySlotAreNotWritten)
{
    // Slot 1 is empty, so the row in slot 2 is not written although it has a position.
    GpsRows rows({kSydney, std::nullopt, GpsRow{4851.0f, 221.0f}});
    ExportTrackPcx5(rows.data, rows.keep);
    EXPECT_EQ(rows.Text().count("\r\nT  "), 1);
    ExportKmlWaypoints(rows.data, rows.keep, QStringLiteral("w.kml"), false, 1, QStringLiteral("N"));
    EXPECT_EQ(rows.Text().count("<Placemark>"), 1);
}

TEST(GpsTrackFiles, TwoRowsAtOnePositionAreTwoTrackRowsAndOneWaypoint)
{
    // Track exports write each row, while waypoints merge rows that share a position.
    GpsRows rows({kSydney, kSydney});
    ExportTrackGpx(rows.data, rows.keep);
    EXPECT_EQ(rows.Text().count("<trkpt "), 2);
    ExportTrackKml(rows.data, rows.keep, QStringLiteral("t.kml"));
    EXPECT_EQ(rows.Text().count("151.504176,-33.758335,123.400002\r\n "), 2);
    ExportKmlWaypoints(rows.data, rows.keep, QStringLiteral("w.kml"), false, 1, QStringLiteral("N"));
    EXPECT_EQ(rows.Text().count("<styleUrl>#bt</styleUrl>"), 1);
    EXPECT_TRUE(rows.Text().contains("<coordinates>151.504176,-33.758335,123.400002</coordinates>"));
}

TEST(GpsTrackFiles, NamesAreEscapedAndOtherwiseKeepTheirCharacters)
{
    GpsRows rows({kSydney});
    const QString name = QStringLiteral("/data/R&D <\"n\u00e9e\"> 'l'.kml");
    ExportTrackKml(rows.data, rows.keep, name);
    // &, <, >, " and ' are written as entities. The accented letter stays as its UTF-8 bytes.
    const QByteArray escaped = "R&amp;D &lt;&quot;n\xc3\xa9" "e&quot;&gt; &apos;l&apos;.kml";
    EXPECT_TRUE(rows.Text().contains("\t<name>/data/" + escaped + "</name>\r\n"));
    EXPECT_TRUE(rows.Text().contains("\t\t<name>" + escaped + "</name>\r\n"));
    ExportKmlWaypoints(rows.data, rows.keep, name, false, 1, QStringLiteral("N"));
    EXPECT_TRUE(rows.Text().contains("\t<name>" + escaped + "</name>\r\n"));
}

TEST(KmlWaypoints, ElectrodeModeWritesEachElectrodeOncePerListWithItsStyle)
{
    // Row 1's current electrode A stands where row 0's potential electrode M
    // stood: one placemark in each style. No GPS position is needed.
    GpsRows rows({GpsRow{0, 0, 10, 500000, 6000000}, GpsRow{0, 0, 20, 500002, 6000000}});
    // Zone 56 with hemisphere "S". Electrode positions are converted from UTM, so the rows need no
    // GPS value.
    ExportKmlWaypoints(rows.data, rows.keep, QStringLiteral("/d/w.kml"), true, 56, QStringLiteral("S"));
    const QByteArray& text = rows.Text();
    // 500002 and 500003 appear in both lists but only once within each.
    EXPECT_EQ(text.count("<styleUrl>#bt</styleUrl>"), 4);   // x 500002, 500003, 500004, 500005
    EXPECT_EQ(text.count("<styleUrl>#bt2</styleUrl>"), 4);  // x 500000, 500001, 500002, 500003
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<kml xmlns=\"http://earth.google.com/kml/2.2\">\r\n<Document>\r\n\t<name>w.kml</name>\r\n"
                                "\t<Style id=\"bt\">\r\n"));
    EXPECT_TRUE(text.contains("</Style>\r\n   <Placemark>\r\n<styleUrl>#bt</styleUrl>\r\n\t\t\t\t\t\t<name></name>"));
    EXPECT_TRUE(text.contains("<Placemark>\r\n<styleUrl>#bt2</styleUrl>\r\n\t\t\t\t\t\t\t<name></name>\r\n"
                              "\t\t\t\t\t\t\t<Point>\r\n<coordinates>"));
    EXPECT_TRUE(text.endsWith("</Placemark>\r\n</Document>\r\n</kml>\r\n"));
    EXPECT_TRUE(rows.ui.Shown().empty());
}

TEST(KmlWaypoints, ElectrodesThatAreNoUtmCoordinateAreLeftOutWithOneNotice)
{
    GpsRows rows({GpsRow{0, 0, 10, 500000, 6000000}, GpsRow{0, 0, 10, 500010, 6000000}});
    // "X" is not a hemisphere, so every electrode is rejected and only one notice appears for all
    // eight.
    rows.ui.Expect(GpsTrackText::BadUtm);
    ExportKmlWaypoints(rows.data, rows.keep, QStringLiteral("w.kml"), true, 56, QStringLiteral("X"));
    EXPECT_FALSE(rows.Text().contains("<Placemark>"));
    EXPECT_TRUE(rows.Text().endsWith("   </Document>\r\n</kml>\r\n"));
    EXPECT_EQ(rows.ui.Shown().size(), 1u);
}

TEST(KmlWaypoints, GpsModeEndsWithTheLibraryErrorAndKeepsTheDocumentSoFar)
{
    // Packed 9100 is 91 degrees of latitude, out of range for the conversion.
    GpsRows rows({kSydney, GpsRow{9100.0f, 100.0f}});
    EXPECT_THROW(ExportKmlWaypoints(rows.data, rows.keep, QStringLiteral("w.kml"), false, 1, QStringLiteral("N")),
                 GeographicLib::GeographicErr);
    // The first row's placemark, written before the exception, stays in the text.
    EXPECT_EQ(rows.Text().count("<Placemark>"), 1);
}

}  // namespace
