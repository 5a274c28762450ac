/*
 * Tests RunGuarded, which runs a command handler and returns whether it finished without throwing.
 * Any exception that escapes becomes one error box through the given interaction.
 * ScriptedInteraction records the boxes shown, so each case can check text, icon, buttons and
 * caption.
 */
#include "platform/AppError.h"
#include "platform/CommandGuard.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>
#include <new>

TEST(CommandGuard, ShowsTheTextOfWhatEscapesAndGoesOn)
{
    // An AppError or std::exception shows its own text, std::bad_alloc a fixed memory notice, and
    // any other thrown value a generic line.
    struct Case {
        const char* what;
        std::function<void()> handler;
        QString shown;
    } cases[] = {
        {"application error", [] { throw FileError(QStringLiteral("Unvalid file")); }, QStringLiteral("Unvalid file")},
        {"standard exception", [] { throw std::runtime_error("Port err. Getcom"); }, QStringLiteral("Port err. Getcom")},
        {"out of memory", [] { throw std::bad_alloc(); }, QStringLiteral("Not enough memory")},
        {"anything else", [] { throw 42; }, QStringLiteral("The command failed.")},
    };
    for (const Case& c : cases) {
        ScriptedInteraction ui;
        ui.Expect(c.shown);
        EXPECT_FALSE(RunGuarded(ui, c.handler)) << c.what;
        ASSERT_EQ(ui.Shown().size(), 1u) << c.what;
        EXPECT_EQ(ui.Shown()[0].icon, MessageIcon::Error);
        EXPECT_EQ(ui.Shown()[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(ui.Shown()[0].caption, ProgramTitle());
    }
}

TEST(CommandGuard, AHandlerThatReturnsShowsNothing)
{
    ScriptedInteraction ui;
    int runs = 0;
    EXPECT_TRUE(RunGuarded(ui, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST(CommandGuard, AFailingErrorBoxDoesNotEscapeEither)
{
    class ThrowingInteraction : public ScriptedInteraction {
    public:
        // The box itself throws, as when there is no display; RunGuarded must still swallow this
        // and report false.
        int Message(const MessageRequest&) override { throw std::runtime_error("no display"); }
    } ui;
    EXPECT_FALSE(RunGuarded(ui, [] { throw AppError(QStringLiteral("x")); }));
}
