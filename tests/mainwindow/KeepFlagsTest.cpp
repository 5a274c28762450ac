/*
 * Tests the keep list behind the grid's check boxes and the code around it. RebuildRowKeep makes
 * one entry per record, numbered from one and kept unless the record's Ignored is set. It returns
 * flags for a present data set, chargeability, GPS and coordinates, the kept count and any error
 * from re-reading the file image. RefreshDisplayCommandStates turns those flags into named command
 * states, and KeepStatusText turns counts into the status line. The keep commands change the list
 * and copy it into the records, TKeepClickGate drops repeated clicks, and DeleteIgnoredRows
 * removes unchecked records once confirmed.
 */
#include "mainwindow/KeepFlags.h"

#include "common/TKytralVorlex.h"
#include "mainwindow/MainCommands.h"
#include "platform/AppError.h"
#include "tests/support/KeepList.h"
#include "tests/support/ScriptedInteraction.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Ignored of each record in order, for comparing the records with an expected keep list.
std::vector<int> IgnoredFlags(const TKytral& data)
{
    std::vector<int> flags;
    for (int i = 0; i < data.RecordCount(); ++i)
        flags.push_back(data.Record(i)->Ignored);
    return flags;
}

// Appends default records, every field left as constructed.
void AddRecords(TKytral& data, int count)
{
    for (int i = 0; i < count; ++i)
        data.AppendRecord();
}

// ---- Rebuilding the rows ----

TEST(RebuildRowKeep, FlagsFollowTheData)
{
    using Setup = std::function<void(TKytral&)>;
    struct Case {
        const char* what;
        Setup setup;
        bool ip, gps, coordinates;
    };
    // Each case starts from three default records. ip comes from any M below the 9999 marker,
    // negatives included. gps came only from the kind 1 record with a longitude, not from a
    // latitude on a kind 0 record. coordinates follows HasXyz of the first record alone.
    const Case cases[] = {
        {"nothing measured", [](TKytral&) {}, false, false, false},
        {"a chargeability", [](TKytral& d) { d.Record(1)->M = 10.0f; }, true, false, false},
        {"M just below the marker", [](TKytral& d) { d.Record(0)->M = 9998.9f; }, true, false, false},
        {"M at the 9999 marker", [](TKytral& d) { d.Record(0)->M = 9999.0f; }, false, false, false},
        {"a negative M", [](TKytral& d) { d.Record(0)->M = -2.0f; }, true, false, false},
        {"kind 0 with a latitude", [](TKytral& d) { d.Record(0)->Latitude = 4530.0f; }, false, false, false},
        {"kind 1 with a longitude only",
         [](TKytral& d) { d.Record(2)->Kind = 1, d.Record(2)->Longitude = -730.0f; }, false, true, false},
        {"kind 3 without a position", [](TKytral& d) { d.Record(0)->Kind = 3; }, false, false, false},
        {"positions in the first record", [](TKytral& d) { d.Record(0)->HasXyz = 1; }, false, false, true},
        {"positions in a later record only", [](TKytral& d) { d.Record(1)->HasXyz = 1; }, false, false, false},
    };
    for (const Case& c : cases) {
        TKytralVorlex data;
        AddRecords(data, 3);
        c.setup(data);
        TRowKeepList rows;
        const TDisplayFlags flags = RebuildRowKeep(&data, false, rows);
        EXPECT_TRUE(flags.dataSet) << c.what;
        EXPECT_EQ(flags.ip, c.ip) << c.what;
        EXPECT_EQ(flags.gps, c.gps) << c.what;
        EXPECT_EQ(flags.coordinates, c.coordinates) << c.what;
        EXPECT_EQ(rows.size(), 3u) << c.what;
    }
}

TEST(RebuildRowKeep, NoDataSetGivesNoRows)
{
    // The list starts with two entries to show that a null data set clears it.
    TRowKeepList rows = KeepList({true, false});
    const TDisplayFlags flags = RebuildRowKeep(nullptr, true, rows);
    EXPECT_FALSE(flags.dataSet);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(flags.kept, 0);
}

TEST(RebuildRowKeep, EntriesFollowTheIgnoredFlagsAndAreNumberedFromOne)
{
    TKytralVorlex data;
    AddRecords(data, 4);
    data.Record(1)->Ignored = 1;
    data.Record(3)->Ignored = 7;
    // The list starts longer than the data set, so the rebuild must shrink it to four; any nonzero
    // Ignored, 1 or 7, counts as not kept.
    TRowKeepList rows = KeepList({false, false, false, false, false, false});
    const TDisplayFlags flags = RebuildRowKeep(&data, false, rows);
    EXPECT_EQ(KeptFlags(rows), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(flags.kept, 2);
    const auto labels = [&rows] {
        std::vector<QByteArray> texts;
        for (const TRowKeepEntry& e : rows)
            texts.push_back(e.Label);
        return texts;
    };
    EXPECT_EQ(labels(), (std::vector<QByteArray>{"1", "2", "3", "4"}));

    // A list rebuilt over itself, one label changed and a row added.
    rows[2].Label = "x";
    // The rebuild writes the row number back over the changed label and adds the new fifth record
    // as kept.
    AddRecords(data, 1);
    RebuildRowKeep(&data, false, rows);
    EXPECT_EQ(KeptFlags(rows), (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(labels(), (std::vector<QByteArray>{"1", "2", "3", "4", "5"}));
}

TEST(RebuildRowKeep, ArrayCodesOutsideTheNamesAreStoredAsMixed)
{
    TKytralVorlex data;
    AddRecords(data, 4);
    // Codes 15 and 10 stay, while 16 and -1 are rewritten to 10 in the records themselves.
    const int codes[] = {15, 16, -1, 10};
    for (int i = 0; i < 4; ++i)
        data.Record(i)->ElArray = int16_t(codes[i]);
    TRowKeepList rows;
    RebuildRowKeep(&data, false, rows);
    EXPECT_EQ(data.Record(0)->ElArray, 15);
    EXPECT_EQ(data.Record(1)->ElArray, 10);
    EXPECT_EQ(data.Record(2)->ElArray, 10);
    EXPECT_EQ(data.Record(3)->ElArray, 10);
}

TEST(RebuildRowKeep, StopsAtTheFirstEmptySlot)
{
    TKytralVorlex data;
    AddRecords(data, 3);
    // Slot 5 is filled while slots 3 and 4 stay empty, so the rows end before the gap.
    data.PutRecord(5, std::make_unique<TQuintMesure>());
    TRowKeepList rows;
    RebuildRowKeep(&data, false, rows);
    EXPECT_EQ(rows.size(), 3u);
}

TEST(RebuildRowKeep, AFullDataSetGivesEveryRow)
{
    TKytralVorlex data;
    AddRecords(data, TKytral::kMaxRecords);
    // Labels reach 64000, so the list holds every slot, and the one ignored record lowers kept by
    // one.
    data.Record(TKytral::kMaxRecords - 1)->Ignored = 1;
    TRowKeepList rows;
    const TDisplayFlags flags = RebuildRowKeep(&data, false, rows);
    ASSERT_EQ(rows.size(), std::size_t(TKytral::kMaxRecords));
    EXPECT_EQ(rows.back().Label, QByteArray("64000"));
    EXPECT_EQ(flags.kept, TKytral::kMaxRecords - 1);
}

TEST(RebuildRowKeep, ParseRereadsTheFileImage)
{
    TKytralVorlex data;
    AddRecords(data, 5);
    data.Record(1)->Ignored = 1;
    // The image is saved with true as second argument; the parse below gives four records, so the
    // ignored record 1 is not in it.
    data.SaveToStream(2, true, 0, 0);
    TRowKeepList rows;
    RebuildRowKeep(&data, false, rows);
    EXPECT_EQ(rows.size(), 5u) << "without parse the records stay";
    RebuildRowKeep(&data, true, rows);
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(data.RecordCount(), 4);
}

// A data set whose re-read adds one record and then throws, to show what a failed parse leaves
// behind.
class FailingReread : public TKytralVorlex {
public:
    void LoadFromStream() override
    {
        AppendRecord();
        throw AppError(QStringLiteral("image cut short"));
    }
};

TEST(RebuildRowKeep, AFailedRereadKeepsNoRowsAndTellsWhy)
{
    FailingReread data;
    data.FHasIpWindows = 0;
    TRowKeepList rows = KeepList({true});
    // The error text reaches flags.error and the list is emptied, while dataSet stays true and
    // every content flag stays false.
    const TDisplayFlags flags = RebuildRowKeep(&data, true, rows);
    EXPECT_TRUE(flags.dataSet);
    EXPECT_EQ(flags.error, QStringLiteral("image cut short"));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(flags.ip || flags.gps || flags.coordinates);

    TRowKeepList again;
    // Without parse nothing is re-read, so the record appended before the throw shows as one row.
    EXPECT_EQ(RebuildRowKeep(&data, false, again).error, QString()) << "without parse nothing is re-read";
    EXPECT_EQ(again.size(), 1u);
}

// ---- Command states ----

std::map<std::string, bool> States(const TDisplayFlags& flags)
{
    // operator[] inserts false for a missing name, so EXPECT_FALSE on s[name] also passes for a
    // command the list leaves out; count is used where presence matters.
    std::map<std::string, bool> states;
    for (const TCommandState& s : RefreshDisplayCommandStates(flags))
        states[s.name] = s.enabled;
    return states;
}

TEST(RefreshDisplayCommandStates, ByData)
{
    // With no data set only the file, communication and two tool buttons are on;
    // ComputeColeColeparameters1 is absent from the list, so its state is left alone.
    TDisplayFlags none;
    auto s = States(none);
    EXPECT_TRUE(s["Fichier1"] && s["Communication1"] && s["ToolButton1"] && s["ToolButton6"]);
    for (const char* name : {"Processing1", "Voir2", "EnregistrerSous", "ToolButton2", "Graph1", "IPpseudosection1",
                             "ViewLatLong1", "Replacenodespacing1"})
        EXPECT_FALSE(s[name]) << name << " without a data set";
    EXPECT_EQ(s.count("ComputeColeColeparameters1"), 0u) << "left as it is without a data set";

    TDisplayFlags plain;
    plain.dataSet = true;
    s = States(plain);
    for (const char* name : {"Processing1", "Voir2", "EnregistrerSous", "ExporterEtEnregistrer",
                             "ToolButtonExportAndSave", "Graph1", "SPpseudosection1", "ToolButton3DIp"})
        EXPECT_TRUE(s[name]) << name;
    for (const char* name : {"ToolButton12", "ToolButton13", "IPpseudosection1", "ViewIPwindows1", "ViewLatLong1",
                             "ViewonGOOGLEEarth1", "Replacenodespacing1", "ComputeColeColeparameters1"})
        EXPECT_FALSE(s[name]) << name;

    // Setting ip, gps, coordinates and IP windows enables the commands that need them.
    TDisplayFlags rich = plain;
    rich.ip = rich.gps = rich.coordinates = rich.ipWindows = true;
    s = States(rich);
    for (const char* name : {"ToolButton12", "ToolButton13", "IPpseudosection1", "ViewIPwindows1", "ViewLatLong1",
                             "ViewonGOOGLEEarth1", "Replacenodespacing1", "ComputeColeColeparameters1"})
        EXPECT_TRUE(s[name]) << name;

    // A failed re-read keeps the data commands on but the ip ones off, since ip stays false.
    TDisplayFlags failed;
    failed.dataSet = true;
    failed.error = QStringLiteral("x");
    s = States(failed);
    EXPECT_TRUE(s["Processing1"]) << "a data set that failed to re-read is still there";
    EXPECT_FALSE(s["IPpseudosection1"]);
}

TEST(RefreshDisplayCommandStates, EveryCommandSwitchedOffIsSwitchedOnAgain)
{
    // Each command in RefreshDisplayBusyCommands must appear in the list and be enabled once a
    // data set with ip and gps is there.
    TDisplayFlags rich;
    rich.dataSet = rich.ip = rich.gps = true;
    const auto s = States(rich);
    for (const char* name : RefreshDisplayBusyCommands()) {
        ASSERT_EQ(s.count(name), 1u) << name;
        EXPECT_TRUE(s.at(name)) << name;
    }
}

TEST(RefreshDisplayCommandStates, NameCommandsOfTheWindow)
{
    TDisplayFlags all;
    all.dataSet = true;
    // Each name must be a command the main window's table knows.
    for (const TCommandState& s : RefreshDisplayCommandStates(all))
        EXPECT_NE(FindCommand(QString::fromLatin1(s.name)), nullptr) << s.name;
}

// ---- Status text ----

TEST(KeepStatusText, CountsAndTruncatedPercentage)
{
    struct Case {
        int kept, rows;
        const char* text;
    };
    // The percentage is kept × 100 / rows cut down, not rounded: 2 / 3 gives 66 and 63999 / 64000
    // gives 99. Zero rows show 0%.
    for (const Case& c : {Case{12, 20, "Data :12 / 20 (60% )"}, Case{2, 3, "Data :2 / 3 (66% )"},
                          Case{0, 0, "Data :0 / 0 (0% )"}, Case{29, 100, "Data :29 / 100 (29% )"},
                          Case{1, 3, "Data :1 / 3 (33% )"}, Case{0, 5, "Data :0 / 5 (0% )"},
                          Case{64000, 64000, "Data :64000 / 64000 (100% )"},
                          Case{63999, 64000, "Data :63999 / 64000 (99% )"}})
        EXPECT_EQ(KeepStatusText(c.kept, c.rows), QString::fromLatin1(c.text));
}

// ---- Keep commands ----

TEST(KeepCommands, OnSelections)
{
    enum class Op { Keep, Ignore, Toggle, Invert };
    struct Case {
        const char* what;
        Op op;
        std::vector<bool> before;
        std::vector<int> selected;
        std::vector<bool> after;
    };
    // Keep and ignore set the selected rows and toggle flips them. Invert flips every row whatever
    // is selected and returns the new kept count. Indices outside the list, 5 and -1, are passed
    // over.
    const Case cases[] = {
        {"keep selected", Op::Keep, {false, false, true, false}, {0, 2}, {true, false, true, false}},
        {"ignore selected", Op::Ignore, {true, true, true, false}, {1, 3}, {true, false, true, false}},
        {"toggle selected", Op::Toggle, {true, false, true, false}, {0, 1}, {false, true, true, false}},
        {"toggle every row", Op::Toggle, {true, false, true, false}, {0, 1, 2, 3}, {false, true, false, true}},
        {"invert ignores the selection", Op::Invert, {true, false, true, true}, {0}, {false, true, false, false}},
        {"invert with nothing selected", Op::Invert, {false, false}, {}, {true, true}},
        {"rows past the list are passed over", Op::Keep, {false, false}, {1, 5, -1}, {false, true}},
        {"nothing selected", Op::Ignore, {true, true}, {}, {true, true}},
    };
    for (const Case& c : cases) {
        TKytralVorlex data;
        AddRecords(data, int(c.before.size()));
        TRowKeepList rows;
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            rows.push_back({c.before[i], QByteArray::number(int(i) + 1)});
            data.Record(int(i))->Ignored = c.before[i] ? 0 : 1;
        }
        // Every changed mark starts true; afterwards each row the command touched must read false
        // and every other row true.
        data.FChanged.fill(true);
        int invertedKept = -1;
        switch (c.op) {
        case Op::Keep:
            SetRowsKept(&data, rows, c.selected, true);
            break;
        case Op::Ignore:
            SetRowsKept(&data, rows, c.selected, false);
            break;
        case Op::Toggle:
            ToggleRows(&data, rows, c.selected);
            break;
        case Op::Invert:
            invertedKept = InvertRows(&data, rows);
            break;
        }
        EXPECT_EQ(KeptFlags(rows), c.after) << c.what;
        std::vector<int> ignored;
        for (bool kept : c.after)
            ignored.push_back(kept ? 0 : 1);
        EXPECT_EQ(IgnoredFlags(data), ignored) << c.what << ": records mirror the list";
        for (int row = 0; row < int(c.before.size()); ++row) {
            // Invert touches every row; the other commands touch only the selected ones.
            const bool touched = c.op == Op::Invert || std::find(c.selected.begin(), c.selected.end(), row) != c.selected.end();
            EXPECT_EQ(data.FChanged[std::size_t(row)], !touched) << c.what << ": changed mark of row " << row;
        }
        if (c.op == Op::Invert) {
            EXPECT_EQ(invertedKept, int(std::count(c.after.begin(), c.after.end(), true))) << c.what;
        }
    }
}

TEST(KeepCommands, WithoutADataSetOnlyTheListChanges)
{
    TRowKeepList rows = KeepList({true, false});
    // With a null data set the commands still change the list, and MirrorRowKeep has no records to
    // write to.
    ToggleRows(nullptr, rows, {0, 1});
    EXPECT_EQ(KeptFlags(rows), (std::vector<bool>{false, true}));
    EXPECT_EQ(InvertRows(nullptr, rows), 1);
    MirrorRowKeep(nullptr, rows);
}

TEST(KeepClickGate, RepeatedClicksWithinTheDoubleClickTime)
{
    struct Click {
        int row;
        int64_t ms;
        bool toggles;
    };
    struct Case {
        const char* what;
        std::vector<Click> clicks;
    };
    const int interval = 500;
    // The gate compares a click with the last accepted one. The same row less than the interval
    // later is dropped, so 1499 after 1000 is dropped and 1500 toggles. A dropped click does not
    // move that time. A click on another row is accepted and replaces the remembered row, so row 2
    // at 1200 toggles again.
    const Case cases[] = {
        {"a double click toggles once", {{2, 1000, true}, {2, 1200, false}}},
        {"a slow second click toggles again", {{2, 1000, true}, {2, 1500, true}}},
        {"just inside the time", {{2, 1000, true}, {2, 1499, false}}},
        {"a dropped click does not restart the time", {{2, 1000, true}, {2, 1400, false}, {2, 1600, true}}},
        {"two rows toggle both", {{2, 1000, true}, {3, 1100, true}, {2, 1200, true}}},
        {"the first click at time zero", {{0, 0, true}, {0, 10, false}}},
    };
    for (const Case& c : cases) {
        TKeepClickGate gate;
        for (std::size_t i = 0; i < c.clicks.size(); ++i)
            EXPECT_EQ(gate.Accept(c.clicks[i].row, c.clicks[i].ms, interval), c.clicks[i].toggles)
                << c.what << ", click " << i;
    }
}

// ---- Delete ignored data ----

class DeleteIgnored : public ::testing::Test {
protected:
    // Five records with Rho 10 to 50 and Cole-Cole Tau 1 to 5 are saved and parsed, so Tau is Rho
    // / 10 in every row; rows 1 and 3 are then unchecked.
    DeleteIgnored()
    {
        data.SetServices({&ui, nullptr, nullptr});
        for (int i = 0; i < 5; ++i) {
            TQuintMesure& r = *data.AppendRecord();
            r.Rho = float(10 * (i + 1));
            data.FColeCole[std::size_t(i)] = {float(i + 1), float(100 + i), 0.5f};
        }
        data.FHasColeCole = 1;
        data.SaveToStream(2, false, 0, 0);
        RebuildRowKeep(&data, true, rows);
        rows[1].Kept = false;
        rows[3].Kept = false;
    }

    void ExpectQuestion(int answer)
    {
        // Scripts the answer to the confirmation that asks Are you sure ?.
        ui.Expect(QStringLiteral("Are you sure ?"), answer);
    }

    ScriptedInteraction ui;
    TKytralVorlex data;
    TRowKeepList rows;
};

TEST_F(DeleteIgnored, YesRemovesTheIgnoredRecordsWithTheirColeColeValues)
{
    ExpectQuestion(IdYes);
    ASSERT_TRUE(DeleteIgnoredRows(&data, rows, ui));
    const MessageRequest& asked = ui.Shown().at(0);
    EXPECT_EQ(asked.caption, QStringLiteral("Delete ignored data (unchecked)"));
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked.icon, MessageIcon::Warning);
    EXPECT_EQ(asked.defaultButton, IdNo);

    // The parse reads the image DeleteIgnoredRows wrote: three rows numbered from one, Cole-Cole
    // entries moved with their records, and the freed entry 3 zeroed.
    const TDisplayFlags flags = RebuildRowKeep(&data, true, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(flags.kept, 3);
    const float rho[] = {10, 30, 50};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[std::size_t(i)].Label, QByteArray::number(i + 1));
        EXPECT_EQ(data.Record(i)->Rho, rho[i]);
        EXPECT_EQ(data.FColeCole[std::size_t(i)].Tau, rho[i] / 10) << "Cole-Cole entry of row " << i;
    }
    EXPECT_EQ(data.FColeCole[3].Tau, 0.0f);
}

TEST_F(DeleteIgnored, NoKeepsEveryRowButMirrorsTheFlags)
{
    // Answering No keeps the image, but the unchecked rows are still copied into the records'
    // Ignored flags.
    ExpectQuestion(IdNo);
    EXPECT_FALSE(DeleteIgnoredRows(&data, rows, ui));
    EXPECT_EQ(IgnoredFlags(data), (std::vector<int>{0, 1, 0, 1, 0}));
    RebuildRowKeep(&data, true, rows);
    EXPECT_EQ(rows.size(), 5u) << "the image was not rebuilt";
}

TEST_F(DeleteIgnored, EveryRowIgnoredLeavesAnEmptyDataSet)
{
    // With every row unchecked, the deletion leaves no records at all.
    for (TRowKeepEntry& e : rows)
        e.Kept = false;
    ExpectQuestion(IdYes);
    ASSERT_TRUE(DeleteIgnoredRows(&data, rows, ui));
    RebuildRowKeep(&data, true, rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(data.RecordCount(), 0);
}

TEST(DeleteIgnoredWithoutData, AsksAndChangesNothing)
{
    ScriptedInteraction ui;
    // A Yes is scripted, yet with no data set the call returns false.
    ui.Expect(QStringLiteral("Are you sure ?"), IdYes);
    TRowKeepList rows;
    EXPECT_FALSE(DeleteIgnoredRows(nullptr, rows, ui));
}

}  // namespace
