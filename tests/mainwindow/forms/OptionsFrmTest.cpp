/*
 * Exercises the options dialog against a fixture that owns the values it edits: the graph type,
 * the header-set index, the autosave timer and the column-caption tables. Each test builds a fresh
 * dialog through Open, which passes those values in a TOptionsTarget and then loads the
 * visible-column flags into the dialog's list. OK writes the choices back into the fixture, and
 * Cancel leaves them as they were. The CustomHeader fixture drives the modal custom-header editor.
 * It queues its actions with WhenModalShown before the click that opens the editor, and the editor
 * writes captions straight into the shared tables.
 */
#include "mainwindow/forms/CustomHeaderFrm.h"
#include "mainwindow/forms/OptionsFrm.h"

#include "mainwindow/MainSettings.h"
#include "platform/SettingsStore.h"
#include "tests/support/ModalDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QLocale>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Options : public ::testing::Test {
protected:
    Options()
    {
        // The custom set starts as a copy of the first set of each caption group.
        // EightyRowsInColumnOrder relies on this when it expects a fresh Custom set to equal
        // Standard.
        tables.SetCustomSets(tables.MeasurementColumnCaptions.Set(0), tables.MoreColumnCaptions.Set(0),
                             tables.ColeColumnCaptions.Set(0));
        // Five minutes is the second of the listed choices (minutesIndex 1 in OkStoresTheChoices),
        // so each test starts from an interval the combo box already holds.
        timer.setInterval(300000);
    }

    std::unique_ptr<TOptionsFrm> Open()
    {
        // The target ties the dialog to the fixture's fields, so OK writes into typeGraph,
        // headerIndex, timer and tables. Opening also resets a header index that is out of range.
        auto dialog = std::make_unique<TOptionsFrm>(nullptr, TOptionsTarget{typeGraph, headerIndex, timer, tables});
        // This must follow construction, because the list is filled for the header set in
        // headerIndex. TakeVisibleColumns reads the flags back out.
        FillVisibleColumns(*dialog, visible, tables, headerIndex);
        return dialog;
    }

    TColumnCaptionTables tables = TColumnCaptionTables::BuiltIn();
    // The first ColumnNumber::kCount of these flags belong to list columns. VisibleColumnsList
    // checks that select-all and select-none touch only those.
    std::array<int, ColumnNumber::kFlagCount> visible = TMainSettings::DefaultColumnVisible();
    int typeGraph = 0;
    int headerIndex = 0;
    // The timer is not started here. The dialog only reads and sets its interval, except in
    // AnUnchangedIntervalLeavesTheRunningTimerAlone, which starts it.
    QTimer timer;
};

TEST_F(Options, IntervalShownInMinutes)
{
    struct Case {
        int ms;
        const char* shown;
    };
    // An interval that is none of the choices is shown as the timer has it,
    // among the choices in order, and OK leaves it as it is.
    for (const Case& c : {Case{300000, "5"}, Case{1800000, "30"}, Case{180000, "3"}, Case{120000, "2"},
                          Case{1500000, "25"}, Case{3600000, "60"}, Case{86400000, "1440"}}) {
        // The dialog shows the interval in minutes, ms / 60000. For example, 1500000 gives "25",
        // which is not among the choices and must be inserted.
        timer.setInterval(c.ms);
        auto dialog = Open();
        EXPECT_EQ(dialog->TimeIntervalAutoSave->currentText(), QString::fromLatin1(c.shown)) << c.ms;
        const int index = dialog->TimeIntervalAutoSave->currentIndex();
        // Index 0 has no item before it. Otherwise the item before must hold a smaller interval,
        // which proves an unlisted value lands in sorted order.
        if (index > 0) {
            EXPECT_LT(dialog->TimeIntervalAutoSave->itemData(index - 1).toInt(), c.ms);
        }
        // BitBtn1 is OK. Accepting without touching the list must write back exactly the interval
        // the timer had.
        dialog->BitBtn1->click();
        EXPECT_EQ(timer.interval(), c.ms);
    }
    // 90000 ms is 1.5 minutes, which is not a whole number. It is shown with the system locale's
    // decimal separator, so the expectation is formatted the same way to stay locale-independent.
    timer.setInterval(90000);
    EXPECT_EQ(Open()->TimeIntervalAutoSave->currentText(), QLocale::system().toString(1.5));
}

TEST_F(Options, OkStoresTheChoices)
{
    struct Case {
        int minutesIndex;
        int graph;
        int header;
        int interval;
    };
    // Index 0 is 120000 ms (2 min), index 6 is 1800000 ms (30 min) and index 1 is 300000 ms (5
    // min).
    for (const Case& c : {Case{0, 1, 1, 120000}, Case{6, 0, 2, 1800000}, Case{1, 1, 0, 300000}}) {
        timer.setInterval(300000);
        auto dialog = Open();
        dialog->TimeIntervalAutoSave->setCurrentIndex(c.minutesIndex);
        // typeColumnGraph is a button group whose ids are the graph types 0 and 1 stored in
        // typeGraph.
        dialog->typeColumnGraph->button(c.graph)->setChecked(true);
        dialog->columnHeader->setCurrentIndex(c.header);
        dialog->BitBtn1->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(typeGraph, c.graph);
        EXPECT_EQ(headerIndex, c.header);
        EXPECT_EQ(timer.interval(), c.interval);
    }
}

TEST_F(Options, AnUnchangedIntervalLeavesTheRunningTimerAlone)
{
    // The timer runs in this test only, so the dialog's handling of a live timer can be observed.
    timer.start(300000);
    // The test treats a changed timer id as a restart. An equal id after OK means the dialog did
    // not start the timer again for an unchanged interval.
    const int id = timer.timerId();
    auto dialog = Open();
    dialog->BitBtn1->click();
    EXPECT_EQ(timer.timerId(), id) << "not restarted";
    dialog = Open();
    // Index 2 is ten minutes, 600000 ms, so this time the interval does change.
    dialog->TimeIntervalAutoSave->setCurrentIndex(2);
    dialog->BitBtn1->click();
    EXPECT_EQ(timer.interval(), 600000);
}

TEST_F(Options, CancelChangesNothingButAnOutOfRangeHeaderSet)
{
    typeGraph = 1;
    // 7 lies beyond the three header sets.
    headerIndex = 7;
    auto dialog = Open();
    // The reset happens when the dialog opens, before OK or Cancel, which is why Cancel cannot
    // undo it.
    EXPECT_EQ(headerIndex, 0) << "reset when the dialog opens";
    EXPECT_EQ(dialog->columnHeader->currentIndex(), 0);
    EXPECT_EQ(dialog->typeColumnGraph->checkedId(), 1);
    dialog->columnHeader->setCurrentIndex(1);
    dialog->TimeIntervalAutoSave->setCurrentIndex(0);
    dialog->TabMesureCLstViewColumnClick(3);
    // BitBtn2 is Cancel. The header, interval and column clicks made above must all be dropped.
    dialog->BitBtn2->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(headerIndex, 0);
    EXPECT_EQ(timer.interval(), 300000);
    EXPECT_EQ(typeGraph, 1);
}

TEST_F(Options, HeaderSetsAndTheEditButton)
{
    auto dialog = Open();
    ASSERT_EQ(dialog->columnHeader->count(), 3);
    EXPECT_EQ(dialog->columnHeader->itemText(0), QStringLiteral("Standard"));
    EXPECT_EQ(dialog->columnHeader->itemText(1), QStringLiteral("Marine"));
    EXPECT_EQ(dialog->columnHeader->itemText(2), QStringLiteral("Custom"));
    // The edit button shows only while Custom, index 2, is selected, and it follows every later
    // change of the selection.
    EXPECT_TRUE(dialog->editCustomHeaderButton->isHidden());
    dialog->columnHeader->setCurrentIndex(2);
    EXPECT_FALSE(dialog->editCustomHeaderButton->isHidden());
    dialog->columnHeader->setCurrentIndex(1);
    EXPECT_TRUE(dialog->editCustomHeaderButton->isHidden());

    headerIndex = 2;
    dialog = Open();
    EXPECT_FALSE(dialog->editCustomHeaderButton->isHidden()) << "shown when it opens on Custom";
    EXPECT_FALSE(dialog->columnHeader->isEditable()) << "no typed set that does not exist";
    EXPECT_FALSE(dialog->TimeIntervalAutoSave->isEditable());
}

TEST_F(Options, VisibleColumnsList)
{
    auto dialog = Open();
    QTableWidget* list = dialog->TabMesureCLstView;
    // The list has 81 columns: a "-" column that labels the row, then 80 captions. List column c
    // therefore shows caption c - 1 and maps to visible[c - 1].
    ASSERT_EQ(dialog->VisibleColumnCount(), 81);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("-"));
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("Visible"));
    EXPECT_EQ(list->horizontalHeaderItem(12)->text(), QStringLiteral("Time (ms)"));
    EXPECT_EQ(list->columnWidth(12), 90);
    EXPECT_EQ(dialog->VisibleText(11), QStringLiteral("Yes"));
    EXPECT_EQ(dialog->VisibleText(12), QStringLiteral("No"));

    // Column 0 is the label column, so clicking it must not toggle any flag.
    dialog->TabMesureCLstViewColumnClick(0);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("Visible")) << "the '-' column toggles nothing";
    // This emits the header's own signal, the path a real header click takes. It shows that signal
    // reaches the same toggle as TabMesureCLstViewColumnClick.
    list->horizontalHeader()->sectionClicked(12);
    EXPECT_EQ(dialog->ColumnTag(12), 1);
    EXPECT_EQ(dialog->VisibleText(12), QStringLiteral("Yes"));
    dialog->TabMesureCLstViewColumnClick(1);
    EXPECT_EQ(dialog->ColumnTag(1), 0);
    EXPECT_EQ(dialog->VisibleText(1), QStringLiteral("No"));

    // Traced: clicking column 12 sets visible[11] to 1, and clicking column 1 clears visible[0].
    // Column 2 keeps its default, so visible[1] is 1.
    TakeVisibleColumns(*dialog, visible);
    EXPECT_EQ(visible[0], 0);
    EXPECT_EQ(visible[11], 1);
    EXPECT_EQ(visible[1], 1);

    dialog->ButtonSelectNoneClick();
    TakeVisibleColumns(*dialog, visible);
    EXPECT_TRUE(std::all_of(visible.begin(), visible.begin() + ColumnNumber::kCount, [](int v) { return v == 0; }));
    dialog->ButtonSelectAllClick();
    TakeVisibleColumns(*dialog, visible);
    // The check stops at kCount. Index 80 lies past the list's columns and keeps the value it had.
    EXPECT_TRUE(std::all_of(visible.begin(), visible.begin() + ColumnNumber::kCount, [](int v) { return v == 1; }));
    EXPECT_EQ(visible[80], 0) << "flags past the columns stay as they were";
    EXPECT_EQ(dialog->VisibleText(80), QStringLiteral("Yes"));
}

TEST_F(Options, SwitchingTheHeaderSetRenamesTheListButKeepsTheChoices)
{
    auto dialog = Open();
    // Column 17 is toggled before the switch, so the test can see the choice survive the
    // re-captioning.
    dialog->TabMesureCLstViewColumnClick(17);
    dialog->columnHeader->setCurrentIndex(HeaderSet::Marine);
    QTableWidget* list = dialog->TabMesureCLstView;
    EXPECT_EQ(list->horizontalHeaderItem(17)->text(), QStringLiteral("Water column (m)"));
    EXPECT_EQ(list->columnWidth(17), 160);
    EXPECT_EQ(list->horizontalHeaderItem(63)->text(), QStringLiteral("Rs-Check"));
    EXPECT_EQ(dialog->ColumnTag(17), 1);
    EXPECT_EQ(dialog->VisibleText(17), QStringLiteral("Yes"));
}

// ---- The custom-header editor ----

class CustomHeader : public Options {
protected:
    // Opens the editor from the Options dialog on the Custom set and lets edit run on it.
    void Edit(TOptionsFrm& dialog, std::function<void(TCustomHeaderFrm&)> edit)
    {
        // Selects Custom, the set the editor edits, which also makes the edit button visible.
        dialog.columnHeader->setCurrentIndex(2);
        // The action is queued before the click, because click() enters the editor's modal loop
        // and returns only once the editor has closed.
        WhenModalShown([edit](QWidget* w) {
            auto* editor = qobject_cast<TCustomHeaderFrm*>(w);
            // A failed ASSERT here returns only from this lambda. WhenModalShown then closes the
            // editor if it is still open.
            ASSERT_NE(editor, nullptr);
            edit(*editor);
        });
        dialog.editCustomHeaderButton->click();
    }
};

TEST_F(CustomHeader, EightyRowsInColumnOrder)
{
    auto dialog = Open();
    QStringList keys, values;
    Edit(*dialog, [&](TCustomHeaderFrm& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Custom header"));
        QTableWidget* rows = editor.ValueListEditor1;
        EXPECT_EQ(rows->horizontalHeaderItem(0)->text(), QStringLiteral("Default header"));
        EXPECT_EQ(rows->horizontalHeaderItem(1)->text(), QStringLiteral("Custom header"));
        for (int r = 0; r < rows->rowCount(); ++r)
            keys.append(rows->item(r, 0)->text());
        // The custom captions are read while the editor is still open. reject() then closes it
        // without writing anything.
        values = editor.GetCustomHeaders();
        editor.reject();
    });
    // There are 80 rows, one per caption in column order, and the last three are the Cole
    // captions.
    ASSERT_EQ(keys.size(), 80);
    EXPECT_EQ(keys.first(), QStringLiteral("El-array"));
    EXPECT_EQ(keys[60], QStringLiteral("TM20 (ms)"));
    EXPECT_EQ(keys[61], QStringLiteral("Stack"));
    EXPECT_EQ(keys[76], QStringLiteral("Synch"));
    EXPECT_EQ(keys.mid(77), (QStringList{QStringLiteral("Cole Tau"), QStringLiteral("Cole M"), QStringLiteral("Cole rms")}));
    EXPECT_EQ(values, keys) << "a fresh Custom set equals Standard";
}

TEST_F(CustomHeader, OkWritesTheCaptionsAtOnceAndTheyArePersisted)
{
    auto dialog = Open();
    Edit(*dialog, [](TCustomHeaderFrm& editor) {
        QTableWidget* rows = editor.ValueListEditor1;
        // The Ω (U+03A9) is not Latin-1, so a round trip through the tables and the settings file
        // would show any loss of characters.
        rows->item(5, 1)->setText(QStringLiteral("Rho a (\u03A9m)"));
        rows->item(66, 1)->setText(QStringLiteral("Lat."));
        rows->item(79, 1)->setText(QString());
        EXPECT_FALSE(rows->item(5, 0)->flags() & Qt::ItemIsEditable) << "the keys stay";
        editor.okButton->click();
    });
    // Caption(set, index): set 2 is Custom and set 0 is Standard. Standard must keep its own
    // caption for row 5.
    EXPECT_EQ(tables.Caption(2, 5), QStringLiteral("Rho a (\u03A9m)")) << "no character is lost";
    EXPECT_EQ(tables.Caption(2, 66), QStringLiteral("Lat."));
    EXPECT_EQ(tables.Caption(2, 79), QString());
    EXPECT_EQ(tables.Caption(0, 5), QStringLiteral("Rho (Ohm.m)"));
    QTableWidget* list = dialog->TabMesureCLstView;
    // List column 6 shows caption 5, because column 0 is the "-" label column.
    EXPECT_EQ(list->horizontalHeaderItem(6)->text(), QStringLiteral("Rho a (\u03A9m)")) << "the list shows them at once";
    EXPECT_EQ(list->columnWidth(80), 0) << "an empty caption gives an empty column";

    // Cancel on the Options dialog comes after OK in the editor. The captions were already
    // written, so they stay.
    dialog->BitBtn2->click();
    EXPECT_EQ(tables.Caption(2, 66), QStringLiteral("Lat.")) << "Cancel in Options undoes no caption";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kytral.ini"));
    {
        SettingsStore store(path);
        TMainSettings settings;
        // The inner scope ends this store's lifetime before a second store opens the same path. An
        // empty string from WriteMainSettings means the write succeeded.
        ASSERT_EQ(WriteMainSettings(store, settings, tables), QString());
    }
    SettingsStore store(path);
    // This starts from the built-in tables, so every custom caption checked below must come from
    // the file.
    TColumnCaptionTables again = TColumnCaptionTables::BuiltIn();
    ReadMainSettings(store, again, QStringLiteral("/opt"));
    EXPECT_EQ(again.Caption(2, 5), QStringLiteral("Rho a (\u03A9m)"));
    EXPECT_EQ(again.Caption(2, 66), QStringLiteral("Lat."));
    EXPECT_EQ(again.Caption(2, 79), QString());
    // Row 6 was never edited, and it keeps the Standard caption copied into the custom set.
    EXPECT_EQ(again.Caption(2, 6), QStringLiteral("Dev."));
}

TEST_F(CustomHeader, CancelLeavesTheCaptions)
{
    auto dialog = Open();
    Edit(*dialog, [](TCustomHeaderFrm& editor) {
        editor.ValueListEditor1->item(5, 1)->setText(QStringLiteral("x"));
        editor.cancelButton->click();
    });
    // Cancel in the editor must leave the custom caption as it was copied from Standard.
    EXPECT_EQ(tables.Caption(2, 5), QStringLiteral("Rho (Ohm.m)"));
}

}  // namespace
