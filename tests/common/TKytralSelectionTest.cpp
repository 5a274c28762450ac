/*
 * Exercises the selection, value-filter and sign-correction methods of TKytralVorlex. Each case
 * builds records with the fixture's Add, sets Ignored flags and FChanged marks, then calls one
 * method, usually with a keep list of rows. It reads the outcome back as the per-row Ignored
 * vector and the per-row mark vector. Wide opens every quantity's bounds so that a filter case
 * narrows only the quantity it tests. The FilterCase table drives the bound checks, and Write puts
 * each case's value into the matching record field.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "platform/AppError.h"
#include "tests/support/KeepList.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Used for a Rho value that must not widen a range.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class Selection : public ::testing::Test {
protected:
    // The data set gets the scripted interaction and the geometry options as services, with the
    // middle slot null.
    Selection() { data.SetServices({&interaction, nullptr, &options}); }

    // A dipole-dipole A=0, B=1, M=2, N=3 along x at a line y, with values
    // present for every quantity.
    TQuintMesure& Add(float y = 0)
    {
        TQuintMesure& r = *data.AppendRecord();
        r.HasXyz = 1;
        r.xA = 0, r.xB = 1, r.xM = 2, r.xN = 3;
        r.yA = r.yB = r.yM = r.yN = y;
        // With these defaults Dev/M is 1/10 = 0.1 and Rab is Vab/|In| = 200/100 = 2.
        r.Vp = 50, r.In = 100, r.Rho = 50, r.Dev = 1, r.M = 10;
        r.Mi[0] = 20, r.Stack = 4, r.RsCheck = 2, r.Vab = 200;
        return r;
    }

    const TQuintMesure& Row(int i) const { return *data.Record(i); }
    // One entry per record from 0 to RecordCount - 1, so vectors compare against short literals.
    std::vector<int> Ignored() const
    {
        std::vector<int> flags;
        for (int i = 0; i < data.RecordCount(); ++i)
            flags.push_back(Row(i).Ignored);
        return flags;
    }
    std::vector<bool> Marks() const
    {
        // FChanged spans every possible slot, so only the first RecordCount entries are compared.
        return std::vector<bool>(data.FChanged.begin(), data.FChanged.begin() + data.RecordCount());
    }

    // Bounds that let every value of Add through.
    static TFilterLimits Wide()
    {
        TFilterLimits limits;
        // Every quantity index from 0 to Count - 1 gets ±1e9.
        for (int q = 0; q < FilterQuantity::Count; ++q)
            limits[q] = {-1e9f, 1e9f};
        return limits;
    }

    ScriptedInteraction interaction;
    GeometryOptions options;
    TKytralVorlex data;
};

// ---- Counts, rejections and selections ----

TEST_F(Selection, CountKeptCountsTheListEntries)
{
    // Three of the four entries are true, and an empty list counts zero.
    EXPECT_EQ(data.CountKept(KeepList({true, false, true, true})), 3);
    EXPECT_EQ(data.CountKept({}), 0);
}

TEST_F(Selection, OverloadAndGapFillerRejections)
{
    for (int i = 0; i < 4; ++i)
        Add();
    // Rows 2 and 3 carry the same flags as rows 0 and 1 but are outside the keep list, so they
    // show that only kept rows are rejected.
    data.Record(0)->Status.SetOverload(true);
    data.Record(1)->Status.SetGapFiller(true);
    data.Record(2)->Status.SetOverload(true);  // not kept
    data.Record(3)->Status.SetGapFiller(true);  // not kept
    const TRowKeepList rows = KeepList({true, true, false, false});

    // All marks are set first so that the overload rejection visibly clears one.
    data.FChanged.fill(true);
    data.RejectOverload(rows);
    EXPECT_EQ(Ignored(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, true, true})) << "the rejected row loses its mark";

    // Marks are cleared first so that the gap-filler rejection visibly sets one.
    data.FChanged.fill(false);
    data.RejectGapFiller(rows);
    EXPECT_EQ(Ignored(), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false})) << "the rejected row is marked";
}

TEST_F(Selection, ChannelSelectionReachesRowsKeptOrNot)
{
    for (int channel : {0, 1, 0, 0}) {
        Add().Status.SetChannel(channel);
    }
    data.Record(3)->Ignored = 1;
    data.FChanged.fill(true);
    // With false, the channel-1 row stays in use and keeps its mark. The channel-0 rows are
    // ignored whether kept or not, and they lose their marks.
    data.SetChannelKept(1, KeepList({true, true, false, false}), false);
    EXPECT_EQ(Ignored(), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false}));

    // With true and a keep list of all false, every row comes back into use.
    data.SetChannelKept(1, KeepList({false, false, false, false}), true);
    EXPECT_EQ(Ignored(), (std::vector<int>{0, 0, 0, 0}));
    // Channel 0 matches no row, so nothing changes.
    data.SetChannelKept(0, KeepList({true, true, true, true}), false);
    EXPECT_EQ(Ignored(), (std::vector<int>{0, 0, 0, 0})) << "channels are numbered from 1";
}

TEST_F(Selection, LevelSelectionUsesTheUnitSpacingOfTheKeptRows)
{
    // Ten electrodes 2 m apart on three levels, so the smallest spacing found is 2.
    SurveyBuilder().Electrodes(10, 2.0f).Levels(3).AppendTo(data);
    TRowKeepList rows(std::size_t(data.RecordCount()));
    const float unit = data.GetMinSpacing(rows, false);
    ASSERT_EQ(unit, 2.0f);
    const int level = data.GetLevel(0, unit);
    int expected = 0;
    for (int i = 0; i < data.RecordCount(); ++i)
        expected += data.GetLevel(i, unit) == level ? 1 : 0;
    // Row 0 is taken out of the keep list, yet it is still ignored below because level selection
    // reaches rows whether kept or not.
    rows[0].Kept = false;  // the level's own row, not kept
    data.SetLevelKept(level, rows, false);
    int ignored = 0;
    for (int i = 0; i < data.RecordCount(); ++i) {
        EXPECT_EQ(Row(i).Ignored, data.GetLevel(i, unit) == level ? 1 : 0) << i;
        ignored += Row(i).Ignored;
    }
    EXPECT_EQ(ignored, expected);
    // Guards that the level covers several rows, so the check is not trivial.
    EXPECT_GT(expected, 1);
}

TEST_F(Selection, MidYSelectionKeysBandsOfFiveCentimetres)
{
    // Mid y of these rows is their line y.
    const float ys[] = {0.15f, 0.199f, 0.2f, -0.15f, -0.199f, -0.2f, 0.049f, -0.049f, 0.05f};
    for (float y : ys)
        Add(y);
    const TRowKeepList rows(std::size(ys));
    struct Case {
        int key;
        std::vector<int> ignored;
    };
    // The keys follow truncation of y / 0.05: 0.199 gives 3.98 and lands in key 3, 0.2 gives key
    // 4, -0.199 gives key -3, and both ±0.049 give key 0 while 0.05 gives key 1.
    const Case cases[] = {
        {3, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {-3, {0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {0, {0, 0, 0, 0, 0, 0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (int i = 0; i < data.RecordCount(); ++i)
            data.SetRowKept(i, true);
        data.SelectMidYLocation(c.key, rows, false);
        EXPECT_EQ(Ignored(), c.ignored);
    }
    EXPECT_EQ(TKytral::MidYKey(data.GetMidPointY(0)), 3) << "the listing and the selection share one key";
}

// ---- Filter values ----

TEST(FilterValues, RabFromTheTransmitterVoltage)
{
    struct Case {
        float vab, in, rab;
    };
    // |In| is used, so 150000 over -3 gives 50000. A zero current gives 99999 with Vab 150000 but
    // 0 with Vab 99998. A current of 0.00005 gives 0, while 0.0002 gives the plain quotient
    // 250000.
    const Case cases[] = {
        {150000, 0, 99999}, {150000, -3, 50000}, {50, 0.00005f, 0}, {50, 0.0002f, 50 / 0.0002f}, {99998, 0, 0},
    };
    for (const Case& c : cases) {
        TQuintMesure r;
        r.Vab = c.vab;
        r.In = c.in;
        EXPECT_EQ(r.GetRab(), c.rab) << c.vab << " " << c.in;
    }
}

TEST_F(Selection, EachQuantityReadsItsField)
{
    TQuintMesure& r = Add();
    r.Dev = -2;
    r.M = 8;
    // Quantity order is Vp, In, Rho, Dev, M, geometric factor, Dev/M, M1, Stack, Rs-Check, Rab.
    // Dev/M is |-2 / 8| = 0.25 and Rab is 200 / 100 = 2.
    const float expected[] = {50, 100, 50, -2, 8, float(data.GetGeometricFactor(0)), 0.25f, 20, 4, 2, 2};
    for (int q = 0; q < FilterQuantity::Count; ++q) {
        float v = -1;
        EXPECT_TRUE(data.GetFilterValue(q, 0, v)) << q;
        EXPECT_EQ(v, expected[q]) << q;
    }
    float v = -1;
    // Index 11 is one past the last quantity. It fails and zeroes v.
    EXPECT_FALSE(data.GetFilterValue(11, 0, v));
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(data.GetFilterValue(-1, 0, v));
    EXPECT_FALSE(data.GetFilterValue(0, 1, v)) << "no record";

    r.M = 0;
    v = -1;
    // A zero M leaves Dev/M undefined, so the read fails and zeroes v.
    EXPECT_FALSE(data.GetFilterValue(FilterQuantity::DevOverM, 0, v));
    EXPECT_EQ(v, 0.0f);
    r.Rho = 0;
    EXPECT_FALSE(data.GetFilterValue(FilterQuantity::Rho, 0, v)) << "0 counts as absent";
}

TEST_F(Selection, RangesCoverTheRecordsInUse)
{
    Add().Rho = 10;
    Add().Rho = -5;
    Add().Rho = 0;  // absent
    TQuintMesure& ignored = Add();
    ignored.Rho = 1000;
    ignored.Ignored = 1;
    Add().Rho = kNaN;  // widens nothing
    float minimum = 0, maximum = 0;
    // Only rows in use with a nonzero, non-NaN value count: 10 and -5 bound the range, while the
    // absent 0, the ignored 1000 and the NaN do not.
    data.GetFilterValueRange(FilterQuantity::Rho, minimum, maximum);
    EXPECT_EQ(minimum, -5.0f);
    EXPECT_EQ(maximum, 10.0f);

    // Every row has Vab 200 and In 100, so Rab is 2 throughout.
    data.GetFilterValueRange(FilterQuantity::Rab, minimum, maximum);
    EXPECT_EQ(minimum, 2.0f);
    EXPECT_EQ(maximum, 2.0f);
    for (int i = 0; i < 4; ++i)
        data.Record(i)->Ignored = 1;
    data.GetFilterValueRange(FilterQuantity::Rho, minimum, maximum);
    // With every other row ignored, the range falls back to 0, 0.
    EXPECT_EQ(minimum, 0.0f) << "only a NaN left";
    EXPECT_EQ(maximum, 0.0f);
}

TEST_F(Selection, RangesWithoutChargeability)
{
    for (int i = 0; i < 3; ++i) {
        TQuintMesure& r = Add();
        r.M = 0;
        r.Stack = 1;
        r.Rho = float(10 * (i + 1));
    }
    TFilterLimits limits;
    limits[42] = {1, 2};  // kept: only the eleven keys are written
    bool noIp = false;
    // Every M is 0, so noIp is set.
    data.GetFilterRanges(limits, noIp);
    EXPECT_TRUE(noIp);
    // A range with a single value, such as M at 0 or Stack at 1, is widened by 0.001 on each side.
    // Rho spans 10 to 30 and is not widened.
    EXPECT_EQ(limits[FilterQuantity::M], std::make_pair(-0.001f, 0.001f));
    EXPECT_EQ(limits[FilterQuantity::DevOverM], std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(limits[FilterQuantity::Stack], std::make_pair(0.999f, 1.001f));
    EXPECT_EQ(limits[FilterQuantity::Rho], std::make_pair(10.0f, 30.0f));
    // The eleven quantities plus the untouched key 42.
    EXPECT_EQ(limits.size(), 12u);

    // The filter with that table and flag tests no Dev/M (whose bounds are 0, 0).
    data.ApplyFilter(limits, false, noIp, false);
    EXPECT_EQ(Ignored(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Selection, RangesOfAnEmptyDataSet)
{
    TFilterLimits limits;
    bool noIp = false;
    data.GetFilterRanges(limits, noIp);
    // No records means no chargeability. Every quantity gets the ±0.001 band around 0 except
    // Dev/M, which gets 0, 0.
    EXPECT_TRUE(noIp);
    ASSERT_EQ(limits.size(), std::size_t(FilterQuantity::Count));
    for (const auto& [q, bounds] : limits) {
        if (q == FilterQuantity::DevOverM)
            EXPECT_EQ(bounds, std::make_pair(0.0f, 0.0f));
        else
            EXPECT_EQ(bounds, std::make_pair(-0.001f, 0.001f)) << q;
    }
}

// ---- The value filter ----

struct FilterCase {
    const char* name;
    TFilterQuantity quantity;
    std::pair<float, float> bounds;
    float value;  // written to the quantity's field
    bool absVp;
    bool rejected;
};

// At bounds 10 and 100 the tolerance lies between 0.0004 and 0.0006 on each side. A zero Rho and
// an M of 9999 are skipped rather than rejected, and absVp lets a negative Vp pass as its
// magnitude.
const FilterCase kFilterCases[] = {
    {"Rho just inside the low bound", FilterQuantity::Rho, {10, 100}, 9.9996f, false, false},
    {"Rho just outside the low bound", FilterQuantity::Rho, {10, 100}, 9.9994f, false, true},
    {"Rho just inside the high bound", FilterQuantity::Rho, {10, 100}, 100.0004f, false, false},
    {"Rho just outside the high bound", FilterQuantity::Rho, {10, 100}, 100.0006f, false, true},
    {"Rho of 0 is absent", FilterQuantity::Rho, {10, 100}, 0, false, false},
    {"negative Vp without abs", FilterQuantity::Vp, {0, 100}, -50, false, true},
    {"negative Vp with abs", FilterQuantity::Vp, {0, 100}, -50, true, false},
    {"M above its bounds", FilterQuantity::M, {0, 100}, 200, false, true},
    {"M of 9999 is not tested", FilterQuantity::M, {0, 100}, 9999, false, false},
    {"Stack below", FilterQuantity::Stack, {5, 10}, 4, false, true},
    {"Rs-Check above", FilterQuantity::RsCheck, {0, 1}, 2, false, true},
    {"M1 above", FilterQuantity::M1, {0, 10}, 20, false, true},
    {"Dev below", FilterQuantity::Dev, {2, 3}, 1, false, true},
    {"In above", FilterQuantity::In, {0, 10}, 100, false, true},
};

// Quantities with no field of their own, such as the geometric factor, Dev/M and Rab, fail the
// test.
void Write(TQuintMesure& r, TFilterQuantity q, float value)
{
    switch (q) {
    case FilterQuantity::Vp: r.Vp = value; break;
    case FilterQuantity::In: r.In = value; break;
    case FilterQuantity::Rho: r.Rho = value; break;
    case FilterQuantity::Dev: r.Dev = value; break;
    case FilterQuantity::M: r.M = value; break;
    case FilterQuantity::M1: r.Mi[0] = value; break;
    case FilterQuantity::Stack: r.Stack = value; break;
    case FilterQuantity::RsCheck: r.RsCheck = value; break;
    default: FAIL() << "no field for " << q;
    }
}

TEST_F(Selection, FilterBoundsWithTheirTolerance)
{
    for (const FilterCase& c : kFilterCases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        TQuintMesure& r = Add();
        r.Dev = 0;  // no Dev/M: this table tests one quantity at a time
        Write(r, c.quantity, c.value);
        // The row is marked first so that a rejection visibly clears the mark.
        data.FChanged[0] = true;
        TFilterLimits limits = Wide();
        limits[c.quantity] = c.bounds;
        // Arguments: the bounds, absVp, noIp false, and false for marking M.
        data.ApplyFilter(limits, c.absVp, false, false);
        EXPECT_EQ(Row(0).Ignored, c.rejected ? 1 : 0);
        EXPECT_EQ(data.FChanged[0], !c.rejected) << "a rejected row loses its mark";
    }
}

TEST_F(Selection, DevOverMEitherRejectsOrMarksM)
{
    // |Dev / M| = 0.5 against (0, 0.1); the second row's M is already 9999.
    const auto build = [this] {
        data.ClearRecords();
        TQuintMesure& first = Add();
        first.Dev = -5;
        TQuintMesure& marked = Add();
        marked.M = 9999;
        marked.Dev = 5000;
        TQuintMesure& both = Add();
        both.Dev = 5;
        both.Stack = 100;  // outside its bounds too, tested after Dev/M
        data.FChanged.fill(true);
    };
    TFilterLimits limits = Wide();
    limits[FilterQuantity::DevOverM] = {0, 0.1f};
    limits[FilterQuantity::M] = {0, 100};
    limits[FilterQuantity::Stack] = {0, 10};

    build();
    // Without M marking, an out-of-bounds Dev/M rejects all three rows, including the one whose M
    // is already 9999.
    data.ApplyFilter(limits, false, false, false);
    EXPECT_EQ(Ignored(), (std::vector<int>{1, 1, 1}));

    build();
    // With M marking, each row with a bad Dev/M gets M = 9999 and stays in use. An M of 9999 is
    // then left untested against its 0 to 100 bound. The third row is still rejected by Stack.
    data.ApplyFilter(limits, false, false, true);
    EXPECT_EQ(Ignored(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Row(0).M, 9999.0f);
    EXPECT_EQ(Row(1).M, 9999.0f);
    EXPECT_EQ(Row(2).M, 9999.0f);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false})) << "marking M keeps the row's mark";

    build();
    // With noIp, Dev/M is not tested, so row 0 keeps M = 10, and only the Stack check rejects a
    // row.
    data.ApplyFilter(limits, false, true, true);
    EXPECT_EQ(Ignored(), (std::vector<int>{0, 0, 1})) << "no IP: Dev/M untested";
    EXPECT_EQ(Row(0).M, 10.0f);
}

TEST_F(Selection, FilterLeavesRowsAlreadyOutOfUse)
{
    Add().Rho = 5;
    data.Record(0)->Ignored = 1;
    data.FChanged[0] = true;
    TFilterLimits limits = Wide();
    limits[FilterQuantity::Rho] = {10, 100};
    data.ApplyFilter(limits, false, false, false);
    // A row already ignored is not filtered again, so its mark survives.
    EXPECT_TRUE(data.FChanged[0]);
}

TEST_F(Selection, AMissingBoundStopsTheFilterBeforeAnyChange)
{
    Add().Rho = 5;  // outside, would be rejected first
    Add().Dev = 50; // Dev/M 5, no bound for it
    TFilterLimits limits = Wide();
    limits[FilterQuantity::Rho] = {10, 100};
    limits.erase(FilterQuantity::DevOverM);
    // The Dev/M bound is needed because noIp is false. The throw comes before row 0 is rejected by
    // Rho and before row 1's M is changed.
    EXPECT_THROW(data.ApplyFilter(limits, false, false, true), AppError);
    EXPECT_EQ(Ignored(), (std::vector<int>{0, 0}));
    EXPECT_EQ(Row(1).M, 10.0f);

    // A bound that no test needs may be missing.
    EXPECT_NO_THROW(data.ApplyFilter(limits, false, true, true));
    EXPECT_EQ(Ignored(), (std::vector<int>{1, 0}));
}

// ---- Sign corrections ----

TEST_F(Selection, AbsoluteRhoChangesAndMarksOnlyNegativeRho)
{
    for (float rho : {-5.0f, 0.0f, 7.0f, -3.0f})
        Add().Rho = rho;
    // Only kept negative values are flipped and marked. Row 3 is negative but not kept, and 0 and
    // 7 stay unmarked.
    data.AbsoluteRho(KeepList({true, true, true, false}));
    EXPECT_EQ(Row(0).Rho, 5.0f);
    EXPECT_EQ(Row(1).Rho, 0.0f);
    EXPECT_EQ(Row(2).Rho, 7.0f);
    EXPECT_EQ(Row(3).Rho, -3.0f);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(Selection, ReversedPolarity)
{
    TQuintMesure& negativeCurrent = Add();
    negativeCurrent.In = -2, negativeCurrent.Vp = 10, negativeCurrent.Rho = -5;
    TQuintMesure& positiveCurrent = Add();
    positiveCurrent.In = 2, positiveCurrent.Vp = -10, positiveCurrent.Rho = -5;
    TQuintMesure& unkept = Add();
    unkept.In = -2;
    // Both kept rows end with In, Vp and Rho positive whichever signs they started with, and both
    // are marked. The unkept row is untouched.
    data.ReverseTransmitterPolarity(KeepList({true, true, false}));
    EXPECT_EQ(Row(0).In, 2.0f);
    EXPECT_EQ(Row(0).Vp, 10.0f);
    EXPECT_EQ(Row(0).Rho, 5.0f);
    EXPECT_EQ(Row(1).In, 2.0f);
    EXPECT_EQ(Row(1).Vp, 10.0f);
    EXPECT_EQ(Row(1).Rho, 5.0f);
    EXPECT_EQ(Row(2).In, -2.0f);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false}));
}

}  // namespace
