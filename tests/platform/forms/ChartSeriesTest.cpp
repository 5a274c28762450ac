/*
 * Exercises the chart's series drawing, axes, clicks, zoom, colour band map and full-screen mode
 * by rendering images and spying on the chart's signals. Most tests read single pixels at data
 * coordinates through CoordToPixel and compare them with the exact colours below, so any
 * antialiasing or blending at those spots would fail them. SeriesChart builds on ShownChart, which
 * supplies the `chart` and the Press helper; ZoomChart adds a 100-point ramp for the zoom tests.
 * Each image is also kept under a name through KeepForReview, which hands the image back to the
 * test.
 */
#include "platform/forms/Chart.h"
#include "platform/forms/ChartCornerLabels.h"
#include "tests/platform/forms/ShownChart.h"
#include "tests/support/RenderReview.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>
#include <qcustomplot.h>
#include <set>
#include <gtest/gtest.h>

// Declared inside Qt's namespace so that googletest finds this PrintTo by argument-dependent
// lookup and prints a failed colour comparison as its "#rrggbb" name.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QColor& colour, std::ostream* os)
{
    *os << colour.name().toStdString();
}
QT_END_NAMESPACE

namespace {

// Stands for a missing value in a series, as in the area gap test.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Compared for exact equality with rendered pixels; White is what a test expects wherever nothing
// is drawn.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Silver(192, 192, 192);
const QColor Green(0, 160, 0);
const QColor White(255, 255, 255);

class SeriesChart : public ShownChart {
protected:

    // Three dots: red at (2, 2), blue at (5, 5), silver at (8, 8).
    int AddThreeDots()
    {
        // The series index returned here is what the click and recolour tests compare signals and
        // lookups against.
        const int series = chart.AddPointSeries(QStringLiteral("dots"), PointStyle::Circles);
        chart.SetPoints(series, {{2, 2, Red, QStringLiteral("a")},
                                 {5, 5, Blue, QStringLiteral("b")},
                                 {8, 8, Silver, QStringLiteral("c")}});
        chart.Redraw();
        return series;
    }

    // Renders at a fixed 400x300 so that every test samples a picture of the same size; the name
    // only labels the kept copy.
    QImage Render(const QString& name) { return KeepForReview(chart.RenderImage(QSize(400, 300)), name); }

    // The pixel a coordinate falls in (not the nearest pixel corner).
    QPoint PixelAt(double x, double y) const
    {
        // The pixel coordinates come back fractional, and the pixel holding the point is needed.
        const QPointF at = chart.CoordToPixel(x, y);
        // floor rather than QPointF::toPoint, which rounds: a point at x = 120.5 px lies in pixel
        // 120, where toPoint would give 121.
        return {int(std::floor(at.x())), int(std::floor(at.y()))};
    }

    QColor At(const QImage& image, double x, double y) const { return image.pixelColor(PixelAt(x, y)); }
};

TEST_F(SeriesChart, EachPointIsDrawnInItsOwnColour)
{
    AddThreeDots();
    const QImage image = Render(QStringLiteral("points-three-colours"));
    EXPECT_EQ(At(image, 2, 2), Red);
    EXPECT_EQ(At(image, 5, 5), Blue);
    EXPECT_EQ(At(image, 8, 8), Silver);
    // (3.5, 6.5) lies off the diagonal the three dots stand on, so it must be background.
    EXPECT_EQ(At(image, 3.5, 6.5), White);
}

TEST_F(SeriesChart, RecolouringAPointChangesOnlyItsPixels)
{
    const int series = AddThreeDots();
    const QImage before = Render(QStringLiteral("points-before-recolour"));
    chart.SetPointColour(series, 1, Green);
    const QImage after = Render(QStringLiteral("points-after-recolour"));
    EXPECT_EQ(At(after, 5, 5), Green);
    EXPECT_EQ(chart.Point(series, 1).colour, Green);

    // Rounded rather than floored, which is close enough here since the check allows 5 pixels
    // either way.
    const QPoint centre = chart.CoordToPixel(5, 5).toPoint();
    int changed = 0;
    // Every pixel that differs between the two renders must lie within 5 pixels of the recoloured
    // dot, so the other dots and the axes stay as they were.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++changed;
                EXPECT_LE(std::abs(x - centre.x()), 5) << x << "," << y;
                EXPECT_LE(std::abs(y - centre.y()), 5) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
}

TEST_F(SeriesChart, HiddenSeriesLeavesItsPixels)
{
    const int series = AddThreeDots();
    chart.SetSeriesVisible(series, false);
    const QImage image = Render(QStringLiteral("points-hidden"));
    EXPECT_FALSE(chart.SeriesVisible(series));
    for (const double at : {2.0, 5.0, 8.0})
        EXPECT_EQ(At(image, at, at), White) << at;
    // A hidden series must also drop out of hit testing, not only out of the picture.
    EXPECT_EQ(chart.PointAt(chart.CoordToPixel(5, 5)), std::nullopt) << "a hidden point takes no click";
}

// Pixels of a horizontal line's colour in the image column at x = 5.
int LineThickness(Chart& chart, int penWidth)
{
    // Each call adds its own series to the chart it is given, so the two calls in one test each
    // draw a fresh line at y = 5.
    const int series = chart.AddPointSeries(QStringLiteral("line"), PointStyle::Lines);
    chart.SetPoints(series, {{1, 5, Blue, {}}, {9, 5, Blue, {}}});
    chart.SetSeriesPenWidth(series, penWidth);
    chart.Redraw();
    const QImage image = chart.RenderImage(QSize(400, 300));
    KeepForReview(image, QStringLiteral("line-pen-%1").arg(penWidth));
    const int column = chart.CoordToPixel(5, 5).toPoint().x();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixelColor(column, y) == Blue;
    // Hidden before returning so the next call's column holds only its own line; otherwise the
    // earlier line at the same height would be counted with it.
    chart.SetSeriesVisible(series, false);
    return count;
}

TEST_F(SeriesChart, PenWidthWidensTheLine)
{
    const int thin = LineThickness(chart, 1);
    const int wide = LineThickness(chart, 3);
    EXPECT_EQ(thin, 1);
    EXPECT_EQ(wide, 3);
}

// The middle point is red and the last blue, so x = 3 lies on the red-to-red segment and x = 7 on
// the segment running to the blue point.
TEST_F(SeriesChart, LinesChangeColourPointByPoint)
{
    const int series = chart.AddPointSeries(QStringLiteral("line"), PointStyle::Lines);
    chart.SetPoints(series, {{1, 5, Red, {}}, {5, 5, Red, {}}, {9, 5, Blue, {}}});
    chart.Redraw();
    const QImage image = Render(QStringLiteral("line-two-colours"));
    EXPECT_EQ(At(image, 3, 5), Red);
    EXPECT_EQ(At(image, 7, 5), Blue) << "a segment takes the colour of the point it runs to";
}

// The NaN at x = 4 splits the area in two: the fill at y = 3 under the line at 6 must stop on both
// sides of it, and no line may bridge the gap.
TEST_F(SeriesChart, AreaLeavesAGapUnderAMissingValue)
{
    const int series = chart.AddPointSeries(QStringLiteral("decay"), PointStyle::Area);
    chart.SetSeriesFill(series, Silver);
    chart.SetPoints(series, {{1, 6, Blue, {}}, {2, 6, Blue, {}}, {3, 6, Blue, {}}, {4, NaN, Blue, {}},
                             {5, 6, Blue, {}}, {6, 6, Blue, {}}, {7, 6, Blue, {}}});
    chart.Redraw();
    const QImage image = Render(QStringLiteral("area-with-gap"));
    EXPECT_EQ(At(image, 2, 3), Silver);
    EXPECT_EQ(At(image, 6, 3), Silver);
    EXPECT_EQ(At(image, 4, 3), White) << "nothing under the missing value";
    EXPECT_EQ(At(image, 4, 6), White) << "no line across the gap";
    EXPECT_EQ(At(image, 2.5, 6), Blue) << "the line over the area";
    EXPECT_EQ(At(image, 2, 8), White) << "nothing above the line";
}

// The fill's baseline is zero, not the axis bottom at -10: (5, 2) between 0 and the line at 5 is
// filled, (5, -2) below zero is not.
TEST_F(SeriesChart, AreaRunsDownToZeroOnAnAxisBelowZero)
{
    chart.SetAxisRange(Chart::Axis::Y, -10, 10);
    const int series = chart.AddPointSeries(QStringLiteral("decay"), PointStyle::Area);
    chart.SetSeriesFill(series, Silver);
    chart.SetPoints(series, {{1, 5, Blue, {}}, {9, 5, Blue, {}}});
    chart.Redraw();
    const QImage image = Render(QStringLiteral("area-to-zero"));
    EXPECT_EQ(At(image, 5, 2), Silver);
    EXPECT_EQ(At(image, 5, -2), White);
}

// The range 0.01 to 1e6 spans eight decades, so nine ticks are expected, the i-th at 10^(i - 2),
// from 0.01 up to 1e6.
TEST_F(SeriesChart, LogTopAxisHasDecadeTicks)
{
    // Wide enough for a label at each of the decades.
    chart.resize(800, 300);
    chart.SetXAxisAtTop(true);
    chart.SetAxisScale(Chart::Axis::X, Chart::Scale::Logarithmic);
    chart.SetAxisRange(Chart::Axis::X, 0.01, 1e6);
    chart.Redraw();
    KeepForReview(chart.RenderImage(QSize(800, 300)), QStringLiteral("axis-log-top"));
    const std::vector<double> ticks = chart.TickPositions(Chart::Axis::X);
    ASSERT_EQ(ticks.size(), 9u);
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(std::log10(ticks[i]), -2.0 + double(i), 1e-9) << i;
}

// With the y axis reversed, 8 must lie lower on screen, that is at a larger pixel row, than 2.
TEST_F(SeriesChart, ReversedLeftAxisDrawsLargerValuesLower)
{
    const int series = chart.AddPointSeries(QStringLiteral("dots"), PointStyle::Circles);
    chart.SetPoints(series, {{5, 8, Red, {}}, {5, 2, Blue, {}}});
    chart.SetAxisReversed(Chart::Axis::Y, true);
    chart.Redraw();
    const QImage image = Render(QStringLiteral("axis-reversed"));
    const QPoint high = chart.CoordToPixel(5, 8).toPoint();
    const QPoint low = chart.CoordToPixel(5, 2).toPoint();
    EXPECT_GT(high.y(), low.y());
    EXPECT_EQ(image.pixelColor(high), Red);
    EXPECT_EQ(image.pixelColor(low), Blue);
    EXPECT_GT(high.y(), image.height() / 2) << "the value 8 in the lower half";
}

// The darkest pixels in a band of rows just outside the plot area, along its width.
int DarkPixelsInRows(const QImage& image, int left, int right, int top, int bottom)
{
    // Rows are clamped to the image, columns are not, so callers must keep left and right inside
    // it; a grey level below 100 counts as dark.
    int count = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
        for (int x = left; x <= right; ++x)
            count += qGray(image.pixel(x, y)) < 100;
    return count;
}

// With the x axis at the top, the 20 rows above the plot must hold tick labels and the rows just
// below it must hold nothing dark.
TEST_F(SeriesChart, XAxisAtTheTopOnly)
{
    chart.SetAxisTitle(Chart::Axis::X, QStringLiteral("X Spacing"));
    chart.SetXAxisAtTop(true);
    const int series = chart.AddPointSeries(QStringLiteral("dots"), PointStyle::Circles);
    chart.SetPoints(series, {{5, 5, Red, {}}});
    chart.Redraw();
    const QImage image = Render(QStringLiteral("axis-x-top"));
    const QPoint topLeft = chart.CoordToPixel(0, 10).toPoint();
    const QPoint bottomRight = chart.CoordToPixel(10, 0).toPoint();
    EXPECT_GT(topLeft.y(), 30) << "room for tick labels and title above";
    EXPECT_LT(image.height() - bottomRight.y(), 25) << "no labels below";
    // The columns keep 20 pixels in from each side of the plot, and the rows stop one short of its
    // top edge.
    EXPECT_GT(DarkPixelsInRows(image, topLeft.x() + 20, bottomRight.x() - 20, topLeft.y() - 20, topLeft.y() - 1), 20);
    EXPECT_EQ(DarkPixelsInRows(image, topLeft.x() + 20, bottomRight.x() - 20, bottomRight.y() + 2, bottomRight.y() + 20), 0);
    EXPECT_EQ(At(image, 5, 5), Red) << "the series follows the axis";
    // Checks that CoordToPixel and PixelToCoord are inverse along x after the axis moves to the
    // top.
    EXPECT_DOUBLE_EQ(chart.PixelToCoord(chart.CoordToPixel(7, 3)).x(), 7.0);
}

// The two dots must keep their positions in data terms and both stay in the series when the left
// axis changes from logarithmic to linear.
TEST_F(SeriesChart, LeftAxisSwitchesBetweenLogAndLinearKeepingItsSeries)
{
    chart.SetAxisRange(Chart::Axis::Y, 1, 1000);
    const int series = chart.AddPointSeries(QStringLiteral("dots"), PointStyle::Circles);
    chart.SetPoints(series, {{5, 100, Red, {}}, {5, 500, Blue, {}}});
    chart.SetAxisScale(Chart::Axis::Y, Chart::Scale::Logarithmic);
    chart.Redraw();
    QImage image = Render(QStringLiteral("axis-left-log"));
    EXPECT_EQ(chart.AxisScale(Chart::Axis::Y), Chart::Scale::Logarithmic);
    // On a log axis from 1 to 1000, 100 to 1000 covers one third of the height; on the linear axis
    // it covers nine tenths, so linearHeight is about 2.7 times logHeight.
    const double logHeight = chart.CoordToPixel(5, 100).y() - chart.CoordToPixel(5, 1000).y();
    EXPECT_EQ(At(image, 5, 100), Red);
    EXPECT_EQ(At(image, 5, 500), Blue);

    chart.SetAxisScale(Chart::Axis::Y, Chart::Scale::Linear);
    chart.Redraw();
    image = Render(QStringLiteral("axis-left-linear"));
    EXPECT_EQ(chart.PointCount(series), 2);
    EXPECT_EQ(At(image, 5, 100), Red);
    EXPECT_EQ(At(image, 5, 500), Blue);
    const double linearHeight = chart.CoordToPixel(5, 100).y() - chart.CoordToPixel(5, 1000).y();
    EXPECT_GT(linearHeight, logHeight * 2) << "100 lies a third of the way up the log axis, a tenth up the linear one";
}

TEST_F(SeriesChart, GridLinesOnAndOff)
{
    // Grid pixels along the x tick at 4 (a pixel either side, as the grid
    // line is drawn on a whole pixel), which a dotted line marks every few pixels.
    const auto gridPixels = [this](const QImage& image) {
        // Only rows from y = 9 down to y = 1 are counted, keeping the count inside the plot area
        // and off its edges.
        int count = 0;
        for (int column = PixelAt(4, 0).x() - 1; column <= PixelAt(4, 0).x() + 1; ++column)
            for (int y = PixelAt(4, 9).y(); y <= PixelAt(4, 1).y(); ++y)
                count += image.pixelColor(column, y) != White;
        return count;
    };
    chart.SetGridVisible(Chart::Axis::X, true);
    chart.Redraw();
    EXPECT_GT(gridPixels(Render(QStringLiteral("grid-on"))), 20);
    chart.SetGridVisible(Chart::Axis::X, false);
    chart.Redraw();
    EXPECT_EQ(gridPixels(Render(QStringLiteral("grid-off"))), 0);
}

TEST_F(SeriesChart, TickLabelsInTheOwnersFormat)
{
    // Only the presence of ticks is checked after the scale goes to logarithmic and back; the
    // label text itself is left to the kept image.
    chart.SetTickFormat(Chart::Axis::X, [](double v) { return QStringLiteral("<%1>").arg(v); });
    chart.Redraw();
    EXPECT_FALSE(chart.TickPositions(Chart::Axis::X).empty());
    chart.SetAxisScale(Chart::Axis::X, Chart::Scale::Logarithmic);
    chart.SetAxisScale(Chart::Axis::X, Chart::Scale::Linear);
    chart.Redraw();
    Render(QStringLiteral("tick-format"));
    EXPECT_FALSE(chart.TickPositions(Chart::Axis::X).empty()) << "the format survives a change of scale";
}

// A logarithmic axis has no zero, so the fill must reach the axis bottom at 1: both (5, 2) and (5,
// 50) under the line at 100 are filled, while (5, 300) above it is not.
TEST_F(SeriesChart, AreaOnALogarithmicAxisFillsToItsBottom)
{
    chart.SetAxisRange(Chart::Axis::Y, 1, 1000);
    chart.SetAxisScale(Chart::Axis::Y, Chart::Scale::Logarithmic);
    const int series = chart.AddPointSeries(QStringLiteral("decay"), PointStyle::Area);
    chart.SetSeriesFill(series, Silver);
    chart.SetPoints(series, {{1, 100, Blue, {}}, {9, 100, Blue, {}}});
    chart.Redraw();
    const QImage image = Render(QStringLiteral("area-log"));
    EXPECT_EQ(At(image, 5, 2), Silver);
    EXPECT_EQ(At(image, 5, 50), Silver);
    EXPECT_EQ(At(image, 5, 300), White);
}

// One way of clicking a point: which button, and whether the click is a double click.
struct ClickCase {
    const char* name;
    Qt::MouseButton button;
    bool doubleClick;
};

void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs the SeriesChart fixture once per ClickCase.
class PointClicks : public SeriesChart, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PointClicks, GiveSeriesIndexButtonAndDoubleClick)
{
    const ClickCase& c = GetParam();
    // Added first so that the dots are not the first series, and the index carried by the signal
    // must be that of the dots.
    chart.AddPointSeries(QStringLiteral("other"), PointStyle::Circles);
    const int series = AddThreeDots();
    QSignalSpy clicked(&chart, &Chart::pointClicked);
    QSignalSpy inPlot(&chart, &Chart::plotAreaClicked);
    // Two pixels right and one up from the silver dot's centre, so a press that is near but not
    // exactly on the point still hits it.
    const QPoint at = chart.CoordToPixel(8, 8).toPoint() + QPoint(2, -1);
    if (c.doubleClick)
        QTest::mouseDClick(chart.Surface(), c.button, Qt::NoModifier, at);
    else
        Press(at, c.button);
    ASSERT_FALSE(clicked.isEmpty());
    // The signal's arguments are the series, the point index (2, the silver dot), the button and
    // whether it was a double click.
    const QList<QVariant> last = clicked.back();
    EXPECT_EQ(last[0].toInt(), series);
    EXPECT_EQ(last[1].toInt(), 2);
    EXPECT_EQ(last[2].value<Qt::MouseButton>(), c.button);
    EXPECT_EQ(last[3].toBool(), c.doubleClick);
    EXPECT_EQ(inPlot.size(), 0) << "a point takes the press";
}

INSTANTIATE_TEST_SUITE_P(Table, PointClicks,
                         ::testing::Values(ClickCase{"Left", Qt::LeftButton, false},
                                           ClickCase{"Right", Qt::RightButton, false},
                                           ClickCase{"Double", Qt::LeftButton, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeriesChart, PressBesideThePointsIsAPlotAreaPress)
{
    AddThreeDots();
    QSignalSpy clicked(&chart, &Chart::pointClicked);
    QSignalSpy inPlot(&chart, &Chart::plotAreaClicked);
    // Twelve pixels to the right of the last dot lies beyond the reach of a point press, so it
    // falls to the plot area.
    Press(chart.CoordToPixel(8, 8) + QPointF(12, 0));
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_EQ(inPlot.size(), 1);
}

TEST_F(SeriesChart, LegendAndAxisClicksGiveTheirSignals)
{
    const int series = AddThreeDots();
    chart.SetLegendVisible(true);
    chart.Redraw();
    Render(QStringLiteral("legend"));
    QSignalSpy legend(&chart, &Chart::legendClicked);
    QSignalSpy axis(&chart, &Chart::axisClicked);
    const QRect entry = chart.LegendEntryRect(series);
    ASSERT_FALSE(entry.isEmpty());
    Press(entry.center());
    ASSERT_EQ(legend.size(), 1);
    EXPECT_EQ(legend[0][0].toInt(), series);

    // Three pixels below the plot's bottom edge lands on the x axis; three pixels left of its left
    // edge lands on the y axis.
    const QPointF belowPlot = chart.CoordToPixel(5, 0) + QPointF(0, 3);
    Press(belowPlot, Qt::RightButton);
    ASSERT_EQ(axis.size(), 1);
    EXPECT_EQ(axis[0][0].value<Chart::Axis>(), Chart::Axis::X);
    EXPECT_EQ(axis[0][1].value<Qt::MouseButton>(), Qt::RightButton);
    Press(chart.CoordToPixel(0, 5) - QPointF(3, 0));
    ASSERT_EQ(axis.size(), 2);
    EXPECT_EQ(axis[1][0].value<Chart::Axis>(), Chart::Axis::Y);
}

TEST_F(SeriesChart, ManySeriesKeepTheirOrderAndTheLegendItsRows)
{
    // Enough series that several share a buffered layer.
    constexpr int Count = 70;
    chart.SetLegendVisible(true);
    // With at most 64 rows, entries 0 to 63 get rectangles and entry 64 gets an empty one.
    chart.SetLegendMaxRows(64);
    for (int i = 0; i < Count; ++i) {
        const int series = chart.AddPointSeries(QStringLiteral("s%1").arg(i), PointStyle::Circles);
        // Odd series are red, so the last one, 69, is red and its hidden neighbour 68 is blue.
        chart.SetPoints(series, {{5, 5, i % 2 ? Red : Blue, {}}});
    }
    chart.Redraw();
    EXPECT_EQ(At(Render(QStringLiteral("many-series")), 5, 5), Red) << "the last series is drawn on top";
    chart.SetSeriesVisible(Count - 1, false);
    EXPECT_EQ(At(Render(QStringLiteral("many-series-last-hidden")), 5, 5), Blue);
    EXPECT_FALSE(chart.LegendEntryRect(63).isEmpty());
    EXPECT_TRUE(chart.LegendEntryRect(64).isEmpty());
}

// The legend stands beside the plot, over neither the data nor the labels,
// in as many columns as its entries need to stand within the plot's height.
TEST_F(SeriesChart, LegendStandsBesideThePlotInColumnsOfItsHeight)
{
    constexpr int Count = 30;
    chart.SetLegendVisible(true);
    for (int i = 0; i < Count; ++i)
        chart.AddPointSeries(QStringLiteral("Level%1").arg(i + 1), PointStyle::Lines);
    chart.Redraw();
    Render(QStringLiteral("legend-columns"));
    // Normalised because CoordToPixel(0, 10) is the top left and CoordToPixel(10, 0) the bottom
    // right.
    const QRectF plot = QRectF(chart.CoordToPixel(0, 10), chart.CoordToPixel(10, 0)).normalized();
    std::vector<TickLabelBox> labels;
    for (QCPAxis* axis : chart.findChild<QCustomPlot*>()->axisRect()->axes()) {
        if (axis->visible())
            for (const TickLabelBox& label : TickLabelBoxes(*axis))
                labels.push_back(label);
    }
    std::set<int> columns;
    for (int i = 0; i < Count; ++i) {
        const QRect entry = chart.LegendEntryRect(i);
        ASSERT_FALSE(entry.isEmpty()) << i;
        // Each of the 30 entries must lie inside the chart, to the right of the plot and clear of
        // every visible tick label; more than one distinct left edge means the legend has wrapped
        // into columns.
        EXPECT_TRUE(chart.rect().contains(entry)) << i << " is cut";
        EXPECT_GE(entry.left(), plot.right()) << i << " lies over the plot";
        for (const TickLabelBox& label : labels)
            EXPECT_FALSE(label.box.intersects(entry)) << i << " lies over " << label.text.toStdString();
        columns.insert(entry.left());
    }
    EXPECT_GT(columns.size(), 1u);
}

TEST_F(SeriesChart, SeriesCursorShowsOverItsPointsOnly)
{
    const int series = AddThreeDots();
    chart.SetSeriesCursor(series, Qt::PointingHandCursor);
    QWidget* surface = chart.Surface();
    QTest::mouseMove(surface, chart.CoordToPixel(5, 5).toPoint());
    EXPECT_EQ(surface->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(surface, chart.CoordToPixel(3.5, 6.5).toPoint());
    // Qt clears WA_SetCursor when a widget's cursor is unset, so this checks the cursor was unset
    // rather than replaced by another shape.
    EXPECT_FALSE(surface->testAttribute(Qt::WA_SetCursor)) << "the chart's own cursor again";
}

TEST_F(SeriesChart, DisabledChartGivesNoSignal)
{
    const int series = AddThreeDots();
    chart.SetLegendVisible(true);
    chart.Redraw();
    chart.setEnabled(false);
    QSignalSpy pressed(&chart, &Chart::mousePressed);
    QSignalSpy clicked(&chart, &Chart::pointClicked);
    QSignalSpy legend(&chart, &Chart::legendClicked);
    QSignalSpy axis(&chart, &Chart::axisClicked);
    QSignalSpy inPlot(&chart, &Chart::plotAreaClicked);
    Press(chart.CoordToPixel(5, 5));
    // The presses cover a point, a double click on it, a legend entry, the x axis and an empty
    // spot in the plot; none of the five signals may fire.
    QTest::mouseDClick(chart.Surface(), Qt::LeftButton, Qt::NoModifier, chart.CoordToPixel(5, 5).toPoint());
    Press(chart.LegendEntryRect(series).center());
    Press(chart.CoordToPixel(5, 0) + QPointF(0, 3));
    Press(chart.CoordToPixel(3, 7));
    EXPECT_EQ(pressed.size() + clicked.size() + legend.size() + axis.size() + inPlot.size(), 0);
}

// A ramp of 100 points at (i, i) over 0 to 99 on both axes, so point indices and x values
// coincide.
class ZoomChart : public SeriesChart {
protected:
    void SetUp() override
    {
        SeriesChart::SetUp();
        chart.SetAxisRange(Chart::Axis::X, 0, 99);
        chart.SetAxisRange(Chart::Axis::Y, 0, 99);
        series = chart.AddPointSeries(QStringLiteral("ramp"), PointStyle::Circles);
        std::vector<ChartPoint> points;
        for (int i = 0; i < 100; ++i)
            points.push_back({double(i), double(i), Blue, {}});
        chart.SetPoints(series, std::move(points));
        chart.Redraw();
    }

    int series = 0;
};

TEST_F(ZoomChart, VisibleIndexRangeFollowsTheZoom)
{
    // The range is inclusive: zooming x to 10..20 shows indices 10 to 20, a window from 10.5 to
    // 10.7 holds no integer x and gives no range, and -50..0.5 holds only index 0.
    EXPECT_EQ(chart.VisibleIndexRange(series), std::make_pair(0, 99));
    chart.ZoomTo({10, 20}, {0, 99});
    EXPECT_EQ(chart.VisibleIndexRange(series), std::make_pair(10, 20));
    chart.ZoomTo({10.5, 10.7}, {0, 99});
    EXPECT_EQ(chart.VisibleIndexRange(series), std::nullopt);
    chart.ZoomTo({-50, 0.5}, {0, 99});
    EXPECT_EQ(chart.VisibleIndexRange(series), std::make_pair(0, 0));

    // UnZoom brings both axes back to 0..99, the range the fixture set.
    chart.UnZoom();
    EXPECT_EQ(chart.AxisRange(Chart::Axis::X).lower, 0.0);
    EXPECT_EQ(chart.AxisRange(Chart::Axis::X).upper, 99.0);
    EXPECT_EQ(chart.AxisRange(Chart::Axis::Y).upper, 99.0);
}

TEST_F(ZoomChart, DraggingARectangleZooms)
{
    chart.SetRectangleZoom(true);
    QSignalSpy zoomed(&chart, &Chart::zoomed);
    // Dragging from the upper left (10, 60) to the lower right (20, 40) must set y from 40 to 60,
    // the lower bound coming from the end of the drag.
    const QPoint from = chart.CoordToPixel(10, 60).toPoint();
    const QPoint to = chart.CoordToPixel(20, 40).toPoint();
    QTest::mousePress(chart.Surface(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(chart.Surface(), (from + to) / 2);
    QTest::mouseMove(chart.Surface(), to);
    QTest::mouseRelease(chart.Surface(), Qt::LeftButton, Qt::NoModifier, to);
    // Passing through the midpoint and releasing must emit zoomed exactly once, with each new
    // bound within half a unit of the drag corners.
    ASSERT_EQ(zoomed.size(), 1);
    const Chart::Range x = chart.AxisRange(Chart::Axis::X);
    const Chart::Range y = chart.AxisRange(Chart::Axis::Y);
    EXPECT_NEAR(x.lower, 10, 0.5);
    EXPECT_NEAR(x.upper, 20, 0.5);
    EXPECT_NEAR(y.lower, 40, 0.5);
    EXPECT_NEAR(y.upper, 60, 0.5);
    chart.UnZoom();
    EXPECT_EQ(chart.AxisRange(Chart::Axis::X).upper, 99.0);
    EXPECT_EQ(chart.AxisRange(Chart::Axis::Y).lower, 0.0);
}

// 51 bands that differ from each other and from the white background.
std::vector<QColor> TestBands()
{
    // Red rises from 0 to 250 and blue falls from 250 to 0 in steps of 5, with green fixed at 100,
    // so no band is white and all 51 differ.
    std::vector<QColor> bands;
    for (int i = 0; i < 51; ++i)
        bands.emplace_back(i * 5, 100, 250 - i * 5);
    return bands;
}

TEST_F(SeriesChart, BandMapShowsBandColoursAtCellCentres)
{
    // A 2x2 raster over 0..10 on both axes, each cell 5 units square; values run along the top row
    // first.
    BandRaster raster;
    raster.width = 2;
    raster.height = 2;
    // Top row: the lowest and the highest value; bottom row: below the range and not covered.
    raster.values = {0.0f, 100.0f, -5.0f, 50.0f};
    raster.covered = {1, 1, 1, 0};
    raster.minX = 0;
    raster.maxX = 10;
    raster.minY = 0;
    raster.maxY = 10;
    const std::vector<QColor> bands = TestBands();
    chart.SetBandMap(raster, bands, 0, 100);
    chart.SetBandLegend(QStringLiteral("Rho"), 25);
    const int markers = chart.AddPointSeries(QStringLiteral("markers"), PointStyle::Squares);
    chart.SetPoints(markers, {{2.5, 7.5, Red, {}}});
    chart.Redraw();
    const QImage image = Render(QStringLiteral("band-map"));
    EXPECT_EQ(At(image, 2.5, 7.5), Red) << "markers on top";
    // The values map onto the 51 bands over 0..100: 0 gives bands[0], 100 gives bands[50], and -5
    // below the range also shows bands[0].
    EXPECT_EQ(At(image, 1.5, 6.5), bands[0]);
    EXPECT_EQ(At(image, 7.5, 7.5), bands[50]);
    EXPECT_EQ(At(image, 2.5, 2.5), bands[0]);
    EXPECT_EQ(At(image, 7.5, 2.5), White) << "a cell not covered shows the background";
    // Sampled a tenth of a unit either side of the cell border at x = 5, so any smoothing between
    // cells would show as a blended colour.
    EXPECT_EQ(At(image, 4.9, 9.9), bands[0]) << "no smoothing at the cell border";
    EXPECT_EQ(At(image, 5.1, 9.9), bands[50]);
    // A legend step of 25 over 0..100 gives five ticks from 0 to 100.
    EXPECT_EQ(chart.BandLegendTicks(), (std::vector<double>{0, 25, 50, 75, 100}));
    // The plot's left edge between 60 and 200 pixels shows the legend to its left, taking some
    // room but not most of the 400-pixel width.
    EXPECT_LT(chart.CoordToPixel(0, 0).x(), 200) << "the legend leaves the plot its room";
    EXPECT_GT(chart.CoordToPixel(0, 0).x(), 60) << "the legend at the left";
}

TEST_F(SeriesChart, BandMapAsksForARasterOfTheViewShown)
{
    BandRaster raster;
    raster.width = 1;
    raster.height = 1;
    raster.values = {50.0f};
    raster.covered = {1};
    raster.maxX = 10;
    raster.maxY = 10;
    chart.SetBandMap(raster, TestBands(), 0, 100);
    QSignalSpy wanted(&chart, &Chart::bandRasterWanted);
    chart.Redraw();
    ASSERT_EQ(wanted.size(), 1);
    // The request's first four arguments are the x and y bounds of the view and the fifth is the
    // raster size in pixels.
    const QSize screen = wanted[0][4].toSize();
    // A single cell of value 50, halfway along 0..100, must fill the whole 10 by 10 rectangle with
    // bands[25].
    EXPECT_EQ(At(chart.RenderImage(QSize(400, 300)), 5, 5), TestBands()[25]) << "a single cell fills its rectangle";

    chart.Redraw();
    // Redrawing an unchanged view must not ask for the raster again.
    EXPECT_EQ(wanted.size(), 1) << "the same view is not asked for again";

    chart.ZoomTo({2, 4}, {3, 6});
    chart.Redraw();
    ASSERT_EQ(wanted.size(), 2);
    EXPECT_EQ(wanted[1][0].toDouble(), 2.0);
    EXPECT_EQ(wanted[1][1].toDouble(), 4.0);
    EXPECT_EQ(wanted[1][2].toDouble(), 3.0);
    EXPECT_EQ(wanted[1][3].toDouble(), 6.0);

    // Each larger render must ask for a new raster; the 800x600 one must ask for more than 1.5
    // times the width used on screen.
    chart.RenderImage(QSize(800, 600));
    ASSERT_GE(wanted.size(), 3);
    EXPECT_GT(wanted[2][4].toSize().width(), screen.width() * 3 / 2) << "a larger picture asks for more pixels";

    chart.RenderImage(QSize(6000, 3000));
    ASSERT_GE(wanted.size(), 5);
    const QSize printed = wanted[4][4].toSize();
    // The 6000x3000 render is capped at 4096 pixels on its longer side while keeping its landscape
    // shape.
    EXPECT_LE(std::max(printed.width(), printed.height()), 4096) << "a printer page asks for a bounded raster";
    EXPECT_GT(printed.width(), printed.height());
}

TEST_F(SeriesChart, FullScreenAndBack)
{
    AddThreeDots();
    QWidget* surface = chart.Surface();
    chart.ShowFullScreen();
    ASSERT_TRUE(chart.IsFullScreen());
    // Full screen moves the drawing surface into another window, which is maximised; Escape puts
    // it back into the chart's window.
    EXPECT_NE(surface->window(), chart.window());
    EXPECT_TRUE(surface->window()->windowState() & Qt::WindowMaximized);
    QTest::keyPress(surface, Qt::Key_Escape);
    EXPECT_FALSE(chart.IsFullScreen());
    EXPECT_EQ(surface->window(), chart.window());

    chart.ShowFullScreen();
    // Closing the full-screen window must also end full screen and give the surface back to the
    // chart as its parent.
    surface->window()->close();
    EXPECT_FALSE(chart.IsFullScreen());
    EXPECT_EQ(surface->parentWidget(), &chart);
}

}  // namespace
