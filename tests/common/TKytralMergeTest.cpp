/*
 * Checks the ways TKytral merges electrode positions: the automatic merge by plan distance, the 3D
 * and 2D merges of chosen points, and the rule that marks a row ignored once two consecutive
 * electrodes share a point. Each test fills a TKytralVorlex with records built from rows of four
 * points (A, B, M, N), gives a keep list with one entry per record, runs a merge and then compares
 * each record's coordinates, its Ignored flag and its FChanged entry. The random test holds
 * MergeElectrodesAuto to PlainAutoMerge, a literal quadratic version of the rule, bit for bit.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "tests/support/KeepList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <vector>

namespace {

using Row = std::array<TXYZPoint, 4>;  // A, B, M, N

// Electrodes along x, at height 0.
Row AlongX(double a, double b, double m, double n) { return {{{a, 0, 0}, {b, 0, 0}, {m, 0, 0}, {n, 0, 0}}}; }

void Put(TQuintMesure& r, const Row& row)
{
    // Pointers to the record's fields, in A, B, M, N order, let one loop put electrode k of the
    // row into its own fields; each double is narrowed to float here.
    float* x[] = {&r.xA, &r.xB, &r.xM, &r.xN};
    float* y[] = {&r.yA, &r.yB, &r.yM, &r.yN};
    float* z[] = {&r.zA, &r.zB, &r.zM, &r.zN};
    for (std::size_t k = 0; k < 4; ++k) {
        *x[k] = float(row[k].x);
        *y[k] = float(row[k].y);
        *z[k] = float(row[k].z);
    }
}

std::array<float, 12> CoordinatesOf(const TQuintMesure& r)
{
    // Electrode k's x, y and z sit at 3k, 3k + 1 and 3k + 2, so comparing two of these arrays
    // compares every stored float exactly.
    return {r.xA, r.yA, r.zA, r.xB, r.yB, r.zB, r.xM, r.yM, r.zM, r.xN, r.yN, r.zN};
}

void Fill(TKytralVorlex& data, const std::vector<Row>& rows)
{
    // Records are appended in row order, so record i matches rows[i] and the keep list's entry i.
    for (const Row& row : rows) {
        TQuintMesure& r = *data.AppendRecord();
        r.HasXyz = 1;
        Put(r, row);
    }
}

// Each coordinate within a float's few units in the last place.
void ExpectRow(const TQuintMesure& r, const Row& expected)
{
    const std::array<float, 12> got = CoordinatesOf(r);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(got[3 * k], float(expected[k].x)) << "electrode " << k;
        EXPECT_FLOAT_EQ(got[3 * k + 1], float(expected[k].y)) << "electrode " << k;
        EXPECT_FLOAT_EQ(got[3 * k + 2], float(expected[k].z)) << "electrode " << k;
    }
}

// Asks to cancel at its first check and ignores range and position updates.
class CancelAtOnce final : public ProgressReporter {
public:
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    bool CancelRequested() const override { return true; }
};

// The merge as its rule reads: linear searches, every pair of every pass.
void PlainAutoMerge(TKytral& data, const TRowKeepList& keep, int distance)
{
    // The distinct electrode positions of the kept rows, in first-seen order; one position shared
    // by several electrodes or rows becomes one source, so it moves as one.
    std::vector<TXYZPoint> sources;
    for (int i = 0; i < data.RecordCount(); ++i) {
        if (!keep[std::size_t(i)].Kept)
            continue;
        const std::array<float, 12> c = CoordinatesOf(*data.Record(i));
        for (std::size_t k = 0; k < 4; ++k) {
            const TXYZPoint p{c[3 * k], c[3 * k + 1], c[3 * k + 2]};
            if (std::find(sources.begin(), sources.end(), p) == sources.end())
                sources.push_back(p);
        }
    }
    // Targets start at their sources; t[m] is where sources[m] ends up.
    std::vector<TXYZPoint> t = sources;
    // Passes repeat until one changes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t c = 0; c < t.size(); ++c)
            for (std::size_t f = c + 1; f < t.size(); ++f)
                if (DistanceXY(t[c], t[f]) <= distance && !(t[c] == t[f])) {
                    // Both take the midpoint in x, y and z, and later pairs of the same pass
                    // compare against these new values.
                    t[c] = t[f] = {(t[c].x + t[f].x) / 2, (t[c].y + t[f].y) / 2, (t[c].z + t[f].z) / 2};
                    changed = true;
                }
    }
    for (int i = 0; i < data.RecordCount(); ++i) {
        if (!keep[std::size_t(i)].Kept)
            continue;
        TQuintMesure& r = *data.Record(i);
        float* x[] = {&r.xA, &r.xB, &r.xM, &r.xN};
        float* y[] = {&r.yA, &r.yB, &r.yM, &r.yN};
        float* z[] = {&r.zA, &r.zB, &r.zM, &r.zN};
        bool moved = false;
        for (std::size_t k = 0; k < 4; ++k) {
            const TXYZPoint p{*x[k], *y[k], *z[k]};
            for (std::size_t m = 0; m < sources.size(); ++m) {
                // An electrode moves only when its source's target differs from the source, so an
                // electrode whose position never merged leaves FChanged alone.
                if (sources[m] == p && !(t[m] == sources[m])) {
                    *x[k] = float(t[m].x), *y[k] = float(t[m].y), *z[k] = float(t[m].z);
                    data.FChanged[std::size_t(i)] = true;
                    moved = true;
                    break;
                }
            }
        }
        // Only rows that moved are checked; AB, BM and MN are compared in plan by exact float
        // equality.
        for (std::size_t l = 1; moved && l < 4; ++l)
            if (*x[l - 1] == *x[l] && *y[l - 1] == *y[l]) {
                r.Ignored = 1;
                break;
            }
    }
}

TEST(MergeElectrodesAuto, MergesAsWorkedOutByHand)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<bool> kept;
        int distance;
        std::vector<Row> expected;
        std::vector<int> ignored;
        std::vector<bool> changed;
    };
    // Ten metres apart, these never come within the merge distances used below.
    const TXYZPoint far1{10, 0, 0}, far2{20, 0, 0}, far3{30, 0, 0};
    const std::vector<Case> cases = {
        {"distance 0 merges heights at one place",
         {{{{0, 0, 1}, far1, far2, far3}}, {{{0, 0, 3}, far1, far2, far3}}},
         {true, true},
         0,
         {{{{0, 0, 2}, far1, far2, far3}}, {{{0, 0, 2}, far1, far2, far3}}},
         {0, 0},
         {true, true}},
        // A and B together: a current dipole of no length.
        {"three metres apart by one: the first two to their middle",
         {AlongX(0, 1, 2, 100)},
         {true},
         1,
         {AlongX(0.5, 0.5, 2, 100)},
         {1},
         {true}},
        // The targets end at 0.59970703, 0.60058594, 0.59970703 after the
        // fourth pass; B's is within a millimetre of where B was, so B stays.
        {"later comparisons of a pass see the merged values",
         {AlongX(0, 0.6, 1.2, 100)},
         {true},
         1,
         {AlongX(0.59970703, 0.6, 0.59970703, 100)},
         {0},
         {true}},
        {"positions within a millimetre are one, never averaged",
         {{{{0, 0, 0}, {0.0005, 0.0005, 0.0005}, {50, 0, 0}, {100, 0, 0}}}},
         {true},
         1,
         {{{{0, 0, 0}, {0.0005, 0.0005, 0.0005}, {50, 0, 0}, {100, 0, 0}}}},
         {0},
         {false}},
        {"M and N at one place after N moved: the row is ignored, unkept rows untouched",
         {AlongX(0, 10, 20, 20.5), AlongX(0, 10, 20, 20.5)},
         {true, false},
         1,
         {AlongX(0, 10, 20.25, 20.25), AlongX(0, 10, 20, 20.5)},
         {1, 0},
         {true, false}},
    };
    // Each case starts from its own data, so no case sees another's merged positions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKytralVorlex data;
        Fill(data, c.rows);
        TRowKeepList keep;
        for (bool k : c.kept)
            keep.push_back({k, {}});
        // True means the merge ran to its end without being cancelled.
        EXPECT_TRUE(data.MergeElectrodesAuto(keep, c.distance));
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectRow(*data.Record(int(i)), c.expected[i]);
            EXPECT_EQ(data.Record(int(i))->Ignored, c.ignored[i]);
            EXPECT_EQ(bool(data.FChanged[i]), c.changed[i]);
        }
    }
}

// Cancelled before any pass finishes: false is returned, no coordinate changes and FChanged stays
// false.
TEST(MergeElectrodesAuto, CancelledWritesNothing)
{
    TKytralVorlex data;
    Fill(data, {AlongX(0, 0.6, 1.2, 100)});
    CancelAtOnce cancel;
    EXPECT_FALSE(data.MergeElectrodesAuto(KeepList({true}), 1, cancel));
    ExpectRow(*data.Record(0), AlongX(0, 0.6, 1.2, 100));
    EXPECT_FALSE(data.FChanged[0]);
}

// Random surveys on a coarse grid, so that positions repeat, nearly repeat
// and chain; the result must equal the rule followed literally, bit for bit.
TEST(MergeElectrodesAuto, EqualsThePlainRuleOnRandomSurveys)
{
    // A fixed seed keeps the surveys the same from run to run.
    std::mt19937 random(63);
    for (int survey = 0; survey < 40; ++survey) {
        SCOPED_TRACE(survey);
        std::uniform_int_distribution<int> place(0, 30);
        std::uniform_int_distribution<int> jitter(-2, 2);
        // Survey sizes grow from 5 to 44 rows.
        std::vector<Row> rows(std::size_t(5 + survey));
        TRowKeepList keep;
        for (Row& row : rows) {
            for (TXYZPoint& p : row)
                p = {place(random) * 0.4 + jitter(random) * 0.0004, place(random) * 0.3 + jitter(random) * 0.0004,
                     jitter(random) * 0.5};
            // About one row in five is left out of the keep list.
            keep.push_back({random() % 5 != 0, {}});
        }
        // Distances cycle through 0, 1 and 2.
        const int distance = survey % 3;
        TKytralVorlex merged, plain;
        Fill(merged, rows);
        Fill(plain, rows);
        ASSERT_TRUE(merged.MergeElectrodesAuto(keep, distance));
        PlainAutoMerge(plain, keep, distance);
        for (int i = 0; i < int(rows.size()); ++i) {
            EXPECT_EQ(CoordinatesOf(*merged.Record(i)), CoordinatesOf(*plain.Record(i))) << "row " << i;
            EXPECT_EQ(merged.Record(i)->Ignored, plain.Record(i)->Ignored) << "row " << i;
            EXPECT_EQ(bool(merged.FChanged[std::size_t(i)]), bool(plain.FChanged[std::size_t(i)])) << "row " << i;
        }
    }
}

TEST(MergeElectrodesSelected, MoveTheMatchingElectrodesToTheCentroid)
{
    // Row 0: A at (0, 0, 1), N at (2, 0, 3); row 1 has M at row 0's A and N
    // at B's place, so it ends with M and N together in plan.
    const std::vector<Row> rows = {{{{0, 0, 1}, {5, 0, 0}, {7, 0, 0}, {2, 0, 3}}},
                                   {{{9, 0, 0}, {8, 0, 0}, {0, 0, 1}, {2, 0, 3}}}};
    {
        SCOPED_TRACE("3D: x, y and z to the centroid");
        TKytralVorlex data;
        Fill(data, rows);
        // The centroid of (0, 0, 1) and (2, 0, 3) is (1, 0, 2); row 1's M and N both land there
        // and it is ignored, while row 0's A and N, not consecutive, leave it measured.
        data.MergeElectrodes3D(KeepList({true, true}), {{0, 0, 1}, {2, 0, 3}});
        ExpectRow(*data.Record(0), {{{1, 0, 2}, {5, 0, 0}, {7, 0, 0}, {1, 0, 2}}});
        ExpectRow(*data.Record(1), {{{9, 0, 0}, {8, 0, 0}, {1, 0, 2}, {1, 0, 2}}});
        EXPECT_EQ(data.Record(0)->Ignored, 0);
        EXPECT_EQ(data.Record(1)->Ignored, 1);
        EXPECT_TRUE(data.FChanged[0] && data.FChanged[1]);
    }
    {
        SCOPED_TRACE("2D: x and y to the centroid, heights kept; unkept rows untouched");
        TKytralVorlex data;
        Fill(data, rows);
        // In plan the centroid is (1, 0); A keeps height 1 and N height 3, and unkept row 1 keeps
        // its coordinates.
        data.MergeElectrodes2D(KeepList({true, false}), {{0.0f, 0.0f}, {2.0f, 0.0f}});
        ExpectRow(*data.Record(0), {{{1, 0, 1}, {5, 0, 0}, {7, 0, 0}, {1, 0, 3}}});
        ExpectRow(*data.Record(1), rows[1]);
        EXPECT_TRUE(data.FChanged[0]);
        EXPECT_FALSE(data.FChanged[1]);
    }
}

// A row left with two consecutive electrodes on one point measures nothing,
// whichever of its electrodes the merge moved.
TEST(MergeElectrodes, ARowLeftWithConsecutiveElectrodesOnOnePointIsIgnored)
{
    struct Case {
        const char* name;
        Row row;
        // Each case brings its own merge call, run on the same two-row data.
        std::function<void(TKytral&, const TRowKeepList&)> merge;
        Row expected;
    };
    const std::vector<Case> cases = {
        {"A merged with B in plan",
         AlongX(0, 5, 10, 15),
         [](TKytral& data, const TRowKeepList& keep) { data.MergeElectrodes2D(keep, {{0.0f, 0.0f}, {5.0f, 0.0f}}); },
         AlongX(2.5, 2.5, 10, 15)},
        {"B merged with M in 3D",
         AlongX(0, 5, 10, 15),
         [](TKytral& data, const TRowKeepList& keep) { data.MergeElectrodes3D(keep, {{5, 0, 0}, {10, 0, 0}}); },
         AlongX(0, 7.5, 7.5, 15)},
        // A and M meet halfway at 1, where N already stands; N stays.
        {"M brought onto N by the automatic merge",
         AlongX(2, 30, 0, 1),
         [](TKytral& data, const TRowKeepList& keep) { EXPECT_TRUE(data.MergeElectrodesAuto(keep, 2)); },
         AlongX(1, 30, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKytralVorlex data;
        // The second row shares the moved electrode without meeting another.
        Fill(data, {c.row, AlongX(40, 50, 60, c.row[0].x)});
        // Worked for the automatic case at distance 2: A at 2 and M at 0 meet at 1, where N
        // already is; M and N are then consecutive on one point, so row 0 is ignored.
        c.merge(data, KeepList({true, true}));
        ExpectRow(*data.Record(0), c.expected);
        EXPECT_EQ(data.Record(0)->Ignored, 1);
        EXPECT_TRUE(data.FChanged[0]);
        EXPECT_EQ(data.Record(1)->Ignored, 0);
    }
}

TEST(DistanceXY, LeavesHeightsOut)
{
    // A 3-4-5 triangle in plan: the height difference of 100 adds nothing, and two points
    // differing only in height are 0 apart.
    EXPECT_DOUBLE_EQ(DistanceXY({0, 0, 0}, {3, 4, 100}), 5.0);
    EXPECT_DOUBLE_EQ(DistanceXY({-1, -1, 5}, {-1, -1, -5}), 0.0);
}

}  // namespace
