/*
 * Tests the views that write a data set's GPS rows to a KML file and pass it to the desktop to
 * open. GoogleEarthFileName and ProposeUtmZone are checked alone over tables of cases. The fixture
 * then drives TGoogleEarthViews through a headless host holding the rows, a launcher that records
 * what would be opened, and a dialog whose answer each test scripts. The track view writes at
 * once. The waypoint view first offers the zone of the first row and writes only when the dialog
 * returns true.
 */
#include "positioning/GoogleEarthViews.h"

#include "positioning/GpsTrackFiles.h"
#include "tests/positioning/GpsFileFolder.h"
#include "tests/positioning/GpsRows.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedDialog.h"

#include <QFile>
#include <QFileInfo>
#include <string>
#include <gtest/gtest.h>

namespace {

// One case: the last data file's path and the KML path expected for it, with "/cache" as the
// folder for names that give none.
struct NameCase {
    const char* lastFile;
    const char* kml;
};

class GoogleEarthFile : public testing::TestWithParam<NameCase> {};

TEST_P(GoogleEarthFile, IsTheLastFilesNameInItsFolder)
{
    EXPECT_EQ(GoogleEarthFileName(QString::fromUtf8(GetParam().lastFile), QStringLiteral("/cache")),
              QString::fromUtf8(GetParam().kml));
}

// Only the final suffix of the file name is replaced, so "a.b.bin" keeps "a.b". A dot in a folder
// name is no suffix, so "line" under "v1.2" gets ".kml" appended. An empty path or a bare ".bin"
// falls back to the fixed name in the cache folder. Tests are named by index because the paths are
// not valid identifiers.
INSTANTIATE_TEST_SUITE_P(Names, GoogleEarthFile,
                         testing::Values(NameCase{"/data/survey/line 3.bin", "/data/survey/line 3.kml"},
                                         NameCase{"/data/v1.2/line", "/data/v1.2/line.kml"},
                                         NameCase{"/data/a.b.bin", "/data/a.b.kml"},
                                         NameCase{"", "/cache/VorlexII.kml"},
                                         NameCase{"/data/.bin", "/cache/VorlexII.kml"}),
                         [](const testing::TestParamInfo<NameCase>& info) { return "Name" + std::to_string(info.index); });

// Coordinates are degrees and minutes run together, as the ",-33.7" check below also bears out:
// -3345.50 is 33°45.50' south and 15130.25 is about 151.504° east.
struct ZoneCase {
    float latitude;
    float longitude;
    int zone;
    const char* letter;
};

class ZoneProposal : public testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneProposal, ComesFromTheFirstRow)
{
    // The second row, 48°51' N 2°21' E, lies in zone 31 N, so matching the expected zone shows
    // that the first row alone decides.
    GpsRows rows({GpsRow{GetParam().latitude, GetParam().longitude, 0, 0, 0, false}, GpsRow{4851, 221}});
    const TViewOnGoogleValues values = ProposeUtmZone(rows.data);
    EXPECT_EQ(values.zone, GetParam().zone);
    EXPECT_EQ(values.letter, QString::fromLatin1(GetParam().letter));
}

// By the UTM rule zone = floor((longitude + 180) / 6) + 1, 151.504° east gives 55.25, so zone 56,
// and its southern latitude gives "S". 0,0 gives 30, so zone 31. -10 minutes of longitude gives
// 29.97, so zone 30.
INSTANTIATE_TEST_SUITE_P(Rows, ZoneProposal,
                         testing::Values(ZoneCase{-3345.50f, 15130.25f, 56, "S"}, ZoneCase{0, 0, 31, "N"},
                                         ZoneCase{4851, -10, 30, "N"}),
                         [](const testing::TestParamInfo<ZoneCase>& info) { return "Row" + std::to_string(info.index); });

// The window: its data set and keep list, its last file and the desktop.
class GoogleEarthViews : public testing::Test {
protected:
    GoogleEarthViews()
    {
        // Both rows lie south of the equator near 151.5° east, and their latitudes both begin
        // -33.7 once converted.
        host.Load(GpsRows({GpsRow{-3345.50f, 15130.25f, 12, 334000, 6263000},
                           GpsRow{-3345.60f, 15130.30f, 14, 334010, 6263000}})
                      .Take());
    }

    // Returns an empty string when the file cannot be opened, so a missing file fails the content
    // checks and not the fixture.
    QString Written(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    GpsFileFolder folder;
    HeadlessHost host;
    // The cache test clears this member after views is built and expects the fallback, so views
    // must read the member itself when clicked.
    QString lastFile = folder.Path(QStringLiteral("line 3.bin"));
    RecordingProcessLauncher launcher;
    ScriptedDialog<TViewOnGoogleValues> dialog;
    // Declared last so that every member it is given is already constructed.
    TGoogleEarthViews views{host, lastFile, launcher, dialog, folder.Path(QStringLiteral("cache"))};
};

TEST_F(GoogleEarthViews, TrackIsWrittenBesideTheDataFileAndOpened)
{
    views.ViewonGOOGLEEarth1Click();
    const QString kml = folder.Path(QStringLiteral("line 3.kml"));
    const QString text = Written(kml);
    // The document is named by the full path and the placemark by the file name alone; the tabs
    // give each element's depth.
    EXPECT_TRUE(text.contains(QStringLiteral("\t<name>") + kml + QStringLiteral("</name>")));
    EXPECT_TRUE(text.contains(QStringLiteral("\t\t<name>line 3.kml</name>")));
    // KML writes longitude first, so each latitude follows a comma.
    EXPECT_EQ(text.count(QStringLiteral(",-33.7")), 2);  // both rows
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].kind, RecordingProcessLauncher::Kind::OpenDocument);
    EXPECT_EQ(launcher.Calls()[0].program, kml);
    EXPECT_TRUE(host.saved);
    // Written by this view: the next view replaces it without asking.
    views.ViewonGOOGLEEarth1Click();
    // No question was scripted on host.ui, and the second click still opens the file.
    EXPECT_EQ(launcher.Calls().size(), 2u);
}

TEST_F(GoogleEarthViews, WithoutALastFileTheFileGoesToTheCacheFolder)
{
    lastFile.clear();
    views.ViewonGOOGLEEarth1Click();
    const QString kml = folder.Path(QStringLiteral("cache/VorlexII.kml"));
    EXPECT_TRUE(QFileInfo::exists(kml));
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].program, kml);
}

TEST_F(GoogleEarthViews, WhenNothingOpensTheUserIsToldWhereTheFileIs)
{
    launcher.openResult = false;
    const QString kml = folder.Path(QStringLiteral("line 3.kml"));
    // The message the user gets must name the KML path, and the file must stay where it was
    // written.
    host.ui.Expect(kml);
    views.ViewonGOOGLEEarth1Click();
    EXPECT_TRUE(QFileInfo::exists(kml));
}

TEST_F(GoogleEarthViews, AKmlFileOfTheUsersOwnIsReplacedOnlyAfterYes)
{
    const QString kml = folder.Write(QStringLiteral("line 3.kml"), "mine");
    // This KML file was not written by the views, so the user is asked about it by name; No keeps
    // its content and opens nothing.
    host.ui.Expect(QStringLiteral("line 3.kml"), IdNo);
    views.ViewonGOOGLEEarth1Click();
    EXPECT_EQ(Written(kml), QStringLiteral("mine"));
    EXPECT_TRUE(launcher.Calls().empty());

    host.ui.Expect(QStringLiteral("line 3.kml"), IdYes);
    dialog.answer = [](TViewOnGoogleValues&) { return true; };
    // After Yes, the waypoint view overwrites the file with its own XML.
    views.ViewWaypointonGoogleEarth1Click();
    EXPECT_TRUE(Written(kml).startsWith(QStringLiteral("<?xml")));
    EXPECT_EQ(launcher.Calls().size(), 1u);
}

TEST_F(GoogleEarthViews, WaypointDialogProposesTheFirstRowsZoneAndWritesTheChosenPositions)
{
    dialog.answer = [](TViewOnGoogleValues&) { return true; };
    views.ViewWaypointonGoogleEarth1Click();
    EXPECT_EQ(dialog.Offered().zone, 56);
    EXPECT_EQ(dialog.Offered().letter, QStringLiteral("S"));
    const QString kml = folder.Path(QStringLiteral("line 3.kml"));
    // Two rows of four electrodes at distinct positions: their M and N, their A and B.
    EXPECT_EQ(Written(kml).count(QStringLiteral("#bt<")), 4);
    EXPECT_EQ(Written(kml).count(QStringLiteral("#bt2<")), 4);

    dialog.answer = [](TViewOnGoogleValues& values) {
        // With electrode positions off, one placemark per row is written, two in all, and the
        // edited letter is still accepted.
        values.electrodePosition = false;
        values.letter = QStringLiteral("X");
        return true;
    };
    views.ViewWaypointonGoogleEarth1Click();
    EXPECT_EQ(Written(kml).count(QStringLiteral("<Placemark>")), 2);
    EXPECT_EQ(launcher.Calls().size(), 2u);
}

TEST_F(GoogleEarthViews, CancelledDialogWritesAndOpensNothing)
{
    dialog.answer = [](TViewOnGoogleValues&) { return false; };
    views.ViewWaypointonGoogleEarth1Click();
    EXPECT_FALSE(QFileInfo::exists(folder.Path(QStringLiteral("line 3.kml"))));
    EXPECT_TRUE(launcher.Calls().empty());
}

TEST_F(GoogleEarthViews, AFirstRowBeyondThePoleEndsBeforeTheDialog)
{
    // 9100 is 91°, past the pole, so the first row gives no zone and the click throws before any
    // dialog is shown.
    host.Load(GpsRows({GpsRow{9100.0f, 100.0f}}).Take());
    EXPECT_THROW(views.ViewWaypointonGoogleEarth1Click(), std::exception);
    EXPECT_TRUE(dialog.shown.empty());
}

TEST_F(GoogleEarthViews, NothingWithoutADataSet)
{
    // With no data set, neither view writes or launches anything, and neither throws.
    host.Load(nullptr);
    views.ViewonGOOGLEEarth1Click();
    views.ViewWaypointonGoogleEarth1Click();
    EXPECT_TRUE(launcher.Calls().empty());
}

}  // namespace
