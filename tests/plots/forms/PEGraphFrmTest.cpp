/*
 * Drives the pseudo-section window through a headless host and checks what it lists, checks and
 * draws. Each test first calls Show, which loads a built survey and shows one quantity. It then
 * clicks tabs, section items, the scale dialog or the histogram buttons, and compares tabs, items,
 * checked rows, grid cells, markers, the value scale and the histogram bounds with values derived
 * from the survey. The fixture points the global GraphScaleFrm at its own dialog, so the window's
 * "Scale" button opens that dialog, which RunScaleDialog then scripts.
 */
#include "plots/forms/TPEGraphFrm.h"

#include "plots/forms/TGraphScaleFrm.h"
#include "processing/forms/TBarPlotColorScaleFrm.h"
#include "processing/forms/TBarPlotFrm.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderReview.h"
#include "tests/support/SurveyBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Markers per line are counted as records divided by this count, so it must match the Lines call
// below.
constexpr int kLines = 4;
constexpr float kLineSpacing = 10.0f;

// Four parallel lines along x, 10 m apart: each line is one XZ section. Rho
// grows with the line, so a section's cells tell which line they came from.
SurveyBuilder FourLines()
{
    // The line index is yA divided by the spacing, rounded: yA 20 gives 2, so Rho 120 and M 24.
    // The four lines thus carry Rho 100, 110, 120, 130 and M 20, 22, 24, 26, which are the
    // automatic bounds the tests expect.
    return SurveyBuilder().Electrodes(16, 5.0f).Levels(4).Lines(kLines, kLineSpacing).Each([](int, TQuintMesure& r) {
        r.Rho = 100.0f + 10.0f * std::round(r.yA / kLineSpacing);
        r.M = 20.0f + 2.0f * std::round(r.yA / kLineSpacing);
    });
}

class PEGraph : public ::testing::Test {
protected:
    // Members are built before this body runs, so scale exists when the global pointer is set to
    // it.
    PEGraph() { GraphScaleFrm = &scale; }

    // An ASSERT failing here only leaves this helper; the calling test goes on.
    void Show(const SurveyBuilder& survey, TPlotQuantity quantity = pqRho)
    {
        host.Load(survey.Build());
        frm.ShowQuantity(host, quantity);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    }

    QStringList Tabs() const
    {
        QStringList tabs;
        for (int i = 0; i < frm.TabPlane->count(); ++i)
            tabs << frm.TabPlane->tabText(i);
        return tabs;
    }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < frm.SectionGroup->count(); ++i)
            items << frm.SectionGroup->item(i)->text();
        return items;
    }
    std::vector<int> Checked() const
    {
        std::vector<int> checked;
        for (int i = 0; i < frm.SectionGroup->count(); ++i)
            if (frm.SectionGroup->item(i)->checkState() == Qt::Checked)
                checked.push_back(i);
        return checked;
    }
    // A set of distinct Z values of the non-null nodes: a single value tells which line's cells
    // are drawn.
    std::set<float> CellValues() const
    {
        std::set<float> values;
        for (const TSectionNode& node : frm.Grid().Nodes)
            if (!node.IsNull())
                values.insert(float(node.Z));
        return values;
    }
    void ClickItem(int index)
    {
        QListWidget* list = frm.SectionGroup;
        // The point is 4 px inside the item's right edge, away from its check box.
        const QRect rect = list->visualItemRect(list->item(index));
        // Right of the check box: a click on the item's text.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.right() - 4, rect.center().y()));
    }
    void ClickTab(int index)
    {
        QTest::mouseClick(frm.TabPlane, Qt::LeftButton, Qt::NoModifier, frm.TabPlane->tabRect(index).center());
    }
    // The colour drawn a few pixels right of a measurement's marker, clear of
    // the marker itself.
    QColor ColourBeside(const TSectionMarker& marker, const QString& reviewName)
    {
        // Redraw first, so the picture holds the current colours and not an earlier drawing.
        frm.PESGraph1->Redraw();
        const QImage image = KeepForReview(frm.PESGraph1->RenderImage(), reviewName);
        // Six pixels right of the marker lands on the cell colour rather than the marker's own.
        const QPointF at = frm.PESGraph1->CoordToPixel(marker.X, marker.Y) + QPointF(6, 0);
        return image.pixelColor(at.toPoint());
    }
    // Runs the scale dialog from the "Scale" button; script acts on it while it is up.
    void RunScaleDialog(std::function<void(TGraphScaleFrm&)> script)
    {
        // The handler must be registered before the click, because the click does not return until
        // the modal dialog closes; rejecting a dialog the script left open is what lets it return.
        WhenModalShown([script](QWidget* modal) {
            auto* dialog = qobject_cast<TGraphScaleFrm*>(modal);
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        frm.FilterBtn->click();
    }
    // AutoScaleRb is clicked only while it is checked, then the bounds are typed and BitBtn1
    // confirms them.
    static void Manual(TGraphScaleFrm& dialog, const QString& min, const QString& max)
    {
        if (dialog.AutoScaleRb->isChecked())
            dialog.AutoScaleRb->click();
        dialog.MinEdt->setText(min);
        dialog.MaxEdt->setText(max);
        dialog.BitBtn1->click();
    }
    const TValueScale& Scale() const { return frm.Grid().Scale; }

    HeadlessHost host;
    // The window and the scale dialog share host.ui, so messages from either are matched against
    // the same expectations.
    TPEGraphFrm frm{nullptr, &host.ui};
    TGraphScaleFrm scale{nullptr, &host.ui};
};

TEST_F(PEGraph, RhoOnLinesAlongXShowsTheFirstYSection)
{
    Show(FourLines().Each([](int row, TQuintMesure& r) {
        // row % 50 * 3.5 spans 0 to 171.5, so Rho runs from 12.3 to 183.8, and the expected bounds
        // 12 and 184 are that range widened to whole numbers.
        r.Rho = 12.3f + float(row % 50) * 3.5f;  // 12.3 .. 183.8
    }));
    EXPECT_EQ(Tabs(), (QStringList{"XZ", "XY"}));
    EXPECT_EQ(Items(), (QStringList{"Y 0", "Y 10", "Y 20", "Y 30"}));
    EXPECT_EQ(Checked(), std::vector<int>{0});
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Rho Pseudo section (Ohm.m)"));
    EXPECT_EQ(Scale().ManualMinZ, 12.0);
    EXPECT_EQ(Scale().ManualMaxZ, 184.0);
    EXPECT_EQ(host.plotFields.FPlotValueFactor, 1.0f);
    // Only the first line is checked, so the markers are that line's rows: all records divided by
    // four.
    EXPECT_EQ(frm.Grid().Markers.size(), FourLines().Records().size() / kLines) << "one marker per row of the line";
    EXPECT_TRUE(frm.isVisible());
    EXPECT_FALSE(frm.SplitView1->isHidden());
    EXPECT_EQ(frm.BarPlotColorScaleFrm1->BarPlot->FMin, 12.0);
    EXPECT_EQ(frm.BarPlotColorScaleFrm1->BarPlot->FMax, 184.0);
    EXPECT_EQ(host.longRuns, 1) << "the build runs as a long operation";
}

// A line along y: its electrodes' x and y exchanged.
SurveyBuilder LineAlongY()
{
    // With x and y exchanged, the electrodes lie along y, so the plane tab is YZ and the only
    // section is at X 0.
    return SurveyBuilder().Electrodes(24, 5.0f).Levels(6).Each([](int row, TQuintMesure& r) {
        std::swap(r.xA, r.yA);
        std::swap(r.xB, r.yB);
        std::swap(r.xM, r.yM);
        std::swap(r.xN, r.yN);
        r.Rho = 50.0f + float(row % 37) * 4.0f;
    });
}

TEST_F(PEGraph, EachPlaneListsAndDrawsItsSections)
{
    Show(LineAlongY());
    EXPECT_EQ(Tabs(), (QStringList{"YZ", "XY"}));
    EXPECT_EQ(Items(), QStringList{"X 0"});
    EXPECT_TRUE(frm.Topography->isEnabled());
    frm.resize(1265, 642);
    KeepForReview(frm.grab().toImage(), QStringLiteral("pseudo-section-window-yz"));
    EXPECT_GT(frm.Grid().Markers.size(), 0u);

    // Tab 1 is XY; with Levels(6) it should list six depth slices.
    ClickTab(1);
    EXPECT_EQ(Items().size(), 6) << "one depth slice per level";
    KeepForReview(frm.grab().toImage(), QStringLiteral("pseudo-section-window-xy"));

    Show(FourLines().Each([](int row, TQuintMesure& r) { r.Rho = 30.0f + float(row % 29) * 6.0f; }));
    KeepForReview(frm.grab().toImage(), QStringLiteral("pseudo-section-window-xz"));
    ClickTab(1);
    KeepForReview(frm.grab().toImage(), QStringLiteral("pseudo-section-window-xy-grid"));
    EXPECT_EQ(frm.CellDrawings(), 4);
}

TEST_F(PEGraph, IpWhileVisibleDrawsChargeabilityWithItsScaleAndCaption)
{
    Show(FourLines());
    // Rho 100 alone is the first line, so this confirms the starting state before the quantity
    // changes.
    ASSERT_EQ(CellValues(), std::set<float>{100.0f});
    frm.ShowQuantity(host, pqM);
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("IP Pseudo section"));
    EXPECT_EQ(CellValues(), std::set<float>{20.0f}) << "cells of the first line's M";
    EXPECT_EQ(Scale().ManualMinZ, 20.0);
    // M on the four lines is 20 to 26, so the automatic scale follows M once it is shown.
    EXPECT_EQ(Scale().ManualMaxZ, 26.0);
    EXPECT_EQ(frm.BarPlotColorScaleFrm1->BarPlot->FMax, 26.0) << "the histogram follows the new scale";
    EXPECT_FALSE(frm.Grid().Markers.empty());
}

TEST_F(PEGraph, ClickingASectionMakesItTheOnlyCheckedOne)
{
    Show(FourLines());
    // Two more items are checked by hand, so the click must uncheck these as well as item 0.
    frm.SectionGroup->item(1)->setCheckState(Qt::Checked);
    frm.SectionGroup->item(2)->setCheckState(Qt::Checked);
    ClickItem(3);
    EXPECT_EQ(Checked(), std::vector<int>{3});
    // 130 is the fourth line's Rho (100 + 10 * 3).
    EXPECT_EQ(CellValues(), std::set<float>{130.0f}) << "the fourth line is drawn";

    // With no current row, calling the handler directly stands for a click that hits no item.
    frm.SectionGroup->setCurrentRow(-1);
    frm.SectionGroupClick();
    EXPECT_TRUE(Checked().empty()) << "a click beside the items only unchecks";
    // The cells still show the fourth line, so unchecking alone does not redraw.
    EXPECT_EQ(CellValues(), std::set<float>{130.0f});
}

TEST_F(PEGraph, TheXYTabListsDepthSlicesWithoutTopography)
{
    Show(FourLines());
    // Topography is switched on before the XY tab, to check that the tab disables it without
    // clearing it.
    frm.Topography->setChecked(true);
    ClickTab(1);
    ASSERT_FALSE(Items().isEmpty());
    for (const QString& item : Items())
        EXPECT_TRUE(item.startsWith(QStringLiteral("Z "))) << item.toStdString();
    EXPECT_EQ(Checked(), std::vector<int>{0});
    EXPECT_FALSE(frm.Topography->isEnabled());
    EXPECT_TRUE(frm.Topography->isChecked()) << "its state is kept";
    // The histogram now counts the depth slice's cells.
    const BarPlotModel::Bars& bars = frm.BarPlotColorScaleFrm1->BarPlot->GetBars();
    // The bar counts are summed and compared with the non-null nodes, showing the histogram was
    // refilled from the slice.
    double counted = 0.0;
    for (double c : bars.counts)
        counted += c;
    std::size_t cells = 0;
    for (const TSectionNode& node : frm.Grid().Nodes)
        cells += node.IsNull() ? 0 : 1;
    EXPECT_EQ(counted, double(cells));

    ClickTab(0);
    EXPECT_TRUE(frm.Topography->isEnabled());
    EXPECT_EQ(Items().front(), QStringLiteral("Y 0"));
}

TEST_F(PEGraph, TopographyLiftsTheSectionByTheElevation)
{
    // Every electrode is at elevation 3, so each marker should rise by exactly 3.
    Show(FourLines().Each([](int, TQuintMesure& r) { r.zA = r.zB = r.zM = r.zN = 3.0f; }));
    // A copy, because lifted below refers to the markers the click rebuilds.
    const std::vector<TSectionMarker> flat = frm.Grid().Markers;
    const int drawings = frm.CellDrawings();
    frm.Topography->click();
    const std::vector<TSectionMarker>& lifted = frm.Grid().Markers;
    ASSERT_EQ(lifted.size(), flat.size());
    for (std::size_t i = 0; i < flat.size(); ++i)
        EXPECT_NEAR(lifted[i].Y, flat[i].Y + 3.0, 1e-4) << "node Y = -(d - z)";
    // Turning topography on costs exactly one more cell drawing.
    EXPECT_EQ(frm.CellDrawings(), drawings + 1);
    EXPECT_EQ(Checked(), std::vector<int>{0});

    ClickItem(0);
    EXPECT_EQ(frm.CellDrawings(), drawings + 1) << "the same section again draws no cells";
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Rho Pseudo section (Ohm.m)"));
}

TEST_F(PEGraph, AManualScaleIsKeptAcrossSectionsAndShowings)
{
    Show(FourLines());
    // Before any manual entry, the dialog shows the automatic bounds 100 and 130 with the edits
    // disabled.
    RunScaleDialog([](TGraphScaleFrm& dialog) {
        EXPECT_EQ(dialog.MinEdt->text(), QStringLiteral("100")) << "the automatic bounds first";
        EXPECT_EQ(dialog.MaxEdt->text(), QStringLiteral("130"));
        EXPECT_FALSE(dialog.MinEdt->isEnabled());
        Manual(dialog, QStringLiteral("0"), QStringLiteral("500"));
        EXPECT_FALSE(dialog.isVisible());
    });
    // Mode 2 follows a manual scale, and mode 0 the automatic one further down.
    EXPECT_EQ(host.plotFields.FSectionScaleMode, 2);
    EXPECT_EQ(Scale().ManualMinZ, 0.0);
    EXPECT_EQ(Scale().ManualMaxZ, 500.0);
    EXPECT_EQ(Scale().ManualZAxisLine, 11.0);
    EXPECT_EQ(frm.BarPlotColorScaleFrm1->BarPlot->FMax, 500.0);
    frm.PESGraph1->Redraw();
    const std::vector<double> ticks = frm.PESGraph1->BandLegendTicks();
    ASSERT_GE(ticks.size(), 2u);
    // fmod must be exactly zero, so each tick is a whole multiple of 11 starting at 0.
    EXPECT_EQ(ticks.front(), 0.0);
    EXPECT_LE(ticks.back(), 500.0);
    for (double tick : ticks)
        EXPECT_EQ(std::fmod(tick, 11.0), 0.0) << "legend ticks on the scale's line step";

    ClickItem(2);
    EXPECT_EQ(Scale().ManualMaxZ, 500.0) << "another section keeps the manual scale";
    ClickTab(1);
    EXPECT_EQ(Scale().ManualMaxZ, 500.0) << "and another plane";

    // This script changes nothing; RunScaleDialog rejects the dialog afterwards.
    RunScaleDialog([](TGraphScaleFrm& dialog) {
        EXPECT_FALSE(dialog.AutoScaleRb->isChecked());
        EXPECT_EQ(dialog.MinEdt->text(), QStringLiteral("0"));
        EXPECT_EQ(dialog.MaxEdt->text(), QStringLiteral("500"));
        EXPECT_TRUE(dialog.MaxEdt->isEnabled());
    });
    EXPECT_EQ(Scale().ManualMaxZ, 500.0) << "closing the dialog changes nothing";

    RunScaleDialog([](TGraphScaleFrm& dialog) { dialog.AutoScaleRb->click(); });
    EXPECT_EQ(host.plotFields.FSectionScaleMode, 0);
    EXPECT_EQ(Scale().ManualMaxZ, 130.0) << "auto scale again";
}

// One refused entry: the two bounds typed and the message host.ui must be asked to show.
struct RefusedScale {
    const char* min;
    const char* max;
    const char* message;
};

TEST_F(PEGraph, RefusedManualBoundsKeepTheDialogOpenAndChangeNothing)
{
    // The cases are a minimum above the maximum, a minimum that is not a number, and an empty
    // maximum.
    const RefusedScale cases[] = {
        {"600", "500", "The minimum is above the maximum."},
        {"abc", "500", "\"abc\" is not a number."},
        {"0", "", "\"\" is not a number."},
    };
    Show(FourLines());
    for (const RefusedScale& c : cases) {
        SCOPED_TRACE(c.min);
        // The message is expected before the dialog runs; AllAnswered then proves it was shown.
        host.ui.Expect(QString::fromLatin1(c.message));
        bool stayedOpen = false;
        RunScaleDialog([&](TGraphScaleFrm& dialog) {
            Manual(dialog, QString::fromLatin1(c.min), QString::fromLatin1(c.max));
            stayedOpen = dialog.isVisible();
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(host.ui.AllAnswered());
        EXPECT_EQ(host.plotFields.FSectionScaleMode, 0);
        // After each refusal the automatic bounds 100 and 130 remain and the mode stays 0.
        EXPECT_EQ(Scale().ManualMinZ, 100.0);
        EXPECT_EQ(Scale().ManualMaxZ, 130.0);
    }
}

TEST_F(PEGraph, ColoursFollowTheHistogramAndApplyColoursASubRange)
{
    // Values 5 everywhere but one row at 0 and one at 100.
    const SurveyBuilder survey = SurveyBuilder().Electrodes(24, 5.0f).Levels(6).Each([](int row, TQuintMesure& r) {
        // Row 0 at 0 and row 1 at 100 fix the scale at 0 to 100, while every other cell holds 5.
        r.Rho = row == 0 ? 0.0f : row == 1 ? 100.0f : 5.0f;
    });
    Show(survey);
    ASSERT_EQ(Scale().ManualMinZ, 0.0);
    ASSERT_EQ(Scale().ManualMaxZ, 100.0);
    // A measurement in the middle of the section, far from the two odd rows.
    std::vector<TSectionMarker> markers = frm.Grid().Markers;
    // Markers sorted by Y, then X, so the middle index picks a stable measurement.
    std::sort(markers.begin(), markers.end(), [](auto& a, auto& b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); });
    const TSectionMarker middle = markers[markers.size() / 2];

    // Colour of the value 5 over the full 0 to 100 range.
    EXPECT_EQ(ColourBeside(middle, "pseudo-section-full-range"), QColor(0, 42, 255));

    TBarPlotFrm& bar = *frm.BarPlotColorScaleFrm1->BarPlot;
    bar.MinEdit->setText(QStringLiteral("20"));
    bar.MaxEdit->setText(QStringLiteral("60"));
    // Applying 20 to 60 recolours the cells; 5 then lies below the sub-range, and the value scale
    // itself stays.
    frm.BarPlotColorScaleFrm1->ApplyMinMaxButton->click();
    EXPECT_EQ(ColourBeside(middle, "pseudo-section-applied-20-60"), QColor(0, 0, 85));
    EXPECT_EQ(Scale().ManualMinZ, 0.0) << "the value scale stays";
    EXPECT_EQ(Scale().ManualMaxZ, 100.0);

    frm.BarPlotColorScaleFrm1->Reset->click();
    EXPECT_EQ(ColourBeside(middle, "pseudo-section-reset"), QColor(0, 42, 255));

    // An apply with the reset bounds comes first, then the sub-range is applied again.
    frm.BarPlotColorScaleFrm1->ApplyMinMaxButton->click();
    bar.MinEdit->setText(QStringLiteral("20"));
    bar.MaxEdit->setText(QStringLiteral("60"));
    frm.BarPlotColorScaleFrm1->ApplyMinMaxButton->click();
    ASSERT_EQ(ColourBeside(middle, "pseudo-section-applied-again"), QColor(0, 0, 85));
    // Leaving and returning to the tab redraws the section, which refills the histogram and drops
    // the sub-range.
    ClickTab(1);
    ClickTab(0);
    EXPECT_EQ(ColourBeside(middle, "pseudo-section-after-redraw"), QColor(0, 42, 255))
        << "a new drawing colours by the refilled histogram";
}

TEST_F(PEGraph, AMalformedHistogramBoundIsShownAndChangesNoColour)
{
    Show(SurveyBuilder().Electrodes(24, 5.0f).Levels(6).Each([](int row, TQuintMesure& r) {
        r.Rho = row == 0 ? 0.0f : row == 1 ? 100.0f : 5.0f;
    }));
    const TSectionMarker marker = frm.Grid().Markers[frm.Grid().Markers.size() / 2];
    const QColor before = ColourBeside(marker, "pseudo-section-before-bad-bound");
    // "-" alone is not a number; the expected message contains it, and the colours must not
    // change.
    frm.BarPlotColorScaleFrm1->BarPlot->MinEdit->setText(QStringLiteral("-"));
    host.ui.Expect(QStringLiteral("-"));
    frm.BarPlotColorScaleFrm1->ApplyMinMaxButton->click();
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_EQ(ColourBeside(marker, "pseudo-section-after-bad-bound"), before);
}

TEST_F(PEGraph, ASingleValueScaleHidesTheHistogramPanelAndItsToggle)
{
    Show(FourLines());
    ASSERT_FALSE(frm.SplitView1->isHidden());
    // Image1 toggles the histogram panel both ways.
    frm.Image1->click();
    EXPECT_TRUE(frm.SplitView1->isHidden()) << "the toggle closes the panel";
    frm.Image1->click();
    EXPECT_FALSE(frm.SplitView1->isHidden());

    // Equal bounds give a one-value scale, which hides both the panel and the Image1 toggle.
    RunScaleDialog([](TGraphScaleFrm& dialog) { Manual(dialog, QStringLiteral("100"), QStringLiteral("100")); });
    EXPECT_EQ(Scale().ManualMinZ, 100.0);
    EXPECT_EQ(Scale().ManualMaxZ, 100.0);
    EXPECT_TRUE(frm.SplitView1->isHidden());
    EXPECT_TRUE(frm.Image1->isHidden());
}

TEST_F(PEGraph, AnEmptiedWindowIgnoresClicks)
{
    Show(FourLines());
    // After Clear, the handlers are called directly to check that none of them draws a band map
    // again.
    frm.Clear();
    EXPECT_TRUE(Tabs().isEmpty());
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_FALSE(frm.PESGraph1->HasBandMap());
    EXPECT_EQ(frm.PESGraph1->PointCount(0), 0);
    frm.Topography->click();
    frm.SectionGroupClick();
    frm.TabPlaneChange();
    frm.FillColourScale();
    EXPECT_FALSE(frm.PESGraph1->HasBandMap());
}

// What follows a drawn section: nothing of it may stay on screen.
struct NothingToDrawCase {
    const char* name;
    std::function<void(HeadlessHost&, TPEGraphFrm&)> next;
    // Matched as a substring of StatusText.
    const char* reason;  // a part of the status line
};

// The cases are: every row unkept, every row with M 9999, a data set with no record, and new data
// followed by Clear.
const NothingToDrawCase kNothingToDraw[] = {
    {"no kept row",
     [](HeadlessHost& host, TPEGraphFrm& frm) {
         for (TRowKeepEntry& row : host.rows)
             row.Kept = false;
         frm.ShowQuantity(host, pqRho);
     },
     "no row is kept"},
    {"every row left out",
     [](HeadlessHost& host, TPEGraphFrm& frm) {
         host.Load(FourLines().Each([](int, TQuintMesure& r) { r.M = 9999.0f; }).Build());
         frm.ShowQuantity(host, pqRho);
     },
     "M = 9999"},
    {"no record",
     [](HeadlessHost& host, TPEGraphFrm& frm) {
         host.Load(std::make_unique<TKytral>());
         frm.ShowQuantity(host, pqRho);
     },
     "no measurement"},
    {"another file opened",
     [](HeadlessHost& host, TPEGraphFrm& frm) {
         host.Load(FourLines().Build());
         frm.Clear();
     },
     "F5"},
};

TEST_F(PEGraph, NothingOfAnEarlierSectionStaysWhenThereIsNothingToDraw)
{
    for (const NothingToDrawCase& c : kNothingToDraw) {
        SCOPED_TRACE(c.name);
        // Each case starts from a drawn section with Rho 50 to 170 (row % 7 * 20 plus 50), so
        // there is something to remove.
        Show(FourLines().Each([](int row, TQuintMesure& r) { r.Rho = 50.0f + float(row % 7) * 20.0f; }));
        ASSERT_TRUE(frm.PESGraph1->HasBandMap());
        ASSERT_TRUE(frm.PESGraph1->BandLegendVisible());
        ASSERT_GT(frm.BarPlotColorScaleFrm1->BarPlot->Graph->BarCount(0), 0);
        ASSERT_TRUE(frm.StatusText().isEmpty());

        c.next(host, frm);
        EXPECT_TRUE(Tabs().isEmpty());
        EXPECT_TRUE(Items().isEmpty());
        // An empty state still reports one subset and one point, with no nodes.
        EXPECT_EQ(frm.Grid().Subsets, 1);
        EXPECT_EQ(frm.Grid().Points, 1);
        EXPECT_TRUE(frm.Grid().Nodes.empty());
        EXPECT_FALSE(frm.PESGraph1->HasBandMap()) << "no cell";
        EXPECT_FALSE(frm.PESGraph1->BandLegendVisible()) << "no band legend";
        EXPECT_EQ(frm.PESGraph1->PointCount(0), 0) << "no marker";
        EXPECT_EQ(frm.windowTitle(), QStringLiteral("Pseudo section")) << "no quantity caption";
        TBarPlotFrm& bar = *frm.BarPlotColorScaleFrm1->BarPlot;
        EXPECT_EQ(bar.Graph->BarCount(0), 0) << "no histogram bar";
        EXPECT_EQ(bar.FDataMin, bar.FDataMax);
        EXPECT_TRUE(frm.StatusText().contains(QLatin1String(c.reason))) << frm.StatusText().toStdString();
        KeepForReview(frm.grab().toImage(), QStringLiteral("pseudo-section-nothing-%1").arg(QString::fromLatin1(c.name).replace(' ', '-')));
    }
    // A later build with rows draws again and says nothing.
    Show(FourLines());
    EXPECT_TRUE(frm.PESGraph1->HasBandMap());
    EXPECT_TRUE(frm.StatusText().isEmpty());
}

TEST_F(PEGraph, ExportWritesThePictureAndPrintingMakesOnePage)
{
    // The directory is removed with its files when it goes out of scope.
    QTemporaryDir dir;
    Show(FourLines());
    const QString png = dir.filePath(QStringLiteral("section.png"));
    // host.ui answers the save question with this path.
    host.ui.ExpectSave(png);
    // The format choice dialog opened by the export button gets PNG picked and is accepted.
    WhenModalShown([](QWidget* modal) {
        auto* choice = qobject_cast<QDialog*>(modal);
        ASSERT_NE(choice, nullptr);
        auto* format = choice->findChild<QComboBox*>();
        ASSERT_NE(format, nullptr);
        format->setCurrentIndex(format->findText(QStringLiteral("PNG"), Qt::MatchContains));
        choice->accept();
    });
    frm.BitBtn1->click();
    QImageReader reader(png);
    // The written file must read back as a PNG image.
    EXPECT_EQ(reader.format(), QByteArray("png"));

    const QString pdf = dir.filePath(QStringLiteral("section.pdf"));
    WhenModalShown([pdf](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        // done, not accept: accept would take the dialog's own printer choice.
        dialog->done(QDialog::Accepted);
    });
    frm.BitBtn3->click();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The page marker is counted followed by a newline, CR or space, so "/Type /Pages" is not
    // counted and exactly one page is expected.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

}  // namespace
