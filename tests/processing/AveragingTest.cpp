/*
 * Tests the averaging command and its dialog helpers. These cover the default distance text, level
 * labels, the key table built from checked levels, and RunAveraging driven by a scripted dialog on
 * a headless host. The fixture loads a line with a Rho and M spike, and Run installs the dialog's
 * answer before running. Results are read from Rho, M, the FChanged marks, the host's saved flag,
 * and its counts of refreshes, long runs and progress positions.
 */
#include "processing/Averaging.h"

#include "platform/NumberFormat.h"
#include "processing/ProcessingFrame.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/SurveyBuilder.h"
#include "tests/support/RegionalText.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using ScriptedAveragingDialog = ScriptedDialog<TAveragingChoice>;

// One line at 5 m, two levels, Rho 100 with a spike of 400 in the middle of
// the first level; M 10 with 40 there.
constexpr int kSpikeRow = 4;
// Twelve electrodes on two levels give a first level of rows 0 to 8, so row 4 is its middle.
std::unique_ptr<TKytral> SpikedLine()
{
    return SurveyBuilder()
        .Electrodes(12, 5.0f)
        .Levels(2)
        .Each([](int row, TQuintMesure& r) {
            r.Rho = row == kSpikeRow ? 400.0f : 100.0f;
            r.M = row == kSpikeRow ? 40.0f : 10.0f;
        })
        .Build();
}

class AveragingCommand : public ::testing::Test {
protected:
    AveragingCommand() { host.Load(SpikedLine()); }

    // The script receives the offered choice and may edit it; returning true stands for Ok and
    // false for cancel.
    void Run(TAveragingKind kind, std::function<bool(TAveragingChoice&)> script)
    {
        dialog.answer = std::move(script);
        RunAveraging(TProcessingFrame(host), kind, dialog);
    }
    float Rho(int row) const { return host.data->Record(row)->Rho; }
    float M(int row) const { return host.data->Record(row)->M; }

    HeadlessHost host;
    ScriptedAveragingDialog dialog;
};

TEST(AveragingChoice, DefaultDistanceIsTwiceTheSmallestSpacingWithOneDecimal)
{
    struct Case {
        float spacing;
        const char* text;
    };
    // The distance is twice the spacing with at most one decimal: 0.125 gives 0.25, shown as
    // "0.3", and 1e8 gives "200000000" with no exponent.
    for (const Case c : {Case{5.0f, "10"}, Case{2.5f, "5"}, Case{0.25f, "0.5"}, Case{0.125f, "0.3"},
                         Case{1e8f, "200000000"}})
        EXPECT_EQ(DefaultDistanceText(c.spacing), Regional(c.text)) << c.spacing;
}

TEST(AveragingChoice, LevelItemsHaveNoBlank)
{
    // The label is the key divided by 20: 40 gives "Level2" and 41 gives "Level2.05".
    EXPECT_EQ(LevelItemText(40), QStringLiteral("Level2"));
    EXPECT_EQ(LevelItemText(41), QStringLiteral("Level") + Regional("2.05"));
}

// The table is indexed by key. Checked keys hold their own value; unchecked keys and keys not
// offered hold -1. With three keys checked, exactly kKeyCount - 3 entries are -1.
TEST(AveragingChoice, TheLevelTableHoldsTheCheckedKeysAtTheirIndex)
{
    TAveragingChoice choice;
    choice.levels = {2, 40, 41, 4095};
    choice.checked = {true, false, true, true};
    const TKytral::TKeyArray table = LevelTable(choice);
    EXPECT_EQ(table[2], 2);
    EXPECT_EQ(table[40], -1);
    EXPECT_EQ(table[41], 41);
    EXPECT_EQ(table[4095], 4095);
    EXPECT_EQ(std::count(table.begin(), table.end(), -1), TKytral::kKeyCount - 3);
}

// Rows from 9 on form the second level, so leaving them out offers one level. Its distance is 10,
// twice the 5 m spacing.
TEST_F(AveragingCommand, OffersTheLevelsOfTheKeptRowsAllChecked)
{
    for (int row = 9; row < host.data->RecordCount(); ++row)
        host.rows[std::size_t(row)].Kept = false;  // the second level
    Run(TAveragingKind::Sliding, [](TAveragingChoice&) { return false; });
    EXPECT_EQ(dialog.Offered().levels.size(), 1u);
    EXPECT_EQ(dialog.Offered().checked, std::vector<bool>{true});
    EXPECT_EQ(dialog.Offered().distanceText, QStringLiteral("10"));
    EXPECT_EQ(dialog.Offered().spikeFactorText, QStringLiteral("1.25"));
}

// Even on cancel, the kept flags are mirrored into Ignored and the FChanged marks are cleared. The
// spike stays and nothing is refreshed.
TEST_F(AveragingCommand, CancelLeavesTheDataAsMirrored)
{
    host.rows[1].Kept = false;
    host.data->FChanged[6] = true;
    Run(TAveragingKind::Median, [](TAveragingChoice& c) {
        c.distance = 20.0f;
        return false;
    });
    EXPECT_TRUE(host.Ignored(1));
    EXPECT_FALSE(host.data->FChanged[6]);
    EXPECT_EQ(Rho(kSpikeRow), 400.0f);
    EXPECT_TRUE(host.saved);
    EXPECT_EQ(host.refreshes, 0);
}

// With no kept row no level is offered, and the distance text is the same as for a 1e8 spacing. Ok
// still commits with one refresh.
TEST_F(AveragingCommand, WithoutAKeptRowOkStillCommits)
{
    for (TRowKeepEntry& e : host.rows)
        e.Kept = false;
    Run(TAveragingKind::Sliding, [](TAveragingChoice& c) {
        c.distance = 20.0f;
        return true;
    });
    EXPECT_TRUE(dialog.Offered().levels.empty());
    EXPECT_EQ(dialog.Offered().distanceText, QStringLiteral("200000000"));
    EXPECT_EQ(Rho(kSpikeRow), 400.0f);
    EXPECT_FALSE(host.saved);
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(AveragingCommand, TheTypedValuesAndLevelsReachTheOperation)
{
    struct Case {
        TAveragingKind kind;
        float distance;
        float spikeFactor;
        bool firstLevelChecked;
        bool spikeStays;
    };
    // The spike stays for a negative distance, for an unchecked first level, and for a despike
    // factor of 100.
    const Case cases[] = {
        {TAveragingKind::Sliding, 20.0f, 1.25f, true, false},
        {TAveragingKind::Sliding, -1.0f, 1.25f, true, true},
        {TAveragingKind::Sliding, 20.0f, 1.25f, false, true},
        {TAveragingKind::Median, 20.0f, 1.25f, true, false},
        {TAveragingKind::Median, -1.0f, 1.25f, true, true},
        {TAveragingKind::Despike, 20.0f, 1.25f, true, false},
        {TAveragingKind::Despike, 20.0f, 100.0f, true, true},
    };
    for (const Case& c : cases) {
        host.Load(SpikedLine());
        // The host is reused across cases, so the counters are read before each run and only their
        // growth is checked.
        const int longRunsBefore = host.longRuns;
        const int positionsBefore = host.progress.positions;
        Run(c.kind, [&](TAveragingChoice& choice) {
            choice.distance = c.distance;
            choice.spikeFactor = c.spikeFactor;
            choice.checked[0] = c.firstLevelChecked;
            return true;
        });
        const auto label = testing::Message() << int(c.kind) << " " << c.distance << " " << c.spikeFactor << " "
                                              << c.firstLevelChecked;
        EXPECT_EQ(Rho(kSpikeRow) == 400.0f, c.spikeStays) << label;
        EXPECT_EQ(M(kSpikeRow) == 40.0f, c.spikeStays) << label;
        // The spike row is marked changed even in cases where its values stay the same.
        EXPECT_TRUE(host.data->FChanged[kSpikeRow]) << "written rows are marked, changed or not; " << label;
        EXPECT_FALSE(host.saved) << label;
        EXPECT_GT(host.progress.positions, positionsBefore) << "the operation reports its progress; " << label;
        EXPECT_EQ(host.longRuns - longRunsBefore, 2) << "the mirror, then the operation with the commit; " << label;
    }
}

// Loading nullptr leaves no data set, so the dialog is never shown.
TEST_F(AveragingCommand, NothingWithoutADataSet)
{
    host.Load(nullptr);
    Run(TAveragingKind::Despike, [](TAveragingChoice&) { return true; });
    EXPECT_TRUE(dialog.shown.empty());
}

}  // namespace
