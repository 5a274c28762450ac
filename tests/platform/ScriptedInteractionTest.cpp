#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(ScriptedInteraction, AnswersExpectedPromptsInOrder)
{
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("Continue"), IdNo).Expect(QStringLiteral("saved"), IdOk);
    EXPECT_FALSE(ui.AskYesNo(QStringLiteral("Continue ?"), QStringLiteral("Please confirm")));
    ui.ShowMessage(QStringLiteral("File saved"));
    EXPECT_TRUE(ui.AllAnswered());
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
    EXPECT_NONFATAL_FAILURE({ ScriptedInteraction ui; ui.Expect(QStringLiteral("never")); }, "never came");
}
