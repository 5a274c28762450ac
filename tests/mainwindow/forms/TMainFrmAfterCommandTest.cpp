// What the main window shows once a command is over, whatever the command
// did on the way: the keep counts in status panel 0, and the position map
// drawing the data set as it is now.
#include "mainwindow/forms/TMainFrm.h"

#include "mainwindow/KeepFlags.h"
#include "mainwindow/MainSession.h"
#include "platform/forms/Chart.h"
#include "positioning/GpsImport.h"
#include "positioning/PositionMap.h"
#include "positioning/forms/TTrueGpsPosFrm.h"
#include "positioning/forms/TViewLatLongFrm.h"
#include "processing/ProcessingCommands.h"
#include "processing/forms/TRejectNodeFrm.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/GpxTrackFile.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The converter as the window sees it: it writes a survey beside its input,
// under the input's name with the extension ".bin".
class WritingConverter : public ProcessLauncher {
public:
    // Start and OpenDocument report success and do nothing else. Only Run writes a file.
    bool Start(const QString&, const QStringList&) override { return true; }
    std::optional<int> Run(const QString&, const QStringList& arguments, const std::function<void()>&) override
    {
        // The first argument is the input path, and everything after its last dot is replaced. For
        // example, ".../imported.csv" becomes ".../imported.bin".
        QString written = arguments.value(0);
        written = written.left(written.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".bin");
        // Six electrodes 2 m apart from x = 2000, far from the fixture's line, so an import
        // visibly changes the map.
        SurveyBuilder().Electrodes(6, 2.0f, 2000.0f).Levels(2).Build()->SaveToFile(written);
        return 0;
    }
    bool OpenDocument(const QString&) override { return true; }
};

using Point = std::pair<double, double>;

// Only x and y are kept, so comparisons with the chart ignore the other MapDot fields.
std::vector<Point> PointsOf(const std::vector<MapDot>& dots)
{
    std::vector<Point> points;
    for (const MapDot& dot : dots)
        points.push_back({dot.x, dot.y});
    return points;
}

class MainFrmAfterCommand : public ::testing::Test {
protected:
    // m_map is built before form, since members start in declaration order, and is destroyed after
    // it. Map() reaches the map through ViewLatLongFrm, not through m_map.
    MainFrmAfterCommand() : m_map(CreateViewLatLongFrm(&ui))
    {
        form = std::make_unique<TMainFrm>(TestMainFrmSetup(m_dir, ui, &m_converter));
        form->resize(1000, 600);
        form->show();
        // The window must be exposed so the chart has a real size for ZoomIntoTheMiddle.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        Reopen();
    }

    // A line of 10 electrodes 5 m apart from firstX, three levels, each row
    // with a GPS position of its own along a track to the north-east.
    QString Survey(const QString& name, float firstX = 0.0f)
    {
        const QString path = m_dir.filePath(name);
        SurveyBuilder()
            .Electrodes(10, 5.0f, firstX)
            .Levels(3)
            .Each([](int row, TQuintMesure& r) {
                // Row r sits at latitude 4500 + 0.02r and longitude 500 + 0.01r. Row 10, for
                // example, gives 4500.2 and 500.1.
                r.Latitude = 4500.0f + 0.02f * float(row);
                r.Longitude = 500.0f + 0.01f * float(row);
            })
            .Build()
            ->SaveToFile(path);
        return path;
    }

    // The line opened afresh, saved, its first row not kept.
    void Reopen()
    {
        // Marking the form saved first keeps LoadFile from asking the quit question that
        // TheUsersZoomStays answers for unsaved data.
        form->SetSaved(true);
        form->LoadFile(Survey(QStringLiteral("line.bin")), true);
        // Un-keeping row 0 leaves one row fewer kept than there are rows, which is the count
        // StatusPanelZeroHoldsTheCounts expects.
        form->KeepMarkClick(0);
        form->SetSaved(true);
    }

    // Command finds the window's action by its object name, for example "Ouvrir1".
    void Trigger(const char* command) { form->Command(QString::fromLatin1(command))->trigger(); }

    QString Counts() const
    {
        int kept = 0;
        for (const TRowKeepEntry& entry : form->FRowKeep)
            kept += entry.Kept ? 1 : 0;
        return KeepStatusText(kept, int(form->FRowKeep.size()));
    }

    TViewLatLongFrm& Map() { return *ViewLatLongFrm; }

    PositionMapContent MapOfTheData()
    {
        // Mode 1 is the nodes view, and any other mode draws the GPS track. The expected content
        // follows whichever view the map shows.
        const auto mode = Map().GetMode() == 1 ? PositionMapMode::Nodes : PositionMapMode::GpsTrack;
        return FillPositionMap(*form->FData, form->FRowKeep, mode, std::nullopt);
    }

    std::vector<Point> Drawn(int series) const
    {
        std::vector<Point> points;
        for (int i = 0; i < ViewLatLongFrm->Chart1->PointCount(series); ++i) {
            const ChartPoint& p = ViewLatLongFrm->Chart1->Point(series, i);
            points.push_back({p.x, p.y});
        }
        return points;
    }

    // The map draws the points of the data set, within its axes.
    void ExpectTheMapShowsTheData()
    {
        const PositionMapContent data = MapOfTheData();
        EXPECT_EQ(Drawn(Map().Series1), PointsOf(data.series1));
        EXPECT_EQ(Drawn(Map().Series3), PointsOf(data.series3));
        // Empty bounds would make the axis checks meaningless, so the test stops there.
        ASSERT_FALSE(data.bounds.IsEmpty());
        const Chart::Range x = Map().Chart1->AxisRange(Chart::Axis::X);
        const Chart::Range y = Map().Chart1->AxisRange(Chart::Axis::Y);
        // The axes may be wider than the data's bounds, but they must contain them.
        EXPECT_LE(x.lower, data.bounds.minX);
        EXPECT_GE(x.upper, data.bounds.maxX);
        EXPECT_LE(y.lower, data.bounds.minY);
        EXPECT_GE(y.upper, data.bounds.maxY);
    }

    // The user draws a zoom rectangle over the middle of the map.
    void ZoomIntoTheMiddle()
    {
        Chart& chart = *Map().Chart1;
        const QRect plot = chart.Surface()->rect();
        const QPoint from = plot.center() - QPoint(20, 20);
        const QPoint to = plot.center() + QPoint(20, 20);
        QTest::mousePress(chart.Surface(), Qt::LeftButton, Qt::NoModifier, from);
        // The intermediate move makes the press and release a drag the chart sees.
        QTest::mouseMove(chart.Surface(), (from + to) / 2);
        QTest::mouseMove(chart.Surface(), to);
        QTest::mouseRelease(chart.Surface(), Qt::LeftButton, Qt::NoModifier, to);
    }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
    WritingConverter m_converter;
    std::unique_ptr<QWidget> m_map;
    // Declared last, so the window is destroyed before the map, the converter and the scripted UI
    // it uses.
    std::unique_ptr<TMainFrm> form;
};

TEST_F(MainFrmAfterCommand, ThePositionMapDrawsTheDataAfterEveryCommandThatChangesIt)
{
    // The line starts at x = 1000, far from the fixture's line at 0, so opening or adding it
    // changes every drawn point.
    const QString other = Survey(QStringLiteral("other.bin"), 1000.0f);
    // Importing this file runs WritingConverter, which leaves imported.bin beside it for the
    // window to load.
    const QString csv = WriteTestFile(m_dir, QStringLiteral("imported.csv"), "Rho,xA\n1,2\n");
    const struct {
        const char* name;
        const char* view;
        const char* command;
        std::function<void()> answers;
    } cases[] = {
        {"File > Open another file", "Viewnodesposition1", "Ouvrir1", [&] { ui.ExpectOpen(QStringList{other}); }},
        {"File > Open, the GPS track shown", "ViewLatLong1", "Ouvrir1", [&] { ui.ExpectOpen(QStringList{other}); }},
        {"File > Add (merge)", "Viewnodesposition1", "Add1", [&] { ui.ExpectOpen(QStringList{other}); }},
        {"Import csv file (the converter)", "Viewnodesposition1", "Importtextfile1",
         [&] { ui.ExpectOpen(QStringList{csv}); }},
        {"Convert in UTM positions", "Viewnodesposition1", "trueGPSpositions1",
         [] {
             WhenModalShown([](QWidget* modal) {
                 auto* dialog = qobject_cast<TTrueGpsPosFrm*>(modal);
                 ASSERT_NE(dialog, nullptr);
                 dialog->OkButton->click();
             });
         }},
        {"Adjust X, Z along GPS track", "Viewnodesposition1", "LatLongtoDisatnce1",
         [&] { ui.ExpectInput(ProcessingText::TrackPrompt, QStringLiteral("10")); }},
        {"Adjust GPS position of midpoint, the GPS track shown", "ViewLatLong1", "Recalage1",
         [&] { ui.ExpectInput(ProcessingText::MidpointPrompt, QStringLiteral("3")); }},
        {"Swap XY node spacing", "Viewnodesposition1", "SwapXYnodespacing1", {}},
        {"Rounding node spacing", "Viewnodesposition1", "Roundnodespacing1",
         [&] { ui.ExpectInput(ProcessingText::RoundingPrompt, QStringLiteral("4")); }},
        {"Reject node", "Viewnodesposition1", "Rejectnodespacing1",
         [] {
             WhenModalShown([](QWidget* modal) {
                 auto* dialog = qobject_cast<TRejectNodeFrm*>(modal);
                 ASSERT_NE(dialog, nullptr);
                 // 45 is the X of the last electrode of the fixture's line (10 electrodes 5 m
                 // apart from 0).
                 dialog->XLblx->setEditText(QStringLiteral("45"));
                 QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
             });
         }},
        {"Invert the keep flags", "Viewnodesposition1", "Invert1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same freshly loaded line, so no case depends on an earlier
        // one.
        Reopen();
        // Choosing the view first decides which mode MapOfTheData computes the expected points in.
        Trigger(c.view);
        ASSERT_TRUE(Map().isVisible());
        const PositionMapContent before = MapOfTheData();
        // Answers are queued before the trigger, because each command asks its questions while it
        // runs.
        if (c.answers)
            c.answers();
        Trigger(c.command);
        EXPECT_TRUE(ui.AllAnswered());
        const PositionMapContent after = MapOfTheData();
        // This guards against a case that changes nothing, which would pass the map check
        // trivially.
        ASSERT_TRUE(PointsOf(before.series1) != PointsOf(after.series1) ||
                    PointsOf(before.series3) != PointsOf(after.series3))
            << "the command changed nothing the map draws";
        // When the data leave nothing to draw, both series must be empty rather than keep stale
        // points.
        if (after.bounds.IsEmpty())
            EXPECT_TRUE(Drawn(Map().Series1).empty() && Drawn(Map().Series3).empty());
        else
            ExpectTheMapShowsTheData();
    }
}

// A zoom the user made stays while the data change in place, only the points
// change; the next data set is shown whole.
TEST_F(MainFrmAfterCommand, TheUsersZoomStaysUntilTheDataSetIsReplaced)
{
    Trigger("Viewnodesposition1");
    ZoomIntoTheMiddle();
    const Chart::Range x = Map().Chart1->AxisRange(Chart::Axis::X);
    const Chart::Range y = Map().Chart1->AxisRange(Chart::Axis::Y);
    // The whole line spans 45 m, so a range under 40 shows the drag zoomed in.
    ASSERT_LT(x.upper - x.lower, 40.0) << "the drag zoomed";

    // Rounding changes the points in place, so the zoom must survive it.
    ui.ExpectInput(ProcessingText::RoundingPrompt, QStringLiteral("10"));
    Trigger("Roundnodespacing1");
    EXPECT_EQ(Drawn(Map().Series1), PointsOf(MapOfTheData().series1));
    EXPECT_EQ(Map().Chart1->AxisRange(Chart::Axis::X).lower, x.lower);
    EXPECT_EQ(Map().Chart1->AxisRange(Chart::Axis::X).upper, x.upper);
    EXPECT_EQ(Map().Chart1->AxisRange(Chart::Axis::Y).lower, y.lower);

    // Unsaved now: the open asks first.
    ui.ExpectOpen(QStringList{Survey(QStringLiteral("other.bin"), 1000.0f)});
    // Rounding left the data unsaved, so opening asks the quit question first, and it is answered
    // yes.
    ui.Expect(SessionText::QuitQuestion, IdYes);
    Trigger("Ouvrir1");
    EXPECT_TRUE(ui.AllAnswered());
    ExpectTheMapShowsTheData();
}

// What the map kept of a data set (the remote the user hid, the electrodes
// picked, the grid's row) goes with it.
TEST_F(MainFrmAfterCommand, TheMapForgetsTheRemoteAndThePicksOfTheDataSetThatWent)
{
    Trigger("Viewnodesposition1");
    Map().FRemote = TMapPoint{45.0f, 0.0f};
    Map().HideRemoteAction->setEnabled(true);
    Map().HideRemoteAction->trigger();
    ASSERT_TRUE(Map().HideRemote->isChecked());
    Map().FSelection2D = {TMapPoint{5.0f, 0.0f}, TMapPoint{10.0f, 0.0f}};
    Map().FSelectedRow = 3;

    // A first X of 40 puts an electrode at x = 45, exactly where the hidden remote was.
    ui.ExpectOpen(QStringList{Survey(QStringLiteral("other.bin"), 40.0f)});
    Trigger("Ouvrir1");
    EXPECT_FALSE(Map().FRemote);
    EXPECT_FALSE(Map().HideRemote->isChecked());
    EXPECT_FALSE(Map().HideRemote->isEnabled());
    EXPECT_TRUE(Map().FSelection2D.empty());
    // -1 means that no row is selected.
    EXPECT_EQ(Map().FSelectedRow, -1);
    EXPECT_TRUE(Drawn(Map().Series2).empty()) << "no row of the new data set is selected";
    // The new line has an electrode at (45, 0): drawn, not hidden.
    ExpectTheMapShowsTheData();
}

TEST_F(MainFrmAfterCommand, StatusPanelZeroHoldsTheCountsAfterEveryCommand)
{
    // The file is cut off inside an attribute, so the XML cannot be read to the end.
    const QString damaged = WriteTestFile(m_dir, QStringLiteral("damaged.gpx"),
                                          "<?xml version=\"1.0\"?>\n<gpx>\n<wpt lat=\"45.1\" lon");
    // The only waypoint lies at latitude and longitude 0.
    const QString noPoint =
        WriteTestFile(m_dir, QStringLiteral("zero.gpx"), "<gpx><wpt lat=\"0\" lon=\"0\"></wpt></gpx>");
    const QString large = m_dir.filePath(QStringLiteral("large.gpx"));
    // Two million points make the read last long enough for cancelRead to find the stop button.
    WriteGpxTrack(large, 2'000'000);
    // A plain file named "folder" blocks "folder/line1", because that path's parent is not a
    // directory.
    QFile blocker(m_dir.filePath(QStringLiteral("folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = blocker.fileName() + QStringLiteral("/line1");
    QTimer cancelRead;
    // The timer polls until the download panel and its stop button are visible, then clicks stop
    // once.
    QObject::connect(&cancelRead, &QTimer::timeout, [&] {
        if (form->DownloadGB->isVisible() && form->StopDownload->isVisible()) {
            cancelRead.stop();
            form->StopDownload->click();
        }
    });
    QString whileReportShown;

    const struct {
        const char* name;
        const char* command;
        std::function<void()> answers;
    } cases[] = {
        {"Aarhus Workbench..., saved", "AarhusWorkbench1",
         [&] { ui.ExpectSave(m_dir.filePath(QStringLiteral("aarhus"))); }},
        {"Aarhus Workbench..., cancelled", "AarhusWorkbench1", [&] { ui.ExpectSave(std::nullopt); }},
        {"Surfer..., saved", "Surfer1", [&] { ui.ExpectSave(m_dir.filePath(QStringLiteral("surfer"))); }},
        {"Track (gpx)..., saved", "Trackgpx1", [&] { ui.ExpectSave(m_dir.filePath(QStringLiteral("track"))); }},
        {"Surfer..., the file cannot be written", "Surfer1",
         [&] {
             ui.ExpectSave(unwritable);
             // The error that names the unwritable path is scripted as well, so AllAnswered checks
             // it was shown.
             ui.Expect(unwritable);
         }},
        {"Formated, once the report is closed", "Formatedtype1",
         [&] {
             // The hook runs while the report is up, and the test reads panel 0 then, before
             // closing the report.
             form->OnReportShown = [&](QDialog*) {
                 WhenModalShown([&](QWidget* report) {
                     whileReportShown = form->StatusText(0);
                     report->close();
                 });
             };
         }},
        {"Import GPS, the read cancelled", "ImportGPS1",
         [&] {
             ui.ExpectOpen(QStringList{large});
             // A zero interval fires on every pass of the event loop during the read.
             cancelRead.start(0);
         }},
        {"Import GPS, the file refused as damaged", "ImportGPS1",
         [&] {
             ui.ExpectOpen(QStringList{damaged});
             ui.Expect(QStringLiteral("the GPS file is damaged"));
         }},
        {"Import GPS, no usable point", "ImportGPS1",
         [&] {
             ui.ExpectOpen(QStringList{noPoint});
             ui.Expect(GpsImportText::NoValidValue);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->RefreshDisplay(false);
        c.answers();
        Trigger(c.command);
        // The hook is cleared so it cannot run for a later case.
        form->OnReportShown = nullptr;
        EXPECT_TRUE(ui.AllAnswered());
        EXPECT_EQ(form->StatusText(0), Counts());
        // None of these commands touches the keep flags, so every case ends with one row fewer
        // kept than the total, as Reopen left it.
        EXPECT_EQ(Counts(), KeepStatusText(int(form->FRowKeep.size()) - 1, int(form->FRowKeep.size())));
    }
    // A timer that had stopped means it found the stop button and clicked it.
    EXPECT_FALSE(cancelRead.isActive()) << "the read was cancelled";
    EXPECT_EQ(whileReportShown, Counts()) << "the report's busy panel gives the counts back";
}

}  // namespace
