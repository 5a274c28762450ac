#include "platform/AppError.h"
#include "platform/forms/GuardedCommand.h"
#include "tests/support/ScriptedInteraction.h"

#include <QGuiApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

TEST(GuardedCommand, TheCursorComesBackWhateverTheHandlerLeft)
{
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("Port err. Setcmd"));
    // The handler puts the hourglass up the old way and fails before taking it down.
    EXPECT_FALSE(RunCommand(ui, [] {
        PushCursor(Qt::WaitCursor);
        throw AppError(QStringLiteral("Port err. Setcmd"));
    }));
    EXPECT_EQ(CursorDepth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A handler that forgets its cursor on a normal return is mended too.
    EXPECT_TRUE(RunCommand(ui, [] { PushCursor(Qt::WaitCursor); }));
    EXPECT_EQ(CursorDepth(), 0);
}

TEST(GuardedCommand, AnOuterCursorStays)
{
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("inner"));
    WaitCursor outer;
    EXPECT_FALSE(RunCommand(ui, [] {
        WaitCursor inner;
        PushCursor(Qt::CrossCursor);
        throw AppError(QStringLiteral("inner"));
    }));
    EXPECT_EQ(CursorDepth(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST(GuardedCommand, SlotsRunUnderTheGuard)
{
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("bad value 7"));
    QObject sender;
    int received = 0;
    QObject::connect(&sender, &QObject::objectNameChanged, GuardedSlot(ui, [&](const QString& name) {
                         received = name.toInt();
                         throw AppError(QStringLiteral("bad value ") + name);
                     }));
    sender.setObjectName(QStringLiteral("7"));
    EXPECT_EQ(received, 7);
    EXPECT_TRUE(ui.AllAnswered());
}

TEST(GuardedCommand, EventDeliveryStopsEveryException)
{
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("escaped"));
    PushCursor(Qt::WaitCursor);
    EXPECT_FALSE(DeliverGuarded(&ui, []() -> bool { throw std::runtime_error("escaped"); }));
    EXPECT_EQ(CursorDepth(), 1);
    PopCursor();
    EXPECT_TRUE(DeliverGuarded(&ui, [] { return true; }));
}

TEST(GuardedCommand, TheWatchesAreToldOnceTheOutermostCommandIsOver)
{
    ScriptedInteraction ui;
    int ends = 0;
    int endsSeenInside = -1;
    CommandEndWatch watch([&] { ++ends; });
    EXPECT_TRUE(RunCommand(ui, [&] {
        // A window's button pressed while this command waits in a dialog.
        RunCommand(ui, [] {});
        endsSeenInside = ends;
    }));
    EXPECT_EQ(endsSeenInside, 0);
    EXPECT_EQ(ends, 1);

    ui.Expect(QStringLiteral("Port err. Getcom"));
    EXPECT_FALSE(RunCommand(ui, [] { throw AppError(QStringLiteral("Port err. Getcom")); }));
    EXPECT_EQ(ends, 2) << "a failed command is over too";

    {
        // A watch that fails is shown like a command; the others are told still.
        CommandEndWatch failing([] { throw AppError(QStringLiteral("watch failed")); });
        ui.Expect(QStringLiteral("watch failed"));
        EXPECT_TRUE(RunCommand(ui, [] {}));
        EXPECT_EQ(ends, 3);
    }
    {
        // One that goes while another is told (a window it closes) is not told.
        std::unique_ptr<CommandEndWatch> closed;
        CommandEndWatch closing([&] { closed.reset(); });
        closed = std::make_unique<CommandEndWatch>([&] { ends += 100; });
        EXPECT_TRUE(RunCommand(ui, [] {}));
        EXPECT_FALSE(closed);
    }
    EXPECT_EQ(ends, 4);
    EXPECT_TRUE(ui.AllAnswered());
}
