/*
 * Checks the map window, which plots the survey's electrodes in plan on a 2D chart and in space on
 * a 3D view, along with the automatic-merge dialog it opens. The fixture fills a FakeMapHost with
 * two rows, shows the window in nodes mode and lays it out before any click, because clicks are
 * turned into pixels from chart coordinates. Clicks pick or unpick electrodes with Alt or Ctrl,
 * define and hide a remote, open the node replacement on the host, and merge picked electrodes;
 * each edit shows in host.edits and host.data. The 3D fixture derives from the 2D one and, with no
 * OpenGL, calls the view's handlers and reads its model subsets directly. Other tests cover
 * following the grid's selected row, catching up with changed data only while shown, and shrinking
 * the window around its centre.
 */
#include "positioning/forms/TViewLatLongFrm.h"
#include "positioning/forms/TMergeElectrodeAutoFrm.h"

#include "platform/forms/Chart.h"
#include "platform/forms/Chart3D.h"
#include "tests/positioning/forms/FakeMapHost.h"
#include "tests/support/KeepList.h"
#include "tests/support/RegionalText.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Two rows along x: A, B current electrodes, M, N potential ones; the first
// row's A at (12.345, 7), the second row's B farther out, as a remote.
void FillSurvey(FakeMapHost& host)
{
    // Each row lists xA, yA, xB, yB, xM, yM, xN, yN; row 1's A at 15 shares row 0's M position.
    const float electrodes[2][8] = {{12.345f, 7, 30, 7, 15, 7, 20, 7}, {15, 7, 60, 7, 25, 7, 35, 7}};
    for (const auto& e : electrodes) {
        TQuintMesure& r = *host.data->AppendRecord();
        r.HasXyz = 1;
        r.xA = e[0], r.yA = e[1], r.xB = e[2], r.yB = e[3], r.xM = e[4], r.yM = e[5], r.xN = e[6], r.yN = e[7];
        // Every row gets the same latitude and longitude: the single point the track view shows.
        r.Latitude = 4851.0f;
        r.Longitude = 221.5f;
    }
    host.rows = KeepList({true, true});
}

class ViewLatLongFrm : public testing::Test {
protected:
    ViewLatLongFrm() : form(&ui)
    {
        FillSurvey(host);
        form.SetHost(&host);
        form.resize(900, 700);
        // Mode 1 is the view titled "View nodes position"; mode 0, used later, is titled "View GPS
        // track".
        form.SetViewMode(1);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Laid out at the exposed size, so CoordToPixel in Click matches what is drawn.
        form.FormResize();
    }

    // Index of the point at (x, y) in the series.
    int PointIndex(int series, double x, double y) const
    {
        for (int i = 0; i < form.Chart1->PointCount(series); ++i) {
            const ChartPoint& p = form.Chart1->Point(series, i);
            // Compared as floats: the chart holds the records' float values widened, and 12.345 as
            // a double differs from double(12.345f).
            if (float(p.x) == float(x) && float(p.y) == float(y))
                return i;
        }
        // Reports the failure and returns 0, so the caller's check still runs against some point.
        ADD_FAILURE() << "no point at " << x << ", " << y;
        return 0;
    }

    void Click(double x, double y, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint pixel = form.Chart1->CoordToPixel(x, y).toPoint();
        QTest::mouseClick(form.Chart1->Surface(), Qt::LeftButton, modifiers, pixel);
    }

    QColor ColourAt(int series, double x, double y) const
    {
        return form.Chart1->Point(series, PointIndex(series, x, y)).colour;
    }

    ScriptedInteraction ui;
    FakeMapHost host;
    TViewLatLongFrm form;
};

TEST_F(ViewLatLongFrm, ShowsTheClickedCoordinatesAndPicksElectrodesWithAltOrCtrl)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("View nodes position"));
    EXPECT_FALSE(form.EditCoordsButton->isVisible());
    Click(12.345, 7);
    // 12.345f prints as 12.35 with two decimals, and the edit button appears only once a point has
    // been clicked.
    EXPECT_EQ(form.CoordinatesLabel->text(), Regional("12.35 / 7.00"));
    EXPECT_TRUE(form.EditCoordsButton->isVisible());

    for (const Qt::KeyboardModifier picking : {Qt::AltModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(picking);
        // A pick turns the current electrode yellow; the same pick again unpicks it and it goes
        // back to red.
        Click(12.345, 7, picking);
        EXPECT_EQ(ColourAt(form.Series1, 12.345, 7), QColor(Qt::yellow));
        ASSERT_EQ(form.FSelection2D.size(), 1u);
        Click(12.345, 7, picking);
        EXPECT_EQ(ColourAt(form.Series1, 12.345, 7), QColor(Qt::red));
        EXPECT_TRUE(form.FSelection2D.empty());
    }

    // Two potential electrodes are picked; a plain click elsewhere drops both picks and turns them
    // back to navy.
    Click(15, 7, Qt::AltModifier);
    Click(20, 7, Qt::AltModifier);
    EXPECT_EQ(ColourAt(form.Series3, 15, 7), QColor(Qt::yellow));
    EXPECT_EQ(form.FSelection2D.size(), 2u);
    Click(30, 7);
    EXPECT_TRUE(form.FSelection2D.empty());
    EXPECT_EQ(ColourAt(form.Series3, 15, 7), QColor(0, 0, 128));
    EXPECT_EQ(ColourAt(form.Series3, 20, 7), QColor(0, 0, 128));
}

TEST_F(ViewLatLongFrm, HidesTheRemoteTheUserDefines)
{
    // With no remote yet the hide action is off, and calling it directly reports that no remote is
    // defined.
    EXPECT_FALSE(form.HideRemote->isEnabled());
    ui.Expect(QStringLiteral("Remote not define"));
    form.HideRemoteActionExecute();

    form.Button1->click();
    EXPECT_EQ(form.StaticText1->text(), QStringLiteral("Select point on the graph for define remote."));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Cancel define remote"));
    EXPECT_FALSE(form.OkButton->isVisible());
    // In define-remote mode a click names the remote, and OK appears only after that.
    Click(60, 7);
    EXPECT_EQ(form.StaticText2->text(), QStringLiteral("The new remote is : ") + Regional("60.00 / 7.00"));
    EXPECT_TRUE(form.HideRemote->isEnabled());
    ASSERT_TRUE(form.OkButton->isVisible());
    form.OkButton->click();

    EXPECT_TRUE(form.HideRemote->isChecked());
    EXPECT_FALSE(form.SplitView1->isVisible());
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Define remote"));
    // With the remote at 60 hidden, two current electrodes remain and the X axis stops short of
    // 60, while the data's xB stays 60.
    EXPECT_EQ(form.Chart1->PointCount(form.Series1), 2);
    EXPECT_LT(form.Chart1->AxisRange(Chart::Axis::X).upper, 60.0);
    EXPECT_EQ(host.data->Record(1)->xB, 60.0f);

    form.Button1->click();
    // Pressed again, the button makes the window name the remote already set, here without
    // decimals.
    EXPECT_EQ(form.StaticText1->text(), QStringLiteral("The actual remote is : 60 / 7. For change it select point on "
                                                       "the graph."));
}

TEST_F(ViewLatLongFrm, EditOpensTheNodeReplacementAtTheClickedElectrode)
{
    // The clicked point is row 0's B at (30, 7); the host gets one replacement request that starts
    // with its x and y.
    Click(30, 7);
    form.EditCoordsButton->click();
    ASSERT_EQ(host.replacements.size(), 1u);
    EXPECT_EQ(host.replacements[0], (std::vector<double>{30, 7, 0, 1, 0}));
}

TEST_F(ViewLatLongFrm, HighlightsTheGridsRowWhileShown)
{
    // -1 is refused. Row 1 is drawn on Series2 with its four electrodes, the first magenta and the
    // last cyan.
    EXPECT_FALSE(form.ShowSelectedRow(-1));
    EXPECT_TRUE(form.ShowSelectedRow(1));
    EXPECT_EQ(form.FSelectedRow, 1);
    ASSERT_EQ(form.Chart1->PointCount(form.Series2), 4);
    EXPECT_EQ(form.Chart1->Point(form.Series2, 0).colour, QColor(255, 0, 255));
    EXPECT_EQ(form.Chart1->Point(form.Series2, 3).colour, QColor(0, 255, 255));

    const QImage picture = KeepForReview(form.Chart1->RenderImage(), QStringLiteral("ViewLatLongFrmNodes"));
    // The rendered image shows row 0's A in red and row 1's point at 60 in magenta.
    EXPECT_EQ(picture.pixelColor(form.Chart1->CoordToPixel(12.345, 7).toPoint()), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(form.Chart1->CoordToPixel(60, 7).toPoint()), QColor(255, 0, 255));

    KeepForReview(form.grab().toImage(), QStringLiteral("ViewLatLongFrm"));

    // In track mode the row becomes one point, with longitude 221.5 as x and latitude 4851 as y.
    form.SetViewMode(0);
    form.FormResize();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("View GPS track"));
    EXPECT_FALSE(form.Button1->isVisible());
    EXPECT_TRUE(form.ShowSelectedRow(0));
    ASSERT_EQ(form.Chart1->PointCount(form.Series2), 1);
    EXPECT_EQ(form.Chart1->Point(form.Series2, 0).x, 221.5);
    EXPECT_EQ(form.Chart1->Point(form.Series2, 0).y, 4851.0);

    form.hide();
    // While hidden the call returns true, and the window keeps row 0 as its selected row.
    EXPECT_TRUE(form.ShowSelectedRow(-1));
    EXPECT_EQ(form.FSelectedRow, 0);
}

QRect InCorner(QSize size, const QRect& screen)
{
    // A rectangle of the given size pushed into the screen's bottom-right corner.
    QRect corner(QPoint(), size);
    corner.moveBottomRight(screen.bottomRight());
    return corner;
}

// Each use shrinks the window to two-thirds, never below its least size,
// around the centre it has, and keeps it on the screen.
TEST_F(ViewLatLongFrm, ShrinksTheWindowAroundItsCentreOnTheScreen)
{
    const QRect screen = form.screen()->availableGeometry();
    const QSize least = form.minimumSize();
    ASSERT_GE(least.width(), 700);
    // The frame's extra size, so frame centres and containment can be compared with the screen.
    const QSize frameExtra = form.frameGeometry().size() - form.geometry().size();
    const struct {
        const char* name;
        QRect start;
        QPoint centre;  // after the uses
    } cases[] = {
        {"filling the screen", screen, screen.center()},
        {"centred on the screen's corner", QRect(QPoint(), least).translated(screen.bottomRight() - QPoint(100, 100)),
         InCorner(least + frameExtra, screen).center()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.setGeometry(c.start);
        QSize expected = c.start.size();
        for (int use = 0; use < 4; ++use) {
            TViewLatLongFrm::ShrinkAndCenter(form, form.geometry());
            // Two-thirds on each use, truncated, never below least: a 1920 by 1080 start gives
            // 1280 by 720, then 853 by 480, each raised to least where it falls below.
            expected = QSize(int(expected.width() / 1.5), int(expected.height() / 1.5)).expandedTo(least);
            EXPECT_EQ(form.size(), expected.boundedTo(screen.size())) << use;
            // The frame centre may drift up to 2 pixels through rounding.
            EXPECT_LE((form.frameGeometry().center() - c.centre).manhattanLength(), 2) << use;
            EXPECT_TRUE(screen.contains(form.frameGeometry())) << use;
        }
    }
}

}  // namespace

namespace {

// The same float comparison as PointIndex, but it answers whether the point is there at all.
bool HasPoint(const Chart& chart, int series, double x, double y)
{
    for (int i = 0; i < chart.PointCount(series); ++i)
        if (float(chart.Point(series, i).x) == float(x) && float(chart.Point(series, i).y) == float(y))
            return true;
    return false;
}

}  // namespace

TEST_F(ViewLatLongFrm, MergesTheSelectedElectrodesInPlan)
{
    // zN is set so the merge can show that heights are left alone in plan.
    host.data->Record(0)->zN = 2.5f;
    ui.Expect(QStringLiteral("You must select at least 2 electrodes on the graph (Alt + left click on an "
                             "electrode) to merge them"));
    // A single pick is not enough: the message comes and no edit is made.
    Click(15, 7, Qt::AltModifier);
    form.MergeElectrodeButton->click();
    EXPECT_EQ(host.edits, 0);
    EXPECT_EQ(host.data->Record(0)->xM, 15.0f);

    Click(20, 7, Qt::AltModifier);
    form.MergeElectrodeButton->click();
    EXPECT_EQ(host.edits, 1);
    const TQuintMesure& first = *host.data->Record(0);
    // 15 and 20 meet at their middle, 17.5, in row 0's M and N, and row 0 is then marked Ignored.
    EXPECT_EQ(first.xM, 17.5f);
    EXPECT_EQ(first.xN, 17.5f);
    EXPECT_EQ(first.zN, 2.5f);
    EXPECT_EQ(first.Ignored, 1);  // M and N now stand together
    // Row 1's A also stood at 15, so it moves with the merge.
    EXPECT_EQ(host.data->Record(1)->xA, 17.5f);
    EXPECT_TRUE(form.FSelection2D.empty());
    EXPECT_TRUE(HasPoint(*form.Chart1, form.Series3, 17.5, 7));
    EXPECT_FALSE(HasPoint(*form.Chart1, form.Series3, 20, 7));
}

TEST_F(ViewLatLongFrm, MergesAutomaticallyAtTheDistanceChosen)
{
    auto dialog = std::make_unique<ScriptedDialog<int>>();
    ScriptedDialog<int>& distance = *dialog;
    form.SetMergeDistanceDialog(std::move(dialog));

    // Refusing the dialog leaves the data untouched; the dialog was offered 0 metres.
    distance.answer = [](int& metres) {
        metres = 50;
        return false;
    };
    form.MergeElectrodeAutoButton->click();
    EXPECT_EQ(distance.Offered(), 0);
    EXPECT_EQ(host.edits, 0);
    EXPECT_EQ(host.data->Record(0)->xA, 12.345f);

    // Within 5 m every electrode has a neighbour, but the remote at 60.
    distance.answer = [](int& metres) {
        // Accepting 5 m makes one edit, which moves row 0's A off 12.345 and removes that point
        // from Series1.
        metres = 5;
        return true;
    };
    form.MergeElectrodeAutoButton->click();
    EXPECT_EQ(distance.Offered(), 0);
    EXPECT_EQ(host.edits, 1);
    EXPECT_NE(host.data->Record(0)->xA, 12.345f);
    EXPECT_EQ(host.data->Record(1)->xB, 60.0f);
    EXPECT_FALSE(HasPoint(*form.Chart1, form.Series1, 12.345, 7));
}

TEST_F(ViewLatLongFrm, MergeDialogOpensCentredOnTheMap)
{
    form.move(100, 80);
    // Built with the map as parent, it opens centred on the map's geometry, using integer halves.
    TMergeElectrodeAutoFrm dialog(&form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Merge electrode automatically"));
    EXPECT_GE(dialog.width(), 336);
    EXPECT_GE(dialog.height(), 130);
    const QRect map = form.geometry();
    EXPECT_EQ(dialog.x(), map.left() + map.width() / 2 - dialog.width() / 2);
    EXPECT_EQ(dialog.y(), map.top() + map.height() / 2 - dialog.height() / 2);
    int metres = -1;
    // Filled with 0, Take gives 0 back unchanged.
    dialog.Fill(0);
    dialog.show();
    KeepForReview(dialog.grab().toImage(), QStringLiteral("merge_electrode_auto"));
    dialog.Take(metres);
    EXPECT_EQ(metres, 0);
}

// The map catches up at the end of a command only when the data changed: a
// command that changed nothing leaves the picks as they are.
TEST_F(ViewLatLongFrm, FollowsTheDataOnlyOnceTheyChanged)
{
    Click(15, 7, Qt::AltModifier);
    Click(20, 7, Qt::AltModifier);
    // No data change was announced, so FollowData keeps both picks and their colour.
    form.FollowData();
    EXPECT_EQ(form.FSelection2D.size(), 2u);
    EXPECT_EQ(ColourAt(form.Series3, 15, 7), QColor(Qt::yellow));

    host.data->Record(1)->xB = 80;
    // DataChanged marks the map out of date; FollowData applies the change only while the window
    // is shown.
    form.DataChanged();
    form.hide();
    form.FollowData();
    EXPECT_EQ(form.FSelection2D.size(), 2u) << "a hidden map waits";
    form.show();
    form.FollowData();
    EXPECT_TRUE(form.FSelection2D.empty());
    EXPECT_EQ(ColourAt(form.Series3, 15, 7), QColor(0, 0, 128));
    PointIndex(form.Series1, 80, 7);
    EXPECT_GE(form.Chart1->AxisRange(Chart::Axis::X).upper, 80.0);
    // The current electrodes are now 12.345, 30 and the new B at 80.
    EXPECT_EQ(form.Chart1->PointCount(form.Series1), 3) << "the old B at 60 is gone";
}

// The 3D view where no OpenGL context can be made (these tests run on the
// offscreen platform): the notice in its place, and the window's answers to
// clicks, releases, the grid and the merges, all kept in its model.
namespace {

class ViewLatLongFrm3D : public ViewLatLongFrm {
protected:
    ViewLatLongFrm3D()
    {
        // Heights for row 0's A and N, so the 3D points differ from the plan ones.
        host.data->Record(0)->zA = 1.5f;
        host.data->Record(0)->zN = 2.0f;
        // Switching to 3D brings TabSheet2 to the front.
        form.RadioGroup1Item3D->click();
    }

    const std::vector<TXYZPoint>& Subset(Scatter3DModel::Subset s) const { return form.Model3D().subsets[s]; }
    static bool Has(const std::vector<TXYZPoint>& points, const TXYZPoint& p)
    {
        return std::find(points.begin(), points.end(), p) != points.end();
    }
    // A click on the point of the model at p.
    void Click3D(const TXYZPoint& p, Qt::KeyboardModifiers modifiers = {})
    {
        // Searches each subset for p and calls the hot-spot handler with that subset and index, as
        // a pick on the point.
        for (int s = 0; s < Scatter3DModel::SubsetCount; ++s) {
            const auto& points = Subset(Scatter3DModel::Subset(s));
            const auto found = std::find(points.begin(), points.end(), p);
            if (found != points.end()) {
                form.Pe3do1DataHotSpot(s, int(found - points.begin()), modifiers);
                return;
            }
        }
        ADD_FAILURE() << "no point at " << p.x << ", " << p.y << ", " << p.z;
    }
};

TEST_F(ViewLatLongFrm3D, ShowsTheNoticeAndAnswersClicksFromItsModel)
{
    ASSERT_FALSE(Chart3D::OpenGLAvailable()) << "this test runs on the offscreen platform";
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
    EXPECT_FALSE(form.UnzoomButton->isVisible());
    ASSERT_NE(form.Pe3do1->Notice(), nullptr);
    EXPECT_TRUE(form.Pe3do1->Notice()->isVisible());
    EXPECT_EQ(form.Pe3do1->Notice()->text(), Chart3D::NoOpenGLText);

    // Row 1's A at (15, 7) was met first as row 0's M: drawn once, as M.
    EXPECT_EQ(Subset(Scatter3DModel::Current).size(), 3u);
    // Potentials at 15, 20, 25 and 35; currents at 12.345, 30 and 60.
    EXPECT_EQ(Subset(Scatter3DModel::Potential).size(), 4u);
    EXPECT_TRUE(Subset(Scatter3DModel::Selected).empty());

    Click3D({12.345f, 7, 1.5f});
    EXPECT_EQ(form.CoordinatesLabel->text(), Regional("12.35 / 7.00 / 1.50"));
    // FClickedY takes the point's z (1.5) and FClickedZ its y (7), while the label reads x / y /
    // z.
    EXPECT_EQ(form.FClickedX, double(12.345f));
    EXPECT_EQ(form.FClickedY, 1.5);
    EXPECT_EQ(form.FClickedZ, 7.0);
    ASSERT_TRUE(form.EditCoordsButton->isVisible());
    form.EditCoordsButton->click();
    ASSERT_EQ(host.replacements.size(), 1u);
    // The replacement carries x, y and z in that order, unlike the clicked fields.
    EXPECT_EQ(host.replacements[0], (std::vector<double>{double(12.345f), 7, 1.5, 1, 1}));

    EXPECT_TRUE(form.ShowSelectedRow(1));
    EXPECT_EQ(Subset(Scatter3DModel::HighlightAB), (std::vector<TXYZPoint>{{15, 7, 0}, {60, 7, 0}}));
    EXPECT_EQ(Subset(Scatter3DModel::HighlightMN), (std::vector<TXYZPoint>{{25, 7, 0}, {35, 7, 0}}));
    // In 3D the row goes to the highlight subsets, not to the chart's Series2.
    EXPECT_EQ(form.Chart1->PointCount(form.Series2), 0);

    // Back in 2D the grid's row is drawn on the chart again.
    form.RadioGroup1Item2D->click();
    EXPECT_TRUE(form.ShowSelectedRow(1));
    EXPECT_EQ(form.Chart1->PointCount(form.Series2), 4);
}

TEST_F(ViewLatLongFrm3D, PicksWithAltOrCtrlAndMergesThePickedElectrodesInSpace)
{
    for (const Qt::KeyboardModifier picking : {Qt::AltModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(picking);
        Click3D({30, 7, 0}, picking);
        // A picked point moves from Current to Selected; a release with the pick modifier held
        // keeps it picked, and a second pick puts it back.
        EXPECT_EQ(form.FSelection3D, (std::vector<TXYZPoint>{{30, 7, 0}}));
        EXPECT_EQ(Subset(Scatter3DModel::Selected), (std::vector<TXYZPoint>{{30, 7, 0}}));
        EXPECT_FALSE(Has(Subset(Scatter3DModel::Current), {30, 7, 0}));
        form.Pe3do1MouseUp(picking);
        Click3D({30, 7, 0}, picking);
        EXPECT_TRUE(form.FSelection3D.empty());
        EXPECT_TRUE(Has(Subset(Scatter3DModel::Current), {30, 7, 0}));
    }

    // A release without Alt ends the selection.
    Click3D({30, 7, 0}, Qt::AltModifier);
    form.Pe3do1MouseUp({});
    EXPECT_TRUE(form.FSelection3D.empty());
    EXPECT_TRUE(Subset(Scatter3DModel::Selected).empty());

    ui.Expect(QStringLiteral("You must select at least 2 electrodes on the graph (Alt + left click on an "
                             "electrode) to merge them"));
    Click3D({15, 7, 0}, Qt::AltModifier);
    form.MergeElectrodeButton->click();
    EXPECT_EQ(host.edits, 0);

    // Row 0's N at height 2 joins row 0's M at height 0.
    Click3D({20, 7, 2}, Qt::AltModifier);
    form.MergeElectrodeButton->click();
    EXPECT_EQ(host.edits, 1);
    const TQuintMesure& first = *host.data->Record(0);
    EXPECT_EQ(first.xM, 17.5f);
    EXPECT_EQ(first.zM, 1.0f);  // the heights meet at their mean, unlike in plan
    EXPECT_EQ(first.zN, 1.0f);
    EXPECT_EQ(first.Ignored, 1);
    EXPECT_TRUE(form.FSelection3D.empty());
    // The merged point appears among the potentials at (17.5, 7, 1), and the old N point is gone.
    EXPECT_TRUE(Has(Subset(Scatter3DModel::Potential), {17.5f, 7, 1}));
    EXPECT_FALSE(Has(Subset(Scatter3DModel::Potential), {20, 7, 2}));
}

TEST_F(ViewLatLongFrm3D, RebuildsTheViewAfterTheAutomaticMerge)
{
    auto dialog = std::make_unique<ScriptedDialog<int>>();
    dialog->answer = [](int& metres) {
        metres = 5;
        return true;
    };
    form.SetMergeDistanceDialog(std::move(dialog));
    form.MergeElectrodeAutoButton->click();
    EXPECT_EQ(host.edits, 1);
    // Row 0's A at 12.345 is merged away and the remote at 60 is kept, as in plan.
    EXPECT_FALSE(Has(Subset(Scatter3DModel::Current), {12.345f, 7, 1.5f}));
    EXPECT_TRUE(Has(Subset(Scatter3DModel::Current), {60, 7, 0}));
}

TEST_F(ViewLatLongFrm3D, HidesTheRemoteChosenInSpace)
{
    form.Button1->click();
    // In define-remote mode a 3D pick names the remote.
    Click3D({60, 7, 0});
    EXPECT_EQ(form.StaticText2->text(), QStringLiteral("The new remote is : ") + Regional("60.00 / 7.00"));
    form.OkButton->click();
    EXPECT_TRUE(form.HideRemote->isChecked());
    EXPECT_FALSE(Has(Subset(Scatter3DModel::Current), {60, 7, 0}));
    // With 60 hidden, the model's x range runs from 12.345f to row 1's N at 35.
    EXPECT_EQ(form.Model3D().x.upper - form.Model3D().x.lower, 35 - double(12.345f));

    // The hidden remote is left out of the grid's row too.
    EXPECT_TRUE(form.ShowSelectedRow(1));
    EXPECT_EQ(Subset(Scatter3DModel::HighlightAB), (std::vector<TXYZPoint>{{15, 7, 0}}));
}

TEST_F(ViewLatLongFrm3D, FollowsTheDataAndTheGridsRowAndEmptiesWithTheDataSet)
{
    EXPECT_TRUE(form.ShowSelectedRow(1));
    // Moving B to 80 and following updates both the current subset and the row's highlight.
    host.data->Record(1)->xB = 80;
    form.DataChanged();
    form.FollowData();
    EXPECT_TRUE(Has(Subset(Scatter3DModel::Current), {80, 7, 0}));
    EXPECT_FALSE(Has(Subset(Scatter3DModel::Current), {60, 7, 0}));
    EXPECT_EQ(Subset(Scatter3DModel::HighlightAB), (std::vector<TXYZPoint>{{15, 7, 0}, {80, 7, 0}}));

    // A replaced data set resets the selected row to -1 and empties every subset.
    form.DataSetReplaced();
    EXPECT_EQ(form.FSelectedRow, -1);
    for (int s = 0; s < Scatter3DModel::SubsetCount; ++s)
        EXPECT_TRUE(Subset(Scatter3DModel::Subset(s)).empty()) << s;
}

}  // namespace
