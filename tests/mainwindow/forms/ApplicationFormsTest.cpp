/*
 * Checks how the application's forms end the program and pass on questions, first inside the test
 * process and then with the built executable on an X display. The fixture builds the forms with
 * the test setup, shows the main window and loads the sample. Each in-process case opens the
 * viewers, sometimes scripts a Yes to the quit question, and runs the event loop until the quit
 * path ends it. The process tests start the program on a copied file, drive it with xdotool keys
 * and close-box messages, answer the unsaved-data question and check the exit code.
 */
#include "mainwindow/forms/ApplicationForms.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "mainwindow/MainSession.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/TMainFrm.h"
#include "platform/MakerSites.h"
#include "platform/SettingsStore.h"
#include "plots/forms/TPEGraphFrm.h"
#include "plots/forms/TPlotFrm.h"
#include "plots/forms/TViewIpFrm.h"
#include "plots/forms/TViewSoundingFrm.h"
#include "positioning/forms/TViewLatLongFrm.h"
#include "tests/support/ProgramOnDisplay.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/XWindows.h"
#include "tests/support/Xdotool.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(VORLEX_SAMPLES_DIR "/line-dipole-dipole.bin");

// What the window system sends when the user clicks a window's close box.
void CloseBox(TMainFrm& main)
{
    // Sent to the window handle rather than the widget, so the request takes the path a platform
    // close request takes before it reaches the widget's closeEvent.
    QCloseEvent close;
    QCoreApplication::sendEvent(main.windowHandle(), &close);
}

void Quit(TMainFrm& main)
{
    main.Command(QStringLiteral("Quitter1"))->trigger();
}

// A window that will not close, as a busy one would not.
class Stubborn : public QWidget {
protected:
    // Ignoring the event keeps this widget open through every close request, so the test can show
    // the program ends with a window that will not close.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

QStringList VisibleWindowsBut(const QWidget* main)
{
    QStringList titles;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != main && window->isVisible())
            titles.append(window->windowTitle());
    }
    titles.sort();
    return titles;
}

class ApplicationFormsTest : public ::testing::Test {
protected:
    // Restores Qt's default for quitting when the last window closes, so an application-wide
    // setting changed during a test does not carry into the next.
    ~ApplicationFormsTest() override { QApplication::setQuitOnLastWindowClosed(true); }

    TMainFrm& Start()
    {
        // Each call builds a new set of forms; assigning to m_forms destroys any set left from an
        // earlier call.
        m_forms = CreateApplicationForms(TestMainFrmSetup(m_dir, ui));
        auto& main = *static_cast<TMainFrm*>(m_forms.front().get());
        main.resize(1000, 700);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.LoadFile(kSample, true);
        return main;
    }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
    // Declared after the folder and the interaction, so the forms are destroyed first, while the
    // settings folder and the interaction they were given still exist.
    std::vector<std::unique_ptr<QWidget>> m_forms;
};

TEST_F(ApplicationFormsTest, TheProgramEndsWithTheMainWindowWhateverElseIsOpen)
{
    // Two request paths, each run once with the data marked saved, where no question is scripted,
    // and once left unsaved, where the quit question must be asked and answered Yes.
    const struct {
        const char* name;
        bool unsaved;
        void (*ask)(TMainFrm&);
    } cases[] = {
        {"Quit", false, &Quit},
        {"close box", false, &CloseBox},
        {"Quit, then Yes to the question", true, &Quit},
        {"close box, then Yes to the question", true, &CloseBox},
    };
    for (const auto& c : cases) {
        TMainFrm& main = Start();
        EndProgramWithMainWindow(main);
        ASSERT_NE(main.FData, nullptr) << c.name;
        ASSERT_FALSE(main.IsSaved()) << "a file read is transformed, so unsaved";
        if (!c.unsaved)
            main.SetSaved(true);
        main.TabMesureCLstView->setCurrentIndex(main.TabMesureCLstView->model()->index(3, 1));
        // Opens the five viewers through their commands; each must then be among the visible
        // windows and be exposed.
        for (const char* view : {"Graph1", "Rho3D1", "ViewIPwindows1", "Viewsounding1", "Viewnodesposition1"})
            main.Command(QLatin1String(view))->trigger();
        // Lives for the whole iteration, so it is still shown after exec returns, and the final
        // check expects it to be the only visible window besides main.
        Stubborn stubborn;
        stubborn.setWindowTitle(QStringLiteral("stubborn"));
        stubborn.show();
        const QStringList open = VisibleWindowsBut(&main);
        for (QWidget* view : std::initializer_list<QWidget*>{PEGraphFrm, PlotFrm, ViewIpFrm, ViewSoundingFrm, ViewLatLongFrm}) {
            EXPECT_TRUE(open.contains(view->windowTitle())) << c.name << ": " << view->windowTitle().toStdString();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view)) << c.name;
        }
        if (c.unsaved) {
            // Lets the windows paint for 300 ms before the screen is grabbed and kept, then
            // scripts Yes as the answer to the quit question; AllAnswered later proves it was
            // asked.
            QTest::qWait(300);
            KeepForReview(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QStringLiteral("quit-every-window"));
            ui.Expect(SessionText::QuitQuestion, IdYes);
        }

        // Posted with a zero timer so the request runs inside the loop that exec starts below; an
        // exit requested before exec runs would be lost.
        QTimer::singleShot(0, &main, [&] { c.ask(main); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the program has not ended after 5000 ms, the watchdog exits the loop with 1, so a
        // hang fails the check below instead of blocking the test.
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        EXPECT_EQ(QApplication::exec(), 0) << c.name << ": the program went on";
        watchdog.stop();

        // All five viewers must be gone while the stubborn window stays, so the program ended even
        // though one window refused to close.
        EXPECT_EQ(VisibleWindowsBut(&main), QStringList{QStringLiteral("stubborn")}) << c.name;
        EXPECT_FALSE(main.isVisible()) << c.name;
        EXPECT_EQ(main.FData, nullptr) << c.name;
        EXPECT_TRUE(ui.AllAnswered()) << c.name;
        m_forms.clear();
    }
}

TEST_F(ApplicationFormsTest, ThePositionMapAsksThroughTheMainWindowsInteraction)
{
    TMainFrm& main = Start();
    main.Command(QStringLiteral("Viewnodesposition1"))->trigger();
    ASSERT_TRUE(ViewLatLongFrm->isVisible());
    // Answers are queued in the order the messages must come: first the merge with too few
    // electrodes selected, then OK with no remote set.
    ui.Expect(QStringLiteral("You must select at least 2 electrodes"));
    ViewLatLongFrm->MergeElectrodeAction->trigger();
    ui.Expect(QStringLiteral("Remote not define"));
    ViewLatLongFrm->OkButton->click();
    EXPECT_TRUE(ui.AllAnswered());
}

// ---- The built program, on the test's display ----

// The program with a data file from its command line and the pseudo-section
// window open, ended by the user; the file read is unsaved, so the program asks
// "Quit without saving ?", answered Yes with its key.
TEST(VorlexIIRun, TheProgramEndsWithZeroWhileThePseudoSectionWindowIsOpen)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (xvfb-run)";
    // The two ways a user can end the program: the keyboard path to File > Quit, sent with 150 ms
    // between keys, and a close-box message to the window whose id ShownWindow returned.
    const struct {
        const char* name;
        std::function<void(const QString& window)> end;
    } cases[] = {
        {"File > Quit", [](const QString&) { Xdotool({"key", "--delay", "150", "alt", "Down", "Up", "Return"}); }},
        {"close box", [](const QString& window) { XDisplay().SendCloseBox(window.toUInt()); }},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("line.bin"));
        ASSERT_TRUE(QFile::copy(kSample, file));
        QProcess program;
        ASSERT_TRUE(StartOnDisplay(program, QStringLiteral(VORLEX_PROGRAM), {file}, folder));

        const QString main = ShownWindow(program.processId(), QStringLiteral("^Vorlex II$"));
        ASSERT_FALSE(main.isEmpty()) << c.name;
        // The window drops keys while it is still busy with the file it opened
        // at start (slower on a loaded machine): the user presses again.
        QString section;
        // At most five tries, each a 300 ms pause plus up to 4000 ms of waiting; the loop stops at
        // the first pseudo-section window found.
        for (int attempt = 0; attempt < 5 && section.isEmpty(); ++attempt) {
            Xdotool({"windowfocus", "--sync", main});
            QThread::msleep(300);
            Xdotool({"key", "F5"});
            section = ShownWindow(program.processId(), QStringLiteral("Pseudo section"), 4000);
        }
        ASSERT_FALSE(section.isEmpty()) << c.name;
        KeepForReview(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QStringLiteral("quit-with-pseudo-section"));

        // While the pseudo-section is still being built (slower on a loaded
        // machine) the window drops keys and refuses to close, stopping the
        // build instead: the user asks again.
        QString question;
        for (int attempt = 0; attempt < 5 && question.isEmpty(); ++attempt) {
            Xdotool({"windowfocus", "--sync", main});
            QThread::msleep(300);
            c.end(main);
            question = ShownWindow(program.processId(), QStringLiteral("^Data not stored$"), 4000);
        }
        ASSERT_FALSE(question.isEmpty()) << c.name;
        Xdotool({"windowfocus", "--sync", question});
        Xdotool({"key", "y"});

        const bool ended = program.waitForFinished(5000);
        // A program still running after 5000 ms is killed so it does not outlive the test; ended
        // still records the failure.
        if (!ended)
            program.kill();
        EXPECT_TRUE(ended) << c.name << ": the program went on";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(program.exitCode(), 0) << c.name;
        program.waitForFinished();
    }
}

}  // namespace
