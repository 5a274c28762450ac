/*
 * Exercises the value-filter dialog against a headless processing host. Each test loads a small
 * synthetic survey into the fixture's host and mirrors the row keep flags. It then either builds
 * the dialog directly through Open or drives the whole Value command through RunCommand, whose
 * action runs once the modal dialog is up. Assertions read back the histogram boxes, the limits
 * the dialog holds, the host's ignored rows, its saved flag and its refresh count. Limits written
 * as three-decimal text are compared after the same round trip, so the float they came from need
 * not match the text exactly.
 */
#include "processing/forms/TFilterFrm.h"

#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/forms/Chart.h"
#include "processing/ProcessingFrame.h"
#include "processing/forms/TBarPlotFrm.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RenderReview.h"
#include "tests/support/SurveyBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <random>

namespace {

// Seven rows on two levels (two geometric factors); Rho rises 100, 110 ...
// 160, Vp is negative on the first level.
std::unique_ptr<TKytral> Survey()
{
    return SurveyBuilder()
        .Electrodes(7, 5.0f)
        .Levels(2)
        .Each([](int row, TQuintMesure& r) {
            // Rho is 100 on row 0 and 160 on row 6, so unkeeping row 6 leaves the kept range 100
            // to 150 that the first test expects.
            r.Rho = 100.0f + 10.0f * float(row);
            r.Dev = 1.0f;
            r.Vab = 50.0f + float(row);
        })
        .Build();
}

// Formats with a point separator, as the dialog writes the Vp boxes, so a range computed here
// compares equal to the box text.
QString Text(double v)
{
    return FloatToText(v, NumberSeparators::Point());
}

int CountedValues(const TBarPlotFrm* plot)
{
    const std::vector<double>& counts = plot->GetBars().counts;
    // Sums the bar counts, which is how many values the histogram took. For example, 7 rows with
    // one NaN Rho give 6. The sum is taken in double and truncated to int.
    return int(std::accumulate(counts.begin(), counts.end(), 0.0));
}

// The number a box holds.
double Number(const QLineEdit* box)
{
    return StrToFloat(box->text(), NumberSeparators::Point());
}

// What the dialog writes as a limit: three decimals, with a point.
double ShownLimit(float limit)
{
    // Round-trips a limit through LimitText so an expectation matches the box even when the float
    // carries more than three decimals.
    return StrToFloat(LimitText(limit), NumberSeparators::Point());
}

void SetBoxes(TBarPlotFrm* plot, const QString& min, const QString& max)
{
    // Only sets the text: nothing is parsed until OK or Apply is clicked.
    plot->MinEdit->setText(min);
    plot->MaxEdit->setText(max);
}

void Click(QPushButton* button)
{
    // A real mouse click, so the button's signal path runs rather than a direct slot call.
    QTest::mouseClick(button, Qt::LeftButton);
}

class FilterDialog : public ::testing::Test {
protected:
    // Every test starts on Survey; tests that need other data reload the host themselves.
    FilterDialog() { host.Load(Survey()); }

    TFilterFrm& Open()
    {
        // Brings the data set in line with host.rows before the form reads it; a test that unkeeps
        // a row before Open relies on this order.
        MirrorRowKeep(host.data.get(), host.rows);
        // The form is held in the fixture so it outlives Open; a second Open replaces and destroys
        // the previous one. absVp and changeM go in by pointer so tests can read what OK writes
        // back.
        form = std::make_unique<TFilterFrm>(nullptr, host, &absVp, &changeM, host.data.get(), &host.rows);
        return *form;
    }

    // The Value command with the dialog, action run on it once it is up.
    void RunCommand(std::function<void(TFilterFrm&)> action)
    {
        bool acted = false;
        // Registered before the command starts, because the modal loop blocks until the dialog
        // ends. An ASSERT inside the lambda returns only from the lambda, so acted is checked
        // afterwards.
        WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<TFilterFrm*>(modal);
            ASSERT_NE(dialog, nullptr);
            acted = true;
            action(*dialog);
        });
        // The command runs on a fresh processing frame over the same host, so its effects land on
        // host.rows and host.data.
        TFilterFrmDialog dialog(nullptr, host);
        RunValueFilter(TProcessingFrame(host), dialog);
        // Fails if the command never showed the dialog.
        EXPECT_TRUE(acted);
    }

    bool Ignored(int row) const { return host.Ignored(row); }
    int IgnoredCount() const { return host.IgnoredCount(); }

    HeadlessHost host;
    // Both start true so a test can see the dialog turn them off on OK.
    bool absVp = true;
    bool changeM = true;
    std::unique_ptr<TFilterFrm> form;
};

TEST_F(FilterDialog, OpensWithTheRangesOfTheKeptRows)
{
    // With one row of seven unkept, the keep text is 6/7 = 85.7%, shown truncated as 85%.
    host.rows[6].Kept = false;  // Rho 160
    TFilterFrm& f = Open();

    EXPECT_EQ(f.windowTitle(), ProgramTitle());
    EXPECT_EQ(f.RhoBarPlot->MinEdit->text(), QStringLiteral("100"));
    EXPECT_EQ(f.RhoBarPlot->MaxEdit->text(), QStringLiteral("150"));
    const auto k = f.GetLimits()[FilterQuantity::K];
    // The K limit has more digits than three decimals, so the box is compared with its shown form,
    // not the raw float.
    EXPECT_NE(double(k.first), ShownLimit(k.first));
    EXPECT_EQ(Number(f.KBarPlot->MinEdit), ShownLimit(k.first)) << "three decimals";
    EXPECT_EQ(Number(f.KBarPlot->MaxEdit), ShownLimit(k.second));
    EXPECT_EQ(f.CustomComboBox->currentText(), QStringLiteral("Stack"));
    EXPECT_EQ(f.CustomBarPlot->Graph->Title(), QStringLiteral("Stack"));
    // The custom histogram opens on Stack; with only one Stack value (4) in the survey, its range
    // is widened to 3.999–4.001 so the ends differ.
    EXPECT_EQ(f.CustomBarPlot->MinEdit->text(), QStringLiteral("3.999")) << "a single value widened by 0.001";
    EXPECT_EQ(f.CustomBarPlot->MaxEdit->text(), QStringLiteral("4.001"));
    EXPECT_TRUE(f.AbsVpCb->isChecked());
    EXPECT_EQ(f.VpBarPlot->Graph->Title(), QStringLiteral("abs(Vp)"));
    const auto vp = KeptVpRange(*host.data, host.rows, true);
    EXPECT_EQ(f.VpBarPlot->MinEdit->text(), Text(vp->first));
    EXPECT_EQ(f.VpBarPlot->MaxEdit->text(), Text(vp->second));
    EXPECT_FALSE(f.DevMPanel->isHidden());
    EXPECT_EQ(f.PourcentData->text(), QStringLiteral("Keep data : 85%"));
    // Six kept rows are counted, not seven.
    EXPECT_EQ(CountedValues(f.RhoBarPlot), 6);
    // The design's size within the screen, but never so small that the
    // histograms and their boxes run into each other.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Example: on a 1280×800 screen, the size is 1280×800, unless the minimum size hint is larger
    // in either direction.
    EXPECT_EQ(f.size(), QSize(1384, 879).boundedTo(screen).expandedTo(f.minimumSizeHint()));

    // Resized to the design size before grabbing, so the review image does not depend on the
    // screen.
    f.resize(1384, 879);
    KeepForReview(f.grab().toImage(), QStringLiteral("FilterFrm"));
}

TEST_F(FilterDialog, WithoutChargeabilitiesTheDevMHistogramIsHiddenAndMCannotChange)
{
    // With every M zero there are no chargeabilities to filter.
    for (int row = 0; row < host.data->RecordCount(); ++row)
        host.data->Record(row)->M = 0.0f;
    TFilterFrm& f = Open();
    EXPECT_TRUE(f.DevMPanel->isHidden());
    EXPECT_EQ(f.DevMBarPlot->MinEdit->text(), QStringLiteral("0.000")) << "written, never filled";

    // OK commits with changeM cleared and a zero Dev/M range, since that histogram was never
    // filled.
    f.BitBtn1Click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(changeM);
    EXPECT_EQ(f.GetLimits()[FilterQuantity::DevOverM], std::make_pair(0.0f, 0.0f));
}

TEST_F(FilterDialog, ARecordWithoutANumberDoesNotStopTheDialog)
{
    // A NaN Rho and an infinite Vp are left out of their histograms (6 each) while In still counts
    // all 7, and the Vp maximum stays finite.
    host.data->Record(3)->Rho = std::numeric_limits<float>::quiet_NaN();
    host.data->Record(4)->Vp = std::numeric_limits<float>::infinity();
    TFilterFrm& f = Open();
    EXPECT_EQ(CountedValues(f.RhoBarPlot), 6);
    EXPECT_EQ(CountedValues(f.InBarPlot), 7);
    EXPECT_EQ(CountedValues(f.VpBarPlot), 6);
    EXPECT_TRUE(std::isfinite(f.VpBarPlot->FMax));
}

TEST_F(FilterDialog, OkTakesTypedLimitsInOrder)
{
    RunCommand([](TFilterFrm& f) {
        // Reversed limits: OK swaps them to 50–200 and rewrites the box; every Rho (100–160) lies
        // inside, so nothing is ignored.
        SetBoxes(f.RhoBarPlot, QStringLiteral("200"), QStringLiteral("50"));
        Click(f.BitBtn1);
        EXPECT_EQ(f.GetLimits()[FilterQuantity::Rho], std::make_pair(50.0f, 200.0f));
        EXPECT_EQ(f.RhoBarPlot->MinEdit->text(), QStringLiteral("50"));
    });
    EXPECT_EQ(IgnoredCount(), 0);
    EXPECT_FALSE(host.saved);
}

TEST_F(FilterDialog, ApplyFiltersAtOnceAndTheCloseBoxThenCommits)
{
    const double kFirstLevel = host.data->GetGeometricFactor(0);
    RunCommand([&](TFilterFrm& f) {
        // Only the first level's factor stays inside.
        SetBoxes(f.KBarPlot, Text(kFirstLevel - 1.0), Text(kFirstLevel + 1.0));
        Click(f.ApplyButton);
        EXPECT_TRUE(f.IsApplied());
        EXPECT_FALSE(f.cancelButton->isEnabled());
        EXPECT_TRUE(Ignored(4)) << "the second level, rejected while the dialog is open";
        EXPECT_TRUE(host.saved) << "the window learns of it when the dialog ends";
        // Four of seven kept: 4/7 = 57.1%, shown as 57%.
        EXPECT_EQ(f.PourcentData->text(), QStringLiteral("Keep data : 57%"));
        EXPECT_EQ(CountedValues(f.RhoBarPlot), 4);
        f.close();
    });
    // Closing after Apply commits: the three rejected rows stay ignored and the window is
    // refreshed once.
    EXPECT_EQ(IgnoredCount(), 3);
    EXPECT_FALSE(host.rows[4].Kept);
    EXPECT_FALSE(host.saved);
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(FilterDialog, TheDevMChoiceRejectsOrSetsMTo9999)
{
    struct Case {
        bool ignore;
        float m;
        int ignored;
    };
    // Each case reloads the survey. Row 2 falls outside the Dev/M range 0–0.2. ChangeM keeps the
    // row and sets its M to 9999; Ignore rejects it and leaves M at 10.
    for (const Case c : {Case{false, 9999.0f, 0}, Case{true, 10.0f, 1}}) {
        host.Load(Survey());
        host.data->Record(2)->Dev = 5.0f;  // |Dev/M| 0.5, the others 0.1
        RunCommand([&](TFilterFrm& f) {
            SetBoxes(f.DevMBarPlot, QStringLiteral("0"), QStringLiteral("0.2"));
            (c.ignore ? f.IgnoreItem : f.ChangeMItem)->setChecked(true);
            Click(f.ApplyButton);
            // Either choice takes row 2 out of the M histogram after Apply.
            EXPECT_EQ(CountedValues(f.MBarPlot), 7 - 1) << "row 2 left the M histogram either way";
            Click(f.BitBtn1);
        });
        EXPECT_EQ(host.data->Record(2)->M, c.m) << c.ignore;
        EXPECT_EQ(IgnoredCount(), c.ignored) << c.ignore;
    }
}

TEST_F(FilterDialog, AnApplyThatRejectsEverythingClosesTheDialogAndCommits)
{
    // A Rho range of 1000–2000 excludes every row; the host must show the all-ignored message, and
    // the dialog ends without a further click.
    host.ui.Expect(ValueFilterText::AllIgnored);
    RunCommand([](TFilterFrm& f) {
        SetBoxes(f.RhoBarPlot, QStringLiteral("1000"), QStringLiteral("2000"));
        Click(f.ApplyButton);
    });
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_EQ(IgnoredCount(), host.data->RecordCount());
    EXPECT_FALSE(host.saved);
}

TEST_F(FilterDialog, ABoxWithoutANumberKeepsTheDialogOpen)
{
    // Runs once for OK and once for Apply through member pointers, reopening the form each time.
    for (auto button : {&TFilterFrm::BitBtn1, &TFilterFrm::ApplyButton}) {
        TFilterFrm& f = Open();
        const TFilterLimits before = f.GetLimits();
        host.ui.Expect(ValueFilterText::InvalidNumber);
        // An empty K maximum must raise the invalid-number message and change neither the limits
        // nor the rows.
        f.KBarPlot->MaxEdit->clear();
        // Shown so isVisible can tell whether the click closed the dialog.
        f.show();
        Click(f.*button);
        EXPECT_TRUE(host.ui.AllAnswered());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.GetLimits(), before);
        EXPECT_FALSE(f.IsApplied());
        EXPECT_EQ(IgnoredCount(), 0);
    }
}

TEST_F(FilterDialog, CancelWithoutApplyLeavesTheDataAsMirrored)
{
    // Cancel without Apply leaves only this row ignored, and nothing is refreshed.
    host.rows[1].Kept = false;
    RunCommand([](TFilterFrm& f) {
        SetBoxes(f.RhoBarPlot, QStringLiteral("1000"), QStringLiteral("2000"));
        Click(f.cancelButton);
    });
    EXPECT_EQ(IgnoredCount(), 1);
    EXPECT_TRUE(Ignored(1));
    EXPECT_TRUE(host.saved);
    EXPECT_EQ(host.refreshes, 0);
}

TEST_F(FilterDialog, TheCustomChoiceShowsItsOwnRange)
{
    TFilterFrm& f = Open();
    SetBoxes(f.CustomBarPlot, QStringLiteral("1"), QStringLiteral("2"));
    // Index 3 selects Rab, whose own limits replace the typed 1 and 2.
    f.CustomComboBox->setCurrentIndex(3);
    EXPECT_EQ(f.CustomBarPlot->Graph->Title(), QStringLiteral("Rab"));
    const auto rab = f.GetLimits()[FilterQuantity::Rab];
    EXPECT_EQ(Number(f.CustomBarPlot->MinEdit), ShownLimit(rab.first));
    EXPECT_EQ(Number(f.CustomBarPlot->MaxEdit), ShownLimit(rab.second));

    // Going back to index 1 refills Stack's range from the data, dropping what was typed.
    f.CustomComboBox->setCurrentIndex(1);
    EXPECT_EQ(f.CustomBarPlot->MinEdit->text(), QStringLiteral("3.999")) << "typed limits are dropped";
}

TEST_F(FilterDialog, UncheckingAbsVpShowsTheSignedRange)
{
    TFilterFrm& f = Open();
    // Unchecking switches to the signed Vp range, which starts below zero on the first level, and
    // all 7 values are counted.
    f.AbsVpCb->setChecked(false);
    const auto vp = KeptVpRange(*host.data, host.rows, false);
    ASSERT_LT(vp->first, 0.0);
    EXPECT_EQ(f.VpBarPlot->Graph->Title(), QStringLiteral("Vp"));
    EXPECT_EQ(f.VpBarPlot->MinEdit->text(), Text(vp->first));
    EXPECT_EQ(f.VpBarPlot->MaxEdit->text(), Text(vp->second));
    EXPECT_EQ(CountedValues(f.VpBarPlot), 7);

    // OK writes the unchecked state back through the absVp pointer.
    f.BitBtn1Click();
    EXPECT_FALSE(absVp);
}

// Values of many magnitudes, with range ends whose three-decimal text lies
// nearer another float (9000.0205078125 is shown as 9000.021).
std::unique_ptr<TKytral> ManyMagnitudes(unsigned seed)
{
    return SurveyBuilder()
        .Electrodes(24, 2.5f)
        .Levels(5)
        .IpWindows(3, 40.0f)
        .Each([seed](int row, TQuintMesure& r) {
            // Seeded from seed and row, so each row's values are reproducible whatever order rows
            // are built in.
            std::mt19937 random(seed * 1000u + unsigned(row));
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            // Log-uniform between low and high: low·(high/low)^u. For example, u = 0.5 on 1–16000
            // gives about 126.5.
            const auto spread = [&](float low, float high) { return low * std::pow(high / low, unit(random)); };
            // Rows 0 and 1 fix Rho's range ends at values whose three-decimal text lies nearer
            // another float.
            r.Rho = row == 0 ? 9000.0205078125f : row == 1 ? 90000.0625f : spread(9000.1f, 90000.0f);
            r.In = spread(0.0001f, 12000.0f);
            r.Vp = (unit(random) < 0.5f ? -1.0f : 1.0f) * spread(0.00001f, 9000.0f);
            r.Dev = spread(0.001f, 9000.0f);
            r.M = spread(0.01f, 9000.0f);
            r.Stack = spread(1.0f, 16000.0f);
            r.Vab = spread(0.1f, 9000.0f);
        })
        .Build();
}

TEST_F(FilterDialog, OkOnUntouchedBoxesRejectsNothing)
{
    // For 8 seeds, OK on untouched boxes must reject no row and set no M to 9999, so the shown
    // limits must still enclose every value.
    for (unsigned seed = 0; seed < 8; ++seed) {
        host.Load(ManyMagnitudes(seed));
        RunCommand([](TFilterFrm& f) { Click(f.BitBtn1); });
        EXPECT_EQ(IgnoredCount(), 0) << "seed " << seed;
        for (int row = 0; row < host.data->RecordCount(); ++row)
            EXPECT_NE(host.data->Record(row)->M, 9999.0f) << "seed " << seed << " row " << row;
    }
}

TEST_F(FilterDialog, HelpOpensItsTopic)
{
    TFilterFrm& f = Open();
    // BitBtn3 is the help button; it must ask the host for topic 1600 exactly once.
    Click(f.BitBtn3);
    EXPECT_EQ(host.helpTopics, std::vector<int>{1600});
}

}  // namespace
