/*
 * Tests how group choices are built, shown and applied by channel, level or mid-point y.
 * OfferGroups turns a data set and a keep list into keys, checked flags and a caption word.
 * ApplyGroups writes that choice back as ignored flags, and RunGroupSelection drives the dialog
 * through a headless host. Seeded surveys mix a 5 m and a 2.5 m spacing, and the two are checked
 * against each other. Each generated test builds a fresh survey per seed and kind, so no state
 * carries between iterations.
 */
#include "processing/GroupSelection.h"

#include "common/TKytralVorlex.h"
#include "platform/NumberFormat.h"
#include "processing/ProcessingFrame.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/KeepList.h"
#include "tests/support/SurveyBuilder.h"
#include "tests/support/RegionalText.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// A shown value in the user's regional form, written here with a point.
QStringList ItemTexts(const TGroupChoice& choice)
{
    // Collects the item text of every key in the order OfferGroups put them.
    QStringList texts;
    for (int key : choice.keys)
        texts << GroupItemText(key);
    return texts;
}

using ScriptedGroupDialog = ScriptedDialog<TGroupChoice>;

// Gives all four electrodes the same y, so the record's mid point sits at that y.
void SetMidY(TQuintMesure& r, float y)
{
    r.yA = r.yB = r.yM = r.yN = y;
}

TEST(GroupChoice, ItemsShowKeyOverTwentyWithTwoDecimalsAtMost)
{
    struct Case {
        int key;
        const char* text;
    };
    for (const Case c : {Case{20, "1"}, Case{40, "2"}, Case{41, "2.05"}, Case{201, "10.05"}, Case{0, "0"},
                         Case{-3, "-0.15"}})
        EXPECT_EQ(GroupItemText(c.key), Regional(c.text)) << c.key;
}

// The caption is "Select " followed by the group word, and that word keeps its own trailing blank.
TEST(GroupChoice, CaptionsKeepTheirTrailingBlank)
{
    EXPECT_EQ(GroupCaption(GroupWord(TGroupKind::Channel)), QStringLiteral("Select Channel "));
    EXPECT_EQ(GroupCaption(GroupWord(TGroupKind::Level)), QStringLiteral("Select Level "));
    EXPECT_EQ(GroupCaption(GroupWord(TGroupKind::MidY)), QStringLiteral("Select Y spac. "));
}

// Stored channels 0, 2 and 5 (from row % 3) are offered as 1, 3 and 6. Every row of the last one
// is unkept, so only that item starts unchecked.
TEST(GroupChoice, ChannelsOfferedWithTheKeptOnesChecked)
{
    auto data = SurveyBuilder()
                    .Electrodes(8, 5.0f)
                    .Levels(2)
                    .Each([](int row, TQuintMesure& r) { r.Status.SetChannel(row % 3 == 0 ? 0 : row % 3 == 1 ? 2 : 5); })
                    .Build();
    TRowKeepList rows(std::size_t(data->RecordCount()));
    for (int row = 2; row < data->RecordCount(); row += 3)
        rows[std::size_t(row)].Kept = false;  // every row of channel 6

    const TGroupChoice choice = OfferGroups(*data, rows, TGroupKind::Channel);
    EXPECT_EQ(choice.word, QStringLiteral("Channel "));
    EXPECT_EQ(ItemTexts(choice), (QStringList{"1", "3", "6"}));
    EXPECT_EQ(choice.checked, (std::vector<bool>{true, true, false}));
}

// The expected items are in 5 cm bands. 10.0 and 10.04 share "10", 10.06 lands in "10.05", and
// both -0.03 and 0.03 show "0".
TEST(GroupChoice, MidPointsShareABandOfFiveCentimetres)
{
    const float ys[] = {10.0f, 10.04f, 10.06f, -0.03f, 0.03f};
    auto data = SurveyBuilder()
                    .Electrodes(7, 5.0f)
                    .Levels(1)
                    .Each([&](int row, TQuintMesure& r) { SetMidY(r, ys[row % 5]); })
                    .Build();
    const TRowKeepList rows(std::size_t(data->RecordCount()));
    const TGroupChoice choice = OfferGroups(*data, rows, TGroupKind::MidY);
    EXPECT_EQ(ItemTexts(choice), (QStringList{"0", "10", Regional("10.05")}));
}

// Two surveys in one data set: lines at 5 m and a short one at 2.5 m, so the
// smallest spacing can lie on ignored rows only. Channels, lines and keep
// flags from the seed; about a third of the rows ignored, the 2.5 m ones always.
struct GeneratedSurvey {
    // Owns the records; rows is the keep list that goes with them, one entry per record.
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
    // Index of the first 2.5 m record; every earlier row belongs to the 5 m survey.
    int fineStart = 0;
};

GeneratedSurvey Generate(unsigned seed)
{
    std::mt19937 random(seed);
    GeneratedSurvey s;
    s.data = std::make_unique<TKytralVorlex>();
    // Channels 0 to 4 follow (row * 7 + seed) % 5, so each seed spreads them differently.
    const auto channel = [seed](int row, TQuintMesure& r) { r.Status.SetChannel(int((row * 7 + seed) % 5)); };
    SurveyBuilder().Electrodes(16, 5.0f).Levels(4).Lines(9, 0.37f).Each(channel).AppendTo(*s.data);
    // Taken before the fine survey is appended, so it marks where those rows begin.
    s.fineStart = s.data->RecordCount();
    SurveyBuilder().Electrodes(8, 2.5f).Levels(2).Lines(2, 0.11f).Each(channel).AppendTo(*s.data);
    s.rows.resize(std::size_t(s.data->RecordCount()));
    for (int row = 0; row < s.data->RecordCount(); ++row)
        s.rows[std::size_t(row)].Kept = row < s.fineStart && random() % 3 != 0;
    // Brings the data set's own flags in line with the keep list before the tests measure them.
    MirrorRowKeep(s.data.get(), s.rows);
    return s;
}

std::vector<bool> IgnoredFlags(const TKytral& data)
{
    std::vector<bool> flags;
    for (int row = 0; row < data.RecordCount(); ++row)
        flags.push_back(data.Record(row)->Ignored != 0);
    return flags;
}

const TGroupKind kKinds[] = {TGroupKind::Channel, TGroupKind::Level, TGroupKind::MidY};

// The group of each row: the index of the one group whose application alone
// keeps it; -1 for a row in no offered group.
std::vector<int> GroupOfRows(const GeneratedSurvey& s, TGroupKind kind, const TGroupChoice& choice)
{
    // Rows that no single-group application keeps stay -1.
    std::vector<int> group(s.rows.size(), -1);
    for (std::size_t g = 0; g < choice.keys.size(); ++g) {
        // Applies a choice with only group g checked to a copy whose rows all start unkept. A row
        // left unignored afterwards belongs to g, and a later group would overwrite it.
        TGroupChoice one = choice;
        std::fill(one.checked.begin(), one.checked.end(), false);
        one.checked[g] = true;
        auto copy = std::make_unique<TKytralVorlex>();
        for (int row = 0; row < s.data->RecordCount(); ++row) {
            *copy->AppendRecord() = *s.data->Record(row);
            copy->SetRowKept(row, false);
        }
        // The original keep list is passed unchanged; only the copy's records start out unkept.
        ApplyGroups(*copy, s.rows, kind, one);
        for (std::size_t row = 0; row < group.size(); ++row) {
            if (copy->Record(int(row))->Ignored == 0)
                group[row] = int(g);
        }
    }
    return group;
}

// Checks that each group is checked by default exactly when it held a kept row. After OK with
// nothing changed, a grouped row is ignored only if its group held no kept row, and ungrouped rows
// keep their earlier flag.
TEST(GroupApplication, OkUntouchedKeepsTheGroupsThatHeldAKeptRowAndLeavesTheOthers)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (const TGroupKind kind : kKinds) {
            GeneratedSurvey s = Generate(seed);
            const std::vector<bool> before = IgnoredFlags(*s.data);
            const TGroupChoice choice = OfferGroups(*s.data, s.rows, kind);
            const std::vector<int> group = GroupOfRows(s, kind, choice);
            std::vector<bool> heldKept(choice.keys.size(), false);
            for (std::size_t row = 0; row < group.size(); ++row) {
                if (s.rows[row].Kept && group[row] >= 0)
                    heldKept[std::size_t(group[row])] = true;
            }
            EXPECT_EQ(choice.checked, heldKept) << "seed " << seed << " kind " << int(kind);

            ApplyGroups(*s.data, s.rows, kind, choice);

            const std::vector<bool> after = IgnoredFlags(*s.data);
            for (std::size_t row = 0; row < group.size(); ++row) {
                const bool expected = group[row] < 0 ? before[row] : !heldKept[std::size_t(group[row])];
                EXPECT_EQ(after[row], expected) << "seed " << seed << " kind " << int(kind) << " row " << row;
            }
        }
    }
}

// Compares ApplyGroups with a random choice against per-group data-set calls on an identical
// survey. The unit is taken once, before any group changes the flags, so every level call uses the
// same spacing.
TEST(GroupApplication, EqualsSettingTheGroupsOneByOneWithTheDataSetsOperations)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (const TGroupKind kind : kKinds) {
            GeneratedSurvey ours = Generate(seed);
            GeneratedSurvey theirs = Generate(seed);
            TGroupChoice choice = OfferGroups(*ours.data, ours.rows, kind);
            std::mt19937 random(seed + 100);
            for (std::size_t g = 0; g < choice.checked.size(); ++g)
                choice.checked[g] = random() % 2 == 0;

            ApplyGroups(*ours.data, ours.rows, kind, choice);
            const float unit = theirs.data->GetMinSpacing(theirs.rows, true);
            for (std::size_t g = 0; g < choice.keys.size(); ++g) {
                const int key = choice.keys[g];
                const bool keep = choice.checked[g];
                switch (kind) {
                case TGroupKind::Channel:
                    // The channel call gets the key divided by twenty, the same scale as the item
                    // texts.
                    theirs.data->SetChannelKept(key / 20, theirs.rows, keep);
                    break;
                case TGroupKind::Level:
                    theirs.data->SetLevelKept(key, theirs.rows, keep, unit);
                    break;
                case TGroupKind::MidY:
                    theirs.data->SelectMidYLocation(key, theirs.rows, keep);
                    break;
                }
            }
            EXPECT_EQ(IgnoredFlags(*ours.data), IgnoredFlags(*theirs.data)) << "seed " << seed << " kind " << int(kind);
        }
    }
}

// Loads the seed 3 survey into a headless host. The mark on record 5 shows whether a command
// cleared the changed marks.
class GroupCommand : public ::testing::Test {
protected:
    GroupCommand()
    {
        GeneratedSurvey s = Generate(3);
        host.Load(std::move(s.data));
        host.rows = s.rows;
        host.data->FChanged[5] = true;
    }
    void Run(TGroupKind kind) { RunGroupSelection(TProcessingFrame(host), kind, dialog); }

    HeadlessHost host;
    ScriptedGroupDialog dialog;
};

// Unchecking every item and pressing OK ignores all records, unkeeps every row and leaves the host
// unsaved. The keep list is reset to default entries before the next kind.
TEST_F(GroupCommand, DeselectAllIgnoresEveryListedRow)
{
    for (const TGroupKind kind : kKinds) {
        dialog.answer = [](TGroupChoice& c) {
            std::fill(c.checked.begin(), c.checked.end(), false);
            return true;
        };
        Run(kind);
        EXPECT_EQ(host.IgnoredCount(), host.data->RecordCount()) << int(kind);
        EXPECT_FALSE(host.saved);
        EXPECT_EQ(KeptFlags(host.rows), std::vector<bool>(host.rows.size(), false));
        host.rows.assign(host.rows.size(), TRowKeepEntry{});
    }
}

// The stream is emptied first, so a size of zero later means Cancel wrote no image. Cancel also
// leaves the ignored flags matching the keep list, the host saved and no refresh.
TEST_F(GroupCommand, CancelLeavesTheDataAsMirrored)
{
    const TRowKeepList kept = host.rows;
    host.data->FStream.Clear();
    for (const TGroupKind kind : kKinds) {
        dialog.answer = [](TGroupChoice& c) {
            std::fill(c.checked.begin(), c.checked.end(), false);
            return false;
        };
        Run(kind);
        EXPECT_EQ(dialog.Offered().word, GroupWord(kind));
        for (std::size_t row = 0; row < kept.size(); ++row)
            ASSERT_EQ(host.Ignored(int(row)), !kept[row].Kept) << int(kind) << " row " << row;
        EXPECT_FALSE(host.data->FChanged[5]) << "the mirror cleared the marks";
        EXPECT_EQ(host.data->FStream.Size(), 0) << "no image rebuilt";
        EXPECT_TRUE(host.saved);
        EXPECT_EQ(host.refreshes, 0);
    }
}

// OK without edits still commits: one dialog, one refresh, unsaved, and a non-empty stream.
TEST_F(GroupCommand, OkUntouchedCommitsTheKeptGroups)
{
    dialog.answer = [](TGroupChoice&) { return true; };
    Run(TGroupKind::Level);
    EXPECT_EQ(dialog.shown.size(), 1u);
    EXPECT_FALSE(host.saved);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_GT(host.data->FStream.Size(), 0);
}

// With no data set loaded the command returns before showing any dialog.
TEST_F(GroupCommand, NothingWithoutADataSet)
{
    host.Load(nullptr);
    Run(TGroupKind::Channel);
    EXPECT_TRUE(dialog.shown.empty());
}

}  // namespace
