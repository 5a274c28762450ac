/*
 * Exercises TViewGraphFrm, which plots one curve per level of a ColumnGraphData on Chart1 and
 * lists the levels in CheckListBox1. Clicks on the legend, on curves and in the list change pen
 * widths and the electrode label. Show fills, sizes, shows and redraws the form, so that points
 * from PixelOf and legend rectangles match where Press lands. Press sends a press and a release at
 * one chart pixel. Dialogs and messages are answered through ScriptedInteraction and
 * WhenModalShown.
 */
#include "plots/forms/TViewGraphFrm.h"

#include "plots/forms/TAxisMinMaxFrm.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/BitmapFile.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three levels over a line from 0 to 20 m; the third has no kept rows.
ColumnGraphData ThreeLevels()
{
    // The keys are 20, 40 and 60. Point i of level s sits at x = 2i + 3(s + 1) with y = 100 + 10s
    // + 5(i % 3). Its label lists x − 3, x − 1, x + 1 and x + 3: for x = 3 it reads "0.00 / 2.00 /
    // 4.00 / 6.00".
    ColumnGraphData graph;
    const uint32_t colours[] = {252u | 27u << 8 | 28u << 16, 218u | 252u << 8 | 27u << 16, 27u | 27u << 8 | 252u << 16};
    const QString titles[] = {"Level1", "Level2", "Level3"};
    for (int s = 0; s < 3; ++s) {
        ColumnGraphLevel level;
        level.key = 20 * (s + 1);
        level.title = titles[s];
        level.colour = colours[s];
        // The s < 2 test leaves the third level without points.
        for (int i = 0; s < 2 && i < 8; ++i) {
            const double x = 2.0 * i + 3.0 * (s + 1);
            level.points.push_back({x, 100.0 + 10.0 * s + (i % 3) * 5.0,
                                    QStringLiteral("%1.00 / %2.00 / %3.00 / %4.00")
                                        .arg(int(x) - 3).arg(int(x) - 1).arg(int(x) + 1).arg(int(x) + 3)});
        }
        graph.levels.push_back(std::move(level));
    }
    return graph;
}

class ViewGraph : public ::testing::Test {
protected:
    // Fill must come before show and Redraw, so the chart is laid out with the data when tests
    // read pixels.
    void Show(const ColumnGraphData& graph)
    {
        frm.Fill(graph, QStringLiteral("Rho (Ohm.m)"));
        frm.resize(800, 500);
        frm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
        frm.Chart1->Redraw();
    }
    QListWidgetItem* Item(int i) { return frm.CheckListBox1->item(i); }
    void Press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(frm.Chart1->Surface(), button, Qt::NoModifier, at.toPoint());
        QTest::mouseRelease(frm.Chart1->Surface(), button, Qt::NoModifier, at.toPoint());
    }
    QPointF PixelOf(int series, int index) const
    {
        const ChartPoint& p = frm.Chart1->Point(series, index);
        return frm.Chart1->CoordToPixel(p.x, p.y);
    }

    ScriptedInteraction ui;
    TViewGraphFrm frm{nullptr, &ui};
};

TEST_F(ViewGraph, LevelsWithoutPointsAreOffAndUnchecked)
{
    // A level without points is listed unchecked and disabled, and its series is hidden.
    Show(ThreeLevels());
    ASSERT_EQ(frm.CheckListBox1->count(), 3);
    EXPECT_EQ(Item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(Item(1)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(Item(2)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(Item(2)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(frm.Chart1->SeriesVisible(0));
    EXPECT_FALSE(frm.Chart1->SeriesVisible(2));
    KeepForReview(frm.grab().toImage(), QStringLiteral("column_graph"));
}

TEST_F(ViewGraph, LegendClicksCycleTheWidths)
{
    Show(ThreeLevels());
    // Each left press on the first legend entry moves every series' width along 1, 2, 3, 1; from
    // width 1 the presses give 2, 3, 1, 2.
    for (int expected : {2, 3, 1, 2}) {
        Press(frm.Chart1->LegendEntryRect(0).center());
        for (int s = 0; s < frm.SeriesCount(); ++s)
            EXPECT_EQ(frm.PenWidth(s), expected);
    }
}

TEST_F(ViewGraph, UncheckingHidesTheCurveAndResetsItsWidth)
{
    Show(ThreeLevels());
    // Two right clicks raise series 1 to width 3. Unchecking hides it and puts it back to 1, and
    // checking again shows it still at 1.
    frm.Chart1ClickSeries(1, 0, Qt::RightButton, false);
    frm.Chart1ClickSeries(1, 0, Qt::RightButton, false);
    EXPECT_EQ(frm.PenWidth(1), 3);
    Item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(frm.Chart1->SeriesVisible(1));
    EXPECT_EQ(frm.PenWidth(1), 1);
    Item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(frm.Chart1->SeriesVisible(1));
    EXPECT_EQ(frm.PenWidth(1), 1);
}

TEST_F(ViewGraph, ClickOnACurveShowsItsElectrodes)
{
    ColumnGraphData graph;
    // A right press on the middle point widens the curve to 2 and shows the level's title and that
    // point's label. A left press on it returns the width to 1, and a press at (2, 2), off every
    // curve, restores HintText.
    graph.levels.push_back({40, QStringLiteral("Level2"), 0xFF, {{11.0, 1.0, "x"}, {13.0, 5.0, "10.00 / 12.00 / 14.00 / 16.00"}, {15.0, 9.0, "y"}}});
    Show(graph);
    Press(PixelOf(0, 1), Qt::RightButton);
    EXPECT_EQ(frm.PenWidth(0), 2);
    EXPECT_EQ(frm.Label1->text(), QStringLiteral("Level2 >>>>  Spacing 1..4 : 10.00 / 12.00 / 14.00 / 16.00"));
    Press(PixelOf(0, 1));
    EXPECT_EQ(frm.PenWidth(0), 1);
    Press(QPointF(2, 2));
    EXPECT_EQ(frm.Label1->text(), TViewGraphFrm::HintText);
}

TEST_F(ViewGraph, DoubleClickInTheListWidensTheSelectedCurveOnly)
{
    Show(ThreeLevels());
    // After the legend click every curve is at width 2. The double click must leave row 1's curve
    // at 3 and curve 0 back at 1.
    frm.Chart1ClickLegend();
    frm.CheckListBox1->setCurrentRow(1);
    frm.CheckListBox1DblClick();
    EXPECT_EQ(frm.PenWidth(0), 1);
    EXPECT_EQ(frm.PenWidth(1), 3);
}

TEST_F(ViewGraph, AFlatCurveGetsAVisibleRange)
{
    struct Case {
        double value, lower, upper;
    };
    // A flat curve at 5 gets ±0.005, a thousandth of the value, giving 4.995 to 5.005; a flat
    // curve at 0 gets ±1.
    for (const Case& c : {Case{5.0, 4.995, 5.005}, Case{0.0, -1.0, 1.0}}) {
        TViewGraphFrm flat(nullptr, &ui);
        ColumnGraphData graph;
        graph.levels.push_back({20, QStringLiteral("Level1"), 0xFF, {{1.0, c.value, "a"}, {2.0, c.value, "b"}}});
        flat.Fill(graph, QStringLiteral("M"));
        flat.show();
        const Chart::Range range = flat.Chart1->AxisRange(Chart::Axis::Y);
        EXPECT_NEAR(range.lower, c.lower, 1e-9) << c.value;
        EXPECT_NEAR(range.upper, c.upper, 1e-9) << c.value;
    }
}

TEST_F(ViewGraph, AxisDialogShowsOneDecimalAndRefusesText)
{
    Show(ThreeLevels());
    // The dialog shows bounds with one decimal, so 123.456 appears as "123.5". Non-numeric text
    // brings the "needs a number" message and leaves the range unchanged.
    frm.Chart1->SetAxisRange(Chart::Axis::Y, 0.0, 123.456);
    QString shownMin, shownMax;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TAxisMinMaxFrm*>(modal);
        ASSERT_NE(dialog, nullptr);
        shownMin = dialog->MinValue->text();
        shownMax = dialog->MaxValue->text();
        dialog->MinValue->setText(QStringLiteral("abc"));
        dialog->accept();
    });
    ui.Expect(QStringLiteral("needs a number"));
    frm.Chart1ClickAxis(Chart::Axis::Y);
    EXPECT_EQ(shownMin, QStringLiteral("0.0"));
    EXPECT_EQ(shownMax, QStringLiteral("123.5"));
    EXPECT_DOUBLE_EQ(frm.Chart1->AxisRange(Chart::Axis::Y).upper, 123.456);

    WhenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<TAxisMinMaxFrm*>(modal);
        // A comma is accepted as the decimal separator: "-2,5" sets -2.5.
        dialog->MinValue->setText(QStringLiteral("-2,5"));
        dialog->MaxValue->setText(QStringLiteral("40.5"));
        dialog->accept();
    });
    frm.Chart1ClickAxis(Chart::Axis::Y);
    EXPECT_DOUBLE_EQ(frm.Chart1->AxisRange(Chart::Axis::Y).lower, -2.5);
    EXPECT_DOUBLE_EQ(frm.Chart1->AxisRange(Chart::Axis::Y).upper, 40.5);
}

TEST_F(ViewGraph, SaveAsBmpWritesA24BitBitmap)
{
    Show(ThreeLevels());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.bmp"));
    // The save dialog must default to the bmp extension and list a bitmap filter first.
    ui.ExpectSave(path);
    frm.BitBtn1Click();
    ASSERT_EQ(ui.FileDialogsShown().size(), 1u);
    EXPECT_EQ(ui.FileDialogsShown()[0].defaultExtension, QStringLiteral("bmp"));
    EXPECT_EQ(ui.FileDialogsShown()[0].fileTypes[0].description, QStringLiteral("bitmap (.bmp)"));
    ExpectBitmap24(path);
}

}  // namespace
