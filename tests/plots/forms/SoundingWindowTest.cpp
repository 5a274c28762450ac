/*
 * Drives TViewSoundingFrm, a window that plots sounding points on Chart1, against a HeadlessHost
 * loaded with 48 synthetic records. ShowMulti plots the rows the host keeps, and
 * EnterRejectionMode lets clicks mark points. ApplyFilterClick then writes the marks back to the
 * host: the rows become ignored, changed and not kept, and the host's saved flag is cleared.
 * ShowRejection brings the window into this clickable state at a fixed size and redraws it, so
 * that pixel lookups match what a click hits. IndexOfRow maps a data row to its position in the
 * plotted points.
 */
#include "plots/forms/TViewSoundingFrm.h"

#include "common/TKytralVorlex.h"
#include "platform/forms/Chart.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/BitmapFile.h"
#include "tests/support/RenderReview.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Sounding::Mark;

class SoundingWindow : public ::testing::Test {
protected:
    SoundingWindow()
    {
        // Four levels of a dipole-dipole line; every tenth row far above the others.
        auto data = std::make_unique<TKytralVorlex>();
        // For level L, with a = 5i, the electrodes stand at A = a, B = a + 5, M = a + 5(L + 1) and
        // N = a + 5(L + 2). With twelve rows per level, only i = 3 meets i % 10 == 3. So each
        // level has one Rho of 4000, the other rows run from 100 to 111, and the data hold four
        // outliers in 48 rows.
        for (int level = 1; level <= 4; ++level) {
            for (int i = 0; i < 12; ++i) {
                TQuintMesure& r = *data->AppendRecord();
                r.HasXyz = 1;
                const float a = 5.0f * float(i);
                r.xA = a, r.xB = a + 5.0f, r.xM = a + 5.0f * float(level + 1), r.xN = a + 5.0f * float(level + 2);
                r.Rho = (i % 10 == 3) ? 4000.0f : 100.0f + float(i);
            }
        }
        host.Load(std::move(data));
        // Starting from saved = true lets OkRejectsTheMarkedRowsAndCommitsThem see
        // ApplyFilterClick clear the flag.
        host.saved = true;
        frm.SetHost(&host);
    }

    void ShowRejection()
    {
        frm.ShowMulti(Sounding::MultiPoints(*host.data, host.rows));
        frm.EnterRejectionMode(QStringLiteral("Exteminate bad data point..."));
        // A fixed size and the wait for exposure make the rendered chart's geometry stable before
        // pixels are read or clicked.
        frm.resize(947, 655);
        frm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
        // Redraw refreshes RenderImage and the coordinate mapping so that CoordToPixel lands on
        // the drawn point.
        frm.Chart1->Redraw();
    }

    // A linear search over the plotted points; -1 means the row isn't plotted.
    int IndexOfRow(int row) const
    {
        for (std::size_t i = 0; i < frm.Points().size(); ++i) {
            if (frm.Points()[i].row == row)
                return int(i);
        }
        return -1;
    }

    HeadlessHost host;
    // Declared after host, so frm is built from the already constructed host.ui and is destroyed
    // before host.
    TViewSoundingFrm frm{&host.ui};
};

TEST_F(SoundingWindow, MultiSoundingHoldsEveryKeptRowAndTakesNoClicks)
{
    // One row dropped from 48 leaves 47 points, and row 5 must be absent.
    host.rows[5].Kept = false;
    frm.ShowMulti(Sounding::MultiPoints(*host.data, host.rows));
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Multi Sounding"));
    EXPECT_EQ(frm.Chart1->PointCount(0), 47);
    EXPECT_EQ(IndexOfRow(5), -1);
    // The multi-sounding view takes no clicks: the chart is disabled and the filter panel is
    // hidden.
    EXPECT_FALSE(frm.Chart1->isEnabled());
    EXPECT_FALSE(frm.FilterPanel->isVisibleTo(&frm));
    // Labels are the rows, x ascends.
    for (int i = 1; i < frm.Chart1->PointCount(0); ++i)
        EXPECT_LE(frm.Chart1->Point(0, i - 1).x, frm.Chart1->Point(0, i).x);
    EXPECT_EQ(frm.Chart1->Point(0, IndexOfRow(7)).label, QStringLiteral("7"));
}

TEST_F(SoundingWindow, ClickedPointChangesColourOnTheChart)
{
    ShowRejection();
    // Row 14 is level 2 with i = 2, so Rho is 102, an ordinary point drawn blue until the click
    // marks it. After the click it is drawn red and the status text shows " / ".
    const int index = IndexOfRow(14);
    const ChartPoint& p = frm.Chart1->Point(0, index);
    const QPoint at = frm.Chart1->CoordToPixel(p.x, p.y).toPoint();
    EXPECT_EQ(frm.Chart1->RenderImage().pixelColor(at), QColor(0, 0, 255));
    QTest::mouseClick(frm.Chart1->Surface(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(frm.Points()[std::size_t(index)].mark, Mark::Marked);
    const QImage image = KeepForReview(frm.grab().toImage(), QStringLiteral("sounding_rejection"));
    EXPECT_EQ(frm.Chart1->RenderImage().pixelColor(at), QColor(255, 0, 0));
    EXPECT_TRUE(frm.StatusText().contains(QStringLiteral(" / ")));
}

TEST_F(SoundingWindow, OkRejectsTheMarkedRowsAndCommitsThem)
{
    ShowRejection();
    // SpeedButton1Click marks points by itself; every row it marks must be one of the Rho 4000
    // outliers.
    frm.SpeedButton1Click();
    std::vector<int> red;
    for (const auto& p : frm.Points()) {
        if (p.mark == Mark::Marked)
            red.push_back(p.row);
    }
    ASSERT_FALSE(red.empty());
    for (int row : red)
        EXPECT_FLOAT_EQ(host.data->Record(row)->Rho, 4000.0f) << row;
    // Applying hides the window and clears saved. It sets Ignored, FChanged and Kept = false on
    // each marked row, and the rows stay rejected after a refresh.
    frm.ApplyFilterClick();
    EXPECT_FALSE(frm.isVisible());
    EXPECT_FALSE(host.saved);
    for (int row : red) {
        EXPECT_NE(host.data->Record(row)->Ignored, 0) << row;
        EXPECT_TRUE(host.data->FChanged[std::size_t(row)]) << row;
        EXPECT_FALSE(host.rows[std::size_t(row)].Kept) << row;
    }
    // The flags are in the file image: read back, the rows stay rejected.
    host.RefreshDisplay(true);
    for (int row : red)
        EXPECT_FALSE(host.rows[std::size_t(row)].Kept) << row;
    EXPECT_EQ(host.data->CountKept(host.rows), 48 - int(red.size()));
}

TEST_F(SoundingWindow, OkOnAZoomedChartRejectsOnlyTheVisiblePoints)
{
    ShowRejection();
    // Every point is marked, then the zoom keeps Rho 100 to 106 in view. Per level these are i =
    // 0, 1, 2, 4, 5, 6, because i = 3 is at 4000: six rows per level, 4 × 6 = 24 rejected.
    for (std::size_t i = 0; i < frm.Points().size(); ++i)
        frm.Chart1ClickSeries(int(i));
    // Only the resistivities from 100 to 106 stay in view.
    frm.Chart1->ZoomTo({99.5, 106.5}, frm.Chart1->AxisRange(Chart::Axis::Y));
    frm.ApplyFilterClick();
    int rejected = 0;
    for (int row = 0; row < host.data->RecordCount(); ++row) {
        const float rho = host.data->Record(row)->Rho;
        const bool inView = rho >= 100.0f && rho <= 106.0f;
        EXPECT_EQ(host.data->Record(row)->Ignored != 0, inView) << row;
        rejected += inView;
    }
    EXPECT_EQ(rejected, 4 * 6);
}

TEST_F(SoundingWindow, EmptySoundingsKeepTheDefaultRanges)
{
    // With no points the axes keep their defaults. For the single view X runs from 0.01 to 1e6 and
    // Y starts at 0.1; for an empty multi view X starts at 0.001.
    frm.ShowSingle({}, QStringLiteral("Sounding at 0 m"));
    EXPECT_DOUBLE_EQ(frm.Chart1->AxisRange(Chart::Axis::X).lower, 0.01);
    EXPECT_DOUBLE_EQ(frm.Chart1->AxisRange(Chart::Axis::X).upper, 1000000.0);
    EXPECT_DOUBLE_EQ(frm.Chart1->AxisRange(Chart::Axis::Y).lower, 0.1);
    for (auto& row : host.rows)
        row.Kept = false;
    frm.ShowMulti(Sounding::MultiPoints(*host.data, host.rows));
    EXPECT_DOUBLE_EQ(frm.Chart1->AxisRange(Chart::Axis::X).lower, 0.001);
    EXPECT_DOUBLE_EQ(frm.Chart1->AxisRange(Chart::Axis::X).upper, 1000000.0);
}

TEST_F(SoundingWindow, LogarithmicBoxSwitchesTheDepthAxis)
{
    ShowRejection();
    // A logarithmic depth axis needs a lower bound above zero; a second click returns it to
    // linear.
    frm.CheckBox2->click();
    EXPECT_EQ(frm.Chart1->AxisScale(Chart::Axis::Y), Chart::Scale::Logarithmic);
    EXPECT_GT(frm.Chart1->AxisRange(Chart::Axis::Y).lower, 0.0);
    frm.CheckBox2->click();
    EXPECT_EQ(frm.Chart1->AxisScale(Chart::Axis::Y), Chart::Scale::Linear);
}

TEST_F(SoundingWindow, SaveWritesA24BitBitmap)
{
    ShowRejection();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sounding.bmp"));
    // One save dialog must open, with a bitmap filter first; ExpectBitmap24 then checks the
    // written file's format.
    host.ui.ExpectSave(path);
    frm.BitBtn1Click();
    ASSERT_EQ(host.ui.FileDialogsShown().size(), 1u);
    EXPECT_EQ(host.ui.FileDialogsShown()[0].fileTypes[0].description, QStringLiteral("bitmap (.bmp)"));
    ExpectBitmap24(path);
}

}  // namespace
