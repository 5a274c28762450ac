/*
 * Checks the topography editor, which shows nodes as an X/Y/Z grid beside a chart, lets only Z be
 * edited, and hands the nodes back through Take after OK. The fixture fills it with six nodes.
 * Every message and file dialog goes through the scripted interaction ui, and the Insert GPS data
 * dialog through the scripted gpsDialog, so each test lines up its answers before pressing a
 * button. Cell and Type read and write the grid's model directly. Reading a GPS file moves a
 * progress bar while pumping the event queue; ReadTrack hooks a timer into that pumping to act
 * mid-read, and the last two tests use it to cancel or close the editor, showing that the read
 * stops, the rows stay unchanged and the commands come back.
 */
#include "positioning/forms/TTopographyFrm.h"

#include "platform/forms/Chart.h"
#include "tests/support/RegionalText.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/GpxTrackFile.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

class TopographyFrm : public ::testing::Test {
protected:
    TopographyFrm()
    {
        // Six nodes as x, y, z triples: (0,0,100), (5,0,0), (10,0,0), (15,0,130), (0,5,20),
        // (10,5,30). Node n's z sits at index 3n + 2, so nodes[5] is row 1's z and nodes[8] is row
        // 2's.
        values.nodes = {0, 0, 100, 5, 0, 0, 10, 0, 0, 15, 0, 130, 0, 5, 20, 10, 5, 30};
        form.Fill(values);
        // Set after Fill, FGpsDialog points at the fixture's scripted dialog, which records what
        // it is offered.
        form.FGpsDialog = &gpsDialog;
    }

    QString Cell(int row, int column) const
    {
        return form.StringGrid1->model()->index(row, column).data().toString();
    }
    void Type(int row, const QString& text)
    {
        // Writes through the model, as a finished edit would, without opening an editor.
        form.StringGrid1->model()->setData(form.StringGrid1->model()->index(row, tcZ), text);
    }
    // "Insert GPS data" on the track; act runs once the read has moved the
    // bar, while the read pumps the queue.
    void ReadTrack(const QString& track, const std::function<void()>& act)
    {
        QTimer watch;
        watch.setInterval(5);
        // The read pumps events, so this timer fires while click() is still inside the read. It
        // waits until the bar has moved past 0, then stops itself so act runs once.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (form.ProgressBar1->value() <= 0)
                return;
            watch.stop();
            act();
        });
        watch.start();
        // The open answer is queued before the click, since the click asks for the file first.
        ui.ExpectOpen(QStringList{track});
        form.InsertGPSData->click();
    }

    QTemporaryDir dir;
    ScriptedInteraction ui;
    ScriptedDialog<TInsertGpsValues> gpsDialog;
    TTopographyValues values;
    // Declared after ui, so ui already exists when the form is built with it.
    TTopographyFrm form{nullptr, ui};
};

TEST_F(TopographyFrm, ShowsTheNodesAndTheirProfile)
{
    EXPECT_EQ(form.size(), QSize(758, 489));
    EXPECT_EQ(form.windowTitle(), ProgramTitle());
    const QAbstractItemModel* model = form.StringGrid1->model();
    EXPECT_EQ(model->rowCount(), 6);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("X spacing"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Z spacing"));
    // Row 3 is node (15, 0, 130), printed with two decimals.
    EXPECT_EQ(Cell(3, tcX), QStringLiteral("15.00"));
    EXPECT_EQ(Cell(3, tcZ), QStringLiteral("130.00"));
    EXPECT_FALSE(model->flags(model->index(0, tcX)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, tcY)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, tcZ)) & Qt::ItemIsEditable);
    EXPECT_TRUE(form.RecomputeRhoCB->isChecked());

    form.show();
    KeepForReview(form.grab().toImage(), QStringLiteral("TopographyFrm"));
    // Four points and two points: as many as the nodes with y 0 and with y 5.
    EXPECT_EQ(form.Chart1->PointCount(0), 4);
    EXPECT_EQ(form.Chart1->PointCount(1), 2);
    EXPECT_EQ(form.Chart1->AxisRange(Chart::Axis::Y).lower, -0.5);
    EXPECT_EQ(form.Chart1->AxisRange(Chart::Axis::Y).upper, 140.0);
    for (const double tick : form.Chart1->TickPositions(Chart::Axis::X))
        EXPECT_EQ(std::fmod(tick, 5.0), 0.0) << tick;
}

TEST_F(TopographyFrm, InterpolationWalksFromTheSelectedCell)
{
    // Rows 1 and 2 get 110 and 120: even steps of (130 - 100) / 3 = 10 between row 0's 100 and row
    // 3's 130. The chart's first series follows.
    form.Interpolation->click();
    EXPECT_EQ(Cell(1, tcZ), QStringLiteral("110.00"));
    EXPECT_EQ(Cell(2, tcZ), QStringLiteral("120.00"));
    EXPECT_EQ(form.Chart1->Point(0, 1).y, 110.0);
}

TEST_F(TopographyFrm, ACellThatIsNoNumberKeepsTheEditorOpenAndTheNodesAsTheyWere)
{
    Type(4, QStringLiteral("x"));
    // Rows are numbered from 1 in the message, so model row 4 is "Row 5".
    ui.Expect(QStringLiteral("Row 5, Z spacing: \"x\" is not a valid number"));
    form.show();
    form.BitBtn1->click();
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_TRUE(form.isVisible());
    // OK fails on the bad cell, selects its node and leaves the form open; Take then gives the
    // nodes as they were filled.
    EXPECT_EQ(form.SelectedNode(), 4);
    TTopographyValues taken = values;
    form.Take(taken);
    EXPECT_EQ(taken.nodes, values.nodes);

    // Interpolation reads the grid too and stops at the same cell; the expected text is the
    // opening of the message above.
    ui.Expect(QStringLiteral("Row 5, Z spacing"));
    form.Interpolation->click();
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(TopographyFrm, OkHandsBackEveryNodeReadWithEitherSeparator)
{
    Type(1, QStringLiteral("7.5"));
    // One value with a dot and one in the regional form; both are read.
    Type(2, Regional("8.125"));
    // RecomputeRhoCB is checked by default, so unchecking it shows that Take passes the box on.
    form.RecomputeRhoCB->setChecked(false);
    form.BitBtn1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TTopographyValues taken;
    form.Take(taken);
    ASSERT_EQ(taken.nodes.size(), values.nodes.size());
    EXPECT_EQ(taken.nodes[5], 7.5f);
    EXPECT_EQ(taken.nodes[8], 8.125f);
    EXPECT_FALSE(taken.recomputeRho);
}

TEST_F(TopographyFrm, SavesAndLoadsTheTextFile)
{
    Type(0, QStringLiteral("102.5"));
    const QString path = dir.filePath(QStringLiteral("topo.txt"));
    ui.ExpectSave(path);
    form.SaveTxtFileBtn->click();
    const QByteArray saved = ReadTestFile(dir, QStringLiteral("topo.txt"));
    // The typed "102.5" is saved as typed, while untouched cells keep two decimals. The 7 line
    // ends are the header plus six nodes.
    EXPECT_TRUE(saved.startsWith("#,X,Y,Z\r\n1,0.00,0.00,102.5\r\n2,5.00,0.00,0.00\r\n"));
    EXPECT_EQ(saved.count("\r\n"), 7);
    ASSERT_FALSE(ui.FileDialogsShown().empty());
    // The last file dialog shown was the save one, with txt as its default extension.
    EXPECT_EQ(ui.FileDialogsShown().back().defaultExtension, QStringLiteral("txt"));

    // Zeroing the cell first shows that the load, not the earlier state, brings 102.5 back.
    Type(0, QStringLiteral("0"));
    WriteTestFile(dir, QStringLiteral("more.txt"), saved + "9,1,1,1\r\n");
    ui.ExpectOpen(QStringList{path});
    form.LoadTxtFileBtn->click();
    EXPECT_EQ(Cell(0, tcZ), QStringLiteral("102.5"));

    ui.ExpectOpen(QStringList{dir.filePath(QStringLiteral("more.txt"))});
    // The extra row is refused with a message that starts with its line number.
    ui.Expect(QStringLiteral("Line 8 of "));
    form.LoadTxtFileBtn->click();
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(TopographyFrm, GpsDataGoesThroughTheDialogPresetWithTheFirstAndLastNode)
{
    const QString gpx = WriteTestFile(dir, QStringLiteral("p.gpx"),
                                      "<?xml version=\"1.0\"?>\n<gpx>\n<wpt lat=\"45\" lon=\"5\"><ele>123.4</ele></wpt>\n"
                                      "<wpt lat=\"45\" lon=\"5.1\"><ele>1</ele></wpt>\n</gpx>\n");
    // The scripted answer fills the frame and accepts; Offered keeps what the dialog was preset
    // with.
    gpsDialog.answer = [](TInsertGpsValues& values) {
        values.frame.refLatitude = 45.0f;
        values.frame.refLongitude = 5.0f;
        values.frame.dirX = 100.0f;
        values.frame.dirLatitude = 45.0f;
        values.frame.dirLongitude = 5.1f;
        values.frame.gpsError = 5.0f;
        return true;
    };
    ui.ExpectOpen(QStringList{gpx});
    form.InsertGPSData->click();
    EXPECT_TRUE(ui.AllAnswered());
    const TInsertGpsValues& offered = gpsDialog.Offered();
    // Positions 4 and 5 read 10.00 and 5.00, the last node's x and y.
    EXPECT_EQ(offered.positions[0], QStringLiteral("0.00"));
    EXPECT_EQ(offered.positions[4], QStringLiteral("10.00"));
    EXPECT_EQ(offered.positions[5], QStringLiteral("5.00"));
    // One electrode entry per node.
    EXPECT_EQ(offered.electrodes.size(), 6u);
    EXPECT_EQ(offered.electrodeCaptions[1], QStringLiteral("Y spacing"));
    const std::vector<FileType>& types = ui.FileDialogsShown().front().fileTypes;
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[1].description, QStringLiteral("All (*.*)"));
    // Node 0 takes the first waypoint's 123.4, printed with all the digits of 123.4f widened to
    // double instead of two decimals.
    EXPECT_EQ(Cell(0, tcZ), QStringLiteral("123.400001525879"));
    EXPECT_EQ(Cell(1, tcZ), QStringLiteral("0.00"));
    EXPECT_EQ(form.ProgressBar1->value(), 0);

    // A file that does not exist gives the not-found message, and the dialog is not shown again:
    // shown still has one entry.
    ui.ExpectOpen(QStringList{dir.filePath(QStringLiteral("none.gpx"))});
    ui.Expect(QStringLiteral("Valid GPS value not found"));
    form.InsertGPSData->click();
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(gpsDialog.shown.size(), 1u);
}

TEST_F(TopographyFrm, TheGpsButtonTellsWhyAFileGaveNothing)
{
    const QString tooLarge = WriteTestFile(dir, QStringLiteral("huge.gpx"), "<gpx/>");
    // One byte over kMaxGpsFileBytes is enough for the file to be refused unread.
    ASSERT_TRUE(QFile(tooLarge).resize(kMaxGpsFileBytes + 1));
    const QString damaged = WriteTestFile(dir, QStringLiteral("cut.gpx"), "<gpx>\n<wpt lat=\"45\" lon=");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {tooLarge, tooLarge + QStringLiteral(": the GPS file is larger than 256 MiB and was not read.")},
        {damaged, damaged + QStringLiteral(": the GPS file is damaged at line 2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ui.ExpectOpen(QStringList{c.path});
        ui.Expect(c.message);
        form.InsertGPSData->click();
        EXPECT_TRUE(ui.AllAnswered());
    }
    // One message per case, and no Insert GPS data dialog for either.
    EXPECT_EQ(ui.Shown().size(), 2u);
    EXPECT_TRUE(gpsDialog.shown.empty());
}

// The editor's Cancel, while a large track is read, stops the read: no
// dialog, no elevation changed, and the editor stays open.
TEST_F(TopographyFrm, CancelStopsTheReadOfALargeTrackOnly)
{
    const QString track = dir.filePath(QStringLiteral("large.gpx"));
    // A track large enough that the read is still going when the timer acts.
    WriteGpxTrack(track, 30'000'000);
    form.show();
    // Waits until the window is exposed, so the clicks below reach a shown widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const TTopographyRows before = form.Rows();
    int barWhenCancelled = 0;
    ReadTrack(track, [&] {
        barWhenCancelled = form.ProgressBar1->value();
        // Cancel during the read stops the read instead of closing: result() is Rejected, yet the
        // form stays visible.
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    });
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_GT(barWhenCancelled, 0);
    EXPECT_TRUE(gpsDialog.shown.empty());
    // Rows compares the whole grid, so no elevation from the track was set.
    EXPECT_EQ(form.Rows(), before);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.ProgressBar1->value(), 0);

    // Once the read is over, Cancel closes the editor again.
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

// While the editor reads a track its own commands are off. Closing it in any
// way then stops the read first: no "Insert GPS data" dialog comes up
// afterwards, no elevation read from the track is set, and the editor closes
// as asked, OK with what it held before.
TEST_F(TopographyFrm, ClosingTheEditorDuringTheReadStopsTheReadFirst)
{
    // Read for well over one pump of the busy scope.
    const QString track = dir.filePath(QStringLiteral("track.gpx"));
    // A smaller track than above, still long enough to be caught mid-read.
    WriteGpxTrack(track, 8'000'000);
    // A value typed before the read; the OK case must keep it.
    Type(1, QStringLiteral("7.5"));
    const TTopographyRows before = form.Rows();
    const struct {
        const char* name;
        std::function<void(TTopographyFrm&)> close;
        int result;
    } cases[] = {
        {"Escape", [](TTopographyFrm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, QDialog::Rejected},
        {"OK", [](TTopographyFrm& f) { QTest::mouseClick(f.BitBtn1, Qt::LeftButton); }, QDialog::Accepted},
        {"close box",
         [](TTopographyFrm& f) {
             // A close event sent to the window handle, as the window system's close box would
             // send it.
             QCloseEvent close;
             QCoreApplication::sendEvent(f.windowHandle(), &close);
         },
         QDialog::Rejected},
    };
    for (const auto& c : cases) {
        // Modal, as the command shows it.
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form)) << c.name;
        int furthest = 0;
        bool commandsOff = false;
        // Records the highest bar value the read reached. It is disconnected afterwards so each
        // case keeps its own record.
        const QMetaObject::Connection bar = QObject::connect(
            form.ProgressBar1, &QProgressBar::valueChanged, [&](int v) { furthest = std::max(furthest, v); });
        ReadTrack(track, [&] {
            // Sampled mid-read: every command button is off and the grid cannot be edited.
            commandsOff = !form.Interpolation->isEnabled() && !form.InsertGPSData->isEnabled() &&
                          !form.LoadTxtFileBtn->isEnabled() && !form.SaveTxtFileBtn->isEnabled() &&
                          form.StringGrid1->editTriggers() == QAbstractItemView::NoEditTriggers;
            c.close(form);
        });
        QObject::disconnect(bar);
        EXPECT_TRUE(ui.AllAnswered()) << c.name;
        EXPECT_GT(furthest, 0) << c.name;
        // A bar below 1000 counts as a read that stopped early.
        EXPECT_LT(furthest, 1000) << c.name << ": the read went on";
        EXPECT_TRUE(gpsDialog.shown.empty()) << c.name;
        EXPECT_FALSE(form.isVisible()) << c.name;
        EXPECT_EQ(form.result(), c.result) << c.name;
        EXPECT_EQ(form.Rows(), before) << c.name;
        EXPECT_TRUE(commandsOff) << c.name;
        // After the close, the commands and editing are back on, ready for the next case.
        EXPECT_TRUE(form.InsertGPSData->isEnabled()) << c.name;
        EXPECT_NE(form.StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers) << c.name;
    }
    TTopographyValues taken;
    form.Take(taken);
    ASSERT_EQ(taken.nodes.size(), values.nodes.size());
    // The OK case accepted the rows held before the read, so row 1's typed 7.5 survives in
    // nodes[5].
    EXPECT_EQ(taken.nodes[5], 7.5f);
}

}  // namespace
