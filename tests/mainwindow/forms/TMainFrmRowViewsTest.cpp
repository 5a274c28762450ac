/*
 * Checks how the main window's measurement grid drives the IP, sounding, duplicate-choice and map
 * windows as its selection changes. Each test builds a synthetic line with Line or GpsLine and
 * hands it to a shown TMainFrm through the fixture's With. The static helpers then move the grid's
 * selection model, and the other windows are read through the Ip, SoundingWindow and Map accessors
 * and ChooseIpFrm. Commands run by triggering the action that Command returns for an object name,
 * or by calling a handler directly where a test needs the call without an action.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "common/TKytralVorlex.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"
#include "platform/WindowPlacement.h"
#include "platform/forms/Chart.h"
#include "plots/forms/TChooseIpFrm.h"
#include "plots/forms/TViewIpFrm.h"
#include "plots/forms/TViewSoundingFrm.h"
#include "positioning/forms/TViewLatLongFrm.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Rows along a line, each with the decay 10, 8, 6, 4, 2 over five windows
// of 40 ms (M from the windows: 6), Rho 10 x (row + 1).
std::unique_ptr<TKytral> Line(int count)
{
    // Every row gets the same device type, current, timing, window widths and decay, so rows
    // differ only in their electrode positions and Rho.
    auto data = std::make_unique<TKytralVorlex>();
    data->FDeviceType = DeviceType::Vorlex;
    for (int i = 0; i < count; ++i) {
        TQuintMesure& r = *data->AppendRecord();
        r.HasXyz = 1;
        // Positions repeat every 20 rows: a = 5 x (i % 20), and n = 1 + (i / 20) % 4 cycles
        // through 1 to 4 once per 20 rows, so row 45 gets a 25 and n 3.
        const float a = 5.0f * float(i % 20);
        const float n = float(1 + i / 20 % 4);
        // The comma operator sets the four positions in turn; with a step of 5 and xM n steps past
        // xB, row 0 (a 0, n 1) gets 0, 5, 10, 15 and row 45 gets 25, 30, 45, 50.
        r.xA = a, r.xB = a + 5.0f, r.xM = a + 5.0f * (n + 1.0f), r.xN = a + 5.0f * (n + 2.0f);
        r.In = 100.0f;
        // Rho rises by 10 per row, so a test can tell which row a window shows from its Rho; for
        // example, 30.000 means row 2.
        r.Rho = 10.0f * float(i + 1);
        r.Time = 2000.0f;
        r.Mdly = 20.0f;
        for (int k = 0; k < 5; ++k) {
            r.TM[k] = 40.0f;
            r.Mi[k] = 10.0f - 2.0f * float(k);
        }
        r.M = 6.0f;
    }
    return data;
}

// The fixture owns the four auxiliary windows that the factories return, for the length of one
// test; the tests reach them through the accessors below and through ChooseIpFrm.
class MainFrmRowViews : public ::testing::Test {
protected:
    MainFrmRowViews()
        : m_ip(CreateViewIpFrm()),
          m_sounding(CreateViewSoundingFrm()),
          m_choose(CreateChooseIpFrm()),
          m_map(CreateViewLatLongFrm())
    {
    }

    std::unique_ptr<TMainFrm> With(std::unique_ptr<TKytral> data)
    {
        // m_dir and ui are declared before the window members, so they are built first and
        // destroyed last, outliving every window that uses them.
        auto form = std::make_unique<TMainFrm>(TestMainFrmSetup(m_dir, ui));
        form->resize(900, 500);
        form->show();
        // This is EXPECT rather than ASSERT because the helper returns a value; a window that
        // never shows fails the test, but the form is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->SetData(std::move(data));
        form->RefreshDisplay(false);
        // Marking the freshly loaded data as saved gives the tests a baseline, so a later
        // IsSaved() false means a command changed the data.
        form->SetSaved(true);
        return form;
    }

    static void Select(TMainFrm& form, int row)
    {
        // ClearAndSelect with Rows replaces the whole selection and moves the current index;
        // column 0 stands for the row.
        form.TabMesureCLstView->selectionModel()->setCurrentIndex(
            form.GridModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    static void Deselect(TMainFrm& form, int row)
    {
        // This only removes the row from the selection; the current index stays where it was.
        form.TabMesureCLstView->selectionModel()->select(form.GridModel()->index(row, 0),
                                                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    static void SelectRows(TMainFrm& form, const std::vector<int>& rows)
    {
        QItemSelectionModel* selection = form.TabMesureCLstView->selectionModel();
        // The selection is cleared first, and each row is then added with Select; the current
        // index is not touched.
        selection->clearSelection();
        for (int row : rows)
            selection->select(form.GridModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static bool RowInView(TMainFrm& form, int row)
    {
        // A row counts as in view if any part of its cell rectangle overlaps the viewport, so a
        // partly scrolled row also passes.
        const QRect rect = form.TabMesureCLstView->visualRect(form.GridModel()->index(row, 0));
        return form.TabMesureCLstView->viewport()->rect().intersects(rect);
    }
    static bool Selected(TMainFrm& form, int row)
    {
        // The empty parent index is the root, because the grid model is a flat table.
        return form.TabMesureCLstView->selectionModel()->isRowSelected(row, {});
    }
    static void Unkeep(TMainFrm& form, int row)
    {
        // The keep flag is changed in the data set, and the refresh makes the grid show the row as
        // ignored.
        form.FData->SetRowKept(row, false);
        form.RefreshDisplay(false);
    }

    // These dereference the global window pointers without a check, so they are only usable while
    // the fixture's windows exist.
    TViewIpFrm& Ip() { return *ViewIpFrm; }
    TViewSoundingFrm& SoundingWindow() { return *ViewSoundingFrm; }
    TViewLatLongFrm& Map() { return *ViewLatLongFrm; }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
    std::unique_ptr<QWidget> m_ip;
    std::unique_ptr<QWidget> m_sounding;
    std::unique_ptr<QWidget> m_choose;
    std::unique_ptr<QWidget> m_map;
};

TEST_F(MainFrmRowViews, SelectionFillsTheVisibleIpWindowAndDeselectionEmptiesIt)
{
    auto form = With(Line(10));
    Select(*form, 1);
    EXPECT_EQ(Ip().Fills(), 0);  // hidden: left alone

    // Once shown, the window waits for the next selection: row 1, chosen while it was hidden, is
    // not picked up.
    form->Command(QStringLiteral("ViewIPwindows1"))->trigger();
    EXPECT_TRUE(Ip().isVisible());
    EXPECT_EQ(Ip().windowTitle(), QStringLiteral("SELECT ONE #"));
    Select(*form, 2);
    // The title numbers rows from 1, so grid row 2 reads #3.
    EXPECT_EQ(Ip().windowTitle(), QStringLiteral("Ip Windows #3"));
    EXPECT_EQ(Ip().FCurrentRow, 2);
    // Row 2 has Rho 10 x (2 + 1) = 30, shown with three decimals.
    EXPECT_EQ(Ip().RhoTxt->text(), QStringLiteral("30.000"));
    KeepForReview(Ip().grab().toImage(), QStringLiteral("ip_window_of_row"));

    Deselect(*form, 2);
    EXPECT_EQ(Ip().windowTitle(), QStringLiteral("SELECT ONE #"));
    // Deselecting the shown row empties the fields and turns off the navigation buttons and the
    // marker box together.
    EXPECT_TRUE(Ip().MTxt->text().isEmpty() && Ip().RhoTxt->text().isEmpty());
    EXPECT_FALSE(Ip().nextButton->isEnabled() || Ip().prevButton->isEnabled() || Ip().MTo9999->isEnabled());
}

TEST_F(MainFrmRowViews, MarkerValueIsShownCheckedAndTheUsersUncheckRestoresIt)
{
    auto data = Line(5);
    // Only row 1 carries the 9999 value; every other row keeps the 6 that Line sets.
    data->Record(1)->M = 9999.0f;
    auto form = With(std::move(data));
    form->Command(QStringLiteral("ViewIPwindows1"))->trigger();
    Select(*form, 0);
    EXPECT_FALSE(Ip().MTo9999->isChecked());
    Select(*form, 1);
    // The box follows the shown row's stored M: 6 leaves it unchecked, 9999 checks it.
    EXPECT_TRUE(Ip().MTo9999->isChecked());
    // Showing the row changed nothing.
    EXPECT_TRUE(form->IsSaved());
    // Showing a 9999 row only sets the box; neither the stored value nor the saved state changes.
    EXPECT_FLOAT_EQ(form->FData->Record(1)->M, 9999.0f);

    // Unchecking writes 6 back, which is the value Line gives every row, and shows it with two
    // decimals; the data is now unsaved.
    Ip().MTo9999->click();
    EXPECT_FLOAT_EQ(form->FData->Record(1)->M, 6.0f);
    EXPECT_FALSE(Ip().MTo9999->isChecked());
    EXPECT_EQ(Ip().MTxt->text(), QStringLiteral("6.00"));
    EXPECT_FALSE(form->IsSaved());

    // A normal row shown after it leaves the box unchecked.
    Ip().MTo9999->click();
    // Checking the box again stores 9999 once more, so the next Select proves that a normal row
    // unchecks the box rather than inheriting its state.
    EXPECT_FLOAT_EQ(form->FData->Record(1)->M, 9999.0f);
    Select(*form, 2);
    EXPECT_FALSE(Ip().MTo9999->isChecked());
}

TEST_F(MainFrmRowViews, IgnoredRowDisablesTheMarkerBoxOnly)
{
    auto form = With(Line(5));
    // The row is ignored before the window opens, so the first fill already sees it as not kept.
    Unkeep(*form, 3);
    form->Command(QStringLiteral("ViewIPwindows1"))->trigger();
    Select(*form, 3);
    EXPECT_FALSE(Ip().MTo9999->isEnabled());
    EXPECT_TRUE(Ip().prevButton->isEnabled() && Ip().nextButton->isEnabled());
}

TEST_F(MainFrmRowViews, NextAndPrevWrapAroundAndMoveTheGridSelection)
{
    // Two hundred rows are more than the 500 pixel high window can show, so the grid has to
    // scroll.
    auto form = With(Line(200));
    form->Command(QStringLiteral("ViewIPwindows1"))->trigger();
    Select(*form, 199);
    // Scrolling to the bottom takes row 0 out of view, so the RowInView check below proves that
    // the wrap also scrolls the grid.
    form->TabMesureCLstView->scrollToBottom();
    // Next from the last row wraps to row 0, and the window moves the grid's selection and current
    // index with it.
    Ip().nextButton->click();
    EXPECT_EQ(Ip().FCurrentRow, 0);
    EXPECT_EQ(Ip().windowTitle(), QStringLiteral("Ip Windows #1"));
    EXPECT_TRUE(Selected(*form, 0));
    EXPECT_FALSE(Selected(*form, 199));
    EXPECT_EQ(form->TabMesureCLstView->currentIndex().row(), 0);
    EXPECT_TRUE(RowInView(*form, 0));

    Ip().prevButton->click();
    EXPECT_EQ(Ip().FCurrentRow, 199);
    EXPECT_EQ(Ip().windowTitle(), QStringLiteral("Ip Windows #200"));
    EXPECT_TRUE(Selected(*form, 199));
    EXPECT_TRUE(RowInView(*form, 199));

    // A second Prev shows the wrap happens only at the ends: 199 simply steps down to 198.
    Ip().prevButton->click();
    EXPECT_EQ(Ip().FCurrentRow, 198);
}

TEST_F(MainFrmRowViews, SelectingEveryRowFillsTheWindowOnce)
{
    // With this many rows, filling once per selected row would show as a large jump in Fills().
    auto form = With(Line(TKytral::kMaxRecords));
    form->Command(QStringLiteral("ViewIPwindows1"))->trigger();
    Select(*form, 0);
    const int before = Ip().Fills();
    form->Command(QStringLiteral("Selectalldata1"))->trigger();
    // Select all counts as one selection change for the IP window: one fill, and the shown row
    // stays row 0, titled #1.
    EXPECT_EQ(Ip().Fills(), before + 1);
    EXPECT_EQ(Ip().windowTitle(), QStringLiteral("Ip Windows #1"));
}

TEST_F(MainFrmRowViews, ShorterDataSetClearsTheWindowAndNextReadsNoMissingRow)
{
    auto form = With(Line(10));
    form->Command(QStringLiteral("ViewIPwindows1"))->trigger();
    Select(*form, 9);
    EXPECT_EQ(Ip().FCurrentRow, 9);
    // The new data set has only rows 0 to 2, so the shown row 9 no longer exists.
    form->SetData(Line(3));
    form->RefreshDisplay(false);
    EXPECT_EQ(Ip().windowTitle(), QStringLiteral("SELECT ONE #"));
    // The click handler is called directly; with no row shown it has nothing to step from and
    // leaves the window empty.
    Ip().nextButtonClick();
    EXPECT_EQ(Ip().windowTitle(), QStringLiteral("SELECT ONE #"));
    // A row past the records is no row.
    form->ShowIpWindows(7);
    EXPECT_EQ(Ip().windowTitle(), QStringLiteral("SELECT ONE #"));
}

TEST_F(MainFrmRowViews, MCommandsChangeOnlyTheSelectedKeptRows)
{
    auto data = Line(6);
    for (int k = 0; k < 5; ++k)
        data->Record(4)->TM[k] = 0.0f;  // no window widths: M from the windows is 0
    auto form = With(std::move(data));
    Unkeep(*form, 1);
    Unkeep(*form, 3);
    // Unkeep refreshes the display, so the saved flag is set again to make the check after the
    // command reflect only the command.
    form->SetSaved(true);
    // Row 5 is left out of the selection to show that unselected rows are untouched.
    SelectRows(*form, {0, 1, 2, 3, 4});

    form->Command(QStringLiteral("ChangeMValueto9999"))->trigger();
    // Rows 0, 2 and 4 are selected and kept and become 9999; rows 1 and 3 are ignored and row 5 is
    // unselected, so they keep 6.
    const float afterSet[] = {9999, 6, 9999, 6, 9999, 6};
    for (int row = 0; row < 6; ++row)
        EXPECT_FLOAT_EQ(form->FData->Record(row)->M, afterSet[row]) << row;
    EXPECT_FALSE(form->IsSaved());

    form->Command(QStringLiteral("RestoreMvalue"))->trigger();
    // Restore recomputes from the windows, so row 4, whose widths are all zero, gets 0 rather than
    // its old 6; the untouched rows stay at 6.
    const float afterRestore[] = {6, 6, 6, 6, 0, 6};
    for (int row = 0; row < 6; ++row)
        EXPECT_FLOAT_EQ(form->FData->Record(row)->M, afterRestore[row]) << row;
}

TEST_F(MainFrmRowViews, MCommandsWithoutADataSetMarkNothingUnsaved)
{
    // The form is never given data or shown, so both commands run with no data set.
    auto form = std::make_unique<TMainFrm>(TestMainFrmSetup(m_dir, ui));
    form->SetSaved(true);
    form->SetSelectedMValueTo9999();
    form->RestoreSelectedMValue();
    EXPECT_TRUE(form->IsSaved());
}

TEST_F(MainFrmRowViews, RemoveDuplicateManuallyAsksForEachPairUntilClosed)
{
    auto data = Line(4);
    // Rows 0 and 2 repeat one geometry, rows 1 and 3 another.
    for (int row : {2, 3}) {
        // Each of rows 2 and 3 takes the four positions of the row two before it, making two
        // duplicate pairs.
        TQuintMesure& r = *data->Record(row);
        const TQuintMesure& original = *data->Record(row - 2);
        r.xA = original.xA, r.xB = original.xB, r.xM = original.xM, r.xN = original.xN;
    }
    auto form = With(std::move(data));
    std::vector<QString> shownRho;
    // The callback runs when the first modal window appears, and the test requires it to be the
    // duplicate-choice window.
    WhenModalShown([&](QWidget* first) {
        ASSERT_EQ(first, ChooseIpFrm);
        shownRho = {ChooseIpFrm->RhoTxt->text(), ChooseIpFrm->RhoTxt2->text()};
        // Registering the next handler before the click lets the second question, for rows 1 and
        // 3, be closed without a choice, which ends the manual pass.
        WhenModalShown([](QWidget* second) { second->close(); });
        // ButtonKeep2 keeps the second row of the pair shown.
        ChooseIpFrm->ButtonKeep2->click();
    });
    form->Command(QStringLiteral("Sorttablemanual1"))->trigger();

    // The first pair shown is row 0 (Rho 10) against its repeat, row 2 (Rho 30).
    EXPECT_EQ(shownRho, (std::vector<QString>{QStringLiteral("10.000"), QStringLiteral("30.000")}));
    // The repeat follows the row it repeats; the right one was kept.
    const float rhos[] = {10, 30, 20, 40};
    // Row 0 is dropped in favour of row 2, which now sits right after it; the question for rows 1
    // and 3 was closed unanswered, so both stay kept.
    const bool kept[] = {false, true, true, true};
    for (int row = 0; row < 4; ++row) {
        EXPECT_FLOAT_EQ(form->FData->Record(row)->Rho, rhos[row]) << row;
        EXPECT_EQ(form->FRowKeep[std::size_t(row)].Kept, kept[row]) << row;
    }
    EXPECT_FALSE(form->IsSaved());
}

TEST_F(MainFrmRowViews, SelectionFillsTheVisibleSoundingWindow)
{
    auto form = With(Line(80));
    form->Command(QStringLiteral("Viewsounding1"))->trigger();
    EXPECT_TRUE(SoundingWindow().isVisible());
    EXPECT_EQ(SoundingWindow().windowTitle(), QStringLiteral("SELECT ONE #"));
    EXPECT_EQ(SoundingWindow().Chart1->PointCount(0), 0);
    // Row 45: A 25, B 30, M 45, N 50: the pairs' centres 27.5 and 47.5 give 37.5.
    Select(*form, 45);
    // A selection fills the sounding and its status line, but the title stays SELECT ONE #.
    EXPECT_EQ(SoundingWindow().windowTitle(), QStringLiteral("SELECT ONE #"));
    EXPECT_EQ(SoundingWindow().StatusText(), QStringLiteral("Sounding at 37.5 m"));
    // The chart must hold exactly the points that ExtractSounding gives for the same keep list and
    // row.
    const auto pairs = form->FData->ExtractSounding(form->FRowKeep, 45);
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(SoundingWindow().Chart1->PointCount(0), int(pairs.size()));
    KeepForReview(SoundingWindow().grab().toImage(), QStringLiteral("single_sounding"));

    // Another file opened: nothing of the sounding that went stays, its position neither.
    form->LoadFile(QStringLiteral(VORLEX_SAMPLES_DIR "/grid-3d.bin"), true);
    // The sample file replaces the line data; the window stays open, but its points and status
    // text are cleared.
    ASSERT_GT(form->FData->RecordCount(), 0);
    EXPECT_TRUE(SoundingWindow().isVisible());
    EXPECT_EQ(SoundingWindow().windowTitle(), QStringLiteral("SELECT ONE #"));
    EXPECT_EQ(SoundingWindow().Chart1->PointCount(0), 0);
    EXPECT_EQ(SoundingWindow().StatusText(), QString());
}

TEST_F(MainFrmRowViews, MultiSoundingAndTheRejectionMode)
{
    auto form = With(Line(40));
    Unkeep(*form, 7);
    form->Command(QStringLiteral("Soundingsection1"))->trigger();
    EXPECT_EQ(SoundingWindow().windowTitle(), QStringLiteral("Multi Sounding"));
    // Thirty-nine points are the 40 rows less the ignored row 7.
    EXPECT_EQ(SoundingWindow().Chart1->PointCount(0), 39);
    // This is the decoration that the window system adds around the client area, so the expected
    // frame is the client size plus this margin.
    const QSize frame = form->frameGeometry().size() - form->geometry().size();
    // CentredRect works out where a frame of that size centred on the main window's frame lands
    // within the available screen area.
    EXPECT_EQ(SoundingWindow().frameGeometry(),
              CentredRect(form->frameGeometry(), QSize(947, 655) + frame, form->screen()->availableGeometry()))
        << "centred on the main window, not over it";
    // In the plain multi-sounding view the chart takes no clicks; the rejection mode below turns
    // it on.
    EXPECT_FALSE(SoundingWindow().Chart1->isEnabled());

    form->Command(QStringLiteral("Exterminatebaddatapoint1"))->trigger();
    EXPECT_EQ(SoundingWindow().windowTitle(), QStringLiteral("Exteminate bad data point..."));
    EXPECT_TRUE(SoundingWindow().FilterPanel->isVisible());
    EXPECT_TRUE(SoundingWindow().Chart1->isEnabled());

    // Row 12 marked by hand, then OK: ignored in the grid and the data unsaved.
    for (std::size_t i = 0; i < SoundingWindow().Points().size(); ++i) {
        // Every point belonging to row 12 is clicked, so no point of that row is left unmarked.
        if (SoundingWindow().Points()[i].row == 12)
            SoundingWindow().Chart1ClickSeries(int(i));
    }
    // Applying closes the window and ignores only the marked row 12; its neighbour row 11 stays
    // kept.
    SoundingWindow().ApplyFilter->click();
    EXPECT_FALSE(SoundingWindow().isVisible());
    EXPECT_FALSE(form->FRowKeep[12].Kept);
    EXPECT_TRUE(form->FRowKeep[11].Kept);
    EXPECT_FALSE(form->IsSaved());
}

TEST_F(MainFrmRowViews, ReplacedDataSetLeavesNoMarksToApply)
{
    auto form = With(Line(40));
    form->Command(QStringLiteral("Exterminatebaddatapoint1"))->trigger();
    // Every point of the first data set is marked before the data set is replaced.
    for (std::size_t i = 0; i < SoundingWindow().Points().size(); ++i)
        SoundingWindow().Chart1ClickSeries(int(i));
    form->SetData(Line(40));
    form->RefreshDisplay(false);
    form->SetSaved(true);
    // The marks belonged to the old data set, so applying ignores nothing: all 40 rows stay kept
    // and the data stays saved.
    SoundingWindow().ApplyFilterClick();
    EXPECT_EQ(form->FData->CountKept(form->FRowKeep), 40);
    EXPECT_TRUE(form->IsSaved());
}

TEST_F(MainFrmRowViews, BadDepthsGiveOneMessagePerFill)
{
    auto data = Line(10);
    // Rows 2 and 5 get a NaN position, so two rows cannot give a depth.
    for (int row : {2, 5})
        data->Record(row)->xM = std::numeric_limits<float>::quiet_NaN();
    auto form = With(std::move(data));
    // Only one message is scripted for the two bad rows, and AllAnswered then confirms that
    // exactly this prompt was consumed.
    ui.Expect(QStringLiteral("Report point error"));
    form->Command(QStringLiteral("Soundingsection1"))->trigger();
    EXPECT_TRUE(ui.AllAnswered());
    // The NaN rows must not leak into the axis limits: both depth bounds stay finite.
    const Chart::Range depth = SoundingWindow().Chart1->AxisRange(Chart::Axis::Y);
    EXPECT_TRUE(std::isfinite(depth.lower) && std::isfinite(depth.upper));
    SoundingWindow().CheckBox2->click();
    // After CheckBox2 is clicked, the lower Y bound must be above zero.
    EXPECT_GT(SoundingWindow().Chart1->AxisRange(Chart::Axis::Y).lower, 0.0);
}

}  // namespace

namespace {

TEST_F(MainFrmRowViews, TheShownMapHighlightsTheSelectedRow)
{
    auto data = Line(10);
    // Only row 2 gets Kind 1 and a position; row 3 below keeps none.
    data->Record(2)->Kind = 1;
    data->Record(2)->Latitude = 4851.0f;
    data->Record(2)->Longitude = -221.5f;
    auto form = With(std::move(data));
    // The GPS view marks the selected row at (longitude, latitude). The node view marks row 2's
    // four electrodes at 10, 15, 20 and 25 (a 10, n 1): its first pair in magenta, its second in
    // cyan.
    const struct {
        const char* command;
        std::vector<std::pair<double, double>> points;
        std::vector<QColor> colours;
    } cases[] = {
        {"ViewLatLong1", {{-221.5, 4851.0}}, {Qt::blue}},
        {"Viewnodesposition1",
         {{10, 0}, {15, 0}, {20, 0}, {25, 0}},
         {QColor(255, 0, 255), QColor(255, 0, 255), QColor(0, 255, 255), QColor(0, 255, 255)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The map is opened before the selection, so each pass tests that a shown map follows the
        // grid.
        form->Command(QString::fromLatin1(c.command))->trigger();
        ASSERT_TRUE(Map().isVisible());
        Select(*form, 2);
        EXPECT_EQ(Map().FSelectedRow, 2);
        const Chart& chart = *Map().Chart1;
        // Series2 holds only the highlight of the selected row, so its count and order are checked
        // point by point.
        ASSERT_EQ(chart.PointCount(Map().Series2), int(c.points.size()));
        for (int i = 0; i < chart.PointCount(Map().Series2); ++i) {
            const ChartPoint& p = chart.Point(Map().Series2, i);
            EXPECT_EQ(std::pair(p.x, p.y), c.points[std::size_t(i)]);
            EXPECT_EQ(p.colour, c.colours[std::size_t(i)]);
        }
    }
    // A row without a position is drawn at (0, 0).
    form->Command(QStringLiteral("ViewLatLong1"))->trigger();
    Select(*form, 3);
    ASSERT_EQ(Map().Chart1->PointCount(Map().Series2), 1);
    EXPECT_EQ(Map().Chart1->Point(Map().Series2, 0).x, 0.0);
    EXPECT_EQ(Map().Chart1->Point(Map().Series2, 0).y, 0.0);
}

// Rows along a line, the first with a GPS position.
std::unique_ptr<TKytral> GpsLine(int count)
{
    auto data = Line(count);
    // Unlike the map test above, this row's longitude is positive.
    data->Record(0)->Kind = 1;
    data->Record(0)->Latitude = 4851.0f;
    data->Record(0)->Longitude = 221.5f;
    return data;
}

TEST_F(MainFrmRowViews, ARowLabelThatIsNoNumberEndsTheReactionAtTheShownMap)
{
    auto form = With(GpsLine(10));
    form->Command(QStringLiteral("ViewIPwindows1"))->trigger();
    form->Command(QStringLiteral("ViewLatLong1"))->trigger();
    Select(*form, 1);
    const int fills = Ip().Fills();
    // A label that is not a number makes the grid's reaction stop at the map, so the IP window
    // after it is not filled either.
    form->FRowKeep[4].Label = "x";
    Select(*form, 4);
    EXPECT_EQ(Ip().Fills(), fills);
    EXPECT_EQ(Map().FSelectedRow, 1);

    // Hidden, the map lets the IP window follow as before.
    Map().hide();
    // With the map hidden the same kind of selection reaches the IP window, while the hidden map
    // keeps row 1.
    Select(*form, 5);
    EXPECT_EQ(Ip().Fills(), fills + 1);
    EXPECT_EQ(Map().FSelectedRow, 1);
}

TEST_F(MainFrmRowViews, TheViewCommandsShrinkTheMapAroundItsCentreAndNeedData)
{
    auto form = With(GpsLine(10));
    const QRect screen = Map().screen()->availableGeometry();
    // The map starts at the full available area, so each command's shrink can be predicted
    // exactly.
    Map().setGeometry(screen);
    const struct {
        const char* command;
        const char* title;
    } commands[] = {{"ViewLatLong1", "View GPS track"},
                    {"Viewnodesposition1", "View nodes position"},
                    {"ViewLatLong1", "View GPS track"},
                    {"Viewnodesposition1", "View nodes position"}};
    QSize expected = screen.size();
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        form->Command(QString::fromLatin1(c.command))->trigger();
        // Each command divides the previous size by 1.5 and truncates, but never goes below the
        // minimum size. For example, a height of 1040 gives 693, then 462, 308 and 205.
        expected = QSize(int(expected.width() / 1.5), int(expected.height() / 1.5)).expandedTo(Map().minimumSize());
        EXPECT_EQ(Map().size(), expected);
        // The frame's centre may drift by at most 2 pixels from the screen centre, which allows
        // for rounding.
        EXPECT_LE((Map().frameGeometry().center() - screen.center()).manhattanLength(), 2);
        EXPECT_EQ(Map().windowTitle(), QString::fromLatin1(c.title));
    }

    Map().hide();
    // The first form is destroyed before the empty one is built in the same folder.
    form.reset();
    TMainFrm empty(TestMainFrmSetup(m_dir, ui));
    // The handlers are called with a null sender on a form with no data set, and the map stays
    // hidden.
    empty.ViewLatLong1Click(nullptr);
    empty.Viewnodesposition1Click(nullptr);
    EXPECT_FALSE(Map().isVisible());
}

}  // namespace

TEST_F(MainFrmRowViews, ElectrodeEditsOfTheMapRefreshTheGridAndMarkTheDataUnsaved)
{
    auto form = With(Line(4));
    // An editor that reports no change (false) must leave the data saved and the grid as it was.
    const auto stopped = [](TKytral&, const TRowKeepList&, ProgressReporter&) { return false; };
    EXPECT_FALSE(form->EditElectrodes(stopped));
    EXPECT_TRUE(form->IsSaved());

    // The electrodes at 10 and 15 are M and N of row 0, B and M of row 1, A
    // and B of row 2: merged, they stand together. Row 3 only has A at 15.
    const auto merge = [](TKytral& data, const TRowKeepList& rows, ProgressReporter&) {
        // The electrodes at 10 and 15 are merged to their midpoint, 12.5. Row 0 has xM 10 and xN
        // 15, row 1 has xB 10 and xM 15, and row 2 has xA 10 and xB 15.
        data.MergeElectrodes2D(rows, {{10.0f, 0.0f}, {15.0f, 0.0f}});
        return true;
    };
    EXPECT_TRUE(form->EditElectrodes(merge));
    EXPECT_FALSE(form->IsSaved());
    // Rows 0 to 2 each end with two electrodes at the same place, and all three become ignored.
    EXPECT_FALSE(form->FRowKeep[0].Kept);
    EXPECT_FALSE(form->FRowKeep[1].Kept);
    EXPECT_FALSE(form->FRowKeep[2].Kept);
    EXPECT_TRUE(form->FRowKeep[3].Kept);
    // Row 0's xN and row 3's xA both move from 15 to 12.5; row 3, with only one merged electrode,
    // stays kept.
    EXPECT_EQ(form->FData->Record(0)->xN, 12.5f);
    EXPECT_EQ(form->FData->Record(3)->xA, 12.5f);
}
