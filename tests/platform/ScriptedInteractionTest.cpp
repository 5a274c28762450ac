/*
 * Tests for ScriptedInteraction, which answers dialogs from a queue of expectations. Expect,
 * ExpectInput, ExpectOpen and ExpectFolder queue answers, and calls such as AskYesNo, ShowMessage,
 * InputQuery and FileDialog::Execute take them in order. A queued text matches when the prompt
 * contains it. An unqueued prompt, a dialog of another kind, or a queued prompt that never comes
 * each raise a non-fatal gtest failure. EXPECT_NONFATAL_FAILURE catches these and matches them by
 * message.
 */
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(ScriptedInteraction, AnswersExpectedPromptsInOrder)
{
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("Continue"), IdNo).Expect(QStringLiteral("saved"), IdOk);
    // The IdNo answer makes AskYesNo return false.
    EXPECT_FALSE(ui.AskYesNo(QStringLiteral("Continue ?"), QStringLiteral("Please confirm")));
    ui.ShowMessage(QStringLiteral("File saved"));
    EXPECT_TRUE(ui.AllAnswered());
    // Shown records every prompt, including the one from ShowMessage, with its caption and
    // buttons.
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].caption, QStringLiteral("Please confirm"));
    EXPECT_EQ(ui.Shown()[0].buttons, MessageButtons::YesNo);
}

TEST(ScriptedInteraction, FailsOnAPromptItWasNotToldToExpect)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedInteraction ui;
            EXPECT_EQ(ui.Message({QStringLiteral("Surprise"), QStringLiteral("X")}), IdCancel);
        },
        "unexpected prompt");
    // Nothing runs after Expect but the end of the block, so the "never came" failure appears when
    // ui goes away.
    EXPECT_NONFATAL_FAILURE({ ScriptedInteraction ui; ui.Expect(QStringLiteral("never")); }, "never came");
}

TEST(ScriptedInteraction, AnswersInputBoxes)
{
    ScriptedInteraction ui;
    ui.ExpectInput(QStringLiteral("Enter IP address"), QStringLiteral("10.0.0.5"))
        .ExpectInput(QStringLiteral("Enter IP address"), std::nullopt)
        .ExpectInput(QStringLiteral("first X position"), std::nullopt);
    QString address = QStringLiteral("192.168.1.15");
    EXPECT_TRUE(ui.InputQuery(QStringLiteral("IP address"), QStringLiteral("Enter IP address for WIFI client"), address));
    EXPECT_EQ(address, QStringLiteral("10.0.0.5"));
    // A nullopt answer acts as a cancel: InputQuery returns false and leaves address at its
    // previous value.
    EXPECT_FALSE(ui.InputQuery(QStringLiteral("IP address"), QStringLiteral("Enter IP address for WIFI client"), address));
    EXPECT_EQ(address, QStringLiteral("10.0.0.5"));
    // With a nullopt answer InputBox returns its default text "0".
    EXPECT_EQ(ui.InputBox(QStringLiteral("Adjust"), QStringLiteral("Enter the first X position of the GPS :"),
                          QStringLiteral("0")),
              QStringLiteral("0"));
}

TEST(ScriptedInteraction, FailsOnADialogOfAnotherKind)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedInteraction ui;
            ui.ExpectOpen(QStringList{QStringLiteral("/a.bin")});
            FileDialog save(FileDialog::Kind::Save);
            EXPECT_FALSE(save.Execute(ui));
            FileDialog open;
            EXPECT_TRUE(open.Execute(ui));
        },
        "unexpected save dialog");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedInteraction ui;
            ui.AskText(QStringLiteral("Caption"), QStringLiteral("Prompt"), QString());
        },
        "unexpected input box");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedInteraction ui;
            ui.ExpectFolder(QStringLiteral("/x"));
        },
        "expected folder dialog never came");
}
