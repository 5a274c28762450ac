// The track and waypoint files as the programs users have read them: the
// schema check and the XML parser, the conversion program, the geodesy
// library's own converter, and our own GPS file reader.
#include "positioning/GpsFile.h"
#include "positioning/GpsTrackFiles.h"

#include "tests/positioning/GpsFileFolder.h"
#include "tests/positioning/GpsRows.h"
#include "tests/support/OutsideTool.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// One reader's point as two doubles, the common form that gpsbabel, GeoConvert, the KML text and
// our own reader are all turned into before comparison.
struct Position {
    double latitude;
    double longitude;
};

// Sydney, Paris and a point just south-west of the origin.
GpsRows Survey()
{
    return GpsRows({GpsRow{-3345.50f, 15130.25f, 123.4f}, GpsRow{4851.0f, 221.0f, 35.0f},
                    GpsRow{-1.0f, -100.0f, 2.0f}});
}

// Converts each record in record order with GetGpsLatLong, whatever rows.keep says.
// ExpectPositions first checks that the sizes match, so a file that drops or adds a point fails on
// its count before any coordinate is compared.
std::vector<Position> Expected(const GpsRows& rows)
{
    std::vector<Position> positions;
    for (int row = 0; row < rows.data.RecordCount(); ++row) {
        Position p{};
        GetGpsLatLong(rows.data, row, p.latitude, p.longitude);
        positions.push_back(p);
    }
    return positions;
}

// The conversion program's comma-separated listing of the file's track
// points (-t) or waypoints (-w).
std::vector<Position> GpsBabelPositions(const QString& kind, const QString& format, const QString& file)
{
    // Input comes from the file in the given gpsbabel format, and the output is gpsbabel's unicsv
    // written to standard output ("-F -"). A nonzero exit is recorded with the tool's error text,
    // and the output is still parsed.
    const ToolRun run = RunTool(QStringLiteral("gpsbabel"), {kind, QStringLiteral("-i"), format, QStringLiteral("-f"),
                                                             file, QStringLiteral("-o"), QStringLiteral("unicsv"),
                                                             QStringLiteral("-F"), QStringLiteral("-")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    std::vector<Position> positions;
    // The trim keeps a trailing newline from turning into an empty last record.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    if (lines.isEmpty())
        return positions;
    // The Latitude and Longitude columns are found by their header names, so the result does not
    // depend on which columns unicsv puts first.
    const QList<QByteArray> header = lines.front().trimmed().split(',');
    const qsizetype lat = header.indexOf("Latitude");
    const qsizetype lon = header.indexOf("Longitude");
    EXPECT_GE(lat, 0) << lines.front().toStdString();
    EXPECT_GE(lon, 0);
    // If either column is missing, no row is parsed. The failed EXPECT_GE is already recorded, and
    // the empty result also fails the size check in ExpectPositions.
    for (qsizetype i = 1; i < lines.size() && lat >= 0 && lon >= 0; ++i) {
        const QList<QByteArray> fields = lines[i].trimmed().split(',');
        positions.push_back({fields.value(lat).toDouble(), fields.value(lon).toDouble()});
    }
    return positions;
}

// The ASSERT_EQ on sizes only returns from this helper, so the calling test goes on. The trace
// labels each failing coordinate with its index.
void ExpectPositions(const std::vector<Position>& read, const std::vector<Position>& expected, double tolerance)
{
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(read[i].latitude, expected[i].latitude, tolerance);
        EXPECT_NEAR(read[i].longitude, expected[i].longitude, tolerance);
    }
}

class GpsTrackReaders : public testing::Test {
protected:
    // Saves the bytes that the last export left in the text stream. Each Write therefore has to
    // come straight after the export it is meant to keep.
    QString Write(const QString& name)
    {
        const QString path = folder.Path(name);
        rows.data.FTextStream.SaveToFile(path);
        return path;
    }

    GpsFileFolder folder;
    // Each test gets a fresh fixture, so changes one test makes to the rows do not reach another.
    GpsRows rows = Survey();
    // Six decimals written, each a half step of rounding away.
    static constexpr double kWritten = 0.5e-6 + 1e-12;
};

// The file is checked against the GPX 1.1 schema at the path in VORLEX_GPX_SCHEMA. gpsbabel then
// reads its track points (-t), which must match within the rounding of six written decimals.
TEST_F(GpsTrackReaders, GpxTrackIsValidGpx11AndReadsBackEverywhere)
{
    ExportTrackGpx(rows.data, rows.keep);
    const QString gpx = Write(QStringLiteral("R&D line 3.gpx"));
    const ToolRun lint = RunTool(QStringLiteral("xmllint"),
                                 {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                  QStringLiteral(VORLEX_GPX_SCHEMA), gpx});
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
    ExpectPositions(GpsBabelPositions(QStringLiteral("-t"), QStringLiteral("gpx"), gpx), Expected(rows), kWritten);
}

TEST_F(GpsTrackReaders, KmlFilesAreWellFormedAndReadBackByTheConversionProgram)
{
    // The name given to both exports contains &, < and >. Anywhere the exports write it into the
    // XML, it has to be escaped for xmllint to accept the file.
    const QString name = folder.Path(QStringLiteral("R&D <line> 3.kml"));
    ExportTrackKml(rows.data, rows.keep, name);
    const QString track = Write(QStringLiteral("track.kml"));
    // The waypoint export overwrites the text stream, which is why the track was written to its
    // own file first.
    ExportKmlWaypoints(rows.data, rows.keep, name, false, 1, QStringLiteral("N"));
    const QString points = Write(QStringLiteral("points.kml"));
    for (const QString& file : {track, points}) {
        // Without --schema, xmllint only checks that each file is well-formed XML.
        const ToolRun lint = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
    }
    ExpectPositions(GpsBabelPositions(QStringLiteral("-t"), QStringLiteral("kml"), track), Expected(rows), kWritten);
    ExpectPositions(GpsBabelPositions(QStringLiteral("-w"), QStringLiteral("kml"), points), Expected(rows), kWritten);
}

TEST_F(GpsTrackReaders, ElectrodePlacemarksAreWhereTheGeodesyToolPutsTheirUtmCoordinates)
{
    // The last two values of each GpsRow go into the record's electrode coordinates, read back
    // below. The export is then called with true, zone 56 and "S".
    GpsRows electrodes({GpsRow{0, 0, 10, 334000.5f, 6263000}, GpsRow{0, 0, 12, 334100.25f, 6263050}});
    ExportKmlWaypoints(electrodes.data, electrodes.keep, QStringLiteral("e.kml"), true, 56, QStringLiteral("S"));
    const QString text = QString::fromUtf8(electrodes.data.FTextStream.Bytes());

    // Placemarks in writing order: M, N, A, B of each row, each position once per list.
    QByteArray utm;
    int count = 0;
    for (int row = 0; row < 2; ++row) {
        // The coordinates are read back from the stored record as floats, so GeoConvert converts
        // exactly the values the exporter had. The order M, N, A, B must match the order the
        // placemarks are written in.
        const TQuintMesure& r = *electrodes.data.Record(row);
        for (const auto& [x, y] : {std::pair{r.xM, r.yM}, {r.xN, r.yN}, {r.xA, r.yA}, {r.xB, r.yB}}) {
            // Each line is a UTM zone-and-hemisphere token followed by easting and northing to six
            // decimals, one line per electrode: 2 rows × 4 = 8 lines.
            utm += "56s " + QByteArray::number(double(x), 'f', 6) + " " + QByteArray::number(double(y), 'f', 6) + "\n";
            ++count;
        }
    }
    // GeoConvert -g prints geographic latitude and longitude, and -p 9 raises its output
    // precision. The input is fed on standard input.
    const ToolRun convert = RunTool(QStringLiteral("GeoConvert"), {QStringLiteral("-g"), QStringLiteral("-p"),
                                                                   QStringLiteral("9")}, utm);
    ASSERT_EQ(convert.exitCode, 0) << convert.errors.toStdString();
    std::vector<Position> expected;
    for (const QByteArray& line : convert.out.trimmed().split('\n')) {
        // simplified() squeezes runs of spaces, so the split gives latitude in field 0 and
        // longitude in field 1.
        const QList<QByteArray> fields = line.simplified().split(' ');
        expected.push_back({fields.value(0).toDouble(), fields.value(1).toDouble()});
    }
    ASSERT_EQ(int(expected.size()), count);

    std::vector<Position> written;
    // Captures the first two comma-separated values of each coordinates element. KML writes
    // longitude before latitude, so group 2 is stored as latitude and group 1 as longitude.
    const QRegularExpression coordinates(QStringLiteral("<coordinates>([^,]+),([^,]+),[^<]+</coordinates>"));
    for (auto match = coordinates.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        written.push_back({m.captured(2).toDouble(), m.captured(1).toDouble()});
    }
    ExpectPositions(written, expected, 1e-6);
}

TEST_F(GpsTrackReaders, OurOwnReaderReadsTheThreeTrackFilesBack)
{
    // Three exports, each saved right away because the next export overwrites the stream.
    ExportTrackPcx5(rows.data, rows.keep);
    const QString trk = Write(QStringLiteral("t.trk"));
    ExportTrackGpx(rows.data, rows.keep);
    const QString gpx = Write(QStringLiteral("t.gpx"));
    ExportTrackKml(rows.data, rows.keep, QStringLiteral("t.kml"));
    const QString kml = Write(QStringLiteral("t.kml"));
    for (const QString& file : {trk, gpx, kml}) {
        SCOPED_TRACE(file.toStdString());
        // An empty problem string means the reader reported no error for that file.
        const GpsFilePoints read = ReadGpsPoints(file);
        EXPECT_EQ(read.problem, QString());
        std::vector<Position> positions;
        for (const GpsPoint& point : read.points)
            positions.push_back({point.latitude, point.longitude});
        // Read into floats: within a float step of these magnitudes.
        ExpectPositions(positions, Expected(rows), 2e-5);
    }
}

}  // namespace
