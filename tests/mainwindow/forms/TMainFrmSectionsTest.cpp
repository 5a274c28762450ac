/*
 * Checks the section window (PEGraphFrm) and its scale dialog, which the application forms factory
 * builds alongside the main window. The fixture builds the whole list with CreateApplicationForms
 * and treats its first entry as the main window. It loads SurveyBuilder data the way a file load
 * would: SetData, RefreshDisplay, EnableMenusAfterLoad, then SetSaved(true). The tests drive the
 * section commands and tool buttons and read the global form pointers, which read null once the
 * list is cleared.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "mainwindow/forms/ApplicationForms.h"
#include "plots/forms/TGraphScaleFrm.h"
#include "plots/forms/TPEGraphFrm.h"
#include "plots/forms/TViewGraphFrm.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QAction>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MainFrmSections : public ::testing::Test {
protected:
    MainFrmSections() : forms(CreateApplicationForms(TestMainFrmSetup(dir, ui))) {}

    // This assumes the factory puts the main window first; qobject_cast gives null otherwise, and
    // the dereference would then fail.
    TMainFrm& Main() { return *qobject_cast<TMainFrm*>(forms.front().get()); }
    int IndexOf(const QWidget* form) const
    {
        const auto at = std::find_if(forms.begin(), forms.end(), [form](auto& f) { return f.get() == form; });
        // The result is a position in the factory's list, or -1 when the window is not in it.
        return at == forms.end() ? -1 : int(at - forms.begin());
    }
    void Load(const SurveyBuilder& survey)
    {
        // Menus are enabled only after the data is set and shown, and marking the data saved comes
        // last so the tests start from a clean state.
        Main().SetData(survey.Build());
        Main().RefreshDisplay(false);
        Main().EnableMenusAfterLoad();
        Main().SetSaved(true);
    }

    QTemporaryDir dir;
    ScriptedInteraction ui;
    std::vector<std::unique_ptr<QWidget>> forms;
};

TEST_F(MainFrmSections, TheSectionWindowAndScaleDialogComeAfterTheGraphWindow)
{
    ASSERT_NE(PEGraphFrm, nullptr);
    ASSERT_NE(GraphScaleFrm, nullptr);
    const int graph = IndexOf(ViewGraphFrm);
    const int sections = IndexOf(PEGraphFrm);
    const int scale = IndexOf(GraphScaleFrm);
    EXPECT_LT(graph, sections);
    // The scale dialog must come directly after the section window in the list.
    EXPECT_EQ(scale, sections + 1);
    EXPECT_FALSE(PEGraphFrm->isVisible());
    EXPECT_FALSE(GraphScaleFrm->isVisible());

    Main().setGeometry(40, 50, 900, 600);
    Main().FormShow();
    // The section window is only placed when the main window's FormShow runs, and it must not land
    // on the main window's rectangle.
    EXPECT_NE(PEGraphFrm->geometry(), Main().geometry()) << "placed when it is shown, never over the main window";

    // Clearing the list destroys every form, and the global pointers must read null afterwards.
    forms.clear();
    EXPECT_EQ(PEGraphFrm, nullptr);
    EXPECT_EQ(GraphScaleFrm, nullptr);
}

TEST_F(MainFrmSections, TheCommandsAndButtonsShowEachQuantity)
{
    Load(SurveyBuilder().Electrodes(16, 5.0f).Levels(4).Rho(80.0f).M(12.0f).Each(
        [](int row, TQuintMesure& r) { r.Sp = 20.0f + float(row % 3); }));
    struct Case {
        const char* command;
        bool button;
        const char* caption;
    };
    const Case cases[] = {
        {"Graph1", false, "Rho Pseudo section (Ohm.m)"},
        {"IPpseudosection1", false, "IP Pseudo section"},
        {"SPpseudosection1", false, "SP Pseudo section (mV)"},
        {"ToolButton10", true, "Rho Pseudo section (Ohm.m)"},
        {"ToolButton12", true, "IP Pseudo section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const QString name = QString::fromLatin1(c.command);
        if (c.button) {
            QToolButton* button = Main().ToolButton(name);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isEnabled());
            button->click();
        } else {
            QAction* item = Main().Command(name);
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
        }
        EXPECT_TRUE(PEGraphFrm->isVisible());
        EXPECT_EQ(PEGraphFrm->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(PEGraphFrm->TabPlane->tabText(0), QStringLiteral("XZ"));
    }
    // The last case draws IP, and every row has an M of 12, so the stored minimum is 12.
    EXPECT_EQ(Main().FPlotFields.FPlotValueMin, 12.0f) << "the last build's range in the main window's fields";
}

TEST_F(MainFrmSections, AnotherDataSetEmptiesTheOpenWindow)
{
    Load(SurveyBuilder().Electrodes(16, 5.0f).Levels(4));
    Main().Command(QStringLiteral("Graph1"))->trigger();
    ASSERT_GT(PEGraphFrm->SectionGroup->count(), 0);

    Load(SurveyBuilder().Electrodes(8, 2.0f).Levels(2));
    EXPECT_FALSE(PEGraphFrm->HasBuild());
    EXPECT_EQ(PEGraphFrm->TabPlane->count(), 0);
    EXPECT_EQ(PEGraphFrm->SectionGroup->count(), 0);
    // With no build, the group and tab handlers find nothing to draw and must not create one.
    PEGraphFrm->SectionGroupClick();
    PEGraphFrm->TabPlaneChange();
    EXPECT_FALSE(PEGraphFrm->HasBuild());
}

}  // namespace
