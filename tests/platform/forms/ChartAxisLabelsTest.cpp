#include "platform/forms/Chart.h"
#include "platform/forms/ChartCornerLabels.h"
#include "tests/support/FormFit.h"
#include "tests/support/RenderReview.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <qcustomplot.h>
#include <tuple>
#include <gtest/gtest.h>

namespace {

using Scale = Chart::Scale;
// A tick label where the plotting library draws it: beside its tick, as large
// as its text in the axis' label font.
using Label = TickLabelBox;

struct AxisSpan {
    Scale scale;
    double lower;
    double upper;
};

struct RangeCase {
    const char* name;
    Scale scale;
    double lower;
    double upper;
    // The labels wanted at every size; none checked when empty.
    QStringList labels;
    double step = 0.0;
    std::function<QString(double)> format = {};
    // The y axis' own span, as the sounding window's depth beside its Rho;
    // the same as x when not given.
    std::optional<AxisSpan> y = {};
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

const RangeCase Ranges[] = {
    {"linear_tenth_of_a_decade", Scale::Linear, 100, 125.9, {}},
    {"linear_narrow", Scale::Linear, 99.999, 100.001, {}},
    {"linear_one_decade", Scale::Linear, 99.99, 1000.01, {}},
    {"linear_depths", Scale::Linear, 1, 10, {}},
    {"linear_ten_decades", Scale::Linear, 1e-4, 1e6, {}},
    {"linear_across_zero", Scale::Linear, -0.0005, 0.0005, {}},
    {"linear_millions", Scale::Linear, -2.5e6, 7.5e6, {}},
    {"linear_owner_step", Scale::Linear, 0, 1000, {}, 5.0},
    {"linear_owner_format", Scale::Linear, 0, 100000, {}, 0.0, [](double v) { return QStringLiteral("%1 m").arg(v); }},
    {"log_tenth_of_a_decade", Scale::Logarithmic, 100, 125.9, {}},
    {"log_half_a_decade", Scale::Logarithmic, 0.5, 1.6, {}},
    {"log_sounding_rho", Scale::Logarithmic, 99.99, 1000.01, {"100", "200", "500", "1000"}},
    {"log_depths", Scale::Logarithmic, 1, 10, {"1", "2", "5", "10"}},
    {"log_one_and_a_half_decades", Scale::Logarithmic, 2, 60, {}},
    {"log_two_decades", Scale::Logarithmic, 1, 100, {}},
    {"log_sounding_default", Scale::Logarithmic, 0.001, 1e6, {}},
    {"log_ten_decades", Scale::Logarithmic, 1e-5, 1e5, {}},
    // The sounding window's Rho beside its depths, where "1" over "100" or
    // "0.1" over "10" read as powers.
    {"sounding_rho_1_depth_100", Scale::Logarithmic, 1, 100000, {}, 0.0, {}, AxisSpan{Scale::Logarithmic, 100, 10000}},
    {"sounding_rho_1_depth_10", Scale::Logarithmic, 1, 1000, {}, 0.0, {}, AxisSpan{Scale::Logarithmic, 10, 1000}},
    {"sounding_rho_tenth_depth_10", Scale::Logarithmic, 0.1, 1000, {}, 0.0, {}, AxisSpan{Scale::Logarithmic, 10, 100}},
    {"sounding_rho_10_depth_1", Scale::Logarithmic, 10, 1000, {}, 0.0, {}, AxisSpan{Scale::Logarithmic, 1, 100}},
    {"sounding_rho_linear_depth", Scale::Logarithmic, 1, 1000, {}, 0.0, {}, AxisSpan{Scale::Linear, -3.7, 76.7}},
    {"from_zero_on_both", Scale::Linear, 0, 250, {}, 0.0, {}, AxisSpan{Scale::Linear, 0, 1000}},
};

const QSize Sizes[] = {{240, 180}, {947, 655}, {1600, 1000}};

// Whether the value is m times a power of ten, for one of the mantissas m.
bool OfMantissas(double value, std::initializer_list<int> mantissas)
{
    const double decade = std::pow(10.0, std::floor(std::log10(value) + 1e-9));
    return std::any_of(mantissas.begin(), mantissas.end(),
                       [&](int m) { return std::abs(value / decade - m) < 1e-6; });
}

// What each axis labels, beside where its labels stand (ChartFaults).
void CheckLabels(const QCPAxis& axis, const RangeCase& c, const AxisSpan& span, const QLocale& locale)
{
    const std::vector<Label> labels = TickLabelBoxes(axis);
    const bool horizontal = axis.orientation() == Qt::Horizontal;
    QStringList texts;
    for (const Label& label : labels)
        texts << label.text;
    SCOPED_TRACE((horizontal ? "horizontal axis: " : "vertical axis: ") + texts.join(QLatin1Char(' ')).toStdString());

    ASSERT_GE(labels.size(), 2u) << "a scale needs two labels to be read";
    if (!c.format) {
        for (const Label& label : labels) {
            EXPECT_NEAR(locale.toDouble(label.text), label.value, 1e-6 * (span.upper - span.lower))
                << label.text.toStdString() << " is not its tick";
        }
    }
    if (!c.labels.isEmpty()) {
        EXPECT_EQ(texts, c.labels);
    }
    if (c.step > 0.0) {
        for (const Label& label : labels) {
            EXPECT_EQ(std::fmod(label.value, c.step), 0.0) << label.value;
        }
    }
    const double decades = std::log10(span.upper / span.lower);
    if (span.scale != Scale::Logarithmic || decades < 1.0)
        return;
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const Label& l) { return OfMantissas(l.value, {1}); }))
        << "a decade is labelled";
    for (const Label& label : labels) {
        const bool readable = decades >= 2.0 ? OfMantissas(label.value, {1}) : OfMantissas(label.value, {1, 2, 5});
        EXPECT_TRUE(readable) << label.value << (decades >= 2.0 ? " is no decade" : " is not 1, 2 or 5 times a decade");
    }
}

class AxisLabels : public ::testing::TestWithParam<std::tuple<RangeCase, QSize, bool>> {};

// Both axes of a chart over the ranges, shown, then resized to the window's
// size: the labels follow the size without a word from the owner, and meet
// neither each other nor those of the other axis at the corners.
TEST_P(AxisLabels, NeverRunIntoEachOther)
{
    const auto& [c, size, xAtTop] = GetParam();
    Chart chart;
    chart.resize(400, 300);
    chart.SetTitle(QStringLiteral("Axis labels"));
    chart.SetXAxisAtTop(xAtTop);
    const AxisSpan xSpan{c.scale, c.lower, c.upper};
    const AxisSpan ySpan = c.y.value_or(xSpan);
    for (const Chart::Axis axis : {Chart::Axis::X, Chart::Axis::Y}) {
        const AxisSpan& span = axis == Chart::Axis::X ? xSpan : ySpan;
        chart.SetAxisTitle(axis, QStringLiteral("value"));
        chart.SetAxisScale(axis, span.scale);
        chart.SetAxisRange(axis, span.lower, span.upper);
        chart.SetTickStep(axis, c.step);
        if (c.format)
            chart.SetTickFormat(axis, c.format);
    }
    chart.SetAxisReversed(Chart::Axis::Y, xAtTop);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.Redraw();
    chart.resize(size);
    auto* plot = chart.findChild<QCustomPlot*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->viewport().size() == size; }));
    QCoreApplication::processEvents();
    KeepForReview(chart.RenderImage(), QStringLiteral("axis-labels-%1-%2x%3%4")
                                           .arg(QLatin1String(c.name))
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(xAtTop ? QStringLiteral("-top") : QString()));

    QList<QCPAxis*> shown;
    for (QCPAxis* axis : plot->axisRect()->axes()) {
        if (axis->visible())
            shown << axis;
    }
    ASSERT_EQ(shown.size(), 2);
    for (QCPAxis* axis : shown)
        CheckLabels(*axis, c, axis->orientation() == Qt::Horizontal ? xSpan : ySpan, plot->locale());
    // Labels stand as far apart as those of one axis do along it, whether of
    // one axis or of two where they meet (so that none reads as the power of
    // another), and none is cut.
    const QStringList faults = ChartFaults(*plot);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<AxisLabels::ParamType>& info)
{
    const auto& [c, size, xAtTop] = info.param;
    return std::string(c.name) + "_" + std::to_string(size.width()) + "x" + std::to_string(size.height()) + (xAtTop ? "_top" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, AxisLabels,
                         ::testing::Combine(::testing::ValuesIn(Ranges), ::testing::ValuesIn(Sizes), ::testing::Bool()), CaseName);

// The places the checks above measure are where the labels are drawn: every
// dark pixel outside the plot area belongs to a label, and every label has some.
TEST(TickLabelPlaces, HoldTheDrawnLabels)
{
    for (const bool xAtTop : {false, true}) {
        SCOPED_TRACE(xAtTop ? "x axis at the top" : "x axis at the bottom");
        Chart chart;
        chart.resize(500, 360);
        chart.SetXAxisAtTop(xAtTop);
        chart.SetAxisScale(Chart::Axis::X, Scale::Logarithmic);
        chart.SetAxisRange(Chart::Axis::X, 1, 1000);
        chart.SetAxisRange(Chart::Axis::Y, 0, 1000);
        chart.SetAxisReversed(Chart::Axis::Y, xAtTop);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        chart.Redraw();
        auto* plot = chart.findChild<QCustomPlot*>();
        const QImage image = chart.RenderImage().convertToFormat(QImage::Format_RGB32);
        std::vector<Label> labels;
        for (QCPAxis* axis : plot->axisRect()->axes()) {
            if (axis->visible())
                for (const Label& label : TickLabelBoxes(*axis))
                    labels.push_back(label);
        }
        ASSERT_GE(labels.size(), 4u);
        const QRect area = plot->axisRect()->rect().adjusted(-1, -1, 1, 1);
        std::vector<int> inked(labels.size(), 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) > 128 || area.contains(x, y))
                    continue;
                const QPointF centre(x + 0.5, y + 0.5);
                const auto holder = std::find_if(labels.begin(), labels.end(), [&](const Label& l) {
                    return l.box.adjusted(-1, -1, 1, 1).contains(centre);
                });
                ASSERT_NE(holder, labels.end()) << "ink at " << x << ", " << y << " outside every label";
                ++inked[std::size_t(holder - labels.begin())];
            }
        }
        for (std::size_t i = 0; i < labels.size(); ++i)
            EXPECT_GT(inked[i], 0) << labels[i].text.toStdString() << " is not drawn where measured";
    }
}

// The colour legend's ticks at every step where they stand apart, at
// multiples of it where they would not.
TEST(BandLegendLabels, TakeMultiplesOfTheStepWhereTheyWouldRunIntoEachOther)
{
    Chart chart;
    chart.resize(400, 160);
    chart.SetAxisRange(Chart::Axis::X, 0, 10);
    chart.SetAxisRange(Chart::Axis::Y, 0, 10);
    BandRaster raster;
    raster.width = raster.height = 2;
    raster.values = {0, 1, 2, 3};
    raster.covered = {1, 1, 1, 1};
    raster.maxX = raster.maxY = 10;
    chart.SetBandMap(raster, {Qt::blue, Qt::green, Qt::red}, 0, 1000);
    chart.SetBandLegend(QStringLiteral("Rho"), 50);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.Redraw();
    KeepForReview(chart.RenderImage(), QStringLiteral("band-legend-crowded"));

    auto* legend = chart.findChild<QCPColorScale*>();
    ASSERT_TRUE(legend);
    const std::vector<Label> labels = TickLabelBoxes(*legend->axis());
    ASSERT_GE(labels.size(), 2u);
    for (std::size_t i = 0; i + 1 < labels.size(); ++i)
        EXPECT_FALSE(labels[i].box.intersects(labels[i + 1].box)) << labels[i].text.toStdString();
    for (const Label& label : labels)
        EXPECT_EQ(std::fmod(label.value, 50.0), 0.0) << label.value;

    chart.resize(400, 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.BandLegendTicks().size() == 21; }))
        << "every step on a tall legend, found " << chart.BandLegendTicks().size();
}

}  // namespace
