// The built program under a desktop window manager on the test's display,
// driven from the keyboard as a user drives it.
#include "tests/support/DesktopWindowManager.h"
#include "tests/support/ProgramOnDisplay.h"
#include "tests/support/XWindows.h"
#include "tests/support/Xdotool.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using Window = XDisplay::Window;

const QString kSample = QStringLiteral(VORLEX_SAMPLES_DIR "/line-dipole-dipole.bin");

enum MainMenu { File = 0, Processing = 2, View = 3 };

// The keys of a menu item: Alt takes the menu bar, Right goes to the next
// menu, Down opens it at its first enabled item; from there, steps down (or
// up, when negative, round to the last item) over the enabled items.
QStringList MenuItem(MainMenu menu, int steps)
{
    QStringList keys{QStringLiteral("alt")};
    for (int i = 0; i < int(menu); ++i)
        keys << QStringLiteral("Right");
    keys << QStringLiteral("Down");
    for (int i = 0; i < std::abs(steps); ++i)
        keys << (steps > 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
    return keys << QStringLiteral("Return");
}

// Counted over the items enabled once the sample is open.
const QStringList kViewIpWindows = MenuItem(View, -6);
const QStringList kViewSounding = MenuItem(View, -5);
const QStringList kViewNodesPosition = MenuItem(View, 5);
const QStringList kRho3D = MenuItem(View, 3);

class VorlexIIUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (xvfb-run)";
        ASSERT_TRUE(m_x.Connected());
        m_windowManager.emplace(m_x);
        ASSERT_TRUE(m_windowManager->Runs()) << m_windowManager->Output().toStdString();

        const QString file = m_folder.filePath(QStringLiteral("line.bin"));
        ASSERT_TRUE(QFile::copy(kSample, file));
        // No desktop opener on the path: F1 tells so in a box.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), m_folder.filePath(QStringLiteral("bin")));
        for (const char* name : {"BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
            environment.remove(QLatin1String(name));
        ASSERT_TRUE(StartOnDisplay(m_program, QStringLiteral(VORLEX_PROGRAM), {file}, m_folder, environment));
        m_main = ShownWindow(m_program.processId(), QStringLiteral("^Vorlex II$")).toUInt();
        ASSERT_NE(m_main, XCB_WINDOW_NONE);
        ASSERT_TRUE(WaitUntilIdle());
    }

    void TearDown() override
    {
        EndProgram(m_program);
        m_windowManager.reset();
    }

    void PressInMain(const QStringList& keys)
    {
        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(m_main)});
        Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
    }

    // Presses keys in the main window; the window they opened, or none.
    Window OpenFromMain(const QStringList& keys, int milliseconds = 5000)
    {
        const std::vector<Window> before = m_x.Stacking();
        PressInMain(keys);
        return m_x.NewWindow(before, m_program.processId(), milliseconds);
    }

    // The main window drops keys while it is busy (with the file it opened at
    // start, with a section it builds): F1 until its box answers.
    bool WaitUntilIdle()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Window box = OpenFromMain({QStringLiteral("F1")}, 1000);
            if (box != XCB_WINDOW_NONE) {
                Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
                return XDisplay::WaitUntil(3000, [&] { return m_x.StackPosition(box) < 0; });
            }
        }
        return false;
    }

    bool WaitUntilGone(Window window) const
    {
        return XDisplay::WaitUntil(3000, [&] { return m_x.StackPosition(window) < 0; });
    }

    bool WaitUntilActive(Window window) const
    {
        return XDisplay::WaitUntil(3000, [&] { return m_x.Active() == window; });
    }

    XDisplay m_x;
    std::optional<DesktopWindowManager> m_windowManager;
    QTemporaryDir m_folder;
    QProcess m_program;
    Window m_main = XCB_WINDOW_NONE;
};

// The data file read is unsaved. Each box and modal dialog, asked for in the
// main window while a window that stays on top is open over it, stands above
// that window and takes the keys.
TEST_F(VorlexIIUnderWindowManager, EveryBoxAndDialogOpensAboveTheWindowsOnTopAndTakesTheKeys)
{
    const struct {
        const char* name;
        QStringList open;
    } windowsOnTop[] = {
        {"IP window", kViewIpWindows},
        {"sounding window", kViewSounding},
        {"position map", kViewNodesPosition},
    };
    const struct {
        const char* name;
        QStringList open;  // none: the answer to the one before opened it
        const char* answer;
        bool answerOpensNext;
    } dialogs[] = {
        // No cancels the quit and saves as.
        {"quit question", MenuItem(File, -1), "n", true},
        {"file dialog of Save as", {}, "Escape", false},
        {"notice of F1 without a desktop browser", {QStringLiteral("F1")}, "Return", false},
        {"command dialog Change El. array", MenuItem(Processing, 7), "Escape", false},
    };
    for (const auto& onTop : windowsOnTop) {
        const Window view = OpenFromMain(onTop.open);
        ASSERT_NE(view, XCB_WINDOW_NONE) << onTop.name;
        ASSERT_TRUE(m_x.HasState(view, "_NET_WM_STATE_ABOVE")) << onTop.name;
        ASSERT_TRUE(WaitUntilActive(view)) << onTop.name;
        ASSERT_TRUE(WaitUntilIdle()) << onTop.name;
        Window dialog = XCB_WINDOW_NONE;
        for (const auto& d : dialogs) {
            const std::string what = std::string(d.name) + " over the " + onTop.name;
            if (!d.open.isEmpty())
                dialog = OpenFromMain(d.open);
            ASSERT_NE(dialog, XCB_WINDOW_NONE) << what;
            EXPECT_GT(m_x.StackPosition(dialog), m_x.StackPosition(view)) << what;
            EXPECT_TRUE(WaitUntilActive(dialog)) << what;
            const std::vector<Window> before = m_x.Stacking();
            Xdotool({QStringLiteral("key"), QLatin1String(d.answer)});
            EXPECT_TRUE(WaitUntilGone(dialog)) << what << ": the key did not reach it";
            if (d.answerOpensNext)
                dialog = m_x.NewWindow(before, m_program.processId(), 5000);
        }
        // The window on top keeps its rule.
        EXPECT_TRUE(m_x.HasState(view, "_NET_WM_STATE_ABOVE")) << onTop.name;
        EXPECT_GT(m_x.StackPosition(view), m_x.StackPosition(m_main)) << onTop.name;
        m_x.SendCloseBox(view);
        ASSERT_TRUE(WaitUntilGone(view)) << onTop.name;
    }
}

// A window that is not modal, minimised, comes back in front by its command.
TEST_F(VorlexIIUnderWindowManager, AViewCommandBringsItsMinimisedWindowBack)
{
    const struct {
        const char* name;
        QStringList show;
    } commands[] = {
        {"View IP windows", kViewIpWindows},
        {"View sounding", kViewSounding},
        {"View nodes position", kViewNodesPosition},
        {"Rho pseudo section", {QStringLiteral("F5")}},
        {"3D Rho pseudo section", kRho3D},
    };
    for (const auto& c : commands) {
        const Window view = OpenFromMain(c.show);
        ASSERT_NE(view, XCB_WINDOW_NONE) << c.name;
        ASSERT_TRUE(WaitUntilActive(view)) << c.name;
        ASSERT_TRUE(WaitUntilIdle()) << c.name;
        Xdotool({QStringLiteral("windowminimize"), QString::number(view)});
        ASSERT_TRUE(XDisplay::WaitUntil(3000, [&] { return m_x.HasState(view, "_NET_WM_STATE_HIDDEN"); })) << c.name;

        const std::size_t windows = m_x.Stacking().size();
        PressInMain(c.show);
        EXPECT_TRUE(XDisplay::WaitUntil(5000, [&] { return !m_x.HasState(view, "_NET_WM_STATE_HIDDEN"); }))
            << c.name << ": still minimised";
        EXPECT_TRUE(WaitUntilActive(view)) << c.name;
        EXPECT_GT(m_x.StackPosition(view), m_x.StackPosition(m_main)) << c.name;
        EXPECT_EQ(m_x.Stacking().size(), windows) << c.name << ": a second window";
        ASSERT_TRUE(WaitUntilIdle()) << c.name;
    }
}

// "View nodes position" again and again: the map shrinks to its least size
// around the centre it took and never leaves the screen.
TEST_F(VorlexIIUnderWindowManager, ThePositionMapStaysWhereItIsOnEveryUse)
{
    const Window map = OpenFromMain(kViewNodesPosition);
    ASSERT_NE(map, XCB_WINDOW_NONE);
    ASSERT_TRUE(WaitUntilIdle());
    const QRect screen = m_x.ScreenRect();
    QRect before = m_x.FrameRect(map);
    for (int use = 2; use <= 6; ++use) {
        PressInMain(kViewNodesPosition);
        ASSERT_TRUE(WaitUntilIdle()) << use;
        const QRect frame = m_x.FrameRect(map);
        EXPECT_LE((frame.center() - before.center()).manhattanLength(), 2)
            << "use " << use << ": from " << before.x() << "," << before.y() << " to " << frame.x() << "," << frame.y();
        EXPECT_TRUE(screen.contains(frame)) << "use " << use;
        before = frame;
    }
}

}  // namespace
