/*
 * Checks that SortByColumn and ReorderRows of TKytralVorlex reorder records together with the data
 * that travels with them. The Sort fixture appends records numbered by their status record number,
 * and Ids reads those numbers back to name the final order. The same callback fills each record's
 * parallel Cole-Cole entry. A parameterised table sorts five records by many column numbers.
 * Separate cases cover Cole-Cole entries, wave-file references, marks, NaN placement, unknown
 * array codes, records after a gap, and refused permutations.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Used to check that NaN keys end up last.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Records are told apart by their record number (status bits 16-31), which no
// sort key reads.
int Id(const TQuintMesure& r)
{
    return r.Status.RecordNumber();
}

class Sort : public ::testing::Test {
protected:
    // Adds count records; set gives record i its values.
    void Add(int count, const std::function<void(int, TQuintMesure&, TColeColeEntry&)>& set)
    {
        // Record i's number is set before set runs, and FColeCole is indexed by the same i as the
        // record slot.
        for (int i = 0; i < count; ++i) {
            TQuintMesure& r = *data.AppendRecord();
            r.Status.SetRecordNumber(i);
            set(i, r, data.FColeCole[std::size_t(i)]);
        }
    }

    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (int i = 0; i < data.RecordCount(); ++i)
            ids.push_back(Id(*data.Record(i)));
        return ids;
    }

    TKytralVorlex data;
};

struct SortCase {
    const char* name;
    int column;
    bool ascending;
    std::vector<int> ids;
};

// The five records of the sort table: each column has its own order.
void FiveRecords(int i, TQuintMesure& r, TColeColeEntry& cole)
{
    static const int arrays[5] = {4, 0, 20, 1, 0};  // Schlum. VES, Dipole Dipole, (Mixed), Pole Dipole, Dipole Dipole
    static const char* const names[5] = {"L2", "L10", "L1", "l1", "L2"};
    r.ElArray = int16_t(arrays[i]);
    // Byte order puts lowercase after uppercase and "L10" before "L2", so ascending names give L1,
    // L10, L2, L2, l1.
    r.SetNameBytes(names[i]);
    r.xA = float(10 - i);
    r.xN = float(i % 3);
    r.Rho = float((i * 7) % 5);  // 0, 2, 4, 1, 3
    r.Mi[19] = float(-i);
    r.TM[0] = float(i * i);
    r.Vab = float(100 * (i + 1));
    // In alternates sign: 5, -4, 3, -2, 1. With Vab from 100 to 500, Vab·|In| gives 500, 800, 900,
    // 800, 500 and Vab/|In| gives 20, 50, 100, 200, 500.
    r.In = float(5 - i) * (i % 2 ? -1.0f : 1.0f);
    r.Status.SetChannel(4 - i);
    r.Status.SetOverload(i == 2);
    r.Status.SetGapFiller(i == 1 || i == 3);
    r.Status.SetSynch(i == 0);
    // A later record has an earlier day, so ascending dates reverse the records.
    r.DateTime = DateTime::EncodeDate(2020, 8, 20 - 2 * i) + DateTime::EncodeTime(i, 0, 0, 0);
    // Tau alternates 0, 1, M runs 5 down to 1, and rms cycles 2, 3, 4, 0, 1.
    cole = {float(i % 2), float(5 - i), float((i + 2) % 5)};
}

// The sort is stable, so equal keys keep record order. For example, xN values 0, 1, 2, 0, 1 ascend
// as records 0, 3, 1, 4, 2, and the two Pab values of 500 keep 0 before 4.
const SortCase kSortCases[] = {
    // Array names in code-unit order; the unknown code 20 as "Mixed / non conventional".
    {"array name ascending", 1, true, {1, 4, 2, 3, 0}},
    {"array name descending", 1, false, {0, 3, 2, 1, 4}},
    {"below 1 sorts by array name", 0, true, {1, 4, 2, 3, 0}},
    {"negative sorts by array name", -7, true, {1, 4, 2, 3, 0}},
    {"xA ascending", 2, true, {4, 3, 2, 1, 0}},
    {"xN equal keys keep their order", 5, true, {0, 3, 1, 4, 2}},
    {"Rho ascending", 6, true, {0, 3, 1, 4, 2}},
    {"Rho descending", 6, false, {2, 4, 1, 3, 0}},
    {"M20 ascending", 40, true, {4, 3, 2, 1, 0}},
    {"TM1 descending", 42, false, {4, 3, 2, 1, 0}},
    {"Pab from Vab and |In|", 65, true, {0, 4, 1, 3, 2}},
    {"Rab from Vab and |In|", 66, false, {4, 3, 2, 1, 0}},
    {"name ascending byte by byte", 69, true, {2, 1, 0, 4, 3}},
    {"name descending", 69, false, {3, 0, 4, 1, 2}},
    {"channel", 70, true, {4, 3, 2, 1, 0}},
    {"overload bit", 71, false, {2, 0, 1, 3, 4}},
    {"date ascending", 75, true, {4, 3, 2, 1, 0}},
    {"gap filler bit", 76, true, {0, 2, 4, 1, 3}},
    {"synch bit", 77, false, {0, 1, 2, 3, 4}},
    {"Cole-Cole tau", 78, true, {0, 2, 4, 1, 3}},
    {"Cole-Cole M", 79, true, {4, 3, 2, 1, 0}},
    {"Cole-Cole rms", 80, true, {3, 4, 0, 1, 2}},
    {"past the last sorts by tau", 81, false, {1, 3, 0, 2, 4}},
};

class SortTable : public Sort, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortTable, Orders)
{
    Add(5, FiveRecords);
    data.SortByColumn(GetParam().column, GetParam().ascending);
    EXPECT_EQ(Ids(), GetParam().ids);
}

// Parameter names may hold only letters, digits and underscores, so every other character becomes
// '_'.
INSTANTIATE_TEST_SUITE_P(Columns, SortTable, ::testing::ValuesIn(kSortCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
});

TEST_F(Sort, EntriesAndReferencesFollowTheirRecordsMarksStayWithTheSlots)
{
    Add(4, [](int i, TQuintMesure& r, TColeColeEntry& cole) {
        r.Rho = float(40 - 10 * i);
        cole = {float(i), float(i) * 2, float(i) * 3};
    });
    // Wave-file references exist for the first three records only.
    data.FVersion = 0x80000004;
    data.FWaveFiles = {"a.wav", "b.wav"};
    data.FWaveFileIndex = {{0, 1}, {1, -1}, {-1, 0}};  // the fourth record has none
    data.FChanged[1] = true;

    // Sorting Rho 40, 30, 20, 10 ascending reverses the four records.
    data.SortByColumn(6, true);

    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 1, 0}));
    for (int slot = 0; slot < 4; ++slot) {
        const int id = Id(*data.Record(slot));
        EXPECT_EQ(data.FColeCole[std::size_t(slot)].Tau, float(id));
        EXPECT_EQ(data.FColeCole[std::size_t(slot)].Rms, float(id) * 3);
    }
    ASSERT_EQ(data.FWaveFileIndex.size(), 4u);
    // Each reference pair moves with its record. The fourth record had none, so the slot it now
    // fills reads -1, -1.
    const std::vector<std::pair<int, int>> references = {{-1, -1}, {-1, 0}, {1, -1}, {0, 1}};
    for (std::size_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(data.FWaveFileIndex[slot].First, references[slot].first);
        EXPECT_EQ(data.FWaveFileIndex[slot].Second, references[slot].second);
    }
    // Marks belong to slots, not records, so only slot 1 stays marked after the reversal.
    EXPECT_EQ(data.FChanged, ([] {
                  std::array<bool, TKytral::kMaxRecords> marks{};
                  marks[1] = true;
                  return marks;
              })());
}

TEST_F(Sort, NotANumberGoesLastInBothDirections)
{
    const float rho[5] = {3, kNaN, 1, kNaN, 2};
    Add(5, [&](int i, TQuintMesure& r, TColeColeEntry&) { r.Rho = rho[i]; });
    data.SortByColumn(6, true);
    // Ascending gives 1, 2, 3, and descending gives 3, 2, 1. Both NaN rows come after the numbers,
    // in their original order.
    EXPECT_EQ(Ids(), (std::vector<int>{2, 4, 0, 1, 3}));
    data.SortByColumn(6, false);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 4, 2, 1, 3}));
}

TEST_F(Sort, UnknownArrayCodeSortsAsMixedAndStaysUnchanged)
{
    const int codes[4] = {20, 11, 10, -5};
    Add(4, [&](int i, TQuintMesure& r, TColeColeEntry&) { r.ElArray = int16_t(codes[i]); });
    // Descending by name, code 11's name comes first. Codes 20, 10 and -5 then follow in their
    // original order.
    data.SortByColumn(1, false);
    // "Wenner-Schlumberger" > "Mixed / non conventional" (three of them, in their order).
    EXPECT_EQ(Ids(), (std::vector<int>{1, 0, 2, 3}));
    // Only the sort key maps an unknown code to the mixed name; the stored code keeps its value.
    EXPECT_EQ(data.Record(1)->ElArray, 20);
    EXPECT_EQ(data.Record(3)->ElArray, -5);
}

TEST_F(Sort, RecordsAfterAGapStayWhereTheyAre)
{
    Add(3, [](int i, TQuintMesure& r, TColeColeEntry&) { r.Rho = float(-i); });
    auto far = std::make_unique<TQuintMesure>();
    far->Rho = -100;
    far->Status.SetRecordNumber(99);
    // Slot 3 stays empty, so slot 4 is beyond the three counted records.
    data.PutRecord(4, std::move(far));
    data.SortByColumn(6, true);
    // Only records 0 to 2 are sorted, and the record in slot 4 is left in place.
    EXPECT_EQ(Ids(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(Id(*data.Record(4)), 99);
}

TEST_F(Sort, ReorderRefusesWhatIsNotAPermutation)
{
    Add(3, [](int, TQuintMesure&, TColeColeEntry&) {});
    // Duplicates, lists longer than the record count, indices outside the list's own length and
    // negative indices are all refused without moving anything.
    EXPECT_FALSE(data.ReorderRows({0, 0, 1}, false));
    EXPECT_FALSE(data.ReorderRows({0, 1, 2, 3}, false));
    EXPECT_FALSE(data.ReorderRows({0, 2}, false));
    EXPECT_FALSE(data.ReorderRows({-1, 0, 1}, false));
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2}));
    // A shorter permutation reorders only that prefix and leaves record 2 in place.
    EXPECT_TRUE(data.ReorderRows({1, 0}, false));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 0, 2}));
}

}  // namespace
