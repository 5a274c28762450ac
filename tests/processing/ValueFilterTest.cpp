/*
 * Tests the value filter: the command RunValueFilter, the ValueFilterModel behind its dialog, and
 * the helpers for texts, histogram values and the Vp range. ScriptedFilterDialog stands in for the
 * dialog. It builds the model over the flags, data and keep list it is given and lets a test
 * script edit limits or apply them. It returns limits when the script says OK or an apply
 * happened; otherwise it returns nothing, and the command then behaves as on Cancel. Survey gives
 * eight rows with Rho 100 to 170, so a Rho limit maps straight onto row numbers.
 */
#include "processing/ValueFilter.h"

#include "processing/ProcessingFrame.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/KeepList.h"
#include "tests/support/SurveyBuilder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The Vp limits as the dialog shows them: the |Vp| range of the kept rows.
void ShowAbsVpRange(ValueFilterModel& model)
{
    // The range is dereferenced unchecked, so at least one row must be kept here; true asks for
    // the range of |Vp|.
    const auto range = KeptVpRange(*model.FData, *model.FRowKeep, true);
    model.FLimits[FilterQuantity::Vp] = {float(range->first), float(range->second)};
}

// The dialog as a script over the model the form holds: the script edits the
// limits, applies, and says whether the dialog closed with OK.
class ScriptedFilterDialog final : public TValueFilterDialog {
public:
    std::optional<TFilterLimits> Execute(bool& absVp, bool& changeMTo9999, TKytral& data,
                                         TRowKeepList& rows) override
    {
        ++shown;
        // Records the flags as the command passed them, before the model can change them through
        // its pointers.
        openedWith = {absVp, changeMTo9999};
        ValueFilterModel model(&absVp, &changeMTo9999, &data, &rows);
        model.ReadRanges();
        ShowAbsVpRange(model);
        const bool ok = script ? script(model) : false;
        // An apply inside the script commits even when the script then returns false, as
        // AnyCloseAfterAnApplyCommits expects.
        if (ok || model.IsApplied())
            return model.GetLimits();
        return std::nullopt;
    }

    std::function<bool(ValueFilterModel&)> script;
    int shown = 0;
    std::pair<bool, bool> openedWith{false, false};
};

// Eight rows on one line; Rho rises 100, 110 ... 170 and M is 10.
std::unique_ptr<TKytral> Survey()
{
    return SurveyBuilder()
        .Electrodes(11, 5.0f)
        .Levels(1)
        .Each([](int row, TQuintMesure& r) {
            // Row 0 has Rho 100 and row 7 has 170; Dev 1 against M 10 gives |Dev/M| of 0.1 on
            // every row.
            r.Rho = 100.0f + 10.0f * float(row);
            r.Dev = 1.0f;
        })
        .Build();
}

class ValueCommand : public ::testing::Test {
protected:
    ValueCommand() { host.Load(Survey()); }

    // A frame is built for each run over the host, so each run sees the host's current data and
    // rows.
    void Run() { RunValueFilter(TProcessingFrame(host), dialog); }
    bool Ignored(int row) const { return host.Ignored(row); }
    int IgnoredCount() const { return host.IgnoredCount(); }

    HeadlessHost host;
    ScriptedFilterDialog dialog;
};

TEST_F(ValueCommand, CancelKeepsTheMirrorAndLeavesTheDataSaved)
{
    // Cancel with row 1 unkept: row 1 is still ignored in the records, the earlier mark on row 3
    // is gone, and nothing is refreshed or left unsaved.
    host.rows[1].Kept = false;
    host.data->FChanged[3] = true;
    Run();
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(dialog.openedWith, std::make_pair(true, true)) << "abs(Vp) and change M to 9999 to start with";
    EXPECT_TRUE(Ignored(1)) << "the mirror stands";
    EXPECT_FALSE(host.data->FChanged[3]);
    EXPECT_TRUE(host.saved);
    EXPECT_EQ(host.refreshes, 0);
}

TEST_F(ValueCommand, WithoutAKeptRowTheDialogDoesNotOpen)
{
    // With no row kept, the command shows AllIgnored and never opens the dialog, but the keep list
    // is still mirrored into the records.
    for (TRowKeepEntry& e : host.rows)
        e.Kept = false;
    host.ui.Expect(ValueFilterText::AllIgnored);
    Run();
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_TRUE(host.ui.AllAnswered());
    EXPECT_TRUE(Ignored(0)) << "mirrored";
    EXPECT_TRUE(host.saved);
}

TEST_F(ValueCommand, NothingWithoutADataSet)
{
    host.Load(nullptr);
    Run();
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(host.longRuns, 0);
}

TEST_F(ValueCommand, OkAppliesTheLimitsAndCommits)
{
    // Rho 105..155 keeps rows 1 to 5 (110..150) and rejects row 0 (100), row 6 (160) and row 7
    // (170).
    dialog.script = [](ValueFilterModel& m) {
        m.FLimits[FilterQuantity::Rho] = {105.0f, 155.0f};
        return true;
    };
    Run();
    EXPECT_TRUE(Ignored(0));
    EXPECT_TRUE(Ignored(6));
    EXPECT_FALSE(Ignored(1));
    EXPECT_FALSE(host.rows[0].Kept) << "the grid shows the rejection";
    EXPECT_FALSE(host.saved);
}

TEST_F(ValueCommand, AnyCloseAfterAnApplyCommits)
{
    int stillKept = -1;
    // Rho 125..1000 rejects rows 0 to 2 (100, 110, 120), so ApplyLimits reports 5 rows kept.
    // Returning false afterwards still commits, with one refresh.
    dialog.script = [&](ValueFilterModel& m) {
        m.FLimits[FilterQuantity::Rho] = {125.0f, 1000.0f};
        stillKept = m.ApplyLimits(true);
        return false;
    };
    Run();
    EXPECT_EQ(stillKept, host.data->RecordCount() - 3);
    EXPECT_EQ(IgnoredCount(), 3);
    EXPECT_FALSE(host.saved);
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(ValueCommand, TheDevMActionDecidesBetweenRejectingAndSettingMTo9999)
{
    struct Case {
        bool changeM;
        bool rowIgnored;
        float rowM;
    };
    for (const Case c : {Case{true, false, 9999.0f}, Case{false, true, 10.0f}}) {
        host.Load(Survey());
        // Only row 2 exceeds the Dev/M limit of 0.2. With change M on, the row stays and its M
        // becomes 9999; with it off, the row is rejected and M stays 10.
        host.data->Record(2)->Dev = 5.0f;  // |Dev/M| 0.5, the others 0.1
        dialog.script = [&](ValueFilterModel& m) {
            m.FLimits[FilterQuantity::DevOverM] = {0.0f, 0.2f};
            m.StoreFlags(true, true, c.changeM);
            return true;
        };
        Run();
        EXPECT_EQ(Ignored(2), c.rowIgnored) << c.changeM;
        EXPECT_EQ(host.data->Record(2)->M, c.rowM) << c.changeM;
        EXPECT_EQ(IgnoredCount(), c.rowIgnored ? 1 : 0);
    }
}

TEST_F(ValueCommand, ARecordWithoutANumberIsJudgedAsTheDataSetsFilterJudgesIt)
{
    // Row 4 with a NaN Rho is expected to survive the 100..150 range, while row 6 at 160 is
    // rejected.
    host.data->Record(4)->Rho = std::numeric_limits<float>::quiet_NaN();
    dialog.script = [](ValueFilterModel& m) {
        m.FLimits[FilterQuantity::Rho] = {100.0f, 150.0f};
        return true;
    };
    Run();
    EXPECT_FALSE(Ignored(4));
    EXPECT_TRUE(Ignored(6));
}

TEST(ValueFilterModel, ApplyDropsRejectedRowsFromTheKeepListAndRebuildsTheImage)
{
    HeadlessHost host;
    host.Load(Survey());
    // Row 7 is unkept and mirrored, and the stream image is cleared. The checks below then show
    // that ApplyLimits both drops rows from the keep list and writes a new image.
    host.rows[7].Kept = false;
    MirrorRowKeep(host.data.get(), host.rows);
    host.data->FStream.Clear();
    bool absVp = true;
    bool changeM = true;
    ValueFilterModel model(&absVp, &changeM, host.data.get(), &host.rows);
    model.ReadRanges();
    ShowAbsVpRange(model);
    // 0..135 keeps rows 0 to 3 (100..130); rows 4 to 6 fail it and row 7 was already unkept, so 4
    // of 8 stay, shown as 50%.
    model.FLimits[FilterQuantity::Rho] = {0.0f, 135.0f};

    EXPECT_EQ(model.ApplyLimits(true), 4);

    EXPECT_EQ(KeptFlags(host.rows), (std::vector<bool>{true, true, true, true, false, false, false, false}));
    EXPECT_TRUE(model.IsApplied());
    EXPECT_GT(host.data->FStream.Size(), 0);
    EXPECT_EQ(model.KeepLabel(), QStringLiteral("Keep data : 50%"));
}

TEST(ValueFilterModel, BoxesTakeTheirNumbersOrNothing)
{
    auto data = Survey();
    TRowKeepList rows(std::size_t(data->RecordCount()));
    bool absVp = true;
    bool changeM = true;
    ValueFilterModel model(&absVp, &changeM, data.get(), &rows);
    model.ReadRanges();
    const TFilterLimits before = model.FLimits;

    // The K box has an empty lower text, so the whole call fails and the valid Rho box is not
    // stored either.
    EXPECT_FALSE(model.TakeBoxLimits({{FilterQuantity::Rho, QStringLiteral("50"), QStringLiteral("200")},
                                      {FilterQuantity::K, QString(), QStringLiteral("3")}}));
    EXPECT_EQ(model.FLimits, before) << "nothing stored when one box fails";

    EXPECT_TRUE(model.TakeBoxLimits({{FilterQuantity::Rho, QStringLiteral("50"), QStringLiteral("200.25")}}));
    // 200.25 is exact as a float, so the stored pair compares equal.
    EXPECT_EQ(model.FLimits[FilterQuantity::Rho], std::make_pair(50.0f, 200.25f));
}

TEST(ValueFilterModel, ABoxLeftAtItsShownNumberKeepsTheExactLimit)
{
    // 8192.0205078125 is shown as 8192.021, whose nearest float is one step
    // (0.00098) above the value: more than the filter's tolerance.
    auto data = Survey();
    TRowKeepList rows(std::size_t(data->RecordCount()));
    bool absVp = true;
    bool changeM = true;
    ValueFilterModel model(&absVp, &changeM, data.get(), &rows);
    const float exact = 8192.0205078125f;
    model.FLimits[FilterQuantity::Rho] = {exact, 9000.0f};
    ASSERT_EQ(LimitText(exact), QStringLiteral("8192.021"));

    // Text equal to LimitText of the current limit keeps the exact float, while any other text is
    // parsed as typed.
    ASSERT_TRUE(model.TakeBoxLimits({{FilterQuantity::Rho, QStringLiteral("8192.021"), QStringLiteral("9000")}}));
    EXPECT_EQ(model.FLimits[FilterQuantity::Rho].first, exact);

    ASSERT_TRUE(model.TakeBoxLimits({{FilterQuantity::Rho, QStringLiteral("8192.022"), QStringLiteral("9000")}}));
    EXPECT_EQ(model.FLimits[FilterQuantity::Rho].first, 8192.022f) << "a typed number is taken as typed";
}

TEST(ValueFilterTexts, KeepLabelTakesTheIntegerPart)
{
    struct Case {
        int kept, rows;
        const char* text;
    };
    // The percentage is truncated: 1 of 3 is 33.3 and shows 33, and 2 of 3 is 66.7 and shows 66.
    for (const Case c : {Case{2, 8, "Keep data : 25%"}, Case{1, 3, "Keep data : 33%"}, Case{2, 3, "Keep data : 66%"},
                         Case{8, 8, "Keep data : 100%"}, Case{0, 8, "Keep data : 0%"}})
        EXPECT_EQ(KeepDataText(c.kept, c.rows), QString::fromLatin1(c.text)) << c.kept << "/" << c.rows;
}

TEST(ValueFilterTexts, LimitsHaveThreeDecimalsAndAPointInEveryLocale)
{
    // Three decimals are shown even when they are zero, and a value that rounds to zero keeps its
    // minus sign.
    EXPECT_EQ(LimitText(1234.5f), QStringLiteral("1234.500"));
    EXPECT_EQ(LimitText(-0.0004f), QStringLiteral("-0.000"));
    EXPECT_EQ(LimitText(2.0005f), QStringLiteral("2.000"));
}

TEST(ValueFilterValues, EachHistogramTakesTheKeptRowsItShows)
{
    auto data = SurveyBuilder()
                    .Electrodes(7, 5.0f)
                    .Levels(1)
                    .Each([](int row, TQuintMesure& r) {
                        // The rows cycle through M 10, 9999, 0 and 20. The M histogram leaves out
                        // the 9999 row. DevOverM leaves out the row with M 0, giving 2/10 = 0.2,
                        // 2/9999 and 2/20 = 0.1. useAbs turns Vp -3 into 3.
                        const float m[] = {10.0f, 9999.0f, 0.0f, 20.0f};
                        r.M = m[row % 4];
                        r.Dev = 2.0f;
                        r.Vp = row % 2 == 0 ? -3.0f : 4.0f;
                    })
                    .Build();
    // The row % 4 tables above need exactly four rows from this survey.
    ASSERT_EQ(data->RecordCount(), 4);
    const TRowKeepList all(4);
    TRowKeepList firstTwo = KeepList({true, true, false, false});
    struct Case {
        TFilterQuantity quantity;
        bool useAbs;
        const TRowKeepList* rows;
        std::vector<float> values;
    };
    const Case cases[] = {
        {FilterQuantity::M, false, &all, {10.0f, 0.0f, 20.0f}},
        {FilterQuantity::DevOverM, false, &all, {0.2f, 2.0f / 9999.0f, 0.1f}},
        {FilterQuantity::Vp, false, &all, {-3.0f, 4.0f, -3.0f, 4.0f}},
        {FilterQuantity::Vp, true, &all, {3.0f, 4.0f, 3.0f, 4.0f}},
        {FilterQuantity::Dev, false, &firstTwo, {2.0f, 2.0f}},
        {FilterQuantity::Stack, false, &firstTwo, {4.0f, 4.0f}},
        {FilterQuantity::RsCheck, false, &firstTwo, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectFilterValues(*data, *c.rows, c.quantity, c.useAbs), c.values) << c.quantity << c.useAbs;
}

TEST(ValueFilterValues, TheVpRangeFollowsTheKeptRowsAndPassesOverNonNumbers)
{
    auto data = SurveyBuilder()
                    .Electrodes(7, 5.0f)
                    .Levels(1)
                    .Each([](int row, TQuintMesure& r) {
                        // Row 0's NaN is skipped and row 3 at 50 is unkept. The signed range is
                        // -8..2 and the |Vp| range 2..8, and with no row kept there is no range.
                        const float vp[] = {std::numeric_limits<float>::quiet_NaN(), -8.0f, 2.0f, 50.0f};
                        r.Vp = vp[row];
                    })
                    .Build();
    const TRowKeepList rows = KeepList({true, true, true, false});
    EXPECT_EQ(KeptVpRange(*data, rows, false), std::make_pair(-8.0, 2.0));
    EXPECT_EQ(KeptVpRange(*data, rows, true), std::make_pair(2.0, 8.0));
    EXPECT_EQ(KeptVpRange(*data, KeepList({false, false, false, false}), true), std::nullopt);
}

}  // namespace
