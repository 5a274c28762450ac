/*
 * Exercises Chart through its public calls: which axis ranges it accepts, the automatic Y axis
 * over bars, finding marker lines near a pixel, the signals a mouse press sends, how the subtitle
 * moves the plot, and saving a PNG. The range tests use a bare Chart and first set 2..4, so a
 * refused range shows up as 2..4 staying. Tests on ShownChart use its chart and Press. They take
 * every pixel position from CoordToPixel after Redraw, so the checks follow whatever layout the
 * chart has.
 */
#include "platform/AppError.h"
#include "platform/forms/Chart.h"
#include "tests/platform/forms/ShownChart.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {

// NaN and Inf appear as bounds in the refused rows and as the marker for "keep the previous
// range".
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct RangeCase {
    const char* name;
    double lower;
    double upper;
    // Expected range, or NaN when the previous range (2..4) must stay.
    double expectLower;
    double expectUpper;
};

// gtest prints a parameter through PrintTo, so a failure names the row instead of dumping its
// bytes.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class AxisRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AxisRanges, TakesUsableRangesOnly)
{
    const RangeCase& c = GetParam();
    Chart chart;
    // A known range set first makes a refused call visible, because the axis must still read 2..4
    // afterwards.
    chart.SetAxisRange(Chart::Axis::X, 2, 4);
    chart.SetAxisRange(Chart::Axis::X, c.lower, c.upper);
    const Chart::Range range = chart.AxisRange(Chart::Axis::X);
    // A NaN marker is tested with isnan because NaN never compares equal, not even to itself.
    if (std::isnan(c.expectLower)) {
        EXPECT_EQ(range.lower, 2.0);
        EXPECT_EQ(range.upper, 4.0);
    } else {
        EXPECT_EQ(range.lower, c.expectLower);
        EXPECT_EQ(range.upper, c.expectUpper);
    }
}

// Reversed bounds 5,2 are expected back as 2..5. A NaN bound, an infinite bound, or ±1e300 leaves
// 2..4. The lambda turns each row's name into its test name, so the names must be unique and
// usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Table, AxisRanges,
                         ::testing::Values(RangeCase{"InOrder", -1, 7, -1, 7},
                                           RangeCase{"Reversed", 5, 2, 2, 5},
                                           RangeCase{"NaN", NaN, 3, NaN, NaN},
                                           RangeCase{"Infinite", 0, Inf, NaN, NaN},
                                           RangeCase{"BeyondTheAxis", -1e300, 1e300, NaN, NaN}),
                         [](const auto& info) { return std::string(info.param.name); });

// The values cover zero, a negative, a tiny and a large magnitude. For each one the widened range
// must lie strictly on both sides of the value.
TEST(Chart, RangeWithoutWidthOpensAroundItsValue)
{
    for (const double value : {3.0, 0.0, -250.0, 1e-30, 6.5e12}) {
        Chart chart;
        chart.SetAxisRange(Chart::Axis::X, value, value);
        const Chart::Range range = chart.AxisRange(Chart::Axis::X);
        EXPECT_LT(range.lower, value) << value;
        EXPECT_GT(range.upper, value) << value;
    }
}

TEST(Chart, AutomaticAxisRunsFromZeroOverTheBars)
{
    Chart chart;
    const int series = chart.AddBarSeries(Qt::blue, Qt::black);
    // With no bars the lower end is still 0 and the upper end must lie above it, so the axis keeps
    // a width.
    chart.SetAxisAutomaticFromZero(Chart::Axis::Y);
    chart.Redraw();
    EXPECT_EQ(chart.AxisRange(Chart::Axis::Y).lower, 0.0);
    EXPECT_GT(chart.AxisRange(Chart::Axis::Y).upper, 0.0) << "no bars yet";

    // The tallest bar is 8, so the automatic upper end must reach 8 but stay below 9. The three x
    // values give BarCount 3.
    chart.SetBars(series, {1, 2, 3}, {2, 8, 0}, 1);
    chart.Redraw();
    const Chart::Range y = chart.AxisRange(Chart::Axis::Y);
    EXPECT_EQ(y.lower, 0.0);
    EXPECT_GE(y.upper, 8.0);
    EXPECT_LT(y.upper, 9.0);
    EXPECT_EQ(chart.BarCount(series), 3);

    // An explicit range switches off the automatic mode, so Redraw must leave the upper end at
    // 100.
    chart.SetAxisRange(Chart::Axis::Y, 0, 100);
    chart.Redraw();
    EXPECT_EQ(chart.AxisRange(Chart::Axis::Y).upper, 100.0) << "a set range ends the automatic one";
}

TEST_F(ShownChart, FindsTheMarkerLineNearAPoint)
{
    chart.AddVerticalLine(QStringLiteral("A"), Chart::LabelSide::Right);
    chart.AddVerticalLine(QStringLiteral("B"), Chart::LabelSide::Left);
    chart.SetVerticalLine(0, 5, Qt::green);
    chart.SetVerticalLine(1, 5.2, Qt::green);
    chart.Redraw();
    const QPointF at5 = chart.CoordToPixel(5, 5);
    const QPointF at52 = chart.CoordToPixel(5.2, 5);
    ASSERT_GT(at52.x() - at5.x(), 6.0) << "the lines must be apart for this fixture";

    EXPECT_EQ(chart.VerticalLineAt(at5), 0);
    EXPECT_EQ(chart.VerticalLineAt(at5 + QPointF(-3, 0)), 0);
    EXPECT_EQ(chart.VerticalLineAt(at52 + QPointF(-2, 0)), 1) << "the nearer line";
    EXPECT_EQ(chart.VerticalLineAt(at5 + QPointF(-6, 0)), std::nullopt);
    EXPECT_EQ(chart.VerticalLineAt(QPointF(at5.x(), chart.CoordToPixel(5, 10).y() - 10)), std::nullopt)
        << "above the plot area";
}

// A press on the line sends verticalLineClicked with its index and button, and does not send
// plotAreaClicked. A press inside the plot sends its coordinates. A press at pixel (2,2), outside
// the plot, sends only mousePressed. mousePressed counts all three presses.
TEST_F(ShownChart, PressesReportWhatTheyHit)
{
    chart.AddVerticalLine(QStringLiteral("A"), Chart::LabelSide::Right);
    chart.SetVerticalLine(0, 2, Qt::green);
    chart.Redraw();
    QSignalSpy pressed(&chart, &Chart::mousePressed);
    QSignalSpy onLine(&chart, &Chart::verticalLineClicked);
    QSignalSpy inPlot(&chart, &Chart::plotAreaClicked);

    Press(chart.CoordToPixel(2, 5), Qt::RightButton);
    ASSERT_EQ(onLine.size(), 1);
    EXPECT_EQ(onLine[0][0].toInt(), 0);
    EXPECT_EQ(onLine[0][1].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(inPlot.size(), 0);

    // toPoint rounds to whole pixels, so the exact expectation comes from PixelToCoord of that
    // point, and 7.5 and 2.5 are matched only within 0.1.
    const QPoint at = chart.CoordToPixel(7.5, 2.5).toPoint();
    Press(at);
    ASSERT_EQ(inPlot.size(), 1);
    EXPECT_DOUBLE_EQ(inPlot[0][0].toDouble(), chart.PixelToCoord(at).x());
    EXPECT_NEAR(inPlot[0][0].toDouble(), 7.5, 0.1);
    EXPECT_NEAR(inPlot[0][1].toDouble(), 2.5, 0.1);

    Press(QPointF(2, 2));
    EXPECT_EQ(pressed.size(), 3) << "every press";
    EXPECT_EQ(onLine.size(), 1);
    EXPECT_EQ(inPlot.size(), 1) << "outside the plot area";
}

// The pixel row of y=10 marks the plot's top. A subtitle pushes it down, and an empty subtitle
// must give back exactly the first position.
TEST_F(ShownChart, EmptySubtitleTakesNoRoom)
{
    chart.SetTitle(QStringLiteral("Title"));
    chart.Redraw();
    const double top = chart.CoordToPixel(0, 10).y();
    chart.SetSubtitle(QStringLiteral("Subtitle"));
    chart.Redraw();
    EXPECT_GT(chart.CoordToPixel(0, 10).y(), top);
    chart.SetSubtitle(QString());
    chart.Redraw();
    EXPECT_EQ(chart.CoordToPixel(0, 10).y(), top);
}

// The failed save throws FileError and leaves the folder empty, with no partial or temporary file.
// The good save must decode as a PNG the size of the widget.
TEST_F(ShownChart, SavePngFailsWholeWhenTheFileCannotBeWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/plot.png"));
    EXPECT_THROW(chart.SavePng(path), FileError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    const QString good = folder.filePath(QStringLiteral("plot.png"));
    chart.SavePng(good);
    QImage image;
    ASSERT_TRUE(image.load(good, "PNG"));
    EXPECT_EQ(image.size(), chart.size());
}

}  // namespace
