// The View commands of the main window that show the plot windows.
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "mainwindow/forms/ApplicationForms.h"
#include "mainwindow/ColumnCaptions.h"
#include "mainwindow/KeepFlags.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "platform/WindowPlacement.h"
#include "plots/forms/TPEGraphFrm.h"
#include "plots/forms/TPlotFrm.h"
#include "plots/forms/TReportFrm.h"
#include "plots/forms/TViewGraphFrm.h"
#include "plots/forms/TViewIpFrm.h"
#include "plots/forms/TViewSoundingFrm.h"
#include "positioning/forms/TViewLatLongFrm.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Fixture for one main window with its application forms. Open, or a direct call to
// CreateApplicationForms, must run before form is used. The ScriptedInteraction member answers
// file dialogs in place of a user, and AllAnswered checks that every scripted answer was used.
class MainFrmViews : public ::testing::Test {
protected:
    // A window that opened a generated file of 18 rows, with its start-up forms.
    void Open()
    {
        // The first created form is the main window, and the forms vector owns it along with the
        // other start-up forms.
        forms = CreateApplicationForms(TestMainFrmSetup(m_dir, ui));
        form = qobject_cast<TMainFrm*>(forms.front().get());
        auto data = SurveyBuilder()
                        .Electrodes(10, 5.0f)
                        .Levels(3)
                        .Each([](int row, TQuintMesure& r) { r.Rho = float(10 + row); })
                        .Build();
        // The survey is written into the temporary directory, so StatusText(1) ends with this file
        // name.
        const QString file = m_dir.filePath(QStringLiteral("line.bin"));
        data->SaveToFile(file);
        form->LoadFile(file, true);
    }

    // Runs a command that may show the report window; the window's text, or
    // nothing when none was shown. edit runs on the shown window before it closes.
    std::optional<QString> ReportOf(const char* command, const std::function<void(TReportFrm&)>& edit = {})
    {
        std::optional<QString> text;
        // The hook runs when the report dialog is about to show, so it registers a callback that
        // fires once the modal loop has started. Closing the dialog there returns control to
        // trigger, and text stays empty when no report was shown.
        form->OnReportShown = [&](QDialog* dialog) {
            auto* report = qobject_cast<TReportFrm*>(dialog);
            ASSERT_NE(report, nullptr);
            WhenModalShown([&, report](QWidget* modal) {
                EXPECT_EQ(modal, report);
                text = report->ReportMemo->toPlainText();
                if (edit)
                    edit(*report);
                modal->close();
            });
        };
        form->Command(QString::fromLatin1(command))->trigger();
        // The hook captures the local text by reference, so clearing it keeps later commands from
        // writing through a dangling reference.
        form->OnReportShown = nullptr;
        return text;
    }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
    // This is declared after m_dir and ui, so the forms are destroyed before the directory and the
    // scripted interaction they were built with.
    std::vector<std::unique_ptr<QWidget>> forms;
    TMainFrm* form = nullptr;
};

TEST_F(MainFrmViews, The3DWindowIsCreatedHiddenAfterTheGraphWindow)
{
    forms = CreateApplicationForms(TestMainFrmSetup(m_dir, ui));
    std::vector<QWidget*> order;
    for (const auto& f : forms)
        order.push_back(f.get());
    // The windows are reached through global pointers, and their position in the creation order is
    // compared against the owned forms.
    const auto graph = std::find(order.begin(), order.end(), static_cast<QWidget*>(ViewGraphFrm));
    const auto plot = std::find(order.begin(), order.end(), static_cast<QWidget*>(PlotFrm));
    ASSERT_NE(plot, order.end());
    EXPECT_LT(graph, plot);
    EXPECT_FALSE(PlotFrm->isVisible());
    forms.clear();
    // Destroying the forms resets the global PlotFrm pointer to null.
    EXPECT_EQ(PlotFrm, nullptr);
}

TEST_F(MainFrmViews, EachWindowOpensCentredOnTheMainWindowInsideTheScreen)
{
    Open();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Off the screen's centre, so that centring on the screen would show.
    form->setGeometry(60, 40, 700, 540);
    const QRect available = form->screen()->availableGeometry();
    // The window manager's frame, which a window gets as the main window has it.
    const QSize frame = form->frameGeometry().size() - form->geometry().size();
    struct Case {
        const char* command;
        // The function reads the global window pointer at the moment it is called, after Open has
        // created the forms.
        QWidget* (*window)();
        QSize designed;
    } cases[] = {
        {"Graph1", [] { return static_cast<QWidget*>(PEGraphFrm); }, {1265, 642}},
        {"Rho3D1", [] { return static_cast<QWidget*>(PlotFrm); }, {1242, 790}},
        {"Viewsounding1", [] { return static_cast<QWidget*>(ViewSoundingFrm); }, {947, 655}},
        {"Soundingsection1", [] { return static_cast<QWidget*>(ViewSoundingFrm); }, {947, 655}},
        {"ViewIPwindows1", [] { return static_cast<QWidget*>(ViewIpFrm); }, {692, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QWidget* window = c.window();
        ASSERT_NE(window, nullptr);
        form->Command(QString::fromLatin1(c.command))->trigger();
        ASSERT_TRUE(window->isVisible());
        const QRect placed = window->frameGeometry();
        const QSize designed = c.designed + frame;
        // The frame is expected centred on the main window's frame and then pushed inside the
        // available area, as CentredRect computes it.
        EXPECT_EQ(placed, CentredRect(form->frameGeometry(), designed, available));
        EXPECT_TRUE(available.contains(placed)) << "nothing outside the screen's available area";
        const bool fits = designed.width() <= available.width() && designed.height() <= available.height();
        if (fits) {
            EXPECT_EQ(placed.size(), designed);
            // Two pixels of slack allow for integer halving when the two sizes differ by an odd
            // amount.
            EXPECT_LE((placed.center() - form->frameGeometry().center()).manhattanLength(), 2);
        } else {
            // A window too large for the screen is shrunk to the available size in each dimension
            // that overflows.
            EXPECT_EQ(placed.size(), designed.boundedTo(available.size()));
        }
        window->hide();
    }
    EXPECT_TRUE(ui.AllAnswered());
}

// The windows that are not modal, minimised by the user, come back in front
// by their commands.
TEST_F(MainFrmViews, EachViewCommandBringsItsMinimisedWindowBack)
{
    Open();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const struct {
        const char* command;
        QWidget* (*window)();
        Qt::WindowStates restored;
    } cases[] = {
        {"Graph1", [] { return static_cast<QWidget*>(PEGraphFrm); }, Qt::WindowMaximized},
        {"Rho3D1", [] { return static_cast<QWidget*>(PlotFrm); }, Qt::WindowMaximized},
        {"Viewsounding1", [] { return static_cast<QWidget*>(ViewSoundingFrm); }, Qt::WindowMaximized},
        {"Soundingsection1", [] { return static_cast<QWidget*>(ViewSoundingFrm); }, Qt::WindowMaximized},
        {"ViewIPwindows1", [] { return static_cast<QWidget*>(ViewIpFrm); }, Qt::WindowMaximized},
        // The map is shrunk on each use.
        {"Viewnodesposition1", [] { return static_cast<QWidget*>(ViewLatLongFrm); }, Qt::WindowNoState},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        QWidget* window = c.window();
        ASSERT_NE(window, nullptr);
        form->Command(QString::fromLatin1(c.command))->trigger();
        // Maximised then minimised, so the command has to undo the minimise and keep or drop the
        // maximise.
        window->showMaximized();
        window->showMinimized();
        form->activateWindow();
        // The main window is made active first, so the later wait proves the command activated the
        // view window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));

        form->Command(QString::fromLatin1(c.command))->trigger();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowState(), c.restored);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        window->hide();
    }
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmViews, The3DCommandsShowTheKeptRowsByTheirTag)
{
    Open();
    // Row 4 is excluded, so 17 of the fixture's 18 rows are plotted.
    form->FRowKeep[4].Kept = false;
    form->Command(QStringLiteral("Rho3D1"))->trigger();
    EXPECT_TRUE(PlotFrm->isVisible());
    EXPECT_EQ(PlotFrm->Model().points.size(), 17u);
    EXPECT_EQ(PlotFrm->MainTitle(), QStringLiteral("3D Rho speudo section"));
    // Rho is 10 plus the row index over rows 0 to 17, and row 17 is still kept, so the maximum is
    // 27.
    EXPECT_EQ(PlotFrm->FValueMax, 27.0);

    // The IP command reuses the same 3D window and only changes its title.
    form->Command(QStringLiteral("IP3Dpseudosection1"))->trigger();
    EXPECT_EQ(PlotFrm->MainTitle(), QStringLiteral("3D Ip speudo section"));
    PlotFrm->hide();
}

TEST_F(MainFrmViews, AnotherDataSetEmptiesThe3DWindow)
{
    Open();
    form->Command(QStringLiteral("Rho3D1"))->trigger();
    ASSERT_FALSE(PlotFrm->Model().points.empty());
    // A data set with a single level replaces the loaded one, and the 3D window's points are
    // cleared rather than rebuilt.
    form->SetData(SurveyBuilder().Electrodes(10, 5.0f).Levels(1).Build());
    EXPECT_TRUE(PlotFrm->Model().points.empty());
    // Its buttons do not rebuild from the new data set either.
    PlotFrm->ShowElectrodesClick();
    EXPECT_TRUE(PlotFrm->Model().points.empty());
    PlotFrm->hide();
}

TEST_F(MainFrmViews, FormatedWithNoKeptRowShowsTheFileNameAndTheHeaderText)
{
    Open();
    // With every row unkept, ReportRecords gives only the header lines, which is what the report
    // should hold after the file-name line.
    for (TRowKeepEntry& e : form->FRowKeep)
        e.Kept = false;
    QStringList header;
    form->FData->ReportRecords(header, form->FRowKeep, {}, nullptr);
    const std::optional<QString> text = ReportOf("Formatedtype1");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, (QStringList{form->StatusText(1)} + header).join(QLatin1Char('\n')));
    EXPECT_TRUE(form->StatusText(1).endsWith(QStringLiteral("line.bin")));
}

TEST_F(MainFrmViews, FormatedGivesTheCommandsBackAsTheyWere)
{
    Open();
    struct Case {
        bool latLongBefore;
        bool googleBefore;
        bool ipBefore;
    };
    // Each case gives different starting states for the three commands, so the restored states can
    // be told apart.
    const Case cases[] = {{false, true, true}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        form->SetCommandEnabled(QStringLiteral("ViewLatLong1"), c.latLongBefore);
        form->SetCommandEnabled(QStringLiteral("ViewonGOOGLEEarth1"), c.googleBefore);
        form->SetCommandEnabled(QStringLiteral("IPpseudosection1"), c.ipBefore);
        ASSERT_TRUE(ReportOf("Formatedtype1"));
        EXPECT_EQ(form->CommandEnabled(QStringLiteral("ViewLatLong1")), c.latLongBefore);
        // The Google Earth command is checked against the lat-long flag. In the first case it was
        // enabled before the report but is expected disabled after it.
        EXPECT_EQ(form->CommandEnabled(QStringLiteral("ViewonGOOGLEEarth1")), c.latLongBefore);
        EXPECT_EQ(form->CommandEnabled(QStringLiteral("IPpseudosection1")), c.ipBefore);
        EXPECT_TRUE(form->CommandEnabled(QStringLiteral("Graph1")));
        EXPECT_TRUE(form->CommandEnabled(QStringLiteral("Voir2")));
        // The Cole-Cole command follows whether the data set has IP windows, not its state before
        // the report.
        EXPECT_EQ(form->CommandEnabled(QStringLiteral("ComputeColeColeparameters1")), form->FData->FHasIpWindows != 0);
    }
    // After the loop, the download panel is hidden, the measurement list is shown, and the status
    // shows all rows kept.
    EXPECT_FALSE(form->DownloadGB->isVisible());
    EXPECT_FALSE(form->TabMesureCLstView->isHidden());
    EXPECT_EQ(form->Label1->text(), MainFrmText::DownloadWait);
    const int rows = int(form->FRowKeep.size());
    EXPECT_EQ(form->StatusText(0), KeepStatusText(rows, rows));
}

TEST_F(MainFrmViews, FormatedWithoutADataSetDoesNothing)
{
    forms = CreateApplicationForms(TestMainFrmSetup(m_dir, ui));
    form = qobject_cast<TMainFrm*>(forms.front().get());
    // The handlers are called directly with no sender and no file loaded. No dialog is scripted,
    // so AllAnswered fails if either handler asks the user anything.
    form->Formatedtype1Click(nullptr);
    form->Comments1Click(nullptr);
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmViews, FileRefusesDataFilesAndShowsText)
{
    Open();
    // The data extension is refused in both upper and lower case, even though the file holds plain
    // text.
    for (const char* name : {"x.BIN", "x.bin"}) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
        file.close();
        ui.ExpectOpen(QStringList{file.fileName()});
        EXPECT_FALSE(ReportOf("File1")) << name;
    }
    // A null answer cancels the open dialog, so no report appears.
    ui.ExpectOpen(std::nullopt);
    EXPECT_FALSE(ReportOf("File1"));
    // The last file dialog shown offers exactly the text and rich-text filters.
    const FileDialog& shown = ui.FileDialogsShown().back();
    ASSERT_EQ(shown.fileTypes.size(), 2u);
    EXPECT_EQ(shown.fileTypes[0].description, QStringLiteral("Text file (*.txt)"));
    EXPECT_EQ(shown.fileTypes[1].description, QStringLiteral("Rich Text Format (*.rtf)"));

    QFile rtf(m_dir.filePath(QStringLiteral("note.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1\\ansi Hello {\\b world}}");
    rtf.close();
    ui.ExpectOpen(QStringList{rtf.fileName()});
    // The RTF control words and groups are dropped, and only the plain text reaches the report.
    EXPECT_EQ(ReportOf("File1"), QStringLiteral("Hello world"));
}

TEST_F(MainFrmViews, EditedCommentMarksTheDataUnsavedAndRewritesOnlyTheHeader)
{
    Open();
    // A device type is set and the stream is written before the data is marked saved, so "before"
    // is a saved baseline.
    form->FData->FDeviceType = DeviceType::Vorlex;
    form->FData->SaveToStream(2, false, 0, 0);
    form->SetSaved(true);
    const QByteArray before = form->FData->FStream.Bytes();

    // Closed without saving: the text stays, the header is still rewritten.
    ASSERT_TRUE(ReportOf("Comments1", [](TReportFrm& report) { report.ReportMemo->setPlainText(QStringLiteral("lost")); }));
    // The dialog was closed without SaveBtnClick, so the saved flag and the stream bytes stay as
    // they were.
    EXPECT_TRUE(form->IsSaved());
    EXPECT_EQ(form->FData->FStream.Bytes(), before);

    ASSERT_TRUE(ReportOf("Comments1", [](TReportFrm& report) {
        report.ReportMemo->setPlainText(QStringLiteral("New comment"));
        report.SaveBtnClick();
    }));
    EXPECT_FALSE(form->IsSaved());
    const QByteArray after = form->FData->FStream.Bytes();
    // The comment area starts at byte 5. Its first 14 bytes are the 11 text bytes, CR LF, and a
    // zero terminator.
    EXPECT_EQ(after.mid(5, 14), QByteArray("New comment\r\n\0", 14));
    // Everything past the fixed-size comment area is byte-for-byte the same, so only the header
    // region changed.
    EXPECT_EQ(after.mid(5 + TKytral::kCommentSize), before.mid(5 + TKytral::kCommentSize));
}

TEST_F(MainFrmViews, CommentsNeedADataSetWithADeviceType)
{
    Open();
    // A device type of zero makes the comments command show no report.
    form->FData->FDeviceType = 0;
    EXPECT_FALSE(ReportOf("Comments1"));
}

}  // namespace
