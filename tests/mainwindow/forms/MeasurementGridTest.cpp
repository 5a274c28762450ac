/*
 * Checks the measurement grid's model and its view. The fixture fills a data set with a built
 * survey of 12 electrodes and 3 levels and gives the model a getter for the current data set and
 * the row keep list. Rows appear only once Rebuild brackets RebuildRowKeep with BeginRebuild and
 * EndRebuild. The model tests cover which flags make columns, headers per header set, cell text
 * and the keep and changed marks. The GridMouse tests show a TMeasurementGrid on that model with
 * an injected clock and check its click, double-click and menu signals.
 */
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/MeasurementGridModel.h"

#include "common/TKytralVorlex.h"
#include "mainwindow/KeepFlags.h"
#include "mainwindow/MainSettings.h"
#include "tests/support/SurveyBuilder.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// The array is value-initialised, so columns not listed stay 0; Visible({0, 5}) sets only flags[0]
// and flags[5] to 1.
std::array<int, ColumnNumber::kFlagCount> Visible(std::initializer_list<int> columns)
{
    std::array<int, ColumnNumber::kFlagCount> flags{};
    for (int k : columns)
        flags[std::size_t(k)] = 1;
    return flags;
}

class GridFixture : public ::testing::Test {
protected:
    GridFixture()
    {
        SurveyBuilder().Electrodes(12, 5.0f).Levels(3).AppendTo(data);
        model.SetupColumns(TMainSettings::DefaultColumnVisible(), tables, HeaderSet::Standard);
    }

    void Rebuild()
    {
        // Rows exist only after RebuildRowKeep fills the keep list between these two calls;
        // between them the model answers no data.
        model.BeginRebuild();
        RebuildRowKeep(current, false, rows);
        model.EndRebuild();
    }

    QVariant Data(int row, int column, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, column), role);
    }

    TColumnCaptionTables tables = TColumnCaptionTables::BuiltIn();
    TKytralVorlex data;
    TKytral* current = &data;
    TRowKeepList rows;
    // Declared last, so current and rows are built before it; it calls the lambda on every data
    // request, so pointing current at another data set or at null changes what it shows with no
    // new setup.
    TMeasurementGridModel model{[this] { return current; }, rows};
};

// ---- The model ----

TEST_F(GridFixture, ColumnsFollowTheFlagsInColumnOrder)
{
    EXPECT_EQ(model.columnCount(), 12) << "'#' and columns 0 to 10 at first";
    // Flags given out of order still make columns in data-column order: the row column, reported
    // as -1, then 0, 5, 65 and 79.
    model.SetupColumns(Visible({79, 5, 65, 0}), tables, HeaderSet::Standard);
    ASSERT_EQ(model.columnCount(), 5);
    const int expected[] = {-1, 0, 5, 65, 79};
    const char* captions[] = {"#", "El-array", "Rho (Ohm.m)", "Rab (kOhm)", "Cole rms"};
    const int widths[] = {56, 133, 72, 63, 80};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(model.DataColumn(c), expected[c]);
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8(captions[c]));
        EXPECT_EQ(model.ViewColumnWidth(c), widths[c]);
    }
}

TEST_F(GridFixture, OnlyFlagOneMakesAColumn)
{
    auto flags = Visible({5});
    flags[7] = 2;
    flags[100] = 1;
    model.SetupColumns(flags, tables, HeaderSet::Standard);
    EXPECT_EQ(model.columnCount(), 2) << "a flag of 2 would shift texts against headers; 80 and above name nothing";
}

TEST_F(GridFixture, EveryColumnHiddenLeavesTheRowColumn)
{
    // An all-zero flag array leaves only the '#' column, which shows the row number counted from 1
    // and the keep mark.
    model.SetupColumns({}, tables, HeaderSet::Standard);
    Rebuild();
    ASSERT_EQ(model.columnCount(), 1);
    EXPECT_EQ(Data(0, 0).toString(), QStringLiteral("1"));
    EXPECT_EQ(Data(0, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(GridFixture, HeadersFollowTheHeaderSet)
{
    model.SetupColumns(Visible({16, 62, 73}), tables, HeaderSet::Marine);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Water column (m)"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Rs-Check"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Temp."));
    tables.SetCustomSets(tables.MeasurementColumnCaptions.Set(0), tables.MoreColumnCaptions.Set(0),
                         tables.ColeColumnCaptions.Set(0));
    // Once the custom sets are copied from set 0 of each table, header set 2 shows them, so
    // renaming column 16 in set 2 changes its header.
    tables.SetCaption(2, 16, QStringLiteral("Depth A"));
    model.SetupColumns(Visible({16}), tables, 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Depth A"));
}

TEST_F(GridFixture, GraphMarksOnTheGraphableColumnsOnly)
{
    model.SetupColumns(Visible({0, 5, 11, 68, 74, 75, 76, 77}), tables, HeaderSet::Standard);
    // The view columns are '#', 0, 5, 11, 68, 74, 75, 76 and 77; only 5 and 77 carry a decoration.
    const bool marked[] = {false, false, true, false, false, false, false, false, true};
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DecorationRole).isValid(), marked[c]) << c;
}

TEST_F(GridFixture, RowsAppearWithTheRebuild)
{
    // The model counts the keep list, which is empty until the first Rebuild.
    EXPECT_EQ(model.rowCount(), 0);
    Rebuild();
    EXPECT_EQ(model.rowCount(), data.RecordCount());
    model.BeginRebuild();
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid()) << "nothing while the rows are rebuilt";
    model.EndRebuild();
}

TEST_F(GridFixture, CellsAreFormattedFromTheDataSetWhenAsked)
{
    Rebuild();
    model.SetupColumns(Visible({5, 69}), tables, HeaderSet::Standard);
    data.Record(2)->Rho = 12.3456f;
    // The expected text comes from the same formatter with regional separators, so the check holds
    // whatever the locale's decimal mark.
    EXPECT_EQ(Data(2, 1).toString(), TGridCellFormatter(NumberSeparators::Regional()).Text(data, 2, 5));
    data.Record(2)->Rho = 7.0f;
    EXPECT_EQ(Data(2, 1).toString(), TGridCellFormatter(NumberSeparators::Regional()).Text(data, 2, 5))
        << "the new value at the next paint";
    // Row 2 shows 1 in column 69 and the row number 3 in the '#' column.
    EXPECT_EQ(Data(2, 2).toString(), QStringLiteral("1"));
    EXPECT_EQ(Data(2, 0).toString(), QStringLiteral("3"));
    EXPECT_EQ(Data(2, 1, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(GridFixture, KeepMarksAndChangedRows)
{
    // Set before the rebuild, which reads the ignored flag into the keep mark; the changed flag is
    // set after it and still colours row 2, since it is read when the cell is asked for.
    data.Record(1)->Ignored = 1;
    Rebuild();
    data.FChanged[2] = true;
    EXPECT_EQ(Data(0, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Data(1, 0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(Data(1, 3, Qt::CheckStateRole).isValid()) << "only the '#' column carries the mark";
    EXPECT_EQ(Data(2, 4, Qt::BackgroundRole).value<QColor>(), QColor(255, 234, 240));
    EXPECT_EQ(Data(1, 4, Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    data.SetRowKept(2, true);
    EXPECT_EQ(Data(2, 4, Qt::BackgroundRole).value<QColor>(), QColor(Qt::white)) << "setting the flag clears the mark";
}

TEST_F(GridFixture, ADataSetReplacedOrGoneShowsNothingStale)
{
    Rebuild();
    // With no data set, cells have no value; with a one-record set, row 0 has a value, and row 5,
    // still in the old keep list, shows empty text.
    current = nullptr;
    EXPECT_FALSE(Data(0, 1).isValid());
    TKytralVorlex smaller;
    smaller.AppendRecord();
    current = &smaller;
    EXPECT_TRUE(Data(0, 1).isValid());
    EXPECT_EQ(Data(5, 1).toString(), QString()) << "a row the new data set does not have";
}

// ---- The grid's mouse rules ----

class GridMouse : public GridFixture {
protected:
    GridMouse()
    {
        grid.SetGridModel(&model);
        // The grid reads the time from this clock to tell double clicks apart, so the tests set
        // the intervals without waiting.
        grid.SetClock([this] { return now; });
        grid.resize(900, 400);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        Rebuild();
    }

    QPoint At(int row, int x) const
    {
        return {x, grid.rowViewportPosition(row) + grid.rowHeight(row) / 2};
    }
    // Press and double-click events carry the pressed button as held and a release carries none,
    // as a real mouse reports them; they go to the viewport, where the table takes mouse input.
    void Send(QEvent::Type type, Qt::MouseButton button, QPoint pos)
    {
        QMouseEvent event(type, pos, grid.viewport()->mapToGlobal(pos), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }

    TMeasurementGrid grid;
    int64_t now = 100000;
};

TEST_F(GridMouse, ClicksAndDoubleClicks)
{
    enum Kind { Press, Double, Right };
    struct Step {
        Kind kind;
        int row, x;
        int64_t atMs;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> keepClicks;
        int doubleClicks;
        int popups;
    };
    const int interval = QApplication::doubleClickInterval();
    // Going by these cases, x up to 17 on a row's '#' cell hits the keep mark and 18 or 40 does
    // not; a double click or a second press within the interval counts once on the mark, and a
    // press after the interval counts again.
    const Case cases[] = {
        {"a click on the mark", {{Press, 2, 10, 0}}, {2}, 0, 0},
        {"a double click on the mark flips its row once", {{Press, 2, 10, 0}, {Double, 2, 10, 50}}, {2}, 0, 0},
        {"a third click after the double-click time", {{Press, 2, 10, 0}, {Double, 2, 10, 50}, {Press, 2, 10, interval + 1}},
         {2, 2}, 0, 0},
        {"a repeated press within the time", {{Press, 4, 5, 0}, {Press, 4, 5, interval - 1}}, {4}, 0, 0},
        {"marks of two rows", {{Press, 2, 10, 0}, {Double, 3, 10, 50}}, {2, 3}, 0, 0},
        {"a double click at x 40 flips the selection", {{Press, 2, 40, 0}, {Double, 2, 40, 50}}, {}, 1, 0},
        {"a click right of the mark only selects", {{Press, 1, 18, 0}}, {}, 0, 0},
        {"a double click on the mark flips no selection", {{Press, 5, 17, 0}, {Double, 5, 17, 50}}, {5}, 0, 0},
        {"the right button asks for the menu", {{Right, 3, 200, 0}}, {}, 0, 1},
    };
    for (const Case& c : cases) {
        // A fresh grid per case, so no earlier click time or selection carries over; the fixture's
        // model and rows are shared.
        TMeasurementGrid fresh;
        fresh.SetGridModel(&model);
        fresh.resize(900, 400);
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        int64_t clock = 0;
        fresh.SetClock([&clock] { return clock; });
        std::vector<int> keepClicks;
        QObject::connect(&fresh, &TMeasurementGrid::keepMarkClicked, [&](int row) { keepClicks.push_back(row); });
        QSignalSpy doubles(&fresh, &TMeasurementGrid::rowsDoubleClicked);
        QSignalSpy popups(&fresh, &TMeasurementGrid::popupRequested);
        for (const Step& s : c.steps) {
            // Each step sets the clock to 1000000 plus its offset, so in the third case the
            // presses fall at 1000000, 1000050 and 1000000 plus the interval plus 1.
            clock = 1000000 + s.atMs;
            const QPoint pos(s.x, fresh.rowViewportPosition(s.row) + fresh.rowHeight(s.row) / 2);
            auto send = [&](QEvent::Type type, Qt::MouseButton button) {
                QMouseEvent event(type, pos, fresh.viewport()->mapToGlobal(pos), button,
                                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
                QApplication::sendEvent(fresh.viewport(), &event);
            };
            const Qt::MouseButton button = s.kind == Right ? Qt::RightButton : Qt::LeftButton;
            send(s.kind == Double ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, button);
            send(QEvent::MouseButtonRelease, button);
        }
        EXPECT_EQ(keepClicks, c.keepClicks) << c.what;
        EXPECT_EQ(doubles.count(), c.doubleClicks) << c.what;
        EXPECT_EQ(popups.count(), c.popups) << c.what;
    }
}

TEST_F(GridMouse, TheMenuOpensAtTheClickPoint)
{
    QSignalSpy popups(&grid, &TMeasurementGrid::popupRequested);
    const QPoint pos = At(1, 150);
    Send(QEvent::MouseButtonPress, Qt::RightButton, pos);
    ASSERT_EQ(popups.count(), 1);
    // The point is reported in global coordinates, mapped from the clicked viewport position.
    EXPECT_EQ(popups.at(0).at(0).toPoint(), grid.viewport()->mapToGlobal(pos));
}

TEST_F(GridMouse, SelectedRowsIncludeRowsOutOfView)
{
    grid.selectAll();
    std::vector<int> all(std::size_t(model.rowCount()));
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(grid.SelectedRows(), all);
    grid.clearSelection();
    grid.selectRow(4);
    EXPECT_EQ(grid.SelectedRows(), std::vector<int>{4});
}

TEST_F(GridMouse, ColumnsTakeTheirWidths)
{
    // Short captions: the widths of the column numbers.
    tables.SetCustomSets(QStringList(61, QStringLiteral("a")), QStringList(16, QStringLiteral("b")),
                         QStringList(3, QStringLiteral("c")));
    // Header set 2 takes the one-letter custom captions, so each column keeps its own width.
    model.SetupColumns(Visible({0, 11, 74}), tables, 2);
    EXPECT_EQ(grid.columnWidth(0), 56);
    EXPECT_EQ(grid.columnWidth(1), 133);
    EXPECT_EQ(grid.columnWidth(2), 40);
    EXPECT_EQ(grid.columnWidth(3), 120);
    // A caption wider than its column widens it.
    model.SetupColumns(Visible({11}), tables, HeaderSet::Standard);
    EXPECT_GE(grid.columnWidth(1), grid.horizontalHeader()->sectionSizeHint(1));
    EXPECT_GE(grid.columnWidth(1), 40);
}

}  // namespace
