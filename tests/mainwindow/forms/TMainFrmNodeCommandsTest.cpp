// The node tools and the spacing, current, array and marine cable commands
// reached through the window's items, with their real dialogs.
#include "mainwindow/forms/TMainFrm.h"

#include "processing/forms/TModifyCurrentFrm.h"
#include "processing/forms/TRejectNodeFrm.h"
#include "processing/forms/TReplaceNodeMapFrm.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MainFrmNodeCommands : public ::testing::Test {
protected:
    MainFrmNodeCommands()
    {
        // Electrodes every 5 m from x = 0, In 100.
        const QString file = m_dir.filePath(QStringLiteral("line.bin"));
        SurveyBuilder().Electrodes(8, 5.0f).Levels(2).Build()->SaveToFile(file);
        // Each test gets its own window loaded from the 2-level survey and marked saved. A command
        // that edits data then shows as IsSaved false.
        form = std::make_unique<TMainFrm>(TestMainFrmSetup(m_dir, ui));
        form->LoadFile(file, true);
        form->SetSaved(true);
    }

    void Trigger(const char* item) { form->Command(QString::fromLatin1(item))->trigger(); }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
    std::unique_ptr<TMainFrm> form;
};

TEST_F(MainFrmNodeCommands, TheItemsAreBound)
{
    for (const char* name : {"Replacenodespacing1", "Rejectnodespacing1", "Selectwindowlocation1", "Incrementspacing1",
                             "ChangeArray", "ExchangeMarineCable", "Modifycurrent1"})
        EXPECT_TRUE(form->Command(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST_F(MainFrmNodeCommands, RejectNodeRejectsTheRowsWithAnElectrodeThere)
{
    WhenModalShown([](QWidget* modal) {
        auto* box = qobject_cast<TRejectNodeFrm*>(modal);
        ASSERT_NE(box, nullptr);
        // 35 is the last electrode position, 7 × 5 m from x = 0, so some rows use it.
        box->XLblx->setEditText(QStringLiteral("35"));
        QTest::mouseClick(box->BitBtn1, Qt::LeftButton);
    });
    Trigger("Rejectnodespacing1");
    int rejected = 0;
    for (int row = 0; row < int(form->FRowKeep.size()); ++row) {
        const TQuintMesure& r = *form->FData->Record(row);
        // Positions are whole multiples of 5 m, so an exact comparison finds every row with an
        // electrode at 35.
        const bool at35 = r.xA == 35.0f || r.xB == 35.0f || r.xM == 35.0f || r.xN == 35.0f;
        EXPECT_EQ(form->FRowKeep[std::size_t(row)].Kept, !at35) << row;
        rejected += at35 ? 1 : 0;
    }
    EXPECT_GT(rejected, 0);
    EXPECT_FALSE(form->IsSaved());
}

TEST_F(MainFrmNodeCommands, ModifyCurrentMultipliesIn)
{
    const float in = form->FData->Record(0)->In;
    WhenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<TModifyCurrentFrm*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->ValueEdit->setText(QStringLiteral("2"));
        QTest::mouseClick(dialog->MultiplyButton, Qt::LeftButton);
    });
    Trigger("Modifycurrent1");
    // Doubling is exact in float, so an exact equality holds.
    EXPECT_EQ(form->FData->Record(0)->In, 2.0f * in);
    EXPECT_FALSE(form->IsSaved());
}

TEST_F(MainFrmNodeCommands, ThePositionMapOpensTheReplacementAtItsNode)
{
    QString position;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TReplaceNodeMapFrm*>(modal);
        ASSERT_NE(dialog, nullptr);
        position = dialog->m_XYCombobox->currentText();
        QTest::mouseClick(dialog->m_cancelButton, Qt::LeftButton);
    });
    // Called directly with node (15, 0). The map dialog must open showing "15, 0" and then be
    // cancelled.
    form->ReplaceNodeSpacing(15.0, 0.0, 0.0, true, true);
    EXPECT_EQ(position, QStringLiteral("15, 0"));
    // Cancelling the map changes nothing, so the data stay saved.
    EXPECT_TRUE(form->IsSaved());
}

}  // namespace
