/*
 * Tests BusyScope and its shared BusyState on a live window. While a scope exists, the wait cursor
 * is shown and clicks and keys aimed at other widgets are dropped, not queued. The scope's Cancel
 * button and a dialog opened meanwhile still take input. Closing the window is refused but counts
 * as a cancel request. Progress goes to the given bar, nested scopes share one cancel request, and
 * BusyDialogTest checks that closing a dialog while its command runs first stops that command.
 */
#include "platform/forms/BusyScope.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

// A window with a command button, a progress bar and a Cancel button, as the
// main window has them.
class BusyScopeTest : public ::testing::Test {
protected:
    BusyScopeTest()
    {
        auto* layout = new QVBoxLayout(&window);
        command = new QPushButton(QStringLiteral("Delete ignored data"), &window);
        bar = new QProgressBar(&window);
        cancel = new QPushButton(QStringLiteral("Cancel"), &window);
        layout->addWidget(command);
        layout->addWidget(bar);
        layout->addWidget(cancel);
        QObject::connect(command, &QPushButton::clicked, [this] { ++commandRuns; });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QPushButton* command;
    QProgressBar* bar;
    QPushButton* cancel;
    // Shared by every scope in a test; IsBusy tells whether any scope is still open.
    BusyState state;
    int commandRuns = 0;
};

TEST_F(BusyScopeTest, InputIsDroppedExceptForCancel)
{
    {
        BusyScope busy(state, bar, cancel);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QTest::mouseClick(command, Qt::LeftButton);
        QTest::keyClick(command, Qt::Key_Space);
        // Pump handles the queued click and key press, and neither may reach the command.
        busy.Pump();
        EXPECT_EQ(commandRuns, 0);
        EXPECT_FALSE(busy.CancelRequested());

        QTest::mouseClick(cancel, Qt::LeftButton);
        busy.Pump();
        EXPECT_TRUE(busy.CancelRequested());
    }
    // Dropped, not queued: nothing runs once the command is over.
    QCoreApplication::processEvents();
    EXPECT_EQ(commandRuns, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseClick(command, Qt::LeftButton);
    EXPECT_EQ(commandRuns, 1);
}

TEST_F(BusyScopeTest, CloseIsRefusedWhileBusy)
{
    {
        BusyScope busy(state);
        EXPECT_FALSE(busy.CancelRequested());
        // The refused close leaves the window shown and turns into a cancel request.
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        // The user wants out: the running command is told to stop.
        EXPECT_TRUE(busy.CancelRequested());
    }
    EXPECT_TRUE(window.close());
}

TEST_F(BusyScopeTest, ADialogOpenedMeanwhileTakesInput)
{
    BusyScope busy(state, bar, cancel);
    QDialog dialog(&window);
    dialog.setModal(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    int answered = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++answered; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(dialog.close());
}

TEST_F(BusyScopeTest, ProgressGoesToTheBar)
{
    BusyScope busy(state, bar, cancel);
    busy.SetRange(0, 64000);
    busy.SetPosition(32000);
    EXPECT_EQ(bar->maximum(), 64000);
    EXPECT_EQ(bar->value(), 32000);
    EXPECT_TRUE(state.IsBusy());
}

TEST_F(BusyScopeTest, AnEmptyRangeShowsNoEndlessBusyBar)
{
    BusyScope busy(state, bar, cancel);
    // Each pair is an empty or reversed range. After SetRange and SetPosition(0), the bar must not
    // end up as 0..0 and must sit at its minimum.
    for (const auto& [minimum, maximum] : {std::pair{0, 0}, std::pair{5, 5}, std::pair{3, -1}}) {
        busy.SetRange(minimum, maximum);
        busy.SetPosition(0);
        // Qt shows its endless busy bar exactly when both ends are 0.
        EXPECT_FALSE(bar->minimum() == 0 && bar->maximum() == 0) << minimum << ".." << maximum;
        EXPECT_EQ(bar->value(), bar->minimum()) << minimum << ".." << maximum;
    }
}

TEST_F(BusyScopeTest, NestedScopesKeepTheOuterCancel)
{
    BusyScope outer(state, bar, cancel);
    {
        // The inner scope has no Cancel button of its own, yet the outer one's click reaches it,
        // and the request stays with the outer scope after the inner one ends.
        BusyScope inner(state, bar);
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(inner.CancelRequested());
    }
    EXPECT_TRUE(outer.CancelRequested());
    QTest::mouseClick(command, Qt::LeftButton);
    EXPECT_EQ(commandRuns, 0);
}

// A dialog of its own that runs a long command: its bar, Cancel, OK and Run.
class BusyDialogTest : public ::testing::Test {
protected:
    BusyDialogTest()
    {
        auto* layout = new QVBoxLayout(&dialog);
        run = new QPushButton(QStringLiteral("Run"), &dialog);
        bar = new QProgressBar(&dialog);
        cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        for (QWidget* widget : std::initializer_list<QWidget*>{run, bar, cancel, ok})
            layout->addWidget(widget);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(run, &QPushButton::clicked, [this] { Command(); });
    }

    // Runs until it is asked to stop, or for kSteps steps; the user acts at
    // the first step, while the queue is pumped.
    void Command()
    {
        BusyScope busy(state, bar, cancel);
        // A zero-delay timer fires during the first Pump, so the user's action comes while the
        // command is running.
        QTimer::singleShot(0, &dialog, userAction);
        for (steps = 0; steps < kSteps && !busy.CancelRequested(); ++steps)
            busy.Pump();
        // The dialog must still be up here: closing it waits until the command has stopped.
        shownWhenStopped = dialog.isVisible();
    }

    static constexpr int kSteps = 500;
    QDialog dialog;
    QPushButton* run;
    QProgressBar* bar;
    QPushButton* cancel;
    QPushButton* ok;
    BusyState state;
    std::function<void()> userAction;
    int steps = -1;
    bool shownWhenStopped = false;
};

// However the dialog is closed while its command runs, the command is asked
// to stop first, and the dialog closes as asked once it has.
TEST_F(BusyDialogTest, ClosingTheDialogFirstStopsItsCommand)
{
    const struct {
        const char* name;
        std::function<void(QDialog&, QPushButton* ok)> close;
        int result;
    } cases[] = {
        {"Escape", [](QDialog& d, QPushButton*) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
        {"OK", [](QDialog&, QPushButton* ok) { QTest::mouseClick(ok, Qt::LeftButton); }, QDialog::Accepted},
        {"close box",
         [](QDialog& d, QPushButton*) {
             QCloseEvent close;
             QCoreApplication::sendEvent(d.windowHandle(), &close);
         },
         QDialog::Rejected},
        {"closed by the program", [](QDialog& d, QPushButton*) { d.close(); }, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        // The lambda captures this row by reference, and it runs only within this iteration.
        userAction = [&] { c.close(dialog, ok); };
        steps = -1;
        // The click is queued so that it comes once exec is running the dialog's loop.
        QTimer::singleShot(0, run, &QPushButton::click);
        const int result = dialog.exec();
        EXPECT_LT(steps, kSteps) << c.name << ": the command went on";
        EXPECT_TRUE(shownWhenStopped) << c.name << ": the dialog went before its command stopped";
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        // Once the command has ended, no scope is left open, so each row starts from an idle
        // state.
        EXPECT_FALSE(state.IsBusy()) << c.name;
    }
}
