/*
 * Shows a TBarPlotColorScaleFrm on screen with a three-value histogram over 0..10 and checks its
 * layout and buttons. The histogram stands above the Reset and Apply buttons, which sit side by
 * side at the bottom with Apply flush right. SetUp redraws after the window is exposed, so the
 * grabbed image holds the painted chart. The second test shows that with no owner, Apply and Reset
 * leave the bounds and the boxes as they were.
 */
#include "platform/forms/Chart.h"
#include "processing/forms/TBarPlotColorScaleFrm.h"
#include "processing/forms/TBarPlotFrm.h"
#include "tests/support/RenderReview.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ColorScaleFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.BarPlot->Init(QStringLiteral("Rho"), 3);
        frame.BarPlot->SetMin(0);
        frame.BarPlot->SetMax(10);
        frame.BarPlot->fillGraph({2.1f, 2.2f, 7.5f}, 0, 10);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.BarPlot->Redraw();
    }

    TBarPlotColorScaleFrm frame;
};

TEST_F(ColorScaleFrame, HistogramStandsAboveTheButtonsWithApplyAtTheRightEdge)
{
    EXPECT_EQ(frame.size(), QSize(362, 321));
    const QImage image = KeepForReview(frame.grab().toImage(), QStringLiteral("colour-scale-frame"));
    const Chart* chart = frame.BarPlot->Graph;
    // Just under the top of the bar of 1, clear of its border.
    const QPoint bar = chart->mapTo(&frame, chart->CoordToPixel(2.1, 0.9).toPoint());
    EXPECT_EQ(image.pixelColor(bar), QColor(186, 212, 255));
    // The bar pixel must lie above y 289, the top of the button row.
    EXPECT_LT(bar.y(), 289);

    const QRect apply(frame.ApplyMinMaxButton->mapTo(&frame, QPoint(0, 0)), frame.ApplyMinMaxButton->size());
    const QRect reset(frame.Reset->mapTo(&frame, QPoint(0, 0)), frame.Reset->size());
    EXPECT_EQ(apply.size(), QSize(75, 29));
    EXPECT_EQ(apply.right(), frame.width() - 1);
    EXPECT_EQ(reset.right() + 1, apply.left());
    EXPECT_EQ(apply.top(), 289);
    EXPECT_EQ(frame.ApplyMinMaxButton->text(), QStringLiteral("Apply"));
    EXPECT_EQ(frame.Reset->text(), QStringLiteral("Reset"));
}

TEST_F(ColorScaleFrame, ButtonsDoNothingWithoutAnOwner)
{
    frame.BarPlot->MinEdit->setText(QStringLiteral("4"));
    // Typing 4 moves the minimum line to 4. Apply and Reset then leave FMin at 0, FMax at 10 and
    // the box text as typed.
    QTest::mouseClick(frame.ApplyMinMaxButton, Qt::LeftButton);
    QTest::mouseClick(frame.Reset, Qt::LeftButton);
    EXPECT_EQ(frame.BarPlot->FMin, 0.0);
    EXPECT_EQ(frame.BarPlot->FMax, 10.0);
    EXPECT_EQ(frame.BarPlot->MinEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(frame.BarPlot->Graph->VerticalLinePosition(0), 4.0);
}

}  // namespace
