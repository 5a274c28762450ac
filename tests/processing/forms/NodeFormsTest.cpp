/*
 * Tests the node replacement map form and the node box used to reject a node or select a window.
 * The ReplaceNodeForm fixture fills, shows and redraws its form before a test reads the chart.
 * Tests then drive the position and elevation boxes, the X, Y and Z edits and mouse clicks on the
 * chart surface, and read back the two markers, the axis ranges and pixel colours of the grabbed
 * image. Pixel turns data coordinates into chart pixels so clicks land on given points. The
 * RejectNodeForm fixture builds values from three nodes with a check that shows NodeBoxProblem's
 * text through ScriptedInteraction, so refused OK clicks can be expected.
 */
#include "platform/forms/Chart.h"
#include "platform/forms/FormDialog.h"
#include "processing/forms/TRejectNodeFrm.h"
#include "processing/forms/TReplaceNodeMapFrm.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/RegionalText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    return items;
}

// Nodes as the data set lists them (by x): two elevations at (10, 0), one
// node at 12.4, the current electrodes at 10 and 20 and the potential ones
// at 12.4 and 20.
TNodeMapNodes Nodes()
{
    // 12.4f widened to double is 12.39999961853027..., which the form prints with 15 significant
    // digits as "12.3999996185303"; the tests use this value rather than 12.4 so coordinates
    // compare exactly.
    const double x124 = double(12.4f);
    return {{{10, 0, 0}, {10, 0, -2}, {x124, 5, 1}, {20, 0, 0}},
            {{10, 0, 0}, {10, 0, -2}, {20, 0, 0}},
            {{x124, 5, 1}, {20, 0, 0}}};
}

TReplaceNodeValues WithNodes(TNodeMapNodes nodes)
{
    TReplaceNodeValues values;
    values.nodes = std::move(nodes);
    return values;
}

class ReplaceNodeForm : public ::testing::Test {
protected:
    void Open(TReplaceNodeValues values)
    {
        // Pixel, Marker and clicks on the surface are used only after this show and redraw.
        form.Fill(values);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.m_map->Redraw();
    }

    QStringList ByFields() const
    {
        return {form.m_replaceX->text(), form.m_replaceY->text(), form.m_replaceZ->text()};
    }
    // The fuchsia and the lime marker.
    QPointF Marker(int index) const
    {
        // Index 0, the fuchsia marker, sits on the node chosen in the combo box; index 1, the lime
        // marker, follows the typed X and Y.
        const ChartPoint& p = form.m_map->Point(TReplaceNodeMapFrm::MarkerSeries, index);
        return {p.x, p.y};
    }
    QPoint Pixel(double x, double y) const { return form.m_map->CoordToPixel(x, y).toPoint(); }

    TReplaceNodeMapFrm form{nullptr};
};

TEST_F(ReplaceNodeForm, OpensAtTheFirstNodeWithItsLowestElevation)
{
    Open(WithNodes(Nodes()));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Replace node"));
    // Two nodes share (10, 0), yet that position is listed once; positions come in x order.
    EXPECT_EQ(Items(*form.m_XYCombobox), Regional(QStringList{"10, 0", "12.3999996185303, 5", "20, 0"}));
    // Elevations of the chosen position are listed in ascending order, and the lowest, -2, is
    // selected and copied into the Z edit.
    EXPECT_EQ(Items(*form.m_ZCombobox), (QStringList{"-2", "0"}));
    EXPECT_EQ(form.m_ZCombobox->currentText(), QStringLiteral("-2"));
    EXPECT_EQ(ByFields(), (QStringList{"10", "0", "-2"}));
    EXPECT_TRUE(form.m_recomputeRhoCheckbox->isChecked());
    EXPECT_EQ(Marker(0), QPointF(10, 0));
    EXPECT_EQ(Marker(1), QPointF(10, 0));
    EXPECT_EQ(form.m_map->Point(TReplaceNodeMapFrm::MarkerSeries, 0).colour, QColor(255, 0, 255));
    EXPECT_EQ(form.m_map->Point(TReplaceNodeMapFrm::MarkerSeries, 1).colour, QColor(0, 255, 0));
    // The current and potential lists hold 3 and 2 nodes.
    EXPECT_EQ(form.m_map->PointCount(TReplaceNodeMapFrm::CurrentSeries), 3);
    EXPECT_EQ(form.m_map->PointCount(TReplaceNodeMapFrm::PotentialSeries), 2);

    // The map is square: both axes span the same range.
    const Chart::Range x = form.m_map->AxisRange(Chart::Axis::X);
    const Chart::Range y = form.m_map->AxisRange(Chart::Axis::Y);
    EXPECT_DOUBLE_EQ(x.upper - x.lower, y.upper - y.lower);
    EXPECT_EQ(form.m_map->width(), form.m_map->height());

    const QImage image = KeepForReview(form.grab().toImage(), QStringLiteral("replace-node"));
    // Potential electrodes are drawn over current ones.
    EXPECT_EQ(image.pixelColor(form.m_map->mapTo(&form, Pixel(double(12.4f), 5))), QColor(0, 0, 255));
    // The node at (20, 0) is in both lists, and its blue pixel shows the potential series on top.
    EXPECT_EQ(image.pixelColor(form.m_map->mapTo(&form, Pixel(20, 0))), QColor(0, 0, 255));
}

TEST_F(ReplaceNodeForm, AnotherPositionRefillsTheElevationsAndMovesBothMarkers)
{
    Open(WithNodes(Nodes()));
    // Choosing the second position refills the elevation list with its only value and moves both
    // markers there.
    form.m_XYCombobox->setCurrentIndex(1);
    EXPECT_EQ(Items(*form.m_ZCombobox), (QStringList{"1"}));
    EXPECT_EQ(ByFields(), Regional(QStringList{"12.3999996185303", "5", "1"}));
    EXPECT_EQ(Marker(0), QPointF(double(12.4f), 5));
    EXPECT_EQ(Marker(1), QPointF(double(12.4f), 5));

    // The elevation index applies to whichever list is current: after going back to (10, 0), index
    // 1 is "0".
    form.m_ZCombobox->setCurrentIndex(0);
    form.m_XYCombobox->setCurrentIndex(0);
    form.m_ZCombobox->setCurrentIndex(1);
    EXPECT_EQ(form.m_replaceZ->text(), QStringLiteral("0"));
}

TEST_F(ReplaceNodeForm, TheLimeMarkerFollowsTheTypedPositionWhileItIsANumber)
{
    Open(WithNodes(Nodes()));
    form.m_replaceX->clear();
    // Once the text reads 12, the lime marker moves there and keeps its y from the Y edit.
    QTest::keyClicks(form.m_replaceX, QStringLiteral("12"));
    EXPECT_EQ(Marker(1), QPointF(12, 0));
    // An empty X is no number, so the lime marker keeps its last place.
    form.m_replaceX->clear();
    EXPECT_EQ(Marker(1), QPointF(12, 0));
    EXPECT_EQ(Marker(0), QPointF(10, 0));
}

TEST_F(ReplaceNodeForm, PresetsSelectTheirNodeAndElevation)
{
    struct Case {
        const char* what;
        std::optional<std::pair<double, double>> xy;
        std::optional<double> z;
        QString position;
        QString elevation;
    };
    TNodeMapNodes nodes = Nodes();
    // Both elevations at (30, 0) are floats widened to doubles, so they differ from the presets
    // 12.4 and 153.7 by less than 4e-6.
    nodes.nodes.push_back({30, 0, double(12.4f)});
    nodes.nodes.push_back({30, 0, double(153.7f)});
    // Without presetZ, the position's only elevation is chosen. The presets 12.4 and 153.7 still
    // select the float-stored elevations, so the match is not exact. A position without a node, x
    // = 11, falls back to the first node and its lowest elevation, -2.
    const Case cases[] = {
        {"position only", std::pair{double(12.4f), 5.0}, std::nullopt, "12.3999996185303, 5", "1"},
        {"an elevation of 12.4", std::pair{30.0, 0.0}, 12.4, "30, 0", "12.3999996185303"},
        {"an elevation of 153.7", std::pair{30.0, 0.0}, 153.7, "30, 0", "153.699996948242"},
        {"no node there", std::pair{11.0, 0.0}, 5.0, "10, 0", "-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TReplaceNodeMapFrm preset(nullptr);
        TReplaceNodeValues values = WithNodes(nodes);
        values.presetXY = c.xy;
        values.presetZ = c.z;
        preset.Fill(values);
        EXPECT_EQ(preset.m_XYCombobox->currentText(), Regional(c.position));
        EXPECT_EQ(preset.m_ZCombobox->currentText(), Regional(c.elevation));
        EXPECT_EQ(preset.m_replaceZ->text(), Regional(c.elevation));
    }
}

TEST_F(ReplaceNodeForm, AClickOnTheMapSelectsTheNodeThere)
{
    Open(WithNodes(Nodes()));
    // A click on the drawn node at (20, 0) selects it, fills the fields with its values and moves
    // the fuchsia marker.
    QTest::mouseClick(form.m_map->Surface(), Qt::LeftButton, Qt::NoModifier, Pixel(20, 0));
    EXPECT_EQ(form.m_XYCombobox->currentText(), QStringLiteral("20, 0"));
    EXPECT_EQ(ByFields(), (QStringList{"20", "0", "0"}));
    EXPECT_EQ(Marker(0), QPointF(20, 0));

    // Away from any point: nothing changes.
    QTest::mouseClick(form.m_map->Surface(), Qt::LeftButton, Qt::NoModifier, Pixel(15, 2.5));
    EXPECT_EQ(form.m_XYCombobox->currentText(), QStringLiteral("20, 0"));
    // The lime marker moved where no node is: a click on it selects nothing new.
    form.m_replaceX->setText(QStringLiteral("16"));
    // The redraw puts the lime marker at x 16 before the click.
    form.m_map->Redraw();
    QTest::mouseClick(form.m_map->Surface(), Qt::LeftButton, Qt::NoModifier, Pixel(16, 0));
    EXPECT_EQ(form.m_XYCombobox->currentText(), QStringLiteral("20, 0"));
}

TEST_F(ReplaceNodeForm, DraggingZoomsAndARightClickShowsEverythingAgain)
{
    Open(WithNodes(Nodes()));
    const Chart::Range full = form.m_map->AxisRange(Chart::Axis::X);
    // These pixels are taken from the full view, before the zoom.
    const QPoint from = Pixel(9, 6);
    const QPoint to = Pixel(13, -1);
    QTest::mousePress(form.m_map->Surface(), Qt::LeftButton, Qt::NoModifier, from);
    // The intermediate moves carry the drag, and the zoomed x range ends within 0.5 of 13.
    QTest::mouseMove(form.m_map->Surface(), (from + to) / 2);
    QTest::mouseMove(form.m_map->Surface(), to);
    QTest::mouseRelease(form.m_map->Surface(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_NEAR(form.m_map->AxisRange(Chart::Axis::X).upper, 13, 0.5);

    form.m_map->Redraw();
    // Pixel is computed after the zoom and redraw, and the right click restores the exact full
    // range.
    QTest::mouseClick(form.m_map->Surface(), Qt::RightButton, Qt::NoModifier, Pixel(11, 2));
    EXPECT_DOUBLE_EQ(form.m_map->AxisRange(Chart::Axis::X).lower, full.lower);
    EXPECT_DOUBLE_EQ(form.m_map->AxisRange(Chart::Axis::X).upper, full.upper);
}

TEST_F(ReplaceNodeForm, NoNodeOpensWithADefaultRange)
{
    // With no nodes, the fields show zeros and the chart still gets a non-empty range.
    Open(WithNodes({}));
    EXPECT_EQ(form.m_XYCombobox->count(), 0);
    EXPECT_EQ(ByFields(), (QStringList{"0", "0", "0"}));
    const Chart::Range x = form.m_map->AxisRange(Chart::Axis::X);
    EXPECT_LT(x.lower, x.upper);
    TReplaceNodeValues values;
    form.Take(values);
    // No listed position is chosen, so Take leaves position empty.
    EXPECT_FALSE(values.position);
}

TEST_F(ReplaceNodeForm, ResizingKeepsTheMapSquare)
{
    Open(WithNodes(Nodes()));
    form.resize(900, 400);
    // The wait lets the resize and relayout be processed before the map is measured.
    QTest::qWait(1);
    EXPECT_EQ(form.m_map->width(), form.m_map->height());
    // The map takes the full height less 85 pixels, here 315, and its width follows.
    EXPECT_EQ(form.m_map->height(), 400 - 85);
    KeepForReview(form.grab().toImage(), QStringLiteral("replace-node-wide"));
}

TEST_F(ReplaceNodeForm, TakesTheChoiceAndTheFileChosen)
{
    int asked = 0;
    TReplaceNodeValues values = WithNodes(Nodes());
    values.chooseFile = [&]() -> std::optional<QString> {
        ++asked;
        if (asked == 1)
            return QStringLiteral("/data/nodes.csv");
        return std::nullopt;
    };
    Open(values);
    QTest::mouseClick(form.m_loadFileButton, Qt::LeftButton);
    QTest::mouseClick(form.m_loadFileButton, Qt::LeftButton);
    form.m_recomputeRhoCheckbox->setChecked(false);
    // Text typed into the position box matches none of its listed entries.
    form.m_XYCombobox->setEditText(QStringLiteral("11, 0"));

    TReplaceNodeValues taken;
    form.Take(taken);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(taken.fileName, QStringLiteral("/data/nodes.csv")) << "a cancelled choice keeps the last";
    EXPECT_FALSE(taken.recomputeRho);
    EXPECT_FALSE(taken.position) << "a typed text is no listed position";
    // The Z text still holds the first node's lowest elevation.
    EXPECT_EQ(taken.zText, QStringLiteral("-2"));
}

// ---- The node box ----

class RejectNodeForm : public ::testing::Test {
protected:
    RejectNodeForm()
    {
        // The three nodes have x 0, 2 and 10; the check returns true only when NodeBoxProblem
        // finds nothing.
        values = NodeBoxValues({{0, 0, 0}, {2, 0, 0}, {10, 1, 0}});
        values.check = [this](const TNodeBoxValues& typed) {
            const std::optional<QString> problem = NodeBoxProblem(typed.texts);
            if (problem)
                ui.ShowMessage(NodeBoxText::MustBe + *problem);
            return !problem;
        };
    }

    ScriptedInteraction ui;
    TNodeBoxValues values;
};

TEST_F(RejectNodeForm, AFromChoiceSetsItsToAndOkChecksTheBox)
{
    TFormDialog<TRejectNodeFrm, TNodeBoxValues> dialog(nullptr);
    bool ok = false;
    WhenModalShown([&](QWidget* modal) {
        auto* form = qobject_cast<TRejectNodeFrm*>(modal);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Reject node"));
        // The x values are listed in text order, so "10" comes before "2".
        EXPECT_EQ(Items(*form->XLblx), (QStringList{"0", "10", "2"}));
        EXPECT_EQ(form->XLblx->currentText(), QStringLiteral("0"));
        EXPECT_EQ(form->Y1Lblx->currentText(), QStringLiteral("0"));
        KeepForReview(form->grab().toImage(), QStringLiteral("reject-node"));

        // Choosing From "2" sets the To box to the same value.
        form->XLblx->setCurrentIndex(2);
        EXPECT_EQ(form->X1Lblx->currentText(), QStringLiteral("2"));
        // A To of 0 under a From of 2 is refused.
        form->X1Lblx->setCurrentIndex(0);
        ui.Expect(QStringLiteral("Node location must be Xfrom > Xto"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible()) << "left open for correction";

        form->YLblx->setEditText(QStringLiteral("north"));
        ui.Expect(QStringLiteral("Node location must be \"north\" is not a valid number"));
        // To 10 clears the X problem, so the Y text is the only one left and its message is the
        // one expected.
        form->X1Lblx->setCurrentIndex(1);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());

        form->YLblx->setCurrentIndex(0);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    });
    ok = dialog.Execute(values);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ui.AllAnswered());
    // texts[0] holds the X From and texts[3] the X To; every Y and Z entry is "0".
    EXPECT_EQ(values.texts, (std::array<QString, 6>{"2", "0", "0", "10", "0", "0"}));
}

TEST_F(RejectNodeForm, WindowSelectionHasItsCaptionAndEmptyBoxesStayEmpty)
{
    TNodeBoxValues empty = NodeBoxValues({});
    // The caption sets the window title; with no nodes the Z boxes have no entries and no text.
    empty.caption = NodeBoxText::WindowCaption;
    TRejectNodeFrm form(nullptr);
    form.Fill(empty);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select window location..."));
    EXPECT_EQ(form.ZLblx->count(), 0);
    EXPECT_TRUE(form.Z1Lblx->currentText().isEmpty());
}

}  // namespace
