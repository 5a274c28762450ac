/*
 * Drives three correction dialogs: the spacing grid, the In value box and the electrode array box.
 * Each is used either directly through Fill, clicks and Take, or inside TFormDialog::Execute,
 * where WhenModalShown scripts the modal window before the test inspects the returned flag and the
 * values struct. A check placed in the values struct decides whether OK closes the dialog, and
 * MessageCheck wraps it so that a refusal also shows a message. Each test registers the awaited
 * message with ui.Expect before the click that raises it and ends with AllAnswered. Forms that are
 * shown are grabbed and passed to KeepForReview.
 */
#include "platform/forms/FormDialog.h"
#include "processing/forms/TChangeArrayFrm.h"
#include "processing/forms/TIncrementSpacingFrm.h"
#include "processing/forms/TModifyCurrentFrm.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/RegionalText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A check as the commands give it: a message and the dialog open when the
// reading fails.
template <typename Values>
std::function<bool(const Values&)> MessageCheck(ScriptedInteraction& ui, std::function<bool(const Values&)> good,
                                                const QString& message)
{
    // The lambda holds ui by reference, so the ScriptedInteraction must outlive every dialog run
    // that uses the check; good and message are copied into it.
    return [&ui, good, message](const Values& typed) {
        if (good(typed))
            return true;
        // The tests read a false return after the message as a refused OK, and the form stays
        // visible.
        ui.ShowMessage(message);
        return false;
    };
}

// ---- Modify spacing ----

QString Cell(const TIncrementSpacingFrm& form, int row, int column)
{
    // The grid must already hold an item at that cell, so call this only after Fill; row 0 holds
    // the headers and column 0 the row labels.
    return form.StringGrid1->item(row, column)->text();
}

TSpacingValues SpacingValues()
{
    TSpacingValues values;
    // Every grid cell starts as "0"; list 0 {"0","10","2"} backs XLblx, and fromTexts[2] makes
    // ZLblx open on "-1".
    values.cells.fill(QStringLiteral("0"));
    values.lists = {QStringList{"0", "10", "2"}, QStringList{"0"}, QStringList{"-1", "0"}};
    values.fromTexts = {"0", "0", "-1"};
    return values;
}

TEST(SpacingForm, LabelsItsGridAndResetsTheValuesWithTheFunction)
{
    TIncrementSpacingFrm form(nullptr);
    form.Fill(SpacingValues());
    EXPECT_EQ(Cell(form, 0, 0), QStringLiteral("Increment spacing"));
    EXPECT_EQ(Cell(form, 0, 1), QStringLiteral("Values of incr."));
    EXPECT_EQ(Cell(form, 1, 0), QStringLiteral("(X) Spacing 1"));
    EXPECT_EQ(Cell(form, 5, 0), QStringLiteral("(Y) Spacing 5"));
    EXPECT_EQ(Cell(form, 12, 0), QStringLiteral("(Z) Spacing 12"));
    EXPECT_EQ(form.MultiplyItem->text(), QStringLiteral("Multiply "));
    EXPECT_FALSE(form.FromGb->isEnabled());
    EXPECT_EQ(form.ZLblx->currentText(), QStringLiteral("-1"));

    // The typed 7 is thrown away by the switch: Multiply puts "1" in the value cells, and Add puts
    // "0" back in all twelve rows.
    form.StringGrid1->item(3, 1)->setText(QStringLiteral("7"));
    form.MultiplyItem->click();
    EXPECT_EQ(Cell(form, 0, 0), QStringLiteral("Multiply spacing"));
    EXPECT_EQ(Cell(form, 0, 1), QStringLiteral("Multiply by"));
    EXPECT_EQ(Cell(form, 3, 1), QStringLiteral("1"));
    form.StringGrid1->item(3, 1)->setText(QStringLiteral("7"));
    form.AddItem->click();
    for (int row = 1; row <= 12; ++row)
        EXPECT_EQ(Cell(form, row, 1), QStringLiteral("0"));

    // The From group stays disabled until its checkbox is ticked.
    form.FromCb->click();
    EXPECT_TRUE(form.FromGb->isEnabled());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    KeepForReview(form.grab().toImage(), QStringLiteral("modify-spacing"));
}

TEST(SpacingForm, OkIsRefusedWhileACellIsNoNumberAndHelpOpensItsPage)
{
    ScriptedInteraction ui;
    int helps = 0;
    TSpacingValues values = SpacingValues();
    values.help = [&] { ++helps; };
    // Only cells[4] is checked; grid row r maps to cells[r - 1], so row 5 is the one typed into
    // below.
    values.check = MessageCheck<TSpacingValues>(
        ui, [](const TSpacingValues& v) { return v.cells[4] != QStringLiteral("x"); }, QStringLiteral("number"));
    TFormDialog<TIncrementSpacingFrm, TSpacingValues> dialog(nullptr);
    WhenModalShown([&](QWidget* modal) {
        auto* form = qobject_cast<TIncrementSpacingFrm*>(modal);
        ASSERT_NE(form, nullptr);
        // BitBtn3 is the help button here, and one click raises helps to 1.
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        form->StringGrid1->item(5, 1)->setText(QStringLiteral("x"));
        // Expect must come before the click, since the message is shown while the click is
        // handled.
        ui.Expect(QStringLiteral("number"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
        // The 2.5 never reaches values, because switching to Multiply a few steps later resets the
        // cell to "1", which is what cells[4] holds at the end.
        form->StringGrid1->item(5, 1)->setText(QStringLiteral("2.5"));
        form->FromCb->click();
        // Index 1 of list 0 is "10", which comes back as fromTexts[0].
        form->XLblx->setCurrentIndex(1);
        form->MultiplyItem->click();
        // This 3 is typed after the switch, so it survives as cells[0].
        form->StringGrid1->item(1, 1)->setText(QStringLiteral("3"));
        form->RecomputeRhoCB->click();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    });
    ASSERT_TRUE(dialog.Execute(values));
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(helps, 1);
    EXPECT_TRUE(values.multiply);
    EXPECT_EQ(values.cells[0], QStringLiteral("3"));
    EXPECT_EQ(values.cells[4], QStringLiteral("1")) << "the switch reset the typed value";
    EXPECT_TRUE(values.from);
    EXPECT_EQ(values.fromTexts[0], QStringLiteral("10"));
    EXPECT_FALSE(values.recomputeRho);
}

// ---- Modify In value ----

TEST(CurrentForm, TheBoxTakesOnlyTheCharactersOfANumber)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Each case shows the filter at work: a minus is kept only in first place, a dot only after a
    // digit and only once ("-." gives "-", "0.5." gives "0.5"), and letters and the comma are
    // dropped ("1a2b" gives "12", "1,5" gives "15").
    const Case cases[] = {
        {"5-", "5"},   {"-5", "-5"},    {"-5-", "-5"},  {".", ""},    {"-.", "-"},
        {"0.5", "0.5"}, {"0.5.", "0.5"}, {"1a2b", "12"}, {"1,5", "15"},
    };
    for (const Case& c : cases) {
        TModifyCurrentFrm form(nullptr);
        // Emptying the box first means only the typed keys count.
        form.ValueEdit->clear();
        QTest::keyClicks(form.ValueEdit, QString::fromLatin1(c.typed));
        EXPECT_EQ(form.ValueEdit->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(CurrentForm, ArrowsCountByOne)
{
    TModifyCurrentFrm form(nullptr);
    // Empty values show "0" in the box.
    form.Fill({});
    EXPECT_EQ(form.ValueEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(form.ValueEdit->placeholderText(), QStringLiteral("value"));
    QTest::mouseClick(form.SpinDown, Qt::LeftButton);
    EXPECT_EQ(form.ValueEdit->text(), QStringLiteral("-1"));
    form.ValueEdit->setText(QStringLiteral("2.5"));
    QTest::mouseClick(form.SpinUp, Qt::LeftButton);
    // The result uses the regional decimal separator even though "2.5" was set with a dot.
    EXPECT_EQ(form.ValueEdit->text(), Regional("3.5"));
    form.ValueEdit->clear();
    // An empty box counts as zero, so one step up shows "1".
    QTest::mouseClick(form.SpinUp, Qt::LeftButton);
    EXPECT_EQ(form.ValueEdit->text(), QStringLiteral("1"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    KeepForReview(form.grab().toImage(), QStringLiteral("modify-current"));
}

TEST(CurrentForm, AddAndMultiplyCloseOnlyOnANumberAndEscapeCancels)
{
    ScriptedInteraction ui;
    TFormDialog<TModifyCurrentFrm, TCurrentValues> dialog(nullptr);
    struct Case {
        const char* button;
        bool add;
    };
    for (const Case c : {Case{"AddButton", true}, Case{"MultiplyButton", false}}) {
        TCurrentValues values;
        values.check = MessageCheck<TCurrentValues>(
            ui, [](const TCurrentValues& v) { return v.text != QStringLiteral("-"); }, QStringLiteral("valid"));
        WhenModalShown([&](QWidget* modal) {
            auto* form = qobject_cast<TModifyCurrentFrm*>(modal);
            ASSERT_NE(form, nullptr);
            EXPECT_FALSE(form->AddButton->isDefault() || form->MultiplyButton->isDefault());
            // The button is found by object name, so one script serves both cases; c is captured
            // by reference and stays alive while Execute runs.
            auto* button = form->findChild<QPushButton*>(QString::fromLatin1(c.button));
            // A lone "-" gets past the filter but fails the check, so the first click must leave
            // the form open.
            form->ValueEdit->setText(QStringLiteral("-"));
            ui.Expect(QStringLiteral("valid"));
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_TRUE(form->isVisible());
            form->ValueEdit->setText(QStringLiteral("2"));
            QTest::mouseClick(button, Qt::LeftButton);
        });
        ASSERT_TRUE(dialog.Execute(values)) << c.button;
        // values.add records which button closed the dialog.
        EXPECT_EQ(values.add, c.add);
        EXPECT_EQ(values.text, QStringLiteral("2"));
    }
    EXPECT_TRUE(ui.AllAnswered());

    TCurrentValues values;
    // Escape rejects the dialog, so Execute returns false.
    WhenModalShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_FALSE(dialog.Execute(values));
}

// ---- Change El. array ----

TArrayValues ArrayValues()
{
    TArrayValues values;
    values.names = {"Dipole Dipole", "Pole Dipole", "Wenner VES"};
    // The preset is the last listed name, so the box opens on its third entry.
    values.preset = values.text = QStringLiteral("Wenner VES");
    return values;
}

TEST(ArrayForm, ShowsTheCurrentArrayWithoutPickingIt)
{
    TChangeArrayFrm form(nullptr);
    form.Fill(ArrayValues());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Change Electrode Array"));
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("Wenner VES"));
    EXPECT_EQ(form.ComboBox1->count(), 3);
    TArrayValues taken;
    // Showing the preset does not count as a pick, so picked stays -1.
    form.Take(taken);
    EXPECT_EQ(taken.picked, -1);

    form.ComboBox1->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only on a user choice, so the test
    // emits it itself to stand for picking the first entry.
    emit form.ComboBox1->activated(0);
    form.Take(taken);
    EXPECT_EQ(taken.picked, 0);
    // Editing the text drops the pick even though "Dipole" is part of a listed name.
    form.ComboBox1->setEditText(QStringLiteral("Dipole"));
    form.Take(taken);
    EXPECT_EQ(taken.picked, -1) << "typing over the entry picked";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    KeepForReview(form.grab().toImage(), QStringLiteral("change-array"));
}

TEST(ArrayForm, AnUnknownNameKeepsTheDialogOpen)
{
    ScriptedInteraction ui;
    TArrayValues values = ArrayValues();
    values.check = MessageCheck<TArrayValues>(
        ui, [](const TArrayValues& v) { return !ChooseArrayCode(v).unknown; }, CorrectionText::ChooseArray);
    TFormDialog<TChangeArrayFrm, TArrayValues> dialog(nullptr);
    WhenModalShown([&](QWidget* modal) {
        auto* form = qobject_cast<TChangeArrayFrm*>(modal);
        ASSERT_NE(form, nullptr);
        // "Gradient" matches no listed name, so the check refuses it.
        form->ComboBox1->setEditText(QStringLiteral("Gradient"));
        ui.Expect(CorrectionText::ChooseArray);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
        // Lower case still matches, and ChooseArrayCode turns it into code 1.
        form->ComboBox1->setEditText(QStringLiteral("pole dipole"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    });
    ASSERT_TRUE(dialog.Execute(values));
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(ChooseArrayCode(values).code, 1);
}

}  // namespace
