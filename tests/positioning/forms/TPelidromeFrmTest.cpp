/*
 * Checks the Pelidrome import dialog on its own and through the main window's command. Values
 * builds the fields the dialog is filled with. The first two tests fill the form, then either read
 * its widgets or press OK and Take the typed difference back. OK passes what was typed to the
 * values' check callback; it accepts when the callback returns true and keeps the dialog open when
 * it returns false. The last test runs the whole import: it writes a survey and a receiver file,
 * triggers the menu item, and uses the scripted answers, the modal hook and the data afterwards to
 * show the current was written into the survey.
 */
#include "positioning/forms/TPelidromeFrm.h"

#include "common/PackedDate.h"
#include "mainwindow/forms/TMainFrm.h"
#include "processing/CorrectionCommands.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/IabWriter.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TPelidromeValues Values()
{
    TPelidromeValues values;
    values.fileName = QStringLiteral("/data/receiver.iab");
    // Each pulse line carries its index p, so the checks below can tell the edits apart; the
    // counts here are only text.
    for (std::size_t p = 0; p < values.pulses.size(); ++p)
        values.pulses[p] = QStringLiteral("%1 datas, started at ").arg(p);
    return values;
}

TEST(PelidromeFrm, ShowsTheFileAndItsPulses)
{
    TPelidromeFrm form(nullptr);
    form.Fill(Values());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pelidrome import"));
    EXPECT_EQ(form.FilenameStxt->text(), QStringLiteral("/data/receiver.iab"));
    // Every pulse edit shows its line and is read-only; only the difference in DateAdjustTxt can
    // be typed, and it starts at 0.
    for (std::size_t p = 0; p < form.IabDateEdt.size(); ++p) {
        EXPECT_EQ(form.IabDateEdt[p]->text(), QStringLiteral("%1 datas, started at ").arg(p));
        EXPECT_TRUE(form.IabDateEdt[p]->isReadOnly());
    }
    EXPECT_EQ(form.DateAdjustTxt->text(), QStringLiteral("0"));
    form.show();
    KeepForReview(form.grab().toImage(), QStringLiteral("pelidrome_import"));
}

TEST(PelidromeFrm, OkStaysOpenWithTheDifferenceSelectedUntilItIsANumber)
{
    TPelidromeFrm form(nullptr);
    TPelidromeValues values = Values();
    std::vector<QString> checked;
    // The check records each value it is asked about and rejects only "x".
    values.check = [&](const TPelidromeValues& typed) {
        checked.push_back(typed.dateAdjust);
        return typed.dateAdjust != QLatin1String("x");
    };
    form.Fill(values);
    form.show();
    QApplication::setActiveWindow(&form);
    form.DateAdjustTxt->setText(QStringLiteral("x"));
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    // With the check refusing, the dialog stays shown and result() is still 0. The bad text is
    // selected, so typing replaces it.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(form.DateAdjustTxt->selectedText(), QStringLiteral("x"));
    form.DateAdjustTxt->setText(QStringLiteral("1.5"));
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // Both presses reached the check, in order, each with the text the form held at that moment.
    EXPECT_EQ(checked, (std::vector<QString>{QStringLiteral("x"), QStringLiteral("1.5")}));
    TPelidromeValues taken;
    // Take hands the accepted difference back as the text that was typed, not as a parsed number.
    form.Take(taken);
    EXPECT_EQ(taken.dateAdjust, QStringLiteral("1.5"));
}

// The command from the window's item, with the real dialog: a row of 2000 ms
// pulses gets the current of the pulses the receiver recorded 16 s after it.
TEST(PelidromeFrm, TheWindowsItemImportsTheCurrents)
{
    QTemporaryDir dir;
    ScriptedInteraction ui;
    constexpr uint32_t start = 1000000000;
    // (4.0 - 16.0) / 86400.0 is -12 s as a fraction of a day, so every row is dated 12 s before
    // the receiver's first sample at start.
    const double firstRow = SecondsSince1990ToDateTime(int32_t(start)) + (4.0 - 16.0) / 86400.0;
    const QString data = dir.filePath(QStringLiteral("line.bin"));
    SurveyBuilder()
        .Electrodes(8, 5.0f)
        .Levels(1)
        .Each([&](int, TQuintMesure& r) {
            r.Time = 2000.0f;
            r.Stack = 4.0f;
            r.DateTime = firstRow;
        })
        .Build()
        ->SaveToFile(data);
    const QString iab = WriteTestFile(dir, QStringLiteral("receiver.iab"),
                                      Iab::SampleBlocks(start, Iab::SquareWave(200, 2.5f, 12, 400)));

    TMainFrm form(TestMainFrmSetup(dir, ui));
    form.LoadFile(data, true);
    // Marking the survey saved first lets IsSaved() at the end prove that the import left it
    // unsaved.
    form.SetSaved(true);
    QAction* item = form.Command(QStringLiteral("ImportIPELIDROME1"));
    ASSERT_TRUE(item->isEnabled());

    // Scripted answers, in order: the file dialog returns the receiver file, then the not-a-number
    // message is expected once "x" is sent with OK.
    ui.ExpectOpen(QStringList{iab});
    ui.Expect(CorrectionText::NotANumber);
    bool stayedOpen = false;
    // Runs when the modal dialog appears: it tries "x", notes whether the dialog stayed open, then
    // accepts with 0.
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TPelidromeFrm*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IabDateEdt[2]->text().startsWith(QStringLiteral("10 datas, started at ")));
        dialog->DateAdjustTxt->setText(QStringLiteral("x"));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        dialog->DateAdjustTxt->setText(QStringLiteral("0"));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
    });
    // trigger() returns only after the modal dialog has closed, so the checks below see the
    // finished import.
    item->trigger();
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_TRUE(stayedOpen);
    // Record 0's In now holds 2.5, the same level given to the square wave, and its changed flag
    // is set.
    EXPECT_FLOAT_EQ(form.FData->Record(0)->In, 2.5f);
    EXPECT_TRUE(form.FData->FChanged[0]);
    EXPECT_FALSE(form.IsSaved());
}

}  // namespace
