/*
 * Checks the GPS point picker filled from a file written into the fixture's folder. It covers the
 * lines listed for GPX waypoints and tracks and for a PCX5 track, and which lines OK or a double
 * click accept. Lines reads every row of the list's model, Choose makes a row current, and
 * DoubleClick drives the mouse on the list's viewport. Each exec runs under a WhenModalShown hook
 * that acts while the dialog is modal. FLatitude and FLongitude hold the last accepted point's
 * texts and survive a later Cancel, and a damaged file still lists what came before the damage.
 */
#include "positioning/forms/TSelectGPSPointFrm.h"

#include "platform/NumberFormat.h"
#include "tests/positioning/GpsFileFolder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RegionalText.h"
#include "tests/support/RenderReview.h"

#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One waypoint P1 and one track x with one point; the cut test below truncates this text just
// before the track point's elevation.
const QByteArray kTrack = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx>\n"
                          "<wpt lat=\"45.5\" lon=\"-1.25\">\n<ele>12.5</ele>\n<name>P1</name>\n</wpt>\n"
                          "<trk>\n<name>x</name>\n<trkseg>\n"
                          "<trkpt lat=\"48.85\" lon=\"2.35\"><ele>35</ele></trkpt>\n"
                          "</trkseg>\n</trk>\n</gpx>\n";

QStringList Lines(const QListView* list)
{
    QStringList lines;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        lines << list->model()->index(i, 0).data().toString();
    return lines;
}

void Choose(QListView* list, int row)
{
    list->setCurrentIndex(list->model()->index(row, 0));
}

void DoubleClick(QListView* list, int row)
{
    // Aims at the row's centre on the viewport, where the list receives mouse events.
    const QPoint centre = list->visualRect(list->model()->index(row, 0)).center();
    // A single click comes first, since a real double click is preceded by a press and release on
    // the same spot.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

class SelectGPSPointFrm : public testing::Test {
protected:
    GpsFileFolder folder;
};

TEST_F(SelectGPSPointFrm, ListsTheFileAndTakesTheChosenPointOnOk)
{
    TSelectGPSPointFrm form(nullptr, PickerList(folder.Write(QStringLiteral("t.gpx"), kTrack)));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select GPS Point"));
    // The waypoint line, a blank line, the track's name line, then its points: four rows, the
    // third a heading that is not a point.
    EXPECT_EQ(Lines(form.ListBox1),
              Regional(QStringList{"Lat: 045.500000     Long: -001.250000     Alt: 012.500     Name : P1", "",
                                   "Track : x", "Lat: 048.850000     Long: 002.350000     Alt: 035.000"}));
    EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.BitBtn2->text(), QStringLiteral("Cancel"));
    KeepForReview(form.grab().toImage(), QStringLiteral("SelectGPSPointFrm"));

    // Nothing chosen yet, then the track's name: the dialog stays open.
    WhenModalShown([&](QWidget*) {
        // OK with nothing current, and then OK on the track's name row, both leave the dialog open
        // with no latitude set.
        form.BitBtn1->click();
        Choose(form.ListBox1, 2);
        form.BitBtn1->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.FLatitude.isEmpty());
        Choose(form.ListBox1, 0);
        form.BitBtn1->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.FLatitude, Regional("045.500000").toLatin1());
    EXPECT_EQ(form.FLongitude, Regional("-001.250000").toLatin1());

    // A double click on a point row accepts it without OK.
    WhenModalShown([&](QWidget*) { DoubleClick(form.ListBox1, 3); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.FLatitude, Regional("048.850000").toLatin1());
    EXPECT_EQ(form.FLongitude, Regional("002.350000").toLatin1());

    // Cancel after choosing row 0 rejects, and the latitude from the previous accept is kept.
    WhenModalShown([&](QWidget*) {
        Choose(form.ListBox1, 0);
        form.BitBtn2->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(form.FLatitude, Regional("048.850000").toLatin1());
}

TEST_F(SelectGPSPointFrm, TakesAPcx5LineAsItsOwnTexts)
{
    // The H line is a header row and the T line a point, with S and W hemispheres.
    TSelectGPSPointFrm form(nullptr, PickerList(folder.Write(QStringLiteral("t.trk"),
                                                             "H  LATITUDE    LONGITUDE\r\n"
                                                             "T  S12.5000000 W045.2500000 01-JAN-01 00:00:00     "
                                                             "123.45\r\n")));
    ASSERT_EQ(form.ListBox1->model()->rowCount(), 2);
    WhenModalShown([&](QWidget*) {
        // Double-clicking the header row accepts nothing; the point row does.
        DoubleClick(form.ListBox1, 0);
        EXPECT_TRUE(form.isVisible());
        DoubleClick(form.ListBox1, 1);
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    // S and W become a minus sign and the digits stay as written in the file, with no Regional
    // form, unlike the GPX lines.
    EXPECT_EQ(form.FLatitude, QByteArray("-12.5000000"));
    EXPECT_EQ(form.FLongitude, QByteArray("-045.2500000"));
}

TEST_F(SelectGPSPointFrm, ListsThePointsBeforeTheDamageOfAFile)
{
    // Cuts the file right before "<ele>35", inside the track point, so only the waypoint, blank
    // and track name lines remain.
    const QString path = folder.Write(QStringLiteral("cut.gpx"), kTrack.left(kTrack.indexOf("<ele>35")));
    TSelectGPSPointFrm form(nullptr, PickerList(path));
    EXPECT_EQ(Lines(form.ListBox1),
              Regional(QStringList{"Lat: 045.500000     Long: -001.250000     Alt: 012.500     Name : P1", "",
                                   "Track : x"}));
}

}  // namespace
