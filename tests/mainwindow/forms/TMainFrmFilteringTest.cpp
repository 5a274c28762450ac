/*
 * Checks that each processing command of the main window, run on a loaded and saved survey, opens
 * the expected dialog class as a child of the window, with the expected title where one is given,
 * and that cancelling the dialog leaves the saved mark set.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "processing/forms/TAverageFrm.h"
#include "processing/forms/TFilterFrm.h"
#include "processing/forms/TSelectLevelFrm.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each item of the window opens its dialog over the window; Cancel leaves the
// data saved.
TEST(MainFrmFiltering, EachItemOpensItsDialogOverTheWindow)
{
    QTemporaryDir dir;
    ScriptedInteraction ui;
    const QString file = dir.filePath(QStringLiteral("line.bin"));
    SurveyBuilder().Electrodes(10, 5.0f).Levels(3).Build()->SaveToFile(file);
    TMainFrm form(TestMainFrmSetup(dir, ui));
    form.LoadFile(file, true);
    form.SetSaved(true);

    struct Case {
        const char* item;
        const char* dialogClass;
        const char* caption;
    };
    // A null caption leaves the window title unchecked for that command.
    const Case cases[] = {
        {"Filtering1", "TFilterFrm", nullptr},
        {"Average1", "TAverageFrm", "Sliding average"},
        {"Medianaverage1", "TAverageFrm", "Sliding average"},
        {"Despike1", "TDeSpikeFrm", "Despike"},
        {"Rejectchannel1", "TSelectLevelFrm", "Select Channel "},
        {"RejectLevel1", "TSelectLevelFrm", "Select Level "},
        {"SelectmidYlocation1", "TSelectLevelFrm", "Select Y spac. "},
    };
    for (const Case& c : cases) {
        QAction* action = form.Command(QString::fromLatin1(c.item));
        ASSERT_NE(action, nullptr) << c.item;
        ASSERT_TRUE(action->isEnabled()) << c.item;
        bool shown = false;
        // trigger blocks until the modal dialog closes, so this callback has to be armed before it
        // is called.
        WhenModalShown([&](QWidget* modal) {
            shown = true;
            EXPECT_STREQ(modal->metaObject()->className(), c.dialogClass) << c.item;
            EXPECT_EQ(modal->parentWidget(), &form) << c.item;
            if (c.caption) {
                EXPECT_EQ(modal->windowTitle(), QString::fromLatin1(c.caption)) << c.item;
            }
            // Rejecting the dialog is its Cancel; trigger then returns to the loop.
            static_cast<QDialog*>(modal)->reject();
        });
        action->trigger();
        // shown stays false when the command opened no modal dialog.
        EXPECT_TRUE(shown) << c.item;
        EXPECT_TRUE(form.IsSaved()) << c.item;
    }
}

}  // namespace
