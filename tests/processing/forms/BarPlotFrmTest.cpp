/*
 * Tests TBarPlotFrm, a histogram frame with two vertical marker lines for a minimum and a maximum
 * bound and two boxes for typing them. A click picks a line (0 is the minimum, 1 the maximum), a
 * second click moves it and writes its box, and a right click cancels the pick. The bounds FMin
 * and FMax change only in ReadMinMaxEdits, which reads both boxes, orders them and sets the lines.
 * The fixture fills bins of width 1 over 0..50 with bars of known heights, and the tests check the
 * drawing by reading pixels from rendered images.
 */
#include "platform/NumberFormat.h"
#include "platform/forms/Chart.h"
#include "processing/forms/TBarPlotFrm.h"
#include "tests/support/RenderReview.h"

#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Bar fill, unpicked line and picked line colours that the rendered pixels are compared against.
const QColor Bar(186, 212, 255);
const QColor Line(35, 163, 0);
const QColor PickedLine(47, 18, 114);

// A histogram of 0..50 (bins of width 1) with four bars of known heights,
// bounds 0 and 50, shown at the frame's own size.
class BarPlotFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.Init(QStringLiteral("Rho"), 10);
        frame.SetMin(0);
        frame.SetMax(50);
        frame.fillGraph(Values(), 0, 50);
        frame.Redraw();
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.Redraw();
    }

    static std::vector<float> Values()
    {
        std::vector<float> values;
        for (const auto& [centre, count] : Heights)
            values.insert(values.end(), count, centre);
        return values;
    }

    QPoint Pixel(double x, double y) const { return frame.Graph->CoordToPixel(x, y).toPoint(); }
    // Halfway up the plot at x, away from the bars.
    QPoint LinePixel(double x) const
    {
        const Chart::Range y = frame.Graph->AxisRange(Chart::Axis::Y);
        return Pixel(x, y.lower + (y.upper - y.lower) * 0.75);
    }
    void Click(const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Clicks go to the chart's drawing surface, because the pixel positions come from the
        // chart's own coordinates.
        QTest::mouseClick(frame.Graph->Surface(), button, Qt::NoModifier, at);
    }

    static constexpr std::pair<float, int> Heights[] = {{5.5f, 1}, {15.5f, 2}, {25.5f, 4}, {35.5f, 3}};
    TBarPlotFrm frame;
};

TEST_F(BarPlotFrame, DrawsOneBarPerFilledBinAtItsHeight)
{
    const QImage image = KeepForReview(frame.Graph->RenderImage(), QStringLiteral("histogram"));
    // Runs of bar colour along a row half a count above the base.
    const int row = Pixel(0, 0.5).y();
    int runs = 0;
    bool inside = false;
    for (int x = Pixel(0, 0).x(); x <= Pixel(50, 0).x(); ++x) {
        const bool bar = image.pixelColor(x, row) == Bar;
        // A run starts where a bar pixel follows a pixel that is not bar colour.
        runs += bar && !inside;
        inside = bar;
    }
    EXPECT_EQ(runs, 4);

    for (const auto& [centre, count] : Heights) {
        const int x = Pixel(centre, 0).x();
        EXPECT_EQ(image.pixelColor(x, Pixel(centre, count / 2.0).y()), Bar) << centre;
        int top = Pixel(centre, 0).y();
        // Walks up from the base to the first white pixel; that top must lie within one pixel of
        // the bar's count.
        while (top > 0 && image.pixelColor(x, top - 1) != Qt::white)
            --top;
        EXPECT_NEAR(top, Pixel(centre, count).y(), 1.0) << centre;
    }
}

TEST_F(BarPlotFrame, MarkerLinesStandAtTheBoundsInTheirColour)
{
    const QImage image = frame.Graph->RenderImage();
    EXPECT_EQ(image.pixelColor(LinePixel(0)), Line);
    EXPECT_EQ(image.pixelColor(LinePixel(50)), Line);
    EXPECT_EQ(frame.Graph->AxisRange(Chart::Axis::Y).lower, 0.0);
}

TEST_F(BarPlotFrame, PickedLineTakesThePickColour)
{
    Click(LinePixel(50));
    EXPECT_EQ(frame.FSelectedLine, 1);
    const QImage image = KeepForReview(frame.grab().toImage(), QStringLiteral("histogram-frame-picked"));
    EXPECT_EQ(image.pixelColor(LinePixel(50)), PickedLine);
    EXPECT_EQ(image.pixelColor(LinePixel(0)), Line);
}

TEST_F(BarPlotFrame, ClickMovesThePickedLineAndWritesTheBoxesOnly)
{
    Click(LinePixel(50));
    const QPoint target = LinePixel(12.5);
    // The value at the target pixel rather than 12.5 itself, because one pixel covers a span of
    // values.
    const double value = frame.Graph->PixelToCoord(target).x();
    ASSERT_NEAR(value, 12.5, 0.2);
    Click(target);

    // The box takes the value with a point, the line moves there and the pick ends. FMax stays 50
    // until ReadMinMaxEdits reads the box.
    EXPECT_EQ(frame.MaxEdit->text(), FloatToText(value, NumberSeparators::Point()));
    EXPECT_EQ(frame.MinEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(frame.FMax, 50.0) << "bounds change only through ReadMinMaxEdits";
    EXPECT_EQ(frame.FSelectedLine, -1);
    EXPECT_EQ(frame.Graph->VerticalLineColour(1), Line);
    EXPECT_NEAR(frame.Graph->VerticalLinePosition(1), value, 1e-12);

    frame.ReadMinMaxEdits();
    EXPECT_NEAR(frame.FMax, value, 1e-12);
}

TEST_F(BarPlotFrame, RightClickCancelsAPickAndDoesNothingWhenIdle)
{
    Click(LinePixel(30), Qt::RightButton);
    EXPECT_EQ(frame.FSelectedLine, -1);
    EXPECT_EQ(frame.Graph->VerticalLinePosition(0), 0.0);
    EXPECT_EQ(frame.Graph->VerticalLinePosition(1), 50.0);

    Click(LinePixel(0));
    ASSERT_EQ(frame.FSelectedLine, 0);
    Click(LinePixel(30), Qt::RightButton);
    EXPECT_EQ(frame.FSelectedLine, -1);
    EXPECT_EQ(frame.Graph->VerticalLineColour(0), Line);
    EXPECT_EQ(frame.Graph->VerticalLinePosition(0), 0.0);
    EXPECT_EQ(frame.MinEdit->text(), QStringLiteral("0"));

    Click(LinePixel(30));
    EXPECT_EQ(frame.Graph->VerticalLinePosition(0), 0.0) << "a plain click without a pick moves nothing";
}

TEST_F(BarPlotFrame, ClickOnTheOtherLineWhilePickedKeepsThePick)
{
    Click(LinePixel(50));
    Click(LinePixel(0));
    EXPECT_EQ(frame.FSelectedLine, 1);
    EXPECT_EQ(frame.Graph->VerticalLineColour(0), Line);
    EXPECT_EQ(frame.Graph->VerticalLinePosition(0), 0.0);
}

TEST_F(BarPlotFrame, TypingInABoxMovesItsLineButNotTheBound)
{
    // Setting the box text moves the line at once, while the bound waits for ReadMinMaxEdits; a
    // cleared box leaves the line where it was.
    frame.MinEdit->setText(QStringLiteral("7.5"));
    EXPECT_EQ(frame.Graph->VerticalLinePosition(0), 7.5);
    EXPECT_EQ(frame.FMin, 0.0);

    frame.MinEdit->clear();
    EXPECT_EQ(frame.Graph->VerticalLinePosition(0), 7.5) << "an empty box leaves the line";
}

TEST_F(BarPlotFrame, BoxesTakeOnlyTheCharactersOfANumber)
{
    frame.MaxEdit->clear();
    // Trace: the minus at the start and 1 pass, a is refused, the point and 2 pass, the second
    // point, a minus not at the start and the comma are refused, and 5 passes, giving -1.25.
    QTest::keyClicks(frame.MaxEdit, QStringLiteral("-1a.2.-,5"));
    EXPECT_EQ(frame.MaxEdit->text(), QStringLiteral("-1.25"));
    // Backspace removes the 5, Home and Delete remove the minus, and a minus typed at the start
    // goes back in.
    QTest::keyClick(frame.MaxEdit, Qt::Key_Backspace);
    QTest::keyClick(frame.MaxEdit, Qt::Key_Home);
    QTest::keyClick(frame.MaxEdit, Qt::Key_Delete);
    EXPECT_EQ(frame.MaxEdit->text(), QStringLiteral("1.2"));
    QTest::keyClicks(frame.MaxEdit, QStringLiteral("-"));
    EXPECT_EQ(frame.MaxEdit->text(), QStringLiteral("-1.2"));
}

TEST_F(BarPlotFrame, SavePictureWritesThePlotAsPng)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("histogram.png"));
    // The PNG has the chart's size rather than the frame's, and the bin at 25..26 shows bar colour
    // at height 2.
    frame.SavePicture(path);
    QImage image;
    ASSERT_TRUE(image.load(path, "PNG"));
    EXPECT_EQ(image.size(), frame.Graph->size());
    EXPECT_EQ(image.pixelColor(Pixel(25.5, 2)), Bar);
}

TEST(BarPlotFrm, FrameHasItsDesignedParts)
{
    TBarPlotFrm frame;
    // Before any fill the frame has 50 bins, no pick, zero bounds and 0 in both boxes.
    EXPECT_EQ(frame.size(), QSize(385, 289));
    EXPECT_EQ(frame.MinEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(frame.MaxEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(frame.MinEdit->width(), 121);
    EXPECT_EQ(frame.FBinCount, 50);
    EXPECT_EQ(frame.FSelectedLine, -1);
    EXPECT_EQ(frame.FMin, 0.0);
    EXPECT_EQ(frame.FDataMax, 0.0);
}

struct BoundsCase {
    const char* name;
    const char* minText;
    const char* maxText;
    double fmin;
    double fmax;
    const char* minShown;
    const char* maxShown;
};

void PrintTo(const BoundsCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ReadBounds, TakesTheBoxesOverInOrder)
{
    const BoundsCase& c = GetParam();
    TBarPlotFrm frame;
    frame.MinEdit->setText(QString::fromUtf8(c.minText));
    frame.MaxEdit->setText(QString::fromUtf8(c.maxText));
    frame.ReadMinMaxEdits();
    EXPECT_EQ(frame.FMin, c.fmin);
    EXPECT_EQ(frame.FMax, c.fmax);
    EXPECT_EQ(frame.MinEdit->text(), QString::fromUtf8(c.minShown));
    EXPECT_EQ(frame.MaxEdit->text(), QString::fromUtf8(c.maxShown));
    EXPECT_EQ(frame.Graph->VerticalLinePosition(0), c.fmin);
    EXPECT_EQ(frame.Graph->VerticalLinePosition(1), c.fmax);
}

// Swapped boxes are put in order. Equal bounds get the maximum raised by 0.1, so 3 and 3 become 3
// and 3.1. 1e3 is read and shown as 1000.
INSTANTIATE_TEST_SUITE_P(Table, ReadBounds,
                         ::testing::Values(BoundsCase{"Swapped", "5", "2", 2, 5, "2", "5"},
                                           BoundsCase{"Equal", "3", "3", 3, 3.1, "3", "3.1"},
                                           // The point in every locale.
                                           BoundsCase{"Decimals", "-0.25", "1e3", -0.25, 1000, "-0.25", "1000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BarPlotFrm, BoxWithoutANumberFailsAndChangesNothing)
{
    // An empty box, a lone minus, letters or a comma decimal throw NumberError and leave FMin at 1
    // and FMax at 4.
    for (const char* bad : {"", "-", "abc", "1,5"}) {
        TBarPlotFrm frame;
        frame.SetMin(1);
        frame.SetMax(4);
        frame.MinEdit->setText(QString::fromUtf8(bad));
        frame.MaxEdit->setText(QStringLiteral("9"));
        EXPECT_THROW(frame.ReadMinMaxEdits(), NumberError) << bad;
        EXPECT_EQ(frame.FMin, 1.0) << bad;
        EXPECT_EQ(frame.FMax, 4.0) << bad;
    }
}

TEST(BarPlotFrm, ViewFollowsTheBoundsPaddedByTheLastFill)
{
    TBarPlotFrm frame;
    frame.SetMin(0);
    frame.SetMax(100);
    // The fill over 0..200 in 50 bins gives bins 4 wide. The view of the bounds 0..100 is padded
    // by 2 on each side, half that width.
    frame.fillGraph({10, 150}, 0, 200);
    const Chart::Range x = frame.Graph->AxisRange(Chart::Axis::X);
    EXPECT_DOUBLE_EQ(x.lower, -2.0);
    EXPECT_DOUBLE_EQ(x.upper, 102.0);
    EXPECT_EQ(frame.Graph->BarCount(0), 50);
}

TEST(BarPlotFrm, EqualBoundsWithoutPadStillGiveAView)
{
    TBarPlotFrm frame;
    frame.SetMin(3);
    frame.SetMax(3);
    // A fill with equal bounds has no width to pad by, yet the view still spans both sides of 3.
    frame.fillGraph({3, 3}, 3, 3);
    frame.DrawMinMaxLines();
    const Chart::Range x = frame.Graph->AxisRange(Chart::Axis::X);
    EXPECT_LT(x.lower, 3.0);
    EXPECT_GT(x.upper, 3.0);
}

TEST(BarPlotFrm, FillWithoutWidthKeepsTheBars)
{
    TBarPlotFrm frame;
    frame.fillGraph({1, 2, 3}, 0, 10);
    // An empty fill over 4..4 keeps the earlier 50 bars but still records 4 as its data bounds.
    frame.fillGraph({}, 4, 4);
    EXPECT_EQ(frame.Graph->BarCount(0), 50);
    EXPECT_EQ(frame.FDataMin, 4.0);
    EXPECT_EQ(frame.FDataMax, 4.0);
}

TEST(BarPlotFrm, DamagedValueDoesNotStopTheFill)
{
    TBarPlotFrm frame;
    // A NaN among the values neither throws nor changes the number of bars.
    EXPECT_NO_THROW(frame.fillGraph({1, std::nanf(""), 2}, 0, 10));
    EXPECT_EQ(frame.Graph->BarCount(0), 50);
}

}  // namespace
