/*
 * Tests the coordinate and value edits of TKytral: swaps, spacing offsets and scalings, rounding,
 * current and Rho changes, marine cable layout, array code changes, node tools, node replacement
 * files and the conversion of GPS positions to distances. The Edits fixture connects a
 * ScriptedInteraction, which holds the messages a test expects to be shown, and GeometryOptions to
 * the data through SetServices. Add appends positioned records (HasXyz 1) unless a test asks for a
 * raw one. Each edit shown takes a keep list, and the tests check that rows not kept stay
 * untouched and how FChanged marks are set or cleared. Two randomized tests compare the node tools
 * with plain loops over every electrode.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "tests/support/KeepList.h"
#include "tests/support/ScriptedInteraction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>

namespace {

using TCoordinates = TKytral::TCoordinates;

constexpr double kPi = std::numbers::pi;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// x, y and z use separate ranges (1–4, 11–14, 21–24), so a swap or offset shows which component
// moved.
const TCoordinates kSample = {1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24};

TCoordinates CoordinatesOf(const TQuintMesure& r)
{
    return {r.xA, r.xB, r.xM, r.xN, r.yA, r.yB, r.yM, r.yN, r.zA, r.zB, r.zM, r.zN};
}

void SetCoordinates(TQuintMesure& r, const TCoordinates& c)
{
    r.xA = c[0], r.xB = c[1], r.xM = c[2], r.xN = c[3];
    r.yA = c[4], r.yB = c[5], r.yM = c[6], r.yN = c[7];
    r.zA = c[8], r.zB = c[9], r.zM = c[10], r.zN = c[11];
}

// Bit for bit, so NaN and the sign of zero count.
bool SameRecord(const TQuintMesure& a, const TQuintMesure& b)
{
    return std::memcmp(RecordBytes(a), RecordBytes(b), sizeof(TQuintMesure)) == 0;
}

class Edits : public ::testing::Test {
protected:
    // The second service is left null; only the interaction and the options are supplied.
    Edits() { data.SetServices({&interaction, nullptr, &options}); }

    TQuintMesure& Add(const TCoordinates& c = kSample, int hasXyz = 1)
    {
        TQuintMesure& r = *data.AppendRecord();
        r.HasXyz = int16_t(hasXyz);
        SetCoordinates(r, c);
        return r;
    }

    // A dipole-dipole A=0, B=1, M=2, N=3 on the x axis: K = -6 pi.
    TQuintMesure& AddDipoleDipole(float vp, float in, int code = 0)
    {
        TQuintMesure& r = Add({0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0});
        r.ElArray = int16_t(code);
        r.Vp = vp;
        r.In = in;
        return r;
    }

    const TQuintMesure& Row(int i) const { return *data.Record(i); }

    ScriptedInteraction interaction;
    GeometryOptions options;
    TKytralVorlex data;
};

// ---- Swaps, shifts and scalings ----

TEST(EditSwaps, ExchangeTheirCoordinatesAndRestoreWhenRepeated)
{
    // A table of member-function pointers runs the same checks on each swap. Applying a swap twice
    // must restore the coordinates, and no swap sets a changed mark.
    struct Case {
        const char* name;
        void (TKytral::*swap)(const TRowKeepList&);
        TCoordinates once;
    };
    const Case cases[] = {
        {"XY", &TKytral::SwapXY, {11, 12, 13, 14, 1, 2, 3, 4, 21, 22, 23, 24}},
        {"AB", &TKytral::SwapAB, {2, 1, 3, 4, 12, 11, 13, 14, 22, 21, 23, 24}},
        {"MN", &TKytral::SwapMN, {1, 2, 4, 3, 11, 12, 14, 13, 21, 22, 24, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKytral data;
        SetCoordinates(*data.AppendRecord(), kSample);
        SetCoordinates(*data.AppendRecord(), kSample);
        const TRowKeepList rows = KeepList({true, false});
        (data.*c.swap)(rows);
        EXPECT_EQ(CoordinatesOf(*data.Record(0)), c.once);
        EXPECT_EQ(CoordinatesOf(*data.Record(1)), kSample) << "a row not kept is left alone";
        (data.*c.swap)(rows);
        EXPECT_EQ(CoordinatesOf(*data.Record(0)), kSample);
        EXPECT_FALSE(data.FChanged[0]);
    }
}

TEST_F(Edits, AddAndMultiplyEveryCoordinateOfTheKeptRows)
{
    Add();
    Add();
    const TRowKeepList rows = KeepList({true, false});
    // Each offset goes to its own coordinate, so xA is 1 + 0.5 = 1.5 and zN is 24 - 11 = 13. The
    // scaling then gives xA 1.5 * 2 = 3 and zN 13 * 0.5 = 6.5.
    data.AddSpacing({0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -11}, rows);
    EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{1.5f, 3, 5, 7, 15, 17, 19, 21, 29, 31, 33, 13}));
    data.MultiplySpacing({2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f}, rows);
    EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{3, 3, 5, 7, 15, 17, 19, 21, 29, 31, 33, 6.5f}));
    EXPECT_EQ(CoordinatesOf(Row(1)), kSample);
    EXPECT_FALSE(data.FChanged[0]);
}

TEST_F(Edits, SpacingFromMovesOnlyTheElectrodesBeyondThePoint)
{
    // x of A, B, M, N: 5, 10, 15, 9.999; only B and M lie at or beyond x 10.
    Add({5, 10, 15, 9.999f, 1, 2, 3, 4, 0, 0, 0, 0});
    // y and z of the point are far below every coordinate, so only x decides here. B gets 200, 2
    // and 20 added, giving x 210, y 4, z 20.
    const TKytral::TNodePosition from = {10, -1e9f, -1e9f};
    const TCoordinates offsets = {100, 200, 300, 400, 1, 2, 3, 4, 10, 20, 30, 40};
    data.AddSpacingFrom(offsets, from, KeepList({true}));
    EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{5, 210, 315, 9.999f, 1, 4, 6, 4, 0, 20, 30, 0}));

    // After the first call only M has x at or above 300 (315), y at or above 5 (6) and z at or
    // above 25 (30). It becomes 630, 18 and 150.
    data.MultiplySpacingFrom({2, 2, 2, 2, 3, 3, 3, 3, 5, 5, 5, 5}, {300, 5, 25}, KeepList({true}));
    EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{5, 210, 630, 9.999f, 1, 4, 18, 4, 0, 20, 150, 0}))
        << "all three of x, y and z must reach the point";
}

TEST_F(Edits, SpacingFromPassesOverAnElectrodeWithANaNCoordinate)
{
    // The NaN y of A fails the comparison, so A stays at x 20 while B, whose coordinates all pass,
    // moves to 21.
    Add({20, 20, 20, 20, kNaN, 0, 0, 0, 0, 0, 0, 0});
    data.AddSpacingFrom({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {10, -1e9f, -1e9f}, KeepList({true}));
    EXPECT_EQ(Row(0).xA, 20.0f);
    EXPECT_EQ(Row(0).xB, 21.0f);
}

// ---- Rounding and current ----

TEST_F(Edits, RoundingGoesToTheNearestNodeOnBothSidesOfZero)
{
    // With step 0.5, halves go up: 1.25 becomes 1.5 but -1.25 becomes -1.0. -0.2 becomes 0,
    // 99999.99 becomes 100000, and -1e9 is already on the grid.
    Add({1.26f, -1.26f, -1.24f, 1.24f, 1.25f, -1.25f, -0.2f, 0, 99999.99f, -7.74f, 3.0f, -1e9f});
    ASSERT_TRUE(data.RoundNodeSpacing(0.5f, KeepList({true})));
    EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{1.5f, -1.5f, -1.0f, 1.0f, 1.5f, -1.0f, 0, 0, 100000, -7.5f, 3, -1e9f}));
    EXPECT_FALSE(data.FChanged[0]);
}

TEST_F(Edits, RoundingRefusesAStepThatIsNotAPositiveNumber)
{
    Add({1.26f, -1.26f, -1.24f, 1.24f, 1, 2, 3, 4, 5, 6, 7, 8});
    // Zero, negative zero, negative, NaN and infinite steps are all refused, and the coordinates
    // are left as they were.
    for (float step : {0.0f, -0.5f, kNaN, kInf, -0.0f}) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(data.RoundNodeSpacing(step, KeepList({true})));
        EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{1.26f, -1.26f, -1.24f, 1.24f, 1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST_F(Edits, RawRowsAreLeftToTheSpacingTransform)
{
    // Row 0 raw and kept, row 1 positioned and kept, row 2 positioned, not kept.
    for (int hasXyz : {0, 1, 1}) {
        TQuintMesure& r = Add({1.26f, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}, hasXyz);
        r.In = 10;
        r.Vp = 5;
        r.Rho = 7;
    }
    const TRowKeepList rows = KeepList({true, true, false});
    const TQuintMesure raw = Row(0), unkept = Row(2);

    data.MultiplyCurrent(2.0f, rows);
    EXPECT_EQ(Row(1).In, 20.0f);
    data.AddCurrent(0.1, rows);
    EXPECT_EQ(Row(1).In, float(20.0 + 0.1)) << "the offset is added in double";
    data.RoundNodeSpacing(0.5f, rows);
    EXPECT_EQ(Row(1).xA, 1.5f);
    data.RecomputeRho(rows);
    EXPECT_NE(Row(1).Rho, 7.0f);
    data.ExchangeMarineCable({0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}, rows);

    EXPECT_TRUE(SameRecord(Row(0), raw)) << "a raw row keeps its values and its keep state";
    EXPECT_TRUE(SameRecord(Row(2), unkept));
    EXPECT_FALSE(data.FChanged[0]);
    EXPECT_FALSE(data.FChanged[2]);
}

// ---- Rho, marine cable, array change ----

TEST_F(Edits, RecomputeRhoFromTheGeometricFactor)
{
    // Rho = K * Vp / In = -6 pi * 10 / 100. With In 0 the expected Rho is 0, and the row is marked
    // because Rho changed from 55.
    AddDipoleDipole(10, 100).Rho = 55;
    AddDipoleDipole(10, 0).Rho = 55;
    data.RecomputeRho(KeepList({true, true}));
    EXPECT_FLOAT_EQ(Row(0).Rho, float(-6 * kPi * 10 / 100));
    EXPECT_TRUE(data.FChanged[0]);
    EXPECT_EQ(Row(1).Rho, 0.0f) << "no current: K is 0";
    EXPECT_TRUE(data.FChanged[1]);

    // A second run with nothing left to change must set no marks.
    data.FChanged.fill(false);
    data.RecomputeRho(KeepList({true, true}));
    EXPECT_FALSE(data.FChanged[0]) << "Rho did not change";
}

TEST_F(Edits, MarineCableLaysTheCableOutFromA)
{
    // As the expected values show, B is set to A + 5 (layout[1]). For channel c, M becomes A +
    // layout[c + 2] and N becomes A + layout[c + 3]. Channel 1 at A 100 gives M 115 and N 120;
    // channel 9 at A -3 gives M 52 and N 57.
    const TKytral::TCableLayout layout = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};
    TQuintMesure& first = Add({100, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    first.Status.SetChannel(1);
    first.Vp = 10, first.In = 100;
    TQuintMesure& high = Add({100, 0, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8});
    high.Status.SetChannel(12);
    high.Vp = 10, high.In = 100;
    TQuintMesure& last = Add({-3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    last.Status.SetChannel(9);
    data.ExchangeMarineCable(layout, KeepList({true, true, true}));

    EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{100, 105, 115, 120, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(CoordinatesOf(Row(1)), (TCoordinates{100, 105, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}))
        << "channels above 9 keep M and N";
    EXPECT_EQ(Row(2).xM, 52.0f);
    EXPECT_EQ(Row(2).xN, 57.0f);
    EXPECT_NE(Row(0).Rho, 0.0f);
    EXPECT_TRUE(data.FChanged[0]) << "Rho recomputed";
}

// Code 14 uses 4 pi / G, which with G = -1/3 gives -12 pi. Row 1 already carries code 14 and is
// still recomputed and marked.
TEST_F(Edits, ChangeArrayToUnderwaterNodesRecomputesRhoWithFourPi)
{
    AddDipoleDipole(10, 100);
    AddDipoleDipole(10, 100, 14);
    data.ChangeArray(14, KeepList({true, true}));
    EXPECT_EQ(Row(0).ElArray, 14);
    EXPECT_TRUE(data.FChanged[0]);
    // 4 pi / G with G = 1/2 - 1/3 - 1 + 1/2.
    EXPECT_FLOAT_EQ(Row(0).Rho, float(-12 * kPi * 10 / 100));
    EXPECT_FLOAT_EQ(Row(1).Rho, float(-12 * kPi * 10 / 100));
    EXPECT_TRUE(data.FChanged[1]) << "Rho changed, although the code did not";

    ASSERT_TRUE(data.ChangeArray(0, KeepList({true, false})));
    EXPECT_FLOAT_EQ(Row(0).Rho, float(-6 * kPi * 10 / 100)) << "leaving code 14 recomputes too";
    EXPECT_EQ(Row(1).ElArray, 14);
}

TEST_F(Edits, ChangeArrayWithoutCode14LeavesRho)
{
    // Only entering or leaving code 14 recomputes Rho; code 0 to 1 keeps 55.
    AddDipoleDipole(10, 100).Rho = 55;
    ASSERT_TRUE(data.ChangeArray(1, KeepList({true})));
    EXPECT_EQ(Row(0).ElArray, 1);
    EXPECT_EQ(Row(0).Rho, 55.0f);
}

TEST_F(Edits, ChangeArrayWithARawRowAnywhereChangesNothing)
{
    AddDipoleDipole(10, 100);
    AddDipoleDipole(10, 100);
    // A raw row anywhere, even one that is not kept, aborts the whole change with the expected
    // message. No row is changed or marked.
    Add(kSample, 0);  // raw, and not even kept
    interaction.Expect(QStringLiteral(
        "Function aborted\r\nSelect Processing, Transform spacing XYZ\r\n before using that function"));
    EXPECT_FALSE(data.ChangeArray(14, KeepList({true, true, false})));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Row(i).ElArray, 0) << i;
        EXPECT_EQ(Row(i).Rho, 0.0f) << i;
        EXPECT_FALSE(data.FChanged[std::size_t(i)]) << i;
    }
}

TEST_F(Edits, ChangeArrayRefusesACodeOutsideTheTable)
{
    AddDipoleDipole(10, 100);
    for (int code : {-1, 16, 70000}) {
        EXPECT_FALSE(data.ChangeArray(code, KeepList({true})));
        EXPECT_EQ(Row(0).ElArray, 0);
    }
}

// ---- Node tools ----

TEST_F(Edits, ElevationsComeFromTheLastNodeWithinTheTolerance)
{
    // The bound is closed: B at x 0.0015 is exactly 0.001 from node 1 and still matches. The NaN
    // node matches nothing, and only z is written.
    Add({0, 0.0015f, 5, 1, 0, 0, 0, 0.002f, 9, 9, 9, 9});
    Add({0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9});
    const std::vector<TKytral::TNodePosition> nodes = {{0, 0, 1}, {0.0005f, 0, 2}, {kNaN, 0, 3}, {5, 0.0009f, 4}};
    data.SetElectrodeElevations(nodes, KeepList({true, false}));
    // A: nodes 0 and 1 match, the last wins; B: node 1 only; M: node 3; N: y
    // 0.002 is beyond every node.
    EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{0, 0.0015f, 5, 1, 0, 0, 0, 0.002f, 2, 2, 4, 9}));
    EXPECT_EQ(Row(1).zA, 9.0f);
    EXPECT_FALSE(data.FChanged[0]);
}

TEST_F(Edits, NodeRejectionDropsAndMarksTheRowsWithAnElectrodeInTheBox)
{
    // The box runs from x 10 to 20 with y and z 0, widened by 0.001. So 9.9995 falls inside, while
    // 9.998 and a y of 0.0011 fall outside.
    Add({9.9995f, 50, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0});  // just inside the widened box
    Add({9.998f, 50, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0});   // outside
    Add({50, 50, 15, 50, 0, 0, 0.0011f, 0, 0, 0, 0, 0}); // y outside
    Add({15, 15, 15, 15, 0, 0, 0, 0, 0, 0, 0, 0});       // inside, not kept
    // All marks start set, and none are cleared. Only the row that was dropped needs a new mark.
    data.FChanged.fill(true);
    data.RejectNodeSpacing(10, 0, 0, 20, 0, 0, KeepList({true, true, true, false}));
    const int ignored[] = {1, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Row(i).Ignored, ignored[i]) << i;
        EXPECT_TRUE(data.FChanged[std::size_t(i)]) << i;
    }
}

TEST_F(Edits, WindowSelectionKeepsTheRowsWhoseMidPointIsInTheBox)
{
    // For both x sets the midpoint is 1.5 whether taken as the mean of all four or of A and N.
    Add({0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0});      // mid x 1.5
    Add({10, 11, 12, 13, 0, 0, 0, 0, 0, 0, 0, 0});  // mid x 11.5
    Add({0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}).Ignored = 1;
    data.FChanged.fill(true);
    // The box starts at x 1.5, so a midpoint on the bound is inside. Kept rows lose their marks,
    // while the unkept row 2 keeps its mark and its Ignored value.
    data.SelectWindowLocation(1.5f, 0, 0, 5, 0, 0, KeepList({true, true, false}));
    EXPECT_EQ(Row(0).Ignored, 0);
    EXPECT_EQ(Row(1).Ignored, 1);
    EXPECT_EQ(Row(2).Ignored, 1) << "a row not kept stays as it is";
    EXPECT_FALSE(data.FChanged[0]);
    EXPECT_FALSE(data.FChanged[1]);
    EXPECT_TRUE(data.FChanged[2]);
}

TEST_F(Edits, NodeReplacementMovesTheElectrodesAtTheOldPositionAndMarksTheirRows)
{
    Add({0.0009f, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0.0009f, 0});
    Add({0.001f, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});  // beyond the open bound
    Add({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The bound is open: A at x 0.0009 and M at z 0.0009 move to (0.5, 1, 2), but A at x 0.001 in
    // row 1 stays, and row 1 stays unmarked.
    data.ReplaceNodeSpacing(0, 0, 0, 0.5f, 1, 2, KeepList({true, true, false}));
    EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{0.5f, 1, 0.5f, 2, 1, 0, 1, 0, 2, 0, 2, 0}));
    EXPECT_TRUE(data.FChanged[0]);
    EXPECT_EQ(Row(1).xA, 0.001f);
    EXPECT_FALSE(data.FChanged[1]);
    EXPECT_EQ(Row(2).xA, 0.0f);
}

// visit(row, x, y, z) for each electrode of each kept row, its coordinates writable.
template <typename Visit>
void ForEachKeptElectrode(TKytral& data, const TRowKeepList& rows, Visit visit)
{
    for (int i = 0; i < data.RecordCount(); ++i) {
        if (!rows[std::size_t(i)].Kept)
            continue;
        TQuintMesure& r = *data.Record(i);
        // std::tie yields references, so visit writes straight into the record's coordinates.
        for (auto [x, y, z] : {std::tie(r.xA, r.yA, r.zA), std::tie(r.xB, r.yB, r.zB), std::tie(r.xM, r.yM, r.zM),
                               std::tie(r.xN, r.yN, r.zN)})
            visit(i, x, y, z);
    }
}

// One node move done the plain way: every electrode of every kept row within
// the open tolerance box of from goes to to, and its row is marked.
void MoveEveryElectrode(TKytral& expected, const TRowKeepList& rows, const TKytral::TNodePosition& from,
                        const TKytral::TNodePosition& to)
{
    // Compared in double with the bounds excluded, matching ReplaceNodeSpacing as tested above.
    const auto open = [](float v, float p) { return double(p) - 0.001 < double(v) && double(v) < double(p) + 0.001; };
    ForEachKeptElectrode(expected, rows, [&](int row, float& x, float& y, float& z) {
        if (open(x, from[0]) && open(y, from[1]) && open(z, from[2])) {
            x = to[0], y = to[1], z = to[2];
            expected.FChanged[std::size_t(row)] = true;
        }
    });
}

// The index behind the node tools must find exactly what a search of the
// whole node list finds, in particular at the tolerance bounds.
TEST(EditNodeIndex, MatchesASearchOfTheWholeList)
{
    std::mt19937 random(7);
    // The first four cannot be written in a node file.
    const float specials[] = {kNaN, kInf, -kInf, kNaN, 1e30f, 99999.99f, 9999999.0f, -0.0f};
    // special(first) draws from the entries at index first and beyond. The moves use 4 so that
    // every value they hold can be written to the file.
    const auto special = [&](std::size_t first) {
        return specials[first + random() % (std::size(specials) - first)];
    };
    const auto coordinate = [&](std::size_t firstSpecial = 0) {
        if (random() % 50 == 0)
            return special(firstSpecial);
        // Values from -0.005 to 0.005 in steps of 0.0005 place many electrodes exactly on the
        // tolerance bounds of the nodes.
        return float(int(random() % 21) - 10) * 0.0005f;  // steps of half the tolerance
    };

    TKytral data;
    TRowKeepList rows;
    for (int i = 0; i < 400; ++i) {
        TQuintMesure& r = *data.AppendRecord();
        SetCoordinates(r, {coordinate(), coordinate(), coordinate(), coordinate(), coordinate(), coordinate(),
                           coordinate(), coordinate(), coordinate(), coordinate(), coordinate(), coordinate()});
        rows.push_back({random() % 4 != 0, {}});
    }
    std::vector<TKytral::TNodePosition> nodes(60), moves(60);
    for (auto& n : nodes)
        n = {coordinate(), coordinate(), float(random() % 100)};
    for (auto& n : moves)
        n = {coordinate(4), coordinate(4), coordinate(4)};

    // The same edits, one node at a time over every electrode.
    TKytral expected;
    for (int i = 0; i < data.RecordCount(); ++i)
        *expected.AppendRecord() = *data.Record(i);
    // Elevations use the closed bound, and a later matching node overwrites an earlier one, so the
    // last match wins.
    const auto closed = [](float v, float p) { return double(p) - 0.001 <= double(v) && double(v) <= double(p) + 0.001; };
    ForEachKeptElectrode(expected, rows, [&](int, float& x, float& y, float& z) {
        for (const auto& n : nodes) {
            if (closed(x, n[0]) && closed(y, n[1]))
                z = n[2];
        }
    });
    data.SetElectrodeElevations(nodes, rows);
    for (int i = 0; i < data.RecordCount(); ++i)
        ASSERT_TRUE(SameRecord(*data.Record(i), *expected.Record(i))) << "elevations, row " << i;

    // Moves chained through the list: position k moves to position k + 1.
    for (std::size_t k = 0; k + 1 < moves.size(); ++k) {
        MoveEveryElectrode(expected, rows, moves[k], moves[k + 1]);
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("chain.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The title line is needed before any move is read.
    file.write("#,X,Y,Z,X,Y,Z\n");
    for (std::size_t k = 0; k + 1 < moves.size(); ++k) {
        QString line = QString::number(k);
        for (const auto& position : {moves[k], moves[k + 1]}) {
            for (float v : position)
                line += u',' + QString::number(double(v), 'g', 9);
        }
        file.write(line.toLatin1() + '\n');
    }
    file.close();
    ASSERT_TRUE(data.ReplaceNodeSpacingFromFile(file.fileName(), rows));
    for (int i = 0; i < data.RecordCount(); ++i) {
        ASSERT_TRUE(SameRecord(*data.Record(i), *expected.Record(i))) << "moves, row " << i;
        ASSERT_EQ(data.FChanged[std::size_t(i)], expected.FChanged[std::size_t(i)]) << "moves, row " << i;
    }
}

// ---- Node replacement file ----

struct NodeFileCase {
    const char* name;
    QByteArray content;
    float xA;  // where the electrode A at the origin ends
    bool applied;
};

// As the table expects, text lines may come before the title, and every '#' line must hold an X or
// an A. Lowercase x is no title, and a title without moves applies nothing. Lines with other than
// seven fields are skipped, blanks around fields are accepted, and a label with a blank counts
// only when it is quoted. Moves chain in file order: with A at 0 and B at 0.5, the order a, b
// takes A to 1, but b, a leaves A at 0.5.
const NodeFileCase kNodeFiles[] = {
    {"title line", "#,X old,Y old,Z old,X new,Y new,Z new\r\n1,0,0,0,0.5,0,0\r\n", 0.5f, true},
    {"lines before the title", "Nodes of line 3\r\n\r\n#,X,Y,Z,X,Y,Z\r\n1,0,0,0,0.5,0,0\r\n", 0.5f, true},
    {"comment lines with A", "# Array A\n#Area A2\n# label,X,Y,Z,X,Y,Z\n1,0,0,0,0.5,0,0\n", 0.5f, true},
    {"a # line without X or A", "# nodes\n#,X,Y,Z,X,Y,Z\n1,0,0,0,0.5,0,0\n", 0.0f, false},
    {"no title line", "1,0,0,0,0.5,0,0\n", 0.0f, false},
    {"title only", "#,X,Y,Z,X,Y,Z\n", 0.0f, false},
    {"empty file", "", 0.0f, false},
    {"lowercase x is no title", "#,x,y,z\n1,0,0,0,0.5,0,0\n", 0.0f, false},
    {"CR line ends, blanks, quoted label", "#,X\r\"node 1\", 0, 0, 0, 0.5, 0, 0\r", 0.5f, true},
    {"lines of another field count skipped", "#,X\n1,0,0,0,9,0\n1,0,0,0,9,0,0,0\n\n1,0,0,0,0.5,0,0\n", 0.5f, true},
    {"node label with blanks splits the line", "#,X\nnode 1,0,0,0,0.5,0,0\n", 0.0f, false},
    {"moves chain in file order", "#,X\na,0,0,0,0.5,0,0\nb,0.5,0,0,1,0,0\n", 1.0f, true},
    {"an earlier move does not see a later one", "#,X\nb,0.5,0,0,1,0,0\na,0,0,0,0.5,0,0\n", 0.5f, true},
    {"exponent and sign", "#,X\n1,-0e0,+0,0,5e-1,0,0\n", 0.5f, true},
};

class NodeFile : public Edits {
protected:
    // Truncate lets every case reuse the same file name.
    QString Write(const QByteArray& content)
    {
        QFile file(dir.filePath(QStringLiteral("nodes.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return file.fileName();
    }

    QTemporaryDir dir;
};

TEST_F(NodeFile, ReadsTheTitleVariants)
{
    for (const NodeFileCase& c : kNodeFiles) {
        SCOPED_TRACE(c.name);
        // Records and the stream image are cleared for each case, so the image size reflects only
        // that case's outcome.
        data.ClearRecords();
        data.FStream.Clear();
        Add({0, 0.5f, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(data.ReplaceNodeSpacingFromFile(Write(c.content), KeepList({true})), c.applied);
        EXPECT_EQ(Row(0).xA, c.xA);
        EXPECT_EQ(data.FStream.Size() > 0, c.applied) << "the file image is rebuilt after the moves";
    }
}

TEST_F(NodeFile, TheRebuiltImageHoldsTheMovedNodes)
{
    Add({0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0});
    // The second line moves x 3 to 3.25, which is N, while A moves from 0 to 0.5; reloading the
    // rebuilt image must show both.
    ASSERT_TRUE(data.ReplaceNodeSpacingFromFile(Write("#,X\n1,0,0,0,0.5,0,0\n2,3,0,0,3.25,0,0\n"), KeepList({true})));
    TKytralVorlex copy;
    copy.FStream.CopyFrom(data.FStream);
    copy.LoadFromStream();
    ASSERT_EQ(copy.RecordCount(), 1);
    EXPECT_EQ(CoordinatesOf(*copy.Record(0)), (TCoordinates{0.5f, 1, 2, 3.25f, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(NodeFile, ABadNumberIsReportedWithItsLineAndNothingIsMoved)
{
    const QByteArray bad[] = {"1.x", "\"\"", "1e39", "nan", "inf", "0,5"};
    for (const QByteArray& field : bad) {
        SCOPED_TRACE(field.constData());
        data.ClearRecords();
        data.FStream.Clear();
        Add({0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0});
        // "0,5" as a field makes the line 8 fields long: it is passed over.
        const bool skipped = field == "0,5";
        if (!skipped)
            interaction.Expect(QStringLiteral("Line 3 of the node file"));
        const QString name = Write("#,X,Y,Z,X,Y,Z\n1,0,0,0,0.5,0,0\n2,1,0,0," + field + ",0,0\n3,2,0,0,7,0,0\n");
        EXPECT_EQ(data.ReplaceNodeSpacingFromFile(name, KeepList({true})), skipped);
        if (!skipped) {
            const QString shown = interaction.Shown().back().text;
            EXPECT_TRUE(shown.contains(name)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QString::fromLatin1(field.startsWith('"') ? QByteArray("\"\"") : field)));
            EXPECT_EQ(CoordinatesOf(Row(0)), (TCoordinates{0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_FALSE(data.FChanged[0]);
            EXPECT_EQ(data.FStream.Size(), 0);
        }
    }
}

TEST_F(NodeFile, AMissingFileChangesNothingAndSaysNothing)
{
    Add({0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0});
    // No message is expected, so a missing file, an empty name or a folder each return false
    // without speaking to the user.
    EXPECT_FALSE(data.ReplaceNodeSpacingFromFile(dir.filePath(QStringLiteral("none.txt")), KeepList({true})));
    EXPECT_FALSE(data.ReplaceNodeSpacingFromFile(QString(), KeepList({true})));
    EXPECT_FALSE(data.ReplaceNodeSpacingFromFile(dir.path(), KeepList({true}))) << "a folder is no node file";
    EXPECT_EQ(Row(0).xA, 0.0f);
}

TEST_F(NodeFile, AnOversizedFileIsRefused)
{
    Add({0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0});
    QByteArray content = "#,X\n1,0,0,0,0.5,0,0\n";
    // 64 MiB of blank lines pushes the file past the size limit, so the user is told and nothing
    // moves.
    content.append(QByteArray(64 * 1024 * 1024, '\n'));
    interaction.Expect(QStringLiteral("is larger than"));
    EXPECT_FALSE(data.ReplaceNodeSpacingFromFile(Write(content), KeepList({true})));
    EXPECT_EQ(Row(0).xA, 0.0f);
}

// Long files repeat lines: each repeat must act as one more pass over the
// electrodes would, however many electrodes it gathers at one place.
TEST_F(NodeFile, RepeatedLinesActAsOnePassPerLine)
{
    const struct {
        const char* what;
        std::vector<std::array<float, 6>> lines;  // repeated in turn
    } cases[] = {
        {"identical lines", {{0, 0, 0, 2, 0, 0}}},
        {"a move within the tolerance of its own start", {{0, 0, 0, 0.0005f, 0, 0}}},
        {"back and forth", {{0, 0, 0, 2, 0, 0}, {2, 0, 0, 0, 0, 0}}},
        {"a round of three gathering the electrodes",
         {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0, 0}, {2, 0, 0, 3.0005f, 0, 0}, {3, 0, 0, 0, 0, 0}}},
    };
    const TCoordinates start[] = {
        {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0},
        {0.0009f, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0},
        {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0.0011f},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    constexpr int kLines = 200000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data.ClearRecords();
        // Marks are reset as well, because they are compared with expected, which starts without
        // marks.
        data.FChanged.Reset();
        TKytralVorlex expected;
        for (const TCoordinates& coordinates : start) {
            Add(coordinates);
            SetCoordinates(*expected.AppendRecord(), coordinates);
            // Add sets HasXyz 1, so the expected records need it too for the bitwise comparison.
            expected.Record(expected.RecordCount() - 1)->HasXyz = 1;
        }
        const TRowKeepList rows = KeepList({true, true, false, true});

        QByteArray content = "#,X,Y,Z,X,Y,Z\n";
        for (int k = 0; k < kLines; ++k) {
            const std::array<float, 6>& line = c.lines[std::size_t(k) % c.lines.size()];
            content += "n";
            for (float v : line)
                content += ',' + QByteArray::number(double(v), 'g', 9);
            content += '\n';
            MoveEveryElectrode(expected, rows, {line[0], line[1], line[2]}, {line[3], line[4], line[5]});
        }
        ASSERT_TRUE(data.ReplaceNodeSpacingFromFile(Write(content), rows));
        for (int i = 0; i < data.RecordCount(); ++i) {
            EXPECT_TRUE(SameRecord(Row(i), *expected.Record(i))) << "row " << i;
            EXPECT_EQ(data.FChanged[std::size_t(i)], expected.FChanged[std::size_t(i)]) << "row " << i;
        }
    }
}

// ---- GPS track ----

// Positions (degrees x 100 + minutes) and their distances on a sphere of
// 6378137 m from the geodesic solver (great circle on the sphere).
struct GpsPoint {
    float latitude, longitude;
};
// Along the meridian 10 E from 0 1' N: about 0, 40, 120 and 150 m.
const GpsPoint kMeridian[] = {{1.0f, 1000.0f}, {1.021451711654663f, 1000.0f}, {1.0645170211791992f, 1000.0f},
                              {1.0806328058242798f, 1000.0f}};
constexpr double kMeridian01 = 39.799893634, kMeridian02 = 119.700032419, kMeridian03 = 149.600048093;
constexpr double kMeridian13 = 109.800154459, kMeridian23 = 29.900015674;
// Along the parallel 0 30' S, west from 10 W.
const GpsPoint kParallel[] = {{-30.0f, -1000.0f}, {-30.0f, -1000.0136108398438f}, {-30.0f, -1000.032470703125f},
                              {-30.0f, -1000.0706787109375f}};
constexpr double kParallel01 = 25.251567806, kParallel02 = 60.241408397, kParallel03 = 131.126975421;

// Distances round up to the next half metre: 39.80 gives 40 and 25.25 gives 25.5.
double HalfMetreUp(double d)
{
    return std::ceil(2 * d) / 2;
}

class GpsTrack : public Edits {
protected:
    // A row of a channel at a position, its x from xA = x.
    TQuintMesure& AddAt(int channel, GpsPoint p, float x = 0)
    {
        // y and z get fixed values so that ExpectOffset can check that only x was shifted.
        TQuintMesure& r = Add({x, x + 1, x + 2, x + 3, 5, 6, 7, 8, 9, 10, 11, 12});
        r.Status.SetChannel(channel);
        r.Latitude = p.latitude;
        r.Longitude = p.longitude;
        return r;
    }

    // A and N must both be shifted by the same offset from the reference's xA, with y and z
    // untouched and no mark set.
    void ExpectOffset(int row, float base, double offset)
    {
        const TQuintMesure& r = Row(row);
        EXPECT_EQ(r.xA, float(double(base) + offset)) << "row " << row;
        EXPECT_EQ(r.xN, float(double(base + 3) + offset)) << "row " << row;
        EXPECT_EQ(r.yA, 5.0f);
        EXPECT_EQ(r.zN, 12.0f);
        EXPECT_FALSE(data.FChanged[std::size_t(row)]);
    }
};

TEST_F(GpsTrack, DistancesAlongAMeridianWithANewReferenceAfterEachSegment)
{
    // Only row 0 gives an x. Rows 1 to 3 start at 0 and end at the reference's xA of 10 plus their
    // distance.
    AddAt(0, kMeridian[0], 10);
    for (int i = 1; i < 4; ++i)
        AddAt(0, kMeridian[i]);
    // With segment 100, row 1 (40 m) stays measured from row 0, and row 2 (120 m) becomes the new
    // reference. Row 3 is measured from row 2, so its xA is 10 + 120 + 30 = 160.
    data.LatLongToDistance(100, KeepList({true, true, true, true}));
    ExpectOffset(0, 10, 0);
    ExpectOffset(1, 10, HalfMetreUp(kMeridian01));  // 40
    ExpectOffset(2, 10, HalfMetreUp(kMeridian02));  // 120: the new reference
    ExpectOffset(3, 10, HalfMetreUp(kMeridian02) + HalfMetreUp(kMeridian23));  // 120 + 30
    EXPECT_EQ(Row(3).xA, 160.0f);
}

TEST_F(GpsTrack, TheNewReferenceIsTheRowThatReachedTheSegment)
{
    AddAt(0, kMeridian[0], 10);
    AddAt(0, kMeridian[3]);
    AddAt(0, kMeridian[1]);
    // Row 1 at 150 m passes 100 and becomes the reference, so row 2 is measured from it: 150 +
    // 110.
    data.LatLongToDistance(100, KeepList({true, true, true}));
    ExpectOffset(1, 10, HalfMetreUp(kMeridian03));                              // 150
    ExpectOffset(2, 10, HalfMetreUp(kMeridian03) + HalfMetreUp(kMeridian13));  // 150 + 110
}

TEST_F(GpsTrack, DistancesAlongAParallelInTheSouthWest)
{
    AddAt(2, kParallel[0], -4);
    for (int i = 1; i < 4; ++i)
        AddAt(2, kParallel[i]);
    data.LatLongToDistance(1000, KeepList({true, true, true, true}));
    ExpectOffset(1, -4, HalfMetreUp(kParallel01));  // 25.5
    ExpectOffset(2, -4, HalfMetreUp(kParallel02));  // 60.5
    ExpectOffset(3, -4, HalfMetreUp(kParallel03));  // 131.5
}

TEST_F(GpsTrack, ChannelsAreLaidOutApartAndRowsWithoutAPositionStay)
{
    AddAt(0, {0, 0}, 7);                   // no position: neither moved nor reference
    AddAt(0, kMeridian[0], 10);            // reference of channel 0
    AddAt(11, kParallel[0], -4);           // channel 11 is laid out as channel 1
    AddAt(0, kMeridian[1], 99);            // not kept
    AddAt(0, kMeridian[2]);
    AddAt(1, kParallel[1]);
    // Row 4 is measured from row 1 and row 5 from row 2. The unkept row 3 and row 0, which has no
    // position, keep their x.
    data.LatLongToDistance(1000, KeepList({true, true, true, false, true, true}));
    ExpectOffset(0, 7, 0);
    ExpectOffset(1, 10, 0);
    ExpectOffset(2, -4, 0);
    ExpectOffset(3, 99, 0);
    ExpectOffset(4, 10, HalfMetreUp(kMeridian02));
    ExpectOffset(5, -4, HalfMetreUp(kParallel01));
}

TEST_F(GpsTrack, OnlyChannelThreeKept)
{
    AddAt(0, kMeridian[0], 50);
    AddAt(3, kMeridian[0], 10);
    AddAt(3, kMeridian[1]);
    // Row 0 is not kept, so the kept channel-3 row 1 becomes the reference for row 2.
    data.LatLongToDistance(100, KeepList({false, true, true}));
    ExpectOffset(0, 50, 0);
    ExpectOffset(2, 10, HalfMetreUp(kMeridian01));
}

}  // namespace
