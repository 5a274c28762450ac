/*
 * Tests the main window's measurement grid and the commands that act on it. RefreshDisplay fills
 * the grid model, the status panels and the enabled commands from the data set, and each keep
 * command must change the FRowKeep entries and the records' Ignored flags together. Keep changes
 * come from menus, mark clicks and double clicks, timed against a clock injected into the grid.
 * Further tests cover deleting and sorting rows, column options that are stored in the settings
 * file, header clicks that sort or graph, and the order in which the application forms are created
 * and cleared. Most tests build their window through WithSurvey, whose known Rho values make
 * sorting and deleting easy to trace.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "common/TKytralVorlex.h"
#include "mainwindow/MainSettings.h"
#include "mainwindow/forms/ApplicationForms.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "mainwindow/forms/OptionsFrm.h"
#include "plots/forms/TChooseIpFrm.h"
#include "plots/forms/TPEGraphFrm.h"
#include "plots/forms/TPlotFrm.h"
#include "plots/forms/TViewGraphFrm.h"
#include "plots/forms/TViewIpFrm.h"
#include "plots/forms/TViewSoundingFrm.h"
#include "platform/AppError.h"
#include "platform/SettingsStore.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MainFrmGrid : public ::testing::Test {
protected:
    // Each call builds a window over the fixture's temporary directory and scripted answers.
    std::unique_ptr<TMainFrm> Make()
    {
        return std::make_unique<TMainFrm>(TestMainFrmSetup(m_dir, ui));
    }

    // A window showing a survey of `count` rows, every row kept.
    std::unique_ptr<TMainFrm> WithSurvey(int count)
    {
        // Rho runs 10, 20, 30 and up, one step of 10 per row; four rows give 10, 20, 30, 40, the
        // values the sort test orders.
        auto form = Make();
        auto data = std::make_unique<TKytralVorlex>();
        for (int i = 0; i < count; ++i) {
            TQuintMesure& r = *data->AppendRecord();
            r.HasXyz = 1;
            r.Rho = float(10 * (i + 1));
        }
        form->SetData(std::move(data));
        form->RefreshDisplay(false);
        // Marking the data saved lets each test see whether its own command cleared the mark.
        form->SetSaved(true);
        return form;
    }

    // The mouse tests need real row geometry, so the window must be exposed and its pending events
    // handled. The ASSERT returns only from this helper.
    static void Show(TMainFrm& form)
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
    }

    // Clears the old selection first, then selects whole rows through each row's first-column
    // index.
    static void SelectRows(TMainFrm& form, const std::vector<int>& rows)
    {
        QItemSelectionModel* selection = form.TabMesureCLstView->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(form.GridModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Kept reads the grid's FRowKeep entries while Ignored reads the records, so comparing both
    // shows whether the two stay mirrored.
    static std::vector<bool> Kept(const TMainFrm& form)
    {
        std::vector<bool> kept;
        for (const TRowKeepEntry& e : form.FRowKeep)
            kept.push_back(e.Kept);
        return kept;
    }

    static std::vector<int> Ignored(const TMainFrm& form)
    {
        std::vector<int> ignored;
        for (int i = 0; i < form.FData->RecordCount(); ++i)
            ignored.push_back(form.FData->Record(i)->Ignored);
        return ignored;
    }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
};

TEST_F(MainFrmGrid, RefreshDisplayShowsTheRowsAndSetsTheCommands)
{
    auto form = Make();
    // The column count comes from FormCreate alone, before any data is set.
    EXPECT_EQ(form->GridModel()->columnCount(), 12) << "FormCreate builds the columns: '#' and 0 to 10";
    auto data = std::make_unique<TKytralVorlex>();
    // Every record gets M at 9999, so no record carries IP data.
    SurveyBuilder().Electrodes(10, 2.0f).Levels(2).M(9999.0f).AppendTo(*data);
    // Ignoring one record makes the status count rows - 1 kept of rows.
    data->Record(1)->Ignored = 1;
    data->Record(2)->Kind = 1;
    data->Record(2)->Latitude = 4530.0f;
    data->FHasIpWindows = 0;
    const int rows = data->RecordCount();
    form->SetData(std::move(data));
    form->SetStatusText(1, QStringLiteral("survey.bin"));
    form->RefreshDisplay(false);

    EXPECT_EQ(form->GridModel()->rowCount(), rows);
    EXPECT_TRUE(form->FDisplayReady);
    EXPECT_TRUE(form->FContinue);
    EXPECT_EQ(form->StatusText(0), KeepStatusText(rows - 1, rows));
    EXPECT_EQ(form->StatusText(1), QStringLiteral("survey.bin"));
    for (const char* on : {"Processing1", "Voir2", "Graph1", "EnregistrerSous", "ViewLatLong1", "ViewonGOOGLEEarth1",
                           "Replacenodespacing1"})
        EXPECT_TRUE(form->CommandEnabled(QString::fromLatin1(on))) << on;
    for (const char* off : {"IPpseudosection1", "ViewIPwindows1", "ToolButton12", "ToolButton13",
                            "ComputeColeColeparameters1"})
        EXPECT_FALSE(form->CommandEnabled(QString::fromLatin1(off))) << off << ": M is the 9999 marker everywhere";

    // One record with a real M value is enough to switch the IP commands back on.
    form->FData->Record(0)->M = 12.0f;
    form->RefreshDisplay(false);
    EXPECT_TRUE(form->CommandEnabled(QStringLiteral("IPpseudosection1")));
    EXPECT_TRUE(form->CommandEnabled(QStringLiteral("ToolButton13")));
}

TEST_F(MainFrmGrid, RefreshDisplayWithoutADataSet)
{
    auto form = Make();
    form->SetStatusText(1, QStringLiteral("old.bin"));
    form->NameLblx->setText(QStringLiteral("Vorlex"));
    // Without a data set, a rereading refresh clears status panel 1 and the name label, keeps only
    // the file commands enabled and shows nothing.
    form->RefreshDisplay(true);
    EXPECT_EQ(form->StatusText(0), QStringLiteral("Data :0 / 0 (0% )"));
    EXPECT_EQ(form->StatusText(1), QString());
    EXPECT_EQ(form->NameLblx->text(), QString());
    EXPECT_EQ(form->GridModel()->rowCount(), 0);
    EXPECT_TRUE(form->CommandEnabled(QStringLiteral("Fichier1")));
    EXPECT_TRUE(form->CommandEnabled(QStringLiteral("ToolButton1")));
    EXPECT_FALSE(form->CommandEnabled(QStringLiteral("Processing1"))) << "nothing to process";
    EXPECT_FALSE(form->CommandEnabled(QStringLiteral("EnregistrerSous")));
    EXPECT_TRUE(form->IsSaved());
    EXPECT_TRUE(ui.Shown().empty());
}

// A data set whose LoadFromStream always throws; RefreshDisplay(true) has to report that error.
class UnreadableImage : public TKytralVorlex {
public:
    void LoadFromStream() override { throw AppError(QStringLiteral("The image is cut short")); }
};

TEST_F(MainFrmGrid, AFailedRereadIsShown)
{
    auto form = Make();
    form->SetData(std::make_unique<UnreadableImage>());
    form->SetStatusText(1, QStringLiteral("a.bin"));
    ui.Expect(QStringLiteral("The image is cut short"));
    form->RefreshDisplay(true);
    EXPECT_TRUE(ui.AllAnswered());
    // The failure is shown as an error, and both status panels fall back to the empty counts.
    EXPECT_EQ(ui.Shown().at(0).icon, MessageIcon::Error);
    EXPECT_EQ(form->StatusText(0), QStringLiteral("Data :0 / 0 (0% )"));
    EXPECT_EQ(form->StatusText(1), QString());
    EXPECT_TRUE(form->CommandEnabled(QStringLiteral("Processing1"))) << "the data set is still there";
}

// Keep commands on selections, from the menus and from the mouse.
TEST_F(MainFrmGrid, KeepCommandsOnSelections)
{
    // Menu triggers a named command; MarkClick clicks a row's keep mark; DoubleClick sends a full
    // double click on the row body.
    enum class Do { Menu, MarkClick, DoubleClick };
    struct Step {
        Do what;
        const char* command;  // Menu: the item; the clicks: none
        int row;              // the clicks: the row
        int64_t atMs;         // the clicks: when
    };
    struct Case {
        const char* what;
        std::vector<bool> before;
        std::vector<int> selected;
        std::vector<Step> steps;
        std::vector<bool> after;
        bool unsaved;
    };
    // The platform's double-click time; clicks closer together than this count as one double
    // click.
    const int interval = QApplication::doubleClickInterval();
    // Example "invert with nothing selected": {kept, ignored, kept} becomes {ignored, kept,
    // ignored}, so with no selection the inversion covers every row. In "a double click on a row",
    // rows 0, 1 and 3 start selected, yet only row 3 flips, so the double click works on the
    // clicked row alone.
    const Case cases[] = {
        {"keep selected", {false, false, true, false}, {0, 1}, {{Do::Menu, "Keepselectedrows1", 0, 0}},
         {true, true, true, false}, true},
        {"keeping kept rows still marks the data unsaved", {true, true}, {0}, {{Do::Menu, "Keepselectedrows1", 0, 0}},
         {true, true}, true},
        {"ignore selected from the pop-up", {true, true, true}, {2}, {{Do::Menu, "Uncheck1", 0, 0}},
         {true, true, false}, true},
        {"invert with nothing selected", {true, false, true}, {}, {{Do::Menu, "Invertselecteddata1", 0, 0}},
         {false, true, false}, true},
        {"select all leaves the flags and the saved state", {true, false}, {}, {{Do::Menu, "Selectalldata1", 0, 0}},
         {true, false}, false},
        {"select all, then ignore", {true, false, true}, {}, {{Do::Menu, "Selectalldata2", 0, 0}, {Do::Menu, "Ignoreselectedrows1", 0, 0}},
         {false, false, false}, true},
        {"a click on a keep mark", {true, true, true}, {}, {{Do::MarkClick, nullptr, 1, 0}}, {true, false, true}, true},
        {"a double click on a keep mark flips it once", {true, true, true}, {},
         {{Do::MarkClick, nullptr, 1, 0}, {Do::MarkClick, nullptr, 1, 60}}, {true, false, true}, true},
        {"a click after the double-click time flips it back", {true, true, true}, {},
         {{Do::MarkClick, nullptr, 1, 0}, {Do::MarkClick, nullptr, 1, interval + 10}}, {true, true, true}, true},
        {"a double click on a row selects it and flips it", {true, false, true, true}, {0, 1, 3},
         {{Do::DoubleClick, nullptr, 3, 0}}, {true, false, true, false}, true},
        {"a double click on an ignored row", {true, false}, {}, {{Do::DoubleClick, nullptr, 1, 0}}, {true, true}, true},
    };
    for (const Case& c : cases) {
        auto form = WithSurvey(int(c.before.size()));
        Show(*form);
        for (std::size_t i = 0; i < c.before.size(); ++i)
            form->FData->Record(int(i))->Ignored = c.before[i] ? 0 : 1;
        form->RefreshDisplay(false);
        ASSERT_EQ(Kept(*form), c.before);
        SelectRows(*form, c.selected);
        int64_t clock = 0;
        TMeasurementGrid* grid = form->TabMesureCLstView;
        // The grid reads click times from this lambda, so the timing between clicks depends only
        // on the case data.
        grid->SetClock([&clock] { return clock; });
        for (const Step& s : c.steps) {
            // Each step's time is an offset from a fixed base; only the gaps between steps matter.
            clock = 500000 + s.atMs;
            if (s.what == Do::Menu) {
                QAction* item = form->Command(QString::fromLatin1(s.command));
                ASSERT_TRUE(item && item->isEnabled()) << c.what << ": " << s.command;
                item->trigger();
                continue;
            }
            // x 8 is used for the keep mark, x 60 for the row body; y is the middle of the row.
            const QPoint pos(s.what == Do::MarkClick ? 8 : 60, grid->rowViewportPosition(s.row) + grid->rowHeight(s.row) / 2);
            // The second click of a double click arrives as a double click.
            const bool second = &s != &c.steps.front() && s.atMs - (&s - 1)->atMs < interval;
            std::vector<QEvent::Type> events = {second ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress,
                                                QEvent::MouseButtonRelease};
            // A full double click sends press, release, double click and release in turn.
            if (s.what == Do::DoubleClick)
                events = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                          QEvent::MouseButtonRelease};
            for (QEvent::Type type : events) {
                QMouseEvent event(type, pos, grid->viewport()->mapToGlobal(pos), Qt::LeftButton,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(grid->viewport(), &event);
            }
        }
        EXPECT_EQ(Kept(*form), c.after) << c.what;
        std::vector<int> ignored;
        for (bool kept : c.after)
            ignored.push_back(kept ? 0 : 1);
        // A lone select command changes only the selection, so for it every row must be selected
        // rather than any flag checked.
        if (c.steps.front().what == Do::Menu && QLatin1String(c.steps.front().command).startsWith(QLatin1String("Select")) &&
            c.steps.size() == 1) {
            EXPECT_EQ(int(grid->SelectedRows().size()), int(c.before.size())) << c.what;
        } else {
            EXPECT_EQ(Ignored(*form), ignored) << c.what << ": the records follow";
        }
        const int kept = int(std::count(c.after.begin(), c.after.end(), true));
        // The status shows the kept count out of the total once the steps are done.
        EXPECT_EQ(form->StatusText(0), KeepStatusText(kept, int(c.after.size()))) << c.what;
        EXPECT_EQ(!form->IsSaved(), c.unsaved) << c.what;
        form->SetSaved(true);
    }
}

TEST_F(MainFrmGrid, OnlyTheGridsDoubleClickFlipsRows)
{
    auto form = WithSurvey(3);
    SelectRows(*form, {0, 2});
    // Called with the window as the sender, the handler flips nothing and keeps the saved mark.
    form->TabMesureCLstViewDblClick(form.get());
    EXPECT_EQ(Kept(*form), (std::vector<bool>{true, true, true})) << "called by the window itself";
    EXPECT_TRUE(form->IsSaved());
    // Called with the grid as the sender, it flips the selected rows 0 and 2.
    form->TabMesureCLstViewDblClick(form->TabMesureCLstView);
    EXPECT_EQ(Kept(*form), (std::vector<bool>{false, true, false}));
}

TEST_F(MainFrmGrid, TheCountsOfAFullDataSetFitTheirPanel)
{
    auto form = Make();
    auto* panel = form->StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->width(), 160);
    // The status panel is at least 160 wide and fits the longest count text, 64000 of 64000.
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(KeepStatusText(64000, 64000)));
}

TEST_F(MainFrmGrid, KeepCommandsWithoutADataSetOnlyWriteTheStatus)
{
    auto form = Make();
    form->SetStatusText(0, QStringLiteral("x"));
    // Without data the keep command only resets the counts text.
    form->Command(QStringLiteral("Keepselectedrows1"))->trigger();
    EXPECT_EQ(form->StatusText(0), QStringLiteral("Data :0 / 0 (0% )"));
    EXPECT_TRUE(form->IsSaved()) << "nothing that could be saved changed";
    // The delete command still asks for confirmation without data, and the data stays saved.
    ui.Expect(QStringLiteral("Are you sure ?"), IdYes);
    form->Command(QStringLiteral("DeleteUnselectedData"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_TRUE(form->IsSaved());
}

TEST_F(MainFrmGrid, DeleteIgnoredDataRenumbersTheRowsAndKeepsTheirColeColeValues)
{
    auto form = WithSurvey(5);
    for (int i = 0; i < 5; ++i)
        form->FData->FColeCole[std::size_t(i)] = {float(i + 1) * 0.001f, float(i), 1.0f};
    form->FData->FHasColeCole = 1;
    form->FRowKeep[0].Kept = false;
    form->FRowKeep[3].Kept = false;

    // Answering No keeps all five records but copies the keep marks into their Ignored flags.
    ui.Expect(QStringLiteral("Are you sure ?"), IdNo);
    form->Command(QStringLiteral("Deleteignoreddata1"))->trigger();
    EXPECT_EQ(form->FData->RecordCount(), 5);
    EXPECT_EQ(Ignored(*form), (std::vector<int>{1, 0, 0, 1, 0})) << "No leaves the flags mirrored";
    EXPECT_TRUE(form->IsSaved());

    ui.Expect(QStringLiteral("Are you sure ?"), IdYes);
    // Yes removes rows 0 and 3. The remaining Rho values 20, 30, 50 and Cole-Cole M values 1, 2, 4
    // come from old rows 1, 2 and 4, renumbered 1 to 3.
    form->Command(QStringLiteral("DeleteUnselectedData"))->trigger();
    ASSERT_EQ(form->GridModel()->rowCount(), 3);
    EXPECT_EQ(Kept(*form), (std::vector<bool>{true, true, true}));
    const float rho[] = {20, 30, 50};
    const float coleM[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->FRowKeep[std::size_t(i)].Label, QByteArray::number(i + 1));
        EXPECT_EQ(form->FData->Record(i)->Rho, rho[i]);
        EXPECT_EQ(form->FData->FColeCole[std::size_t(i)].M, coleM[i]) << "row " << i;
        EXPECT_EQ(form->GridModel()->data(form->GridModel()->index(i, 0), Qt::DisplayRole).toString(),
                  QString::number(i + 1));
    }
    EXPECT_EQ(form->StatusText(0), QStringLiteral("Data :3 / 3 (100% )"));
    EXPECT_FALSE(form->IsSaved());
}

TEST_F(MainFrmGrid, ThePopUpOpensAtTheClickPointWithDataOnly)
{
    auto form = WithSurvey(6);
    Show(*form);
    TMeasurementGrid* grid = form->TabMesureCLstView;
    // A right press a few pixels below the top of row 2 has to open the pop-up menu at that same
    // global point.
    const QPoint pos(70, grid->rowViewportPosition(2) + 3);
    const QPoint global = grid->viewport()->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    ASSERT_TRUE(form->PopupMenu1->isVisible());
    EXPECT_EQ(form->PopupMenu1->pos(), global);
    form->PopupMenu1->hide();

    // With the data set gone, the same press opens no menu.
    form->FData.reset();
    QMouseEvent again(QEvent::MouseButtonPress, pos, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &again);
    EXPECT_FALSE(form->PopupMenu1->isVisible());
}

TEST_F(MainFrmGrid, OptionsChangeTheColumnsAndArePersisted)
{
    {
        auto form = WithSurvey(4);
        WhenModalShown([](QWidget* w) {
            auto* dialog = qobject_cast<TOptionsFrm*>(w);
            ASSERT_NE(dialog, nullptr);
            // Selecting none and then two columns leaves three grid columns: '#', Rho and zA.
            dialog->ButtonSelectNoneClick();
            dialog->TabMesureCLstViewColumnClick(6);   // Rho
            dialog->TabMesureCLstViewColumnClick(17);  // zA
            dialog->columnHeader->setCurrentIndex(HeaderSet::Marine);
            // Index 2 of the interval list gives a timer of 600000 ms.
            dialog->TimeIntervalAutoSave->setCurrentIndex(2);  // 10 minutes
            dialog->BitBtn1->click();
        });
        form->Command(QStringLiteral("Displayoptions1"))->trigger();
        TMeasurementGridModel* model = form->GridModel();
        ASSERT_EQ(model->columnCount(), 3);
        // The Marine header set names the second data column "Water column (m)".
        EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Water column (m)"));
        EXPECT_EQ(model->rowCount(), 4) << "the rows are rebuilt with the data set";
        EXPECT_EQ(form->FColumnHeaderIndex, HeaderSet::Marine);
        EXPECT_EQ(form->Timer1->interval(), 600000);

        WhenModalShown([](QWidget* w) {
            auto* dialog = qobject_cast<TOptionsFrm*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->columnHeader->currentIndex(), HeaderSet::Marine);
            EXPECT_EQ(dialog->ColumnTag(6), 1);
            dialog->ButtonSelectAllClick();
            dialog->BitBtn2->click();
        });
        form->Command(QStringLiteral("Displayoptions1"))->trigger();
        EXPECT_EQ(form->GridModel()->columnCount(), 3) << "Cancel changes nothing";
        // Closing the window inside this scope comes before the settings file is read below.
        EXPECT_TRUE(form->close());
    }
    SettingsStore store(m_dir.filePath(QStringLiteral("Kytral.ini")));
    TColumnCaptionTables tables = TColumnCaptionTables::BuiltIn();
    const TMainSettings settings = ReadMainSettings(store, tables, QStringLiteral("/opt"));
    EXPECT_EQ(settings.AutoSaveInterval, 600000);
    EXPECT_EQ(settings.FColumnHeaderIndex, HeaderSet::Marine);
    std::array<int, ColumnNumber::kFlagCount> expected{};
    // The stored flags are zero-based, one less than the dialog column numbers 6 and 17.
    expected[5] = expected[16] = 1;
    EXPECT_EQ(settings.FColumnVisible, expected);

    auto again = Make();
    // A new window reads the stored flags and starts with the same three columns.
    EXPECT_EQ(again->GridModel()->columnCount(), 3) << "the next start shows the same columns";
}

TEST_F(MainFrmGrid, OptionsWithoutADataSetRebuildTheColumnsOnly)
{
    auto form = Make();
    WhenModalShown([](QWidget* w) {
        auto* dialog = qobject_cast<TOptionsFrm*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->ButtonSelectNoneClick();
        dialog->BitBtn1->click();
    });
    form->Command(QStringLiteral("Displayoptions1"))->trigger();
    // With every data column hidden, only the '#' column is left; without a data set the status is
    // not rebuilt.
    EXPECT_EQ(form->GridModel()->columnCount(), 1) << "only the '#' column is left";
    EXPECT_EQ(form->StatusText(0), QString()) << "no rebuild without a data set";
}

}  // namespace

TEST_F(MainFrmGrid, TheNumberColumnFitsTheLargestRecordNumberAndAWidthSetByHandStays)
{
    // Record counts of 1, 4 and 5 digits; the number column must be at least as wide as a probe
    // column sized to its contents.
    for (const int count : {9, 1000, 64000}) {
        auto form = WithSurvey(count);
        Show(*form);
        EXPECT_EQ(form->GridModel()->data(form->GridModel()->index(count - 1, 0), Qt::DisplayRole).toString(),
                  QString::number(count));
        // What the last rows, the largest numbers among them, need to show whole.
        QTableView probe;
        probe.verticalHeader()->hide();
        probe.setModel(form->GridModel());
        probe.resize(400, 300);
        probe.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
        // Scrolling to the bottom puts the largest numbers in view before the probe column is
        // sized.
        probe.scrollToBottom();
        QCoreApplication::processEvents();
        probe.resizeColumnToContents(0);
        EXPECT_GE(form->TabMesureCLstView->columnWidth(0), probe.columnWidth(0)) << count;
        form->SetSaved(true);
    }

    auto form = WithSurvey(64000);
    Show(*form);
    QHeaderView* header = form->TabMesureCLstView->horizontalHeader();
    // Widths set by hand have to survive a refresh of the display.
    header->resizeSection(0, 140);
    header->resizeSection(2, 33);
    form->RefreshDisplay(false);
    EXPECT_EQ(form->TabMesureCLstView->columnWidth(0), 140);
    EXPECT_EQ(form->TabMesureCLstView->columnWidth(2), 33);
    form->SetSaved(true);
}

namespace {

// Grid columns of the default header set: "#", then data columns 0 to 10.
constexpr int kRhoViewColumn = 6;

TEST_F(MainFrmGrid, HeadersMapToSortNumbersOverTheVisibleColumns)
{
    auto form = WithSurvey(3);
    // View columns 0 and 1 both sort by number 1. Hiding the first data column shifts every later
    // header by one, so view 1 then sorts by 2.
    EXPECT_EQ(form->HeaderSortNumber(0), 1) << "'#' sorts by the array";
    EXPECT_EQ(form->HeaderSortNumber(1), 1);
    EXPECT_EQ(form->HeaderSortNumber(kRhoViewColumn), 6);
    form->FColumnVisible[0] = 0;
    form->SetupColumns();
    EXPECT_EQ(form->HeaderSortNumber(1), 2) << "with El-array hidden the first header is xA";
}

TEST_F(MainFrmGrid, RightClickOnAHeaderOffersTheSortOnlyWithData)
{
    auto empty = Make();
    // Without data a header right click leaves FSortColumn at 0 and opens no menu.
    empty->TabMesureCLstViewColumnRightClick(kRhoViewColumn, QPoint(10, 10));
    EXPECT_EQ(empty->FSortColumn, 0);
    EXPECT_FALSE(empty->PopupMenuColumn->isVisible());

    auto form = WithSurvey(3);
    form->TabMesureCLstViewColumnRightClick(kRhoViewColumn, QPoint(10, 10));
    EXPECT_EQ(form->FSortColumn, 6);
    EXPECT_TRUE(form->PopupMenuColumn->isVisible());
    form->PopupMenuColumn->hide();
}

TEST_F(MainFrmGrid, SortingRenumbersRowsKeepsFlagsAndLeavesTheSavedMark)
{
    auto form = WithSurvey(4);
    // Record 1 (Rho 20) is ignored; after the descending sort it sits at index 2 and its flag
    // moves with it.
    form->FData->Record(1)->Ignored = 1;
    form->RefreshDisplay(false);
    form->SetSaved(true);
    form->TabMesureCLstViewColumnRightClick(kRhoViewColumn, QPoint(10, 10));
    form->PopupMenuColumn->hide();
    form->Command(QStringLiteral("Sortdescending1"))->trigger();

    std::vector<float> rho;
    for (int i = 0; i < form->FData->RecordCount(); ++i)
        rho.push_back(form->FData->Record(i)->Rho);
    EXPECT_EQ(rho, (std::vector<float>{40, 30, 20, 10}));
    EXPECT_EQ(Ignored(*form), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(Kept(*form), (std::vector<bool>{true, true, false, true}));
    // Row labels are renumbered 1 to 4 in the new order, and the sort leaves the saved mark set.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(form->GridModel()->index(row, 0).data(Qt::DisplayRole).toString(), QString::number(row + 1));
    EXPECT_TRUE(form->IsSaved());

    // Ascending uses the FSortColumn kept from the earlier right click.
    form->Sortascending1Click(nullptr);
    EXPECT_EQ(form->FData->Record(0)->Rho, 10.0f);
}

TEST_F(MainFrmGrid, HeaderClickGraphsOnlyGraphableColumns)
{
    auto form = Make();
    auto data = std::make_unique<TKytralVorlex>();
    SurveyBuilder().Electrodes(10, 2.0f).Levels(3).AppendTo(*data);
    form->SetData(std::move(data));
    form->RefreshDisplay(false);

    int graphs = 0;
    int curves = 0;
    // Called once per filled graph. The graph is then shown modal, so the close has to be armed
    // inside this hook.
    form->OnColumnGraphFilled = [&](QWidget* graph) {
        ++graphs;
        auto* view = qobject_cast<TViewGraphFrm*>(graph);
        ASSERT_NE(view, nullptr);
        curves = view->SeriesCount();
        EXPECT_EQ(view->windowTitle(), QStringLiteral("View"));
        // The main window is not shown: the graph centres on the screen.
        const QRect available = form->screen()->availableGeometry();
        // The window is not shown, so the 1031 by 736 graph is centred on the screen's available
        // area.
        EXPECT_EQ(view->geometry(), CentredRect(available, QSize(1031, 736), available));
        WhenModalShown([](QWidget* modal) { modal->close(); });
    };
    form->TabMesureCLstViewColumnClick(0);
    form->TabMesureCLstViewColumnClick(1);
    EXPECT_EQ(graphs, 0) << "'#' and El-array carry no graph mark";
    form->TabMesureCLstViewColumnClick(kRhoViewColumn);
    EXPECT_EQ(graphs, 1);
    // One curve per level: Levels(3) gives three curves.
    EXPECT_EQ(curves, 3);
}

}  // namespace

namespace {

TEST_F(MainFrmGrid, TheGraphWindowIsCreatedHiddenAfterTheMainWindow)
{
    // The returned vector owns every form, with the main window first.
    std::vector<std::unique_ptr<QWidget>> forms = CreateApplicationForms(TestMainFrmSetup(m_dir, ui));
    ASSERT_GE(forms.size(), 2u);
    EXPECT_NE(qobject_cast<TMainFrm*>(forms[0].get()), nullptr);
    // The hidden forms follow the main window in the program's order.
    std::vector<QWidget*> later;
    for (std::size_t i = 1; i < forms.size(); ++i) {
        later.push_back(forms[i].get());
        EXPECT_FALSE(forms[i]->isVisible()) << i;
    }
    // Gives a form's index among the later forms, or later.size() when it is missing.
    const auto at = [&](QWidget* form) { return std::find(later.begin(), later.end(), form) - later.begin(); };
    QWidget* const ordered[] = {ViewIpFrm, ViewGraphFrm, ViewSoundingFrm, PEGraphFrm, PlotFrm, ChooseIpFrm};
    for (std::size_t i = 0; i < std::size(ordered); ++i) {
        ASSERT_NE(ordered[i], nullptr) << i;
        EXPECT_LT(at(ordered[i]), std::ptrdiff_t(later.size())) << i;
        if (i > 0) {
            EXPECT_LT(at(ordered[i - 1]), at(ordered[i])) << i;
        }
    }
    // Destroying the forms clears the global pointers that referred to them.
    forms.clear();
    EXPECT_EQ(ViewGraphFrm, nullptr);
    EXPECT_EQ(ViewIpFrm, nullptr);
    EXPECT_EQ(ViewSoundingFrm, nullptr);
    EXPECT_EQ(ChooseIpFrm, nullptr);
}

}  // namespace
