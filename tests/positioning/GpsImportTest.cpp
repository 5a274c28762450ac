/*
 * Tests the GPS import: the degrees-and-minutes form a record stores, the sorted lists of distinct
 * mid points, the haversine distance, the matcher that gives each kept row the GPS point at its
 * distance along the array, and the whole command run through a headless host with a scripted open
 * dialog and a scripted values dialog. Helpers build rows whose four electrodes share one mid
 * point, GPX text from points, and a line of points east of a reference together with its frame.
 * PlainScan restates the matcher's search as a straight loop, so a seeded random comparison can
 * check the indexed search against it. The command fixture loads 21 rows 5 m apart and puts 99 in
 * row 3's latitude, so any change to the rows shows.
 */
#include "positioning/GpsImport.h"

#include "common/TKytralVorlex.h"
#include "platform/FileDialog.h"
#include "tests/positioning/GpsLineEast.h"
#include "tests/processing/DipoleLine.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/RegionalText.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/GpxTrackFile.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

// Equatorial radius in metres. At divides by it to turn metres into degrees, and kDegree turns
// degrees into radians.
constexpr double kRadius = 6378137.0;
constexpr double kDegree = 3.141592653589793 / 180.0;

// A mid point in array metres. RowsAt puts all four electrodes of a row on it.
struct MidPoint {
    float x;
    float y;
};

// One row per mid point, its four electrodes on it.
std::unique_ptr<TKytral> RowsAt(const std::vector<MidPoint>& mids)
{
    auto data = std::make_unique<TKytralVorlex>();
    for (const MidPoint& m : mids) {
        TQuintMesure* r = data->AppendRecord();
        r->HasXyz = 1;
        r->xA = r->xB = r->xM = r->xN = m.x;
        r->yA = r->yB = r->yM = r->yN = m.y;
        // Nonzero current and potential, so each row carries a measurement.
        r->In = 100.0f;
        r->Vp = 10.0f;
    }
    // Cleared so that any change mark seen afterwards was set by the code under test.
    data->FChanged.fill(false);
    return data;
}

// The record's form of decimal degrees as the import defines it: whole
// degrees, then the fraction as minutes, times 100, each step in float.
float ExpectedStored(float degrees)
{
    // std::trunc keeps the sign. For example 45.5 gives 45 + 0.5 × 0.6 = 45.3, stored as 4530, and
    // -1.25 gives -1 - 0.15 = -1.15, stored as -115.
    const float whole = std::trunc(degrees);
    // Each intermediate is cast back to float, so the result can be compared with EXPECT_EQ and
    // not only within a tolerance.
    const float minutes = float(double(degrees - whole) * 0.6);
    return float(double(whole + minutes) * 100.0);
}

// A minimal GPX 1.1 document with one waypoint per point. Coordinates get 8 decimals and the
// altitude is not written.
QByteArray Gpx(const std::vector<GpsPoint>& points)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    for (const GpsPoint& p : points)
        text += "<wpt lat=\"" + QByteArray::number(double(p.latitude), 'f', 8) + "\" lon=\"" +
                QByteArray::number(double(p.longitude), 'f', 8) + "\"></wpt>\n";
    return text + "</gpx>\n";
}

// 21 points 5 m apart due east of (45, 5); the frame puts them on the array's
// x axis from 0 to 100 m.
std::vector<GpsPoint> LineEastOfReference()
{
    std::vector<GpsPoint> points;
    // k runs from 0 to 20, which gives 21 points at 0, 5, ..., 100 m.
    for (int k = 0; k <= 20; ++k)
        points.push_back(GpsLineEast::PointAt(5.0 * k));
    return points;
}

TGpsFrame LineFrame(const std::vector<GpsPoint>& line)
{
    // The direction point sits at x = 100 with the last point's longitude, so the frame lays the
    // whole line on the x axis.
    return GpsLineEast::Frame(100.0f, line.back().longitude);
}

TEST(GpsImportTest, StoredFormIsDegreesAndMinutes)
{
    const struct {
        float degrees;
        float stored;
    } cases[] = {{45.5f, 4530.0f}, {-1.25f, -115.0f}, {-0.5f, -30.0f}, {0.0f, 0.0f}, {48.8566f, 4851.396f}};
    for (const auto& c : cases)
        EXPECT_NEAR(DegreesMinutesForm(c.degrees), c.stored, 0.001) << c.degrees;
    // These two values are exact in binary, so they must match with no tolerance.
    EXPECT_EQ(DegreesMinutesForm(45.5f), 4530.0f);
    EXPECT_EQ(DegreesMinutesForm(-1.25f), -115.0f);
}

TEST(GpsImportTest, DistinctMidPointsAreSortedAndPadded)
{
    // Each row's mid point equals its electrode position. Row 3, at (-4, 5), is dropped below,
    // which leaves x values 3, 1, 3, 2, 1 and y values 7, 7, 2, 0, 9.
    const std::unique_ptr<TKytral> data = RowsAt({{3, 7}, {1, 7}, {3, 2}, {-4, 5}, {2, 0}, {1, 9}});
    TRowKeepList rows(6);
    rows[3].Kept = false;
    std::vector<float> xs(TKytral::kMaxRecords, -1.0f);
    std::vector<float> ys(TKytral::kMaxRecords, -1.0f);
    // The distinct kept x values are 1, 2 and 3, so the count is 3 and every slot after them holds
    // 1e8 up to the last slot of the kMaxRecords buffer.
    ASSERT_EQ(GetUniqueMidPointsX(*data, xs.data(), rows), 3);
    EXPECT_EQ(std::vector<float>(xs.begin(), xs.begin() + 4), (std::vector<float>{1, 2, 3, 1e8f}));
    EXPECT_EQ(xs.back(), 1e8f);
    // The distinct kept y values are 0, 2, 7 and 9. The unkept row's 5 is left out.
    ASSERT_EQ(GetUniqueMidPointsY(*data, ys.data(), rows), 4);
    EXPECT_EQ(std::vector<float>(ys.begin(), ys.begin() + 5), (std::vector<float>{0, 2, 7, 9, 1e8f}));

    const TRowKeepList noneKept(6, TRowKeepEntry{false, {}});
    // With no row kept the count is 0 and padding starts at the first slot.
    EXPECT_EQ(GetUniqueMidPointsX(*data, xs.data(), noneKept), 0);
    EXPECT_EQ(xs.front(), 1e8f);
}

TEST(GpsImportTest, GpsDistanceOfAThousandthDegreeNorth)
{
    const double degree = 0.01745329252;
    // 0.001° × π/180 × 6378137 m ≈ 111.32 m of latitude.
    EXPECT_NEAR(HaversineMetres(45.0 * degree, 5.0 * degree, 45.001 * degree, 5.0 * degree), 111.3, 0.05);
}

class GpsLineTest : public ::testing::Test {
protected:
    std::vector<GpsPoint> line = LineEastOfReference();
    TGpsFrame frame = LineFrame(line);
};

TEST_F(GpsLineTest, EachRowTakesThePointAtItsDistance)
{
    std::vector<MidPoint> mids;
    for (int k = 0; k <= 20; ++k)
        mids.push_back({5.0f * k, 0.0f});
    // The last point is at 100 m, so 200 m is far past the 5 m error. This row gets no point.
    mids.push_back({200.0f, 0.0f});  // beyond every point by far more than the error
    const std::unique_ptr<TKytral> data = RowsAt(mids);
    // Values the import must clear. The test expects zeros for a row with no match, not the old
    // values.
    data->Record(21)->Latitude = 1234.0f;
    data->Record(21)->Longitude = 567.0f;
    TRowKeepList rows(mids.size());
    MatchRowsToGpsPoints(*data, rows, frame, line, NullProgress::Instance());
    for (int k = 0; k <= 20; ++k) {
        // Every point lies on 45°N, stored as 4500.
        EXPECT_EQ(data->Record(k)->Latitude, ExpectedStored(45.0f)) << k;
        EXPECT_EQ(data->Record(k)->Longitude, ExpectedStored(line[std::size_t(k)].longitude)) << k;
        EXPECT_TRUE(data->FChanged[std::size_t(k)]) << k;
    }
    EXPECT_EQ(data->Record(21)->Latitude, 0.0f);
    EXPECT_EQ(data->Record(21)->Longitude, 0.0f);
    EXPECT_FALSE(data->FChanged[21]);
}

TEST_F(GpsLineTest, RowsNotKeptAreNotTouched)
{
    // The row at 10 m takes point 2, which is also at 10 m.
    const std::unique_ptr<TKytral> data = RowsAt({{10, 0}, {20, 0}});
    data->Record(1)->Latitude = 77.0f;
    TRowKeepList rows(2);
    rows[1].Kept = false;
    MatchRowsToGpsPoints(*data, rows, frame, line, NullProgress::Instance());
    EXPECT_EQ(data->Record(0)->Longitude, ExpectedStored(line[2].longitude));
    EXPECT_EQ(data->Record(1)->Latitude, 77.0f);
    EXPECT_FALSE(data->FChanged[1]);
}

TEST_F(GpsLineTest, TiesKeepTheEarlierPoint)
{
    // Points at 15, 15 and 20 m.
    std::vector<GpsPoint> twice = {line[3], line[3], line[4]};
    const TGpsPointMatcher matcher(frame, twice);
    // Only a strictly smaller x difference replaces the best point, so of the two equal points the
    // first in file order wins.
    EXPECT_EQ(matcher.BestPoint(15.0f, 0.0f), 0);
    EXPECT_EQ(matcher.BestPoint(20.0f, 0.0f), 2);
    // 40 m is more than the 5 m error away from the farthest point, at 20 m.
    EXPECT_EQ(matcher.BestPoint(40.0f, 0.0f), TGpsPointMatcher::kNone);
}

// Points placed by array position around the reference (0, 0) on the
// equator, the direction point due east: near enough to the array's frame.
GpsPoint At(double x, double y)
{
    // On the equator a degree of longitude spans about the same metres as a degree of latitude, so
    // x maps to longitude and y to latitude with one factor. The fields are ordered latitude,
    // longitude, altitude.
    return {float(y / kRadius / kDegree), float(x / kRadius / kDegree), 0.0f};
}

TEST(GpsImportTest, TheYTestIsSkippedOnlyForAMidPointAtZero)
{
    // The reference position is not set, so it stays at the frame's default.
    TGpsFrame frame;
    frame.dirX = 100.0f;
    frame.dirLongitude = At(100, 0).longitude;
    frame.gpsError = 5.0f;
    // The first is 7 m off the line: more than the error plus 1 m in y.
    const TGpsPointMatcher matcher(frame, {At(10, 7), At(10.5, 0)});
    // From the mid point (10, 0), the first point is about 12.2 m from the reference, 2.2 m off
    // the row's 10 m, so it passes the distance test. Its x difference is about 0 and, with y at
    // 0, its y offset of 7 m is ignored. The second point's 0.5 m is no improvement.
    EXPECT_EQ(matcher.BestPoint(10.0f, 0.0f), 0);
    // Now the y test applies: 6.99 is not under 5 + 1, so the first point is rejected and the
    // second (x difference 0.5, y difference 0.01) is taken.
    EXPECT_EQ(matcher.BestPoint(10.0f, 0.01f), 1);
}

// The search as the import defines it: every point in file order, its
// distance and bearing from the reference worked out for each row.
int PlainScan(const TGpsFrame& f, const std::vector<GpsPoint>& points, float mx, float my)
{
    const float latA = float(double(f.refLatitude) * 0.01745329252);
    const float lonA = float(double(f.refLongitude) * 0.01745329252);
    const float latB = float(double(f.dirLatitude) * 0.01745329252);
    const float lonB = float(double(f.dirLongitude) * 0.01745329252);
    // The angle from the array's direction to the GPS direction. Subtracting it from each point's
    // GPS bearing turns that bearing into an array bearing.
    const float rot = float(std::atan2(double(latB - latA), double(lonB - lonA)) -
                            std::atan2(double(f.dirY - f.refY), double(f.dirX - f.refX)));
    // The mid point's distance from the reference in array metres. It is compared with each
    // point's ground distance.
    const float d0 = float(std::sqrt(double((mx - f.refX) * (mx - f.refX) + (my - f.refY) * (my - f.refY))));
    // The best differences start at the error, so a point is accepted only if it is nearer than
    // that in x.
    float bestDx = f.gpsError;
    float bestDy = f.gpsError;
    int best = -1;
    for (std::size_t j = 0; j < points.size(); ++j) {
        const float lat = float(double(points[j].latitude) * 3.141592653589793 / 180.0f);
        const float lon = float(double(points[j].longitude) * 3.141592653589793 / 180.0f);
        const double sLat = std::sin(double((lat - latA) / 2));
        const double sLon = std::sin(double((lon - lonA) / 2));
        const float a = float(sLat * sLat + std::cos(double(lat)) * std::cos(double(latA)) * sLon * sLon);
        const float dist = float(6378137.0 * 2 * std::atan2(std::sqrt(double(a)), std::sqrt(1.0 - double(a))));
        // A point within 1 mm of the reference gets bearing 0 and projects onto the reference.
        const float bearing =
            dist >= 0.001f ? float(double(float(std::atan2(double(lat - latA), double(lon - lonA)))) - rot) : 0.0f;
        // The negated < also skips a NaN distance.
        if (!(std::fabs(d0 - dist) < f.gpsError))
            continue;
        const float px = float(f.refX + std::cos(double(bearing)) * dist);
        const float py = float(f.refY + std::sin(double(bearing)) * dist);
        const float dx = std::fabs(mx - px);
        const float dy = std::fabs(my - py);
        // The y bound loosens by 1 m over the current best. A mid point with y exactly 0 skips the
        // y test altogether.
        if (dx < bestDx && (dy < bestDy + 1.0 || my == 0.0f)) {
            bestDx = dx;
            bestDy = dy;
            best = int(j);
            // A point within 0.1 m in both axes ends the search, so a later equal or closer point
            // is never looked at.
            if (bestDx < 0.1f && bestDy < 0.1f)
                break;
        }
    }
    return best;
}

TEST(GpsImportTest, TheIndexedSearchFindsWhatThePlainScanFinds)
{
    // A fixed seed makes each run draw the same points and rows.
    std::mt19937 random(59);
    for (int set = 0; set < 20; ++set) {
        std::uniform_real_distribution<double> along(-50, 300);
        std::uniform_real_distribution<double> across(-20, 20);
        std::vector<GpsPoint> points;
        const int count = 50 + set * 10;
        for (int j = 0; j < count; ++j) {
            GpsPoint p = At(along(random), across(random));
            p.latitude += 44.0f;
            p.longitude += 3.0f;
            // Now and then a point repeated, so ties and early stops occur.
            points.push_back(p);
            // Every seventh point is doubled, so ties and the early stop both occur.
            if (j % 7 == 0)
                points.push_back(p);
        }
        TGpsFrame frame;
        frame.refX = float(set);
        // The frame changes from set to set: reference x and y, a tilted direction point, and an
        // error from 0.5 to 5.5 m, so rotations and bounds of many kinds are compared.
        frame.refY = set % 3 == 0 ? 0.0f : -2.0f;
        frame.refLatitude = 44.0f;
        frame.refLongitude = 3.0f;
        frame.dirX = 120.0f;
        frame.dirY = float(set % 5);
        frame.dirLatitude = 44.0f + float(set % 4) * 0.0002f;
        frame.dirLongitude = 3.001f;
        frame.gpsError = 0.5f + float(set % 6);
        const TGpsPointMatcher matcher(frame, points);
        for (int row = 0; row < 200; ++row) {
            const float mx = float(along(random));
            // Every fourth row lies at y = 0, which takes the path that skips the y test.
            const float my = row % 4 == 0 ? 0.0f : float(across(random));
            ASSERT_EQ(matcher.BestPoint(mx, my), PlainScan(frame, points, mx, my))
                << "set " << set << " row " << row << " at " << mx << ", " << my;
        }
    }
}

// The command through the window's open dialog and the dialog's answer.
class GpsImportCommandTest : public ::testing::Test {
protected:
    GpsImportCommandTest()
    {
        std::vector<MidPoint> mids;
        for (int k = 0; k <= 20; ++k)
            mids.push_back({5.0f * k, 0.0f});
        host.Load(RowsAt(mids));
        // A marker value. Tests check it to show that a row was left alone.
        host.data->Record(3)->Latitude = 99.0f;
    }

    QString Write(const QString& name, const QByteArray& bytes) { return WriteTestFile(m_dir, name, bytes); }

    // Queues the open dialog's answer (std::nullopt means Cancel) and the values dialog's reply,
    // runs the command, and checks that every scripted answer was used.
    void Import(const std::optional<QStringList>& files, std::function<bool(TInsertGpsValues&)> answer = {})
    {
        host.ui.ExpectOpen(files);
        dialog.answer = std::move(answer);
        command.ImportGPS1Click();
        EXPECT_TRUE(host.ui.AllAnswered());
    }

    QTemporaryDir m_dir;
    HeadlessHost host;
    FileDialog openDialog;
    ScriptedDialog<TInsertGpsValues> dialog;
    // Declared after host, openDialog and dialog, because members are built in declaration order
    // and the command is given references to all three.
    TGpsImport command{host, openDialog, dialog};
    std::vector<GpsPoint> line = LineEastOfReference();
};

TEST_F(GpsImportCommandTest, OffersTheFileTypesAndDoesNothingWhenCancelled)
{
    // Cancelling the open dialog shows the values dialog never, refreshes nothing, and leaves the
    // data marked saved.
    Import(std::nullopt);
    ASSERT_EQ(host.ui.FileDialogsShown().size(), 1u);
    ASSERT_EQ(host.ui.FileDialogsShown().front().fileTypes.size(), 1u);
    EXPECT_EQ(host.ui.FileDialogsShown().front().fileTypes.front().description,
              QStringLiteral("Track pcx5,gpx format,Google earth KML (*.trk,*.gpx, *.kml)"));
    EXPECT_EQ(host.ui.FileDialogsShown().front().fileTypes.front().mask, QStringLiteral("*.trk;*.gpx;*.kml"));
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_TRUE(host.saved);
}

TEST_F(GpsImportCommandTest, NothingWithoutADataSet)
{
    // With no data set loaded, the command reads nothing and shows no message, even for a good
    // file.
    host.Load(nullptr);
    Import(QStringList{Write(QStringLiteral("line.gpx"), Gpx(line))});
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(host.ui.Shown().empty());
    EXPECT_TRUE(host.saved);
}

TEST_F(GpsImportCommandTest, AFileWithoutAUsablePointSaysSoAndChangesNothing)
{
    // Points at (0, 0) count as no usable value.
    host.ui.ExpectOpen(QStringList{Write(QStringLiteral("zero.gpx"), Gpx({{0, 0, 0}, {0, 0, 0}}))});
    host.ui.Expect(GpsImportText::NoValidValue);
    command.ImportGPS1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
    ASSERT_EQ(host.ui.Shown().size(), 1u);
    EXPECT_EQ(host.ui.Shown().front().text, GpsImportText::NoValidValue);
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(host.data->Record(3)->Latitude, 99.0f);
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_TRUE(host.saved);
}

// The reason a file gives nothing is told, and only it: "Valid GPS value not
// found" is for a file read whole without a usable point. A file damaged
// after its points is told of once, and the dialog follows.
TEST_F(GpsImportCommandTest, TellsWhyAFileGaveNoPoint)
{
    const QString tooLarge = Write(QStringLiteral("huge.gpx"), Gpx(line));
    // A sparse file: the bound is checked before any byte is read.
    ASSERT_TRUE(QFile(tooLarge).resize(kMaxGpsFileBytes + 1));
    const QByteArray whole = Gpx(line);
    // Cut 10 bytes into the first waypoint, so the XML breaks before any point is read.
    const QString cutEarly = Write(QStringLiteral("early.gpx"), whole.left(whole.indexOf("<wpt") + 10));
    // Cut into the last waypoint, so 20 of the 21 points come before the damage. The dialog is
    // still offered them, as the final check shows.
    const QString cutLate = Write(QStringLiteral("late.gpx"), whole.left(whole.lastIndexOf("<wpt") + 10));
    const struct {
        const char* name;
        QString path;
        QString message;
        bool dialog;
    } cases[] = {
        {"over the bound", tooLarge, tooLarge + QStringLiteral(": the GPS file is larger than 256 MiB and was not read."),
         false},
        {"damaged before its first point", cutEarly,
         cutEarly + QStringLiteral(": the GPS file is damaged at line 3, column 11 (Premature end of document.)."), false},
        {"no usable point", Write(QStringLiteral("zero.gpx"), Gpx({{0, 0, 0}})), GpsImportText::NoValidValue, false},
        {"damaged after its points", cutLate, cutLate + QStringLiteral(": the GPS file is damaged at line 23"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.shown.clear();
        const std::size_t shownBefore = host.ui.Shown().size();
        host.ui.ExpectOpen(QStringList{c.path});
        host.ui.Expect(c.message);
        // Each values dialog is declined, so row 3 keeps its marker in every case.
        dialog.answer = [](TInsertGpsValues&) { return false; };
        command.ImportGPS1Click();
        EXPECT_TRUE(host.ui.AllAnswered());
        EXPECT_EQ(host.ui.Shown().size(), shownBefore + 1);
        EXPECT_EQ(dialog.shown.size(), c.dialog ? 1u : 0u);
        EXPECT_EQ(host.data->Record(3)->Latitude, 99.0f);
    }
    EXPECT_EQ(dialog.Offered().pointList->Count(), 20);
}

TEST_F(GpsImportCommandTest, ANumberThatIsNoNumberEndsTheCommandBeforeTheDialog)
{
    // A latitude that is not a number throws NumberError out of the command. No dialog appears,
    // the rows are unchanged, and the data stays saved.
    host.ui.ExpectOpen(QStringList{Write(QStringLiteral("bad.gpx"), "<gpx><wpt lat=\"4x\" lon=\"1\"/></gpx>")});
    EXPECT_THROW(command.ImportGPS1Click(), NumberError);
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(host.data->Record(3)->Latitude, 99.0f);
    EXPECT_TRUE(host.saved);
}

// A track of tens of megabytes is read inside the window's long operation,
// the busy panel up with its Cancel: the progress moves, and Cancel ends the
// read with every row as it was.
TEST_F(GpsImportCommandTest, ALargeTrackIsReadWithProgressAndCancel)
{
    const QString path = m_dir.filePath(QStringLiteral("large.gpx"));
    WriteGpxTrack(path, 30'000'000);
    std::vector<TQuintMesure> before;
    for (int row = 0; row < host.data->RecordCount(); ++row)
        before.push_back(*host.data->Record(row));
    std::vector<int> positions;
    bool busyWithCancel = true;
    host.progress.onPosition = [&](int position) {
        positions.push_back(position);
        // Checked at each progress call: the host is inside a cancellable long operation and shows
        // the reading message.
        busyWithCancel = busyWithCancel && host.busyDepth > 0 && host.cancellable && host.panelShown &&
                         host.panelMessage == GpsImportText::Reading;
        // The user cancels once the bar has moved a few times.
        host.progress.cancel = positions.size() == 3;
    };
    host.ui.ExpectOpen(QStringList{path});
    command.ImportGPS1Click();
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_TRUE(host.ui.Shown().empty());
    EXPECT_TRUE(dialog.shown.empty());
    // Progress runs from 0 to 1000, so a last position under 100 means the read was cancelled
    // before a tenth of the file.
    EXPECT_EQ(host.progress.range, std::make_pair(0, 1000));
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_LT(positions.front(), positions.back());
    EXPECT_LT(positions.back(), 100);
    EXPECT_TRUE(busyWithCancel);
    // After the cancel the panel is hidden again.
    EXPECT_FALSE(host.panelShown);
    for (int row = 0; row < host.data->RecordCount(); ++row)
        EXPECT_EQ(std::memcmp(host.data->Record(row), &before[std::size_t(row)], sizeof(TQuintMesure)), 0) << row;
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_TRUE(host.saved);
}

TEST_F(GpsImportCommandTest, TheDialogIsFilledFromTheMidPoints)
{
    // With row 0 dropped, the first kept mid point is (5, 0) and the last is (100, 0).
    host.rows[0].Kept = false;
    Import(QStringList{Write(QStringLiteral("line.gpx"), Gpx(line))}, [](TInsertGpsValues&) { return false; });
    const TInsertGpsValues& shown = dialog.Offered();
    // Positions 0 and 1 take the first kept mid point and positions 4 and 5 the last, written with
    // regional separators. Position 2 keeps its plain default "0".
    EXPECT_EQ(shown.positions[0], Regional("5"));
    EXPECT_EQ(shown.positions[1], Regional("0"));
    EXPECT_EQ(shown.positions[4], Regional("100"));
    EXPECT_EQ(shown.positions[5], Regional("0"));
    EXPECT_EQ(shown.positions[2], QStringLiteral("0"));
    EXPECT_FALSE(shown.electrodeBrowse);
}

TEST_F(GpsImportCommandTest, WithNoKeptRowTheFieldsKeepTheirDefaults)
{
    for (TRowKeepEntry& row : host.rows)
        row.Kept = false;
    Import(QStringList{Write(QStringLiteral("line.gpx"), Gpx(line))}, [](TInsertGpsValues&) { return false; });
    for (const QString& text : dialog.Offered().positions)
        EXPECT_EQ(text, QStringLiteral("0"));
}

TEST_F(GpsImportCommandTest, CancelChangesNoRowButLeavesTheDataUnsaved)
{
    // Declining the values dialog changes no record, but the data is refreshed once and marked
    // unsaved.
    Import(QStringList{Write(QStringLiteral("line.gpx"), Gpx(line))}, [](TInsertGpsValues&) { return false; });
    EXPECT_EQ(host.data->Record(3)->Latitude, 99.0f);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_FALSE(host.saved);
}

TEST_F(GpsImportCommandTest, OkGivesTheKeptRowsTheirPointsAndMarksOnlyThem)
{
    host.rows[4].Kept = false;
    // Moving row 2 to x = 400 puts it far from every point, so it gets no match.
    host.data->Record(2)->xA = host.data->Record(2)->xB = host.data->Record(2)->xM = host.data->Record(2)->xN = 400;
    const TGpsFrame frame = LineFrame(line);
    Import(QStringList{Write(QStringLiteral("line.gpx"), Gpx(line))}, [&](TInsertGpsValues& values) {
        values.frame = frame;
        return true;
    });
    EXPECT_FALSE(host.saved);
    EXPECT_EQ(host.refreshes, 1);
    // Only kept rows with a match are marked. Row 4 is not kept and row 2 is out of reach.
    const std::vector<bool> changed = ChangedMarks(*host.data);
    for (int k = 0; k <= 20; ++k) {
        const bool matched = k != 2 && k != 4;
        EXPECT_EQ(changed[std::size_t(k)], matched) << k;
        if (matched) {
            EXPECT_EQ(host.data->Record(k)->Longitude, ExpectedStored(line[std::size_t(k)].longitude)) << k;
        }
    }
    // The row with no match has its latitude cleared to 0.
    EXPECT_EQ(host.data->Record(2)->Latitude, 0.0f);
}

}  // namespace
