// The 3D window on a platform without OpenGL: the notice in place of the view,
// and everything but the view still working.
#include "plots/forms/TPlotFrm.h"

#include "platform/forms/Chart3D.h"
#include "processing/forms/TBarPlotColorScaleFrm.h"
#include "processing/forms/TBarPlotFrm.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/SurveyBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class PlotFrm3D : public ::testing::Test {
protected:
    // Thirteen electrodes on one level give ten rows, with Rho 10 to 100 and M 1 to 10 in steps of
    // one row.
    PlotFrm3D()
    {
        host.Load(SurveyBuilder()
                      .Electrodes(13, 5.0f)
                      .Levels(1)
                      .Each([](int row, TQuintMesure& r) {
                          r.Rho = 10.0f * float(row + 1);
                          r.M = float(row + 1);
                      })
                      .Build());
    }
    HeadlessHost host;
    TPlotFrm frm{nullptr, &host.ui};
};

TEST_F(PlotFrm3D, OffscreenShowsTheNoticeAndStillBuilds)
{
    // The notice is only shown without OpenGL, so running on a platform that has it would test
    // nothing.
    ASSERT_FALSE(Chart3D::OpenGLAvailable()) << "this test runs on the offscreen platform";
    frm.show();
    frm.ShowData(host, 0);
    ASSERT_NE(frm.Pe3do1->Notice(), nullptr);
    EXPECT_EQ(frm.Pe3do1->Notice()->text(), QStringLiteral("The 3D view needs OpenGL."));
    EXPECT_TRUE(frm.RenderImage(QSize(1000, 700)).isNull());
    // Ten rows give ten points, and the value range is their Rho, 10 to 100.
    EXPECT_EQ(frm.Model().points.size(), 10u);
    EXPECT_EQ(frm.FValueMin, 10.0);
    EXPECT_EQ(frm.FValueMax, 100.0);
    EXPECT_EQ(frm.MainTitle(), QStringLiteral("3D Rho speudo section"));
    EXPECT_EQ(frm.DataValueTxt->text(), QStringLiteral("Click on graph point to get value"));
    EXPECT_TRUE(frm.SplitView1->isVisible());
    EXPECT_EQ(host.longRuns, 1);
    // Printing and exporting need the view; without it they ask nothing.
    frm.ExportBtnClick();
    frm.PrintBtnClick();
}

TEST_F(PlotFrm3D, ClickedPointShowsItsRowsLabel)
{
    frm.ShowData(host, 1);
    EXPECT_EQ(frm.MainTitle(), QStringLiteral("3D Ip speudo section"));
    // M 10 on 1..10 is at the top of the ramp: the last ramp series, alone.
    const ColourSeries& series = frm.PointSeries();
    const int top = kRampSeries - 1;
    ASSERT_EQ(series.members[std::size_t(top)], std::vector<int>{9});
    // Counting the non-empty series below the top one gives the top series' index among the series
    // that hold points, which is the index passed to the hot-spot handler.
    int chartSeries = 0;
    for (int s = 0; s < top; ++s)
        chartSeries += series.members[std::size_t(s)].empty() ? 0 : 1;
    frm.mPlotDataHotSpot(chartSeries, 0);
    const QString decimal = NumberSeparators::Regional().decimal;
    EXPECT_EQ(frm.DataValueTxt->text(), QStringLiteral("#9    M =10") + decimal + QStringLiteral("0"));
}

TEST_F(PlotFrm3D, ElectrodeClickShowsNothing)
{
    // With electrodes shown, the 13 electrodes take subsets 0 to 12, so subset 0 is an electrode
    // and its click must leave the label empty.
    frm.ShowElectrodes->setChecked(true);
    frm.ShowData(host, 0);
    EXPECT_EQ(frm.Model().FirstPointSubset(), 13);
    frm.mPlotDataHotSpot(0, 4);
    EXPECT_EQ(frm.DataValueTxt->text(), QString());
}

TEST_F(PlotFrm3D, ApplyRebuildsOverTheChosenRange)
{
    frm.show();
    frm.ShowData(host, 0);
    TBarPlotFrm* bar = frm.BarPlotColorScaleFrm1->BarPlot;
    // The bounds are typed reversed; Apply is expected to swap them back to 20 and 80.
    bar->MinEdit->setText(QStringLiteral("80"));
    bar->MaxEdit->setText(QStringLiteral("20"));
    frm.ApplyMinMaxButtonClick();
    // Rows below 20 and above 80 take the darker ends.
    const ColourSeries& series = frm.PointSeries();
    // Row 0 (Rho 10) lies below 20 and goes to series kRampSeries; rows 8 and 9 (Rho 90, 100) lie
    // above 80 and go to kRampSeries + 1.
    EXPECT_EQ(series.members[std::size_t(kRampSeries)], std::vector<int>{0});
    EXPECT_EQ(series.members[std::size_t(kRampSeries + 1)], (std::vector<int>{8, 9}));
    EXPECT_EQ(bar->MinEdit->text().toDouble(), 20.0);
    EXPECT_EQ(bar->MaxEdit->text().toDouble(), 80.0);
    // Reset restores the full range, so neither out-of-range series holds any row.
    frm.ResetClick();
    EXPECT_TRUE(frm.PointSeries().members[std::size_t(kRampSeries)].empty());
    EXPECT_TRUE(frm.PointSeries().members[std::size_t(kRampSeries + 1)].empty());
}

TEST_F(PlotFrm3D, HistogramHiddenForOneValueAndForNoPoint)
{
    frm.show();
    // All ten rows share Rho 42, a single value, so the histogram panel and Panel3 are hidden.
    for (int row = 0; row < 10; ++row)
        host.data->Record(row)->Rho = 42.0f;
    frm.ShowData(host, 0);
    EXPECT_FALSE(frm.SplitView1->isVisible());
    EXPECT_FALSE(frm.Panel3->isVisible());
    // Every point black, none of them NaN-coloured.
    EXPECT_EQ(frm.PointSeries().members.back().size(), 10u);

    // With no row kept there are no points, and the panel stays hidden.
    for (TRowKeepEntry& e : host.rows)
        e.Kept = false;
    frm.ShowData(host, 0);
    EXPECT_TRUE(frm.Model().points.empty());
    EXPECT_FALSE(frm.SplitView1->isVisible());
}

TEST_F(PlotFrm3D, ReplacedDataSetEmptiesTheWindowAndButtonsDoNotBringItBack)
{
    frm.show();
    frm.ShowData(host, 0);
    // The data set is removed before DataSetReplaced, so the window empties.
    host.Load(nullptr);
    frm.DataSetReplaced();
    EXPECT_TRUE(frm.Model().points.empty());
    // New data is loaded, but the topography button and the point-size slider must not rebuild
    // from it.
    host.Load(SurveyBuilder().Electrodes(13, 5.0f).Levels(1).Build());
    frm.ShowTopo->click();
    frm.PointSizeTrBar->setValue(3);
    EXPECT_TRUE(frm.Model().points.empty());
    EXPECT_FALSE(frm.SplitView1->isVisible());
}

TEST_F(PlotFrm3D, ZoomButtonsAndWheelStopAtTheEnds)
{
    // The zoom starts at -24; fifteen plus clicks stop at -14, and thirty wheel steps out stop at
    // -34.
    EXPECT_EQ(frm.ZDistance(), -24);
    for (int i = 0; i < 15; ++i)
        frm.ZoomPlusBtn->click();
    EXPECT_EQ(frm.ZDistance(), -14);
    for (int i = 0; i < 30; ++i)
        frm.FormMouseWheel(-120);
    EXPECT_EQ(frm.ZDistance(), -34);
    // A build resets the zoom.
    frm.ShowData(host, 0);
    EXPECT_EQ(frm.ZDistance(), -24);
}

}  // namespace
