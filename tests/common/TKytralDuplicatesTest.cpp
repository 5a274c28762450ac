/*
 * Tests duplicate handling on TKytralVorlex records: the geometry match, automatic removal that
 * keeps the best row of each group, manual removal driven by a scripted chooser, and a randomized
 * comparison with a plain pairwise version of the automatic rules. The Duplicates fixture builds
 * records from Row descriptions and gives each record a number equal to its build slot. After
 * removal reorders the records, those numbers show where each record went, and FColeCole Tau, set
 * to the same number, shows whether the side arrays moved with it. Each test calls Build, then the
 * removal, then reads Order, Kept and Marked.
 */
#include "common/DuplicateChooser.h"
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of a fixture: its geometry (a quadrupole number), deviation,
// chargeability, keep flag and whether it starts with a changed mark.
struct Row {
    int geometry;
    float dev;
    float m = 0.0f;
    bool kept = true;
    bool marked = false;
};

// Geometries sit 10 apart on x, so geometry 2 gives xA 20, xB 21, xM 22, xN 23, while y and z are
// equal for all rows. Two rows therefore share geometry only when their geometry numbers are
// equal.
void SetGeometry(TQuintMesure& r, int geometry)
{
    const float x = 10.0f * float(geometry);
    r.xA = x, r.xB = x + 1, r.xM = x + 2, r.xN = x + 3;
    r.yA = r.yB = r.yM = r.yN = 5.0f;
    r.zA = r.zB = r.zM = r.zN = 100.0f;
}

class Duplicates : public ::testing::Test {
protected:
    // Each row is appended at slot id, with record number id and Tau id. Its Ignored value and its
    // keep-list entry both come from kept, so the data and the keep list agree at the start. The
    // label is id + 1.
    void Build(const std::vector<Row>& fixture)
    {
        for (const Row& row : fixture) {
            const int id = data.RecordCount();
            TQuintMesure& r = *data.AppendRecord();
            r.Status.SetRecordNumber(id);
            SetGeometry(r, row.geometry);
            r.Dev = row.dev;
            r.M = row.m;
            r.Ignored = row.kept ? 0 : 1;
            data.FChanged[std::size_t(id)] = row.marked;
            data.FColeCole[std::size_t(id)] = {float(id), 0, 0};
            rows.push_back({row.kept, QByteArray::number(id + 1)});
        }
    }

    // The record number travels with the record through a reordering, so Id(slot) tells which
    // built row now sits at that slot.
    int Id(int slot) const { return data.Record(slot)->Status.RecordNumber(); }

    // Ids by slot; for example {0, 2, 4, 1, 3} means record 2 now sits at slot 1.
    std::vector<int> Order() const
    {
        std::vector<int> ids;
        for (int slot = 0; slot < data.RecordCount(); ++slot)
            ids.push_back(Id(slot));
        return ids;
    }
    // Ids of the records kept afterwards, ascending.
    std::set<int> Kept() const
    {
        std::set<int> ids;
        for (int slot = 0; slot < data.RecordCount(); ++slot) {
            if (data.Record(slot)->Ignored == 0)
                ids.insert(Id(slot));
        }
        return ids;
    }
    // Ids of the records whose slot carries a changed mark afterwards.
    std::set<int> Marked() const
    {
        std::set<int> ids;
        for (int slot = 0; slot < data.RecordCount(); ++slot) {
            if (data.FChanged[std::size_t(slot)])
                ids.insert(Id(slot));
        }
        return ids;
    }
    // Tau was set to the record id, so each slot's Tau must still equal its record's id. Otherwise
    // FColeCole was not reordered together with the records.
    void ExpectColeColeFollows() const
    {
        for (int slot = 0; slot < data.RecordCount(); ++slot)
            EXPECT_EQ(data.FColeCole[std::size_t(slot)].Tau, float(Id(slot))) << "slot " << slot;
    }

    TKytralVorlex data;
    TRowKeepList rows;
};

// ---- Same geometry ----

TEST_F(Duplicates, SameGeometryIsEveryCoordinateWithinAMillimetre)
{
    // Records 0, 1, 2 and 7 share geometry; record 2 is off by 0.0009 (inside), 3 by 0.0011
    // (outside), 4 has a NaN, 5 is just above 0.001, and 6 is another geometry.
    Build({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1}, {1, 1}});
    data.Record(2)->zN += 0.0009f;
    data.Record(3)->yM -= 0.0011f;
    data.Record(4)->xA = kNaN;
    data.Record(5)->xB += 0.001f;  // the float difference is just above 0.001
    // The third argument is the first slot searched, and the searched row itself is part of the
    // result.
    EXPECT_EQ(data.FindSameGeometry(0, rows, 0), (std::vector<int>{0, 1, 2, 7}));
    EXPECT_EQ(data.FindSameGeometry(0, rows, 2), (std::vector<int>{2, 7}));
    EXPECT_EQ(data.FindSameGeometry(4, rows, 0), std::vector<int>{}) << "not a number matches nothing";
    // Shrinking the keep list to 7 entries takes slot 7 out of the search.
    rows.resize(7);
    EXPECT_EQ(data.FindSameGeometry(1, rows, 0), (std::vector<int>{0, 1, 2})) << "only rows of the keep list";
    EXPECT_EQ(data.FindSameGeometry(20, rows, 0), std::vector<int>{});
}

// ---- Automatic removal ----

struct AutoCase {
    const char* name;
    std::vector<Row> rows;
    std::vector<int> order;
    std::set<int> kept;
    std::set<int> marked;
};

// Each case gives its rows as {geometry, dev, m, kept, marked} with expected order, kept ids and
// marked ids. In the first case ids 0, 2 and 4 share geometry with Dev 3, 1 and 2. Without IP the
// smallest Dev, id 2, is kept, and the group is placed right behind id 0, giving order 0, 2, 4, 1,
// 3. All three group members are marked.
const AutoCase kAutoCases[] = {
    {"smallest Dev without IP, grouped behind the first",
     {{0, 3}, {1, 1}, {0, 1}, {2, 1}, {0, 2}},
     {0, 2, 4, 1, 3},
     {1, 2, 3},
     {0, 2, 4}},
    {"Dev 0 never wins over a later row", {{0, 0}, {0, 5}}, {0, 1}, {1}, {0, 1}},
    {"Dev 0 never wins over the first row", {{0, 2}, {0, 0}}, {0, 1}, {0}, {0, 1}},
    {"ties keep the earlier row", {{0, 1}, {0, 1}, {0, 1}}, {0, 1, 2}, {0}, {0, 1, 2}},
    {"with IP the smallest |Dev / M|", {{0, 1, 10}, {0, 0.5f, 2}}, {0, 1}, {0}, {0, 1}},
    {"chargeability of the last row alone makes IP data",
     {{0, 1, 0}, {1, 1, 0}, {0, 2, 1000}},
     {0, 2, 1},
     {1, 2},
     {0, 2}},
    {"a repeat that is not kept is grouped and never wins",
     {{0, 3}, {1, 1}, {0, 1, 0, false}},
     {0, 2, 1},
     {0, 1},
     {0, 2}},
    {"a first occurrence that is not kept groups nothing",
     {{0, 1, 0, false}, {0, 2}, {1, 1}, {0, 3}},
     {0, 1, 3, 2},
     {1, 2},
     {1, 3}},
    {"rows without repeats keep their marks and their place",
     {{0, 1, 0, true, true}, {1, 1, 0, false, true}, {2, 4}, {2, 3}},
     {0, 1, 2, 3},
     {0, 3},
     {0, 1, 2, 3}},
    {"marks of untouched rows travel with them",
     {{0, 3}, {1, 1, 0, true, true}, {0, 1}},
     {0, 2, 1},
     {1, 2},
     {0, 1, 2}},
};

class AutoTable : public Duplicates, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoTable, KeepsTheBestOfEachGroup)
{
    Build(GetParam().rows);
    data.RemoveDuplicatesAuto(rows);
    EXPECT_EQ(Order(), GetParam().order);
    EXPECT_EQ(Kept(), GetParam().kept);
    EXPECT_EQ(Marked(), GetParam().marked);
    ExpectColeColeFollows();
    // Removal only ignores and reorders records; it never deletes any.
    EXPECT_EQ(data.RecordCount(), int(GetParam().rows.size()));
}

// gtest parameter names allow only letters, digits and underscores, so every other character
// becomes '_'.
std::string CaseName(const char* text)
{
    std::string name = text;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoTable, ::testing::ValuesIn(kAutoCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Record 2 wins and moves to slot 1, so its wave-file index {-1, 0} must end at slot 1 and record
// 1's {-1, -1} at slot 2.
TEST_F(Duplicates, FileReferencesFollowTheirRecords)
{
    Build({{0, 3}, {1, 1}, {0, 1}});
    data.FVersion = 0x80000004;
    data.FWaveFiles = {"a.wav"};
    data.FWaveFileIndex = {{0, -1}, {-1, -1}, {-1, 0}};
    data.RemoveDuplicatesAuto(rows);
    ASSERT_EQ(data.FWaveFileIndex.size(), 3u);
    EXPECT_EQ(data.FWaveFileIndex[1].Second, 0);
    EXPECT_EQ(data.FWaveFileIndex[2].First, -1);
    EXPECT_EQ(data.FWaveFileIndex[2].Second, -1);
}

// ---- Manual removal ----

class ScriptedChooser : public DuplicateChooser {
public:
    explicit ScriptedChooser(std::vector<int> answers) : m_answers(std::move(answers)) {}

    int Choose(const TKytral& data, int currentRow, int candidateRow) override
    {
        EXPECT_NE(data.Record(currentRow), nullptr);
        EXPECT_NE(data.Record(candidateRow), nullptr);
        questions.push_back({currentRow, candidateRow});
        // Running out of answers fails the test and returns StopChoosing, so the removal ends
        // instead of asking again.
        if (m_next >= m_answers.size()) {
            ADD_FAILURE() << "unexpected question " << currentRow << " / " << candidateRow;
            return StopChoosing;
        }
        return m_answers[m_next++];
    }

    std::vector<std::pair<int, int>> questions;
    // True when every scripted answer was used; a surplus answer means a question that was
    // expected never came.
    bool AllAnswered() const { return m_next == m_answers.size(); }

private:
    std::vector<int> m_answers;
    std::size_t m_next = 0;
};

struct ManualCase {
    const char* name;
    std::vector<Row> rows;
    std::vector<int> answers;
    std::vector<std::pair<int, int>> questions;  // rows before the reordering
    std::vector<int> order;
    std::set<int> kept;
    std::set<int> marked;
};

// In "right then left", ids 0, 1 and 3 share geometry. Answering KeepCandidate to (0, 1) makes row
// 1 the current row, so the next question is (1, 3). KeepCurrent then keeps row 1, which gives
// kept {1, 2}, all three marked, and row 3 moved behind row 1. In the stop case only record 4,
// which is not kept, keeps its mark.
const ManualCase kManualCases[] = {
    {"left Keep keeps the first",
     {{0, 1}, {1, 1}, {0, 1}},
     {DuplicateChooser::KeepCurrent},
     {{0, 2}},
     {0, 2, 1},
     {0, 1},
     {0, 2}},
    {"right Keep keeps the repeat",
     {{0, 1}, {1, 1}, {0, 1}},
     {DuplicateChooser::KeepCandidate},
     {{0, 2}},
     {0, 2, 1},
     {1, 2},
     {0, 2}},
    {"right then left: the chosen repeat is asked against the next",
     {{0, 1}, {0, 1}, {1, 1}, {0, 1}},
     {DuplicateChooser::KeepCandidate, DuplicateChooser::KeepCurrent},
     {{0, 1}, {1, 3}},
     {0, 1, 3, 2},
     {1, 2},
     {0, 1, 3}},
    {"closing at the first question stops everything",
     {{0, 1, 0, true, true}, {0, 1, 0, true, true}, {1, 1}, {1, 1}, {2, 1, 0, false, true}},
     {DuplicateChooser::StopChoosing},
     {{0, 1}},
     {0, 1, 2, 3, 4},
     {0, 1, 2, 3},
     {4}},
    {"closing later keeps the choices made",
     {{0, 1}, {0, 1}, {0, 1, 0, true, true}},
     {DuplicateChooser::KeepCurrent, DuplicateChooser::StopChoosing},
     {{0, 1}, {0, 2}},
     {0, 1, 2},
     {0, 2},
     {0, 1}},
    {"a repeat that is not kept stays at its place",
     {{0, 1}, {0, 1, 0, false, true}, {1, 1}, {0, 1}},
     {DuplicateChooser::KeepCurrent},
     {{0, 3}},
     {0, 3, 1, 2},
     {0, 2},
     {0, 1, 3}},
    {"kept rows without repeats lose their marks",
     {{0, 1, 0, true, true}, {1, 1, 0, false, true}},
     {},
     {},
     {0, 1},
     {0},
     {1}},
};

class ManualTable : public Duplicates, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualTable, FollowsTheAnswers)
{
    const ManualCase& c = GetParam();
    Build(c.rows);
    ScriptedChooser chooser(c.answers);
    data.RemoveDuplicatesManual(rows, chooser);
    EXPECT_EQ(chooser.questions, c.questions);
    EXPECT_TRUE(chooser.AllAnswered());
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(Kept(), c.kept);
    EXPECT_EQ(Marked(), c.marked);
    ExpectColeColeFollows();
}

INSTANTIATE_TEST_SUITE_P(Cases, ManualTable, ::testing::ValuesIn(kManualCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// ---- The search for repeats against the plain definition ----

// The automatic removal written with the pairwise search, on the same rules.
void RemoveDuplicatesPairwise(TKytral& data, const TRowKeepList& rows)
{
    // Only slots covered by both the keep list and the records take part.
    const int count = std::min(int(rows.size()), data.RecordCount());
    // A single nonzero M among those slots switches every comparison to |Dev / M|, as the
    // "chargeability of the last row alone" case expects.
    bool noIp = true;
    for (int row = 0; row < count; ++row)
        noIp = noIp && data.Record(row)->M == 0.0f;
    std::vector<int> order;
    std::vector<char> placed(std::size_t(count), 0);
    for (int pos = 0; pos < count; ++pos) {
        if (placed[std::size_t(pos)])
            continue;
        order.push_back(pos);
        placed[std::size_t(pos)] = 1;
        if (!IsRowKept(rows, pos))
            continue;
        std::vector<int> repeats = data.FindSameGeometry(pos, rows, pos + 1);
        // A repeat already grouped behind an earlier row is not grouped again.
        std::erase_if(repeats, [&](int d) { return placed[std::size_t(d)] != 0; });
        if (repeats.empty())
            continue;
        int best = pos;
        for (int d : repeats) {
            const TQuintMesure& c = *data.Record(d);
            const TQuintMesure& b = *data.Record(best);
            if (!IsRowKept(rows, d) || c.Dev == 0.0f)
                continue;
            // Adding 0.0001 to M keeps the division finite when M is 0. For example, Dev 1 with M
            // 10 gives about 0.1 and Dev 0.5 with M 2 gives about 0.25, so the first row stays
            // best.
            if (b.Dev == 0.0f || (noIp ? b.Dev > c.Dev
                                       : std::fabs(b.Dev / (b.M + 0.0001f)) > std::fabs(c.Dev / (c.M + 0.0001f))))
                best = d;
        }
        data.SetRowKept(pos, pos == best);
        for (int d : repeats)
            data.SetRowKept(d, d == best);
        data.FChanged[std::size_t(pos)] = true;
        for (int d : repeats) {
            order.push_back(d);
            placed[std::size_t(d)] = 1;
            data.FChanged[std::size_t(d)] = true;
        }
    }
    data.ReorderRows(order, true);
}

TEST(DuplicateSearch, FindsWhatThePairwiseSearchFinds)
{
    // The fixed seed makes the fixture the same on every run.
    std::mt19937 random(7);
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    TKytralVorlex fast, pairwise;
    TRowKeepList rows;
    for (int i = 0; i < 4000; ++i) {
        TQuintMesure r;
        r.Status.SetRecordNumber(i);
        // With 300 geometries and three yA values over 4000 records, most geometries repeat many
        // times.
        SetGeometry(r, pick(300));
        r.yA = float(pick(3)) * 2.5f;
        float* coordinates[] = {&r.xA, &r.xB, &r.xM, &r.xN, &r.yA, &r.yB, &r.yM, &r.yN, &r.zA, &r.zB, &r.zM, &r.zN};
        float& c = *coordinates[pick(12)];
        if (chance(0.2))
            c += float(pick(25)) * 0.0001f - 0.0012f;  // near the tolerance on both sides
        else if (chance(0.05))
            c = kNaN;
        else if (chance(0.05))
            c = chance(0.5) ? 1e9f : -3e9f;  // far coordinates, repeated exactly
        else if (chance(0.02))
            c = std::numeric_limits<float>::infinity();
        r.Dev = chance(0.1) ? 0.0f : float(pick(50)) * 0.1f;
        r.M = chance(0.999) ? 0.0f : 5.0f;
        const bool kept = chance(0.8);
        r.Ignored = kept ? 0 : 1;
        rows.push_back({kept, QByteArray::number(i + 1)});
        *fast.AppendRecord() = r;
        *pairwise.AppendRecord() = r;
    }

    fast.RemoveDuplicatesAuto(rows);
    RemoveDuplicatesPairwise(pairwise, rows);

    // Every grouped row is marked, so counting marks shows how many rows the comparison actually
    // exercised.
    int grouped = 0;
    for (int slot = 0; slot < fast.RecordCount(); ++slot) {
        const TQuintMesure& a = *fast.Record(slot);
        const TQuintMesure& b = *pairwise.Record(slot);
        ASSERT_EQ(a.Status.RecordNumber(), b.Status.RecordNumber()) << "slot " << slot;
        ASSERT_EQ(a.Ignored, b.Ignored) << "slot " << slot;
        ASSERT_EQ(fast.FChanged[std::size_t(slot)], pairwise.FChanged[std::size_t(slot)]) << "slot " << slot;
        grouped += fast.FChanged[std::size_t(slot)] ? 1 : 0;
    }
    EXPECT_GT(grouped, 1000) << "the fixture should hold many repeats";
}

}  // namespace
