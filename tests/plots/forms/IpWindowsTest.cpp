/*
 * Drives the two IP window forms. TViewIpFrm shows one row's decay curve and values. TChooseIpFrm
 * sets two rows side by side and returns a code for the user's choice from a modal run. Decay
 * builds a TQuintMesure whose window widths go in TM and charges in Mi, with fixed values that the
 * label checks read back rounded. ScriptedInteraction serves the forms' interaction, and
 * KeepForReview saves rendered images.
 */
#include "plots/forms/TChooseIpFrm.h"
#include "plots/forms/TViewIpFrm.h"

#include "common/TKytralVorlex.h"
#include "platform/forms/Chart.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A window width as small as 0.0005 leaves that window out: the chooser draws windows 0 and 2
// only, and the viewer leaves a NaN gap.
TQuintMesure Decay(std::vector<float> widths, std::vector<float> charges)
{
    TQuintMesure r{};
    for (std::size_t k = 0; k < widths.size(); ++k)
        r.TM[k] = widths[k];
    for (std::size_t k = 0; k < charges.size(); ++k)
        r.Mi[k] = charges[k];
    r.Time = 2000.0f;
    r.Mdly = 20.0f;
    r.M = 12.345f;
    r.Dev = 0.5f;
    r.Vp = 123.4567f;
    r.Rho = 98.7654f;
    return r;
}

class IpWindow : public ::testing::Test {
protected:
    // A fixed size keeps pixel positions repeatable, and the wait ensures the window is exposed
    // before anything is rendered.
    void Show()
    {
        frm.resize(692, 480);
        frm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    }

    // Renders the chart alone and maps data coordinates to a pixel, so the colour sampled belongs
    // to the graph rather than the rest of the form.
    QColor PixelAt(double x, double y)
    {
        const QImage image = frm.IpGraph->RenderImage();
        const QPointF at = frm.IpGraph->CoordToPixel(x, y);
        return image.pixelColor(at.toPoint());
    }

    ScriptedInteraction ui;
    TViewIpFrm frm{&ui};
};

TEST_F(IpWindow, ShowsTheDecayAndTheValuesOfTheRow)
{
    Show();
    // The title shows the label "5" while FCurrentRow keeps the index 4. M and Dev show two
    // decimals; Vp and Rho show three.
    frm.ShowMeasurement(4, QStringLiteral("5"), Decay({10, 0.0005f, 20, 40}, {5, 9, -2, 3}));
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Ip Windows #5"));
    EXPECT_EQ(frm.FCurrentRow, 4);
    EXPECT_EQ(frm.MTxt->text(), QStringLiteral("12.35"));
    EXPECT_EQ(frm.DevTxt->text(), QStringLiteral("0.50"));
    EXPECT_EQ(frm.VpTxt->text(), QStringLiteral("123.457"));
    EXPECT_EQ(frm.RhoTxt->text(), QStringLiteral("98.765"));
    EXPECT_TRUE(frm.prevButton->isEnabled() && frm.nextButton->isEnabled() && frm.MTo9999->isEnabled());
    // The line and the area: 20 points each, window 2 a gap in both.
    ASSERT_EQ(frm.IpGraph->PointCount(TViewIpFrm::kLineSeries), 20);
    EXPECT_DOUBLE_EQ(frm.IpGraph->Point(TViewIpFrm::kLineSeries, 2).x, 30.0);
    EXPECT_TRUE(std::isnan(frm.IpGraph->Point(TViewIpFrm::kLineSeries, 1).x));
    // The area holds only negative charges: window 2's -2 is drawn, while window 0's charge of 5
    // leaves a NaN.
    EXPECT_DOUBLE_EQ(frm.IpGraph->Point(TViewIpFrm::kAreaSeries, 2).y, -2.0);
    EXPECT_TRUE(std::isnan(frm.IpGraph->Point(TViewIpFrm::kAreaSeries, 0).y));
}

TEST_F(IpWindow, ShownAgainItStartsEmpty)
{
    Show();
    frm.ShowMeasurement(0, QStringLiteral("1"), Decay({10, 10}, {5, 4}));
    frm.hide();
    // Showing the form again clears the row, texts and points, so next is disabled.
    frm.show();
    EXPECT_FALSE(frm.nextButton->isEnabled());
    EXPECT_TRUE(frm.MTxt->text().isEmpty());
    EXPECT_EQ(frm.IpGraph->PointCount(TViewIpFrm::kLineSeries), 0);
}

TEST_F(IpWindow, AreaUnderNegativeWindowsIsTranslucentGreen)
{
    Show();
    frm.ShowMeasurement(0, QStringLiteral("1"), Decay({10, 10, 10, 10}, {5, -4, -6, 3}));
    KeepForReview(frm.grab().toImage(), QStringLiteral("ip_window"));
    const QColor under = PixelAt(25.3, -1.7);
    // Green over white at alpha 70: about (185, 219, 185).
    EXPECT_NEAR(under.red(), 185, 12);
    EXPECT_NEAR(under.green(), 219, 12);
    EXPECT_NEAR(under.blue(), 185, 12);
    // Above the curve, at y 3.7, no area is drawn and the pixel stays white.
    const QColor above = PixelAt(25.3, 3.7);
    EXPECT_EQ(above, QColor(Qt::white));
}

TEST_F(IpWindow, NormalisedDecayIsShownByItsBox)
{
    Show();
    EXPECT_FALSE(frm.NGraph->isVisible());
    frm.CheckBox2->click();
    EXPECT_TRUE(frm.NGraph->isVisible());
    EXPECT_EQ(frm.NGraph->height(), 200);
}

TEST_F(IpWindow, AlwaysOnTopKeepsTheContent)
{
    Show();
    frm.ShowMeasurement(2, QStringLiteral("3"), Decay({10, 10}, {5, 4}));
    // Qt hides a widget when its window flags change, so the form must show itself again; after
    // the click it has no stay-on-top flag, yet it keeps its title and 20 line points.
    frm.CheckBox1->click();
    EXPECT_FALSE(frm.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Ip Windows #3"));
    EXPECT_EQ(frm.IpGraph->PointCount(TViewIpFrm::kLineSeries), 20);
}

class ChooseIp : public ::testing::Test {
protected:
    // The first record has three windows. The second has none and carries its own M, Dev and Rho,
    // which the right-hand texts show.
    ChooseIp()
    {
        data.SetServices({&ui, nullptr, nullptr});
        *data.AppendRecord() = Decay({10, 0.0005f, 20}, {5, 9, -3});
        TQuintMesure without = Decay({}, {});
        without.M = 7.0f;
        without.Dev = 1.234f;
        without.Rho = 0.5f;
        *data.AppendRecord() = without;
    }

    ScriptedInteraction ui;
    TKytralVorlex data;
    TChooseIpFrm frm;
};

TEST_F(ChooseIp, DecaysRunOverTheUsedWindowsAndTextsAreFilled)
{
    // Rows 0 and 1 fill the left and right sides; Chart2 stays empty because the second record has
    // no windows.
    frm.SetMeasurements(data, 0, 1);
    ASSERT_EQ(frm.Chart1->PointCount(0), 2);
    EXPECT_DOUBLE_EQ(frm.Chart1->Point(0, 0).x, 10.0);
    EXPECT_DOUBLE_EQ(frm.Chart1->Point(0, 1).x, 30.0);
    EXPECT_DOUBLE_EQ(frm.Chart1->Point(0, 1).y, -3.0);
    EXPECT_EQ(frm.Chart2->PointCount(0), 0);
    EXPECT_EQ(frm.MTxt->text(), QStringLiteral("12.35"));
    EXPECT_EQ(frm.MTxt2->text(), QStringLiteral("7.00"));
    EXPECT_EQ(frm.DevTxt2->text(), QStringLiteral("1.23"));
    EXPECT_EQ(frm.RhoTxt2->text(), QStringLiteral("0.500"));
    EXPECT_FALSE(frm.Chart1->isEnabled());
    frm.resize(635, 299);
    KeepForReview(frm.grab().toImage(), QStringLiteral("choose_ip"));
}

TEST_F(ChooseIp, AnswersOfTheButtonsAndTheCloseBox)
{
    struct Case {
        const char* name;
        std::function<void(TChooseIpFrm&)> act;
        int answer;
    };
    // Choose returns 6 for the left Keep, 7 for the right Keep and 2 for the close box. Each
    // action runs once the form is shown modally, after a check that the modal widget is this
    // form.
    const Case cases[] = {
        {"left Keep", [](TChooseIpFrm& f) { f.ButtonKeep1->click(); }, 6},
        {"right Keep", [](TChooseIpFrm& f) { f.ButtonKeep2->click(); }, 7},
        {"close box", [](TChooseIpFrm& f) { f.close(); }, 2},
    };
    for (const Case& c : cases) {
        WhenModalShown([&](QWidget* modal) {
            ASSERT_EQ(modal, &frm);
            c.act(frm);
        });
        EXPECT_EQ(frm.Choose(data, 0, 1), c.answer) << c.name;
    }
}

}  // namespace
