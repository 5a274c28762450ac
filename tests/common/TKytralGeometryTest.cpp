/*
 * Checks the geometry queries of a TKytralVorlex record store: mid points, geometric factors,
 * pseudo depths, row and minimum spacings, levels, and the distinct electrode, mid point, channel,
 * level and mid-y lists built over a row keep list. The fixture wires the store to a scripted
 * interaction and a GeometryOptions object before any record exists, so tests can switch Long
 * Spacing and count the reports shown. Each test fills rows through Add or SurveyBuilder, then
 * queries by row index. Table-driven tests clear the store between cases so that row 0 is always
 * the case under test.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>

namespace {

// Geometric factors below are expected as multiples of pi.
constexpr double kPi = std::numbers::pi;
// Used as a remote position; the depth test below places a short remote limit at 99998.99, so
// under Long Spacing this value becomes an ordinary far electrode.
constexpr float kRemote = 99999.99f;
// Stays remote with Long Spacing on or off, as the two long-remote cases expect the same values.
constexpr float kLongRemote = 9999999.0f;
// Fed into coordinates and units to check that bad values give the error depth, level 2 or mid-y
// key 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Depth curves written out for the hand computations below.
double P1(double n) { return 0.127613095 + n * (0.397614583 - 0.000915179 * n); }
// For instance P2(1) = 0.1416933 + 0.27642 - 0.0018333 = 0.41628 and P1(1) = 0.127613095 +
// 0.396699404 = 0.5243125; both are evaluated in double, and ExpectClose absorbs the float storage
// of the records.
double P2(double n) { return 0.1416933 + n * (0.27642 - 0.0018333 * n); }

// x positions of A, B, M, N are given in that order; y defaults to 0 so a line survey needs four
// values, and z is left to the record and set directly where a test needs it.
struct Quad {
    float xA, xB, xM, xN;
    float yA = 0, yB = 0, yM = 0, yN = 0;
};

class Geometry : public ::testing::Test {
protected:
    // The options object is read when a query runs, not copied at Add, so tests change
    // options.longSpacing after adding a row and see the query result change.
    Geometry() { data.SetServices({&interaction, nullptr, &options}); }

    // Returns the new record so a test can set z, Ignored or the channel afterwards. The default
    // current of 100 stays clear of the 0.0001 threshold that makes the factor 0, and hasXyz 0
    // selects the raw spacing rules seen in RowSpacing and MinSpacing.
    TQuintMesure& Add(int code, const Quad& q, float in = 100.0f, int hasXyz = 1)
    {
        TQuintMesure& r = *data.AppendRecord();
        r.ElArray = int16_t(code);
        r.HasXyz = int16_t(hasXyz);
        r.xA = q.xA, r.xB = q.xB, r.xM = q.xM, r.xN = q.xN;
        r.yA = q.yA, r.yB = q.yB, r.yM = q.yM, r.yN = q.yN;
        r.In = in;
        return r;
    }

    // One kept entry per current row; rebuild it after adding rows, since rows past the end of a
    // keep list count as not kept (see MinSpacing).
    TRowKeepList AllKept() const { return TRowKeepList(std::size_t(data.RecordCount())); }

    ScriptedInteraction interaction;
    GeometryOptions options;
    // Declared last, so it is built after, and destroyed before, the interaction and options it
    // points to.
    TKytralVorlex data;
};

void ExpectClose(double actual, double expected, const char* what)
{
    // Tolerance is 2e-6 relative above magnitude 1 and 2e-6 absolute below it; for K = -6 pi,
    // about -18.85, that allows roughly 3.8e-5.
    EXPECT_NEAR(actual, expected, 2e-6 * std::max(1.0, std::fabs(expected))) << what;
}

// ---- Mid point, geometric factor, pseudo depth ----

struct GeometryCase {
    const char* name;
    Quad quad;
    int code;
    float in;
    bool longSpacing;
    // midX, factor and depth are the expectations for row 0 with Long Spacing set as given.
    double midX, factor, depth;
};

// Worked case with Long Spacing: B at 99999.99 counts, so mid x is the AB centre 49999.995 moved
// halfway to the MN centre 1.5, about 25000.75, and K = 2 pi / (1/AM - 1/AN - 1/BM + 1/BN) with AM
// 1, AN 2, BM 99998.99, BN 99997.99. Without Long Spacing B drops out: mid x = (0 + 1.5) / 2 =
// 0.75 and K = 2 pi / (1 - 0.5) = 4 pi. A coinciding with M, or a current of magnitude 0.0001 or
// less, gives K = 0.
const GeometryCase kGeometryCases[] = {
    {"dipole-dipole 0 1 2 3", {0, 1, 2, 3}, 0, 100, false, 1.5, -6 * kPi, P2(1)},
    {"pole-dipole, B at the raw remote", {0, kRemote, 1, 2}, 1, 100, false, 0.75, 4 * kPi, P1(1)},
    // With Long Spacing the raw remote is an ordinary far electrode.
    {"pole-dipole, raw remote with Long Spacing", {0, kRemote, 1, 2}, 1, 100, true,
     (0.0 + 99999.99) / 2 + (1.5 - (0.0 + 99999.99) / 2) / 2,
     2 * kPi / (1.0 - 0.5 - 1 / 99998.99 + 1 / 99997.99), P1(1)},
    {"pole-dipole, B at the long remote", {0, kLongRemote, 1, 2}, 1, 100, false, 0.75, 4 * kPi, P1(1)},
    {"pole-dipole, long remote with Long Spacing", {0, kLongRemote, 1, 2}, 1, 100, true, 0.75, 4 * kPi, P1(1)},
    {"A and M share a position", {0, 1, 0, 2}, 0, 100, false, 0.75, 0, 2 * P2(0)},
    {"current below 0.0001", {0, 1, 2, 3}, 0, 0.00005f, false, 1.5, 0, P2(1)},
    {"negative current below 0.0001", {0, 1, 2, 3}, 0, -0.0001f, false, 1.5, 0, P2(1)},
    {"every pair remote", {kRemote, kRemote, 2, 3}, 9, 100, false, 1.25, 1.0, 0.35 * (double(kRemote) - 2)},
    // Underwater nodes take the full space; the general rule finds the
    // dipole-dipole form for this layout.
    {"underwater nodes", {0, 1, 2, 3}, 14, 100, false, 1.5, -12 * kPi, P2(1)},
    {"Wenner layout", {0, 3, 1, 2}, 11, 100, false, 1.5, 2 * kPi / (1 - 0.5 - 0.5 + 1), P1(1)},
};

TEST_F(Geometry, MidPointFactorAndDepthByLayout)
{
    for (const GeometryCase& c : kGeometryCases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        // Set on every pass, since the option carries over from the previous case.
        options.longSpacing = c.longSpacing;
        Add(c.code, c.quad, c.in);
        ExpectClose(data.GetMidPointX(0), c.midX, "mid x");
        ExpectClose(data.GetGeometricFactor(0), c.factor, "K");
        ExpectClose(data.GetPseudoDepth(0), c.depth, "depth");
    }
}

TEST_F(Geometry, EqualPotentialFactorIsOne)
{
    // M and N at the same distance from A, B remote: G = 1/r - 1/r = 0.
    Add(1, {0, kRemote, 0, 0, 0, 0, 2, -2});
    // The zero denominator yields a factor of exactly 1, the same value the every-pair-remote case
    // expects.
    EXPECT_EQ(data.GetGeometricFactor(0), 1.0);
}

TEST_F(Geometry, MidPointsOnEveryAxis)
{
    // Each axis averages the four electrodes: x (0+2+4+6)/4 = 3, y (10+10+20+22)/4 = 15.5, z
    // (1+1+3+3)/4 = 2.
    TQuintMesure& r = Add(0, {0, 2, 4, 6, 10, 10, 20, 22});
    r.zA = 1, r.zB = 1, r.zM = 3, r.zN = 3;
    EXPECT_FLOAT_EQ(data.GetMidPointX(0), 3.0f);
    EXPECT_FLOAT_EQ(data.GetMidPointY(0), 15.5f);
    EXPECT_FLOAT_EQ(data.GetMidPointZ(0), 2.0f);
}

struct DepthCase {
    const char* name;
    int code;
    Quad quad;
    double depth;
};

// Worked cases: dipole-dipole {0,2,6,8} has MN 2 and min(AM, BM) = min(6, 4) = 4, so depth 2
// P2(2); Schlumberger {-10,10,-1,1} has the shorter dipole 2 and a = 9, so 2 P1(4.5), and swapping
// the dipoles gives the same. A zero-length MN is taken as 0.0001, so P1 is evaluated at 3 /
// 0.0001 = 30000 and scaled by 0.0001. Code -4 falls to the same rule as code 9.
const DepthCase kDepthCases[] = {
    {"0 dipole-dipole: MN P2(min(AM, BM) / MN)", 0, {0, 2, 6, 8}, 2 * P2(4.0 / 2)},
    {"1 pole-dipole: MN P1(a / MN)", 1, {0, kRemote, 3, 4}, P1(3)},
    {"15 pole-dipole offset", 15, {0, kRemote, 3, 4}, P1(3)},
    {"2 pole-pole: 0.867 a", 2, {0, kRemote, 5, kRemote}, 0.867 * 5},
    {"4 Schlumberger: shorter dipole", 4, {-10, 10, -1, 1}, 2 * P1(9.0 / 2)},
    {"4 Schlumberger, MN longer than AB", 4, {-1, 1, -10, 10}, 2 * P1(9.0 / 2)},
    {"6 Wenner: 0.519 a", 6, {-3, 3, -1, 1}, 0.519 * 2},
    {"A remote, N remote: 0.86 min(BM, BN)", 3, {kRemote, 0, 4, kRemote}, 0.86 * 4},
    {"A remote: 0.35 max(BM, BN)", 3, {kRemote, 0, 2, 5}, 0.35 * 5},
    {"A remote in y", 3, {0, 0, 2, 5, kRemote, 0, 0, 0}, 0.35 * 5},
    {"B remote, N remote: 0.867 min(AM, AN)", 5, {0, kRemote, 4, kRemote}, 0.867 * 4},
    {"B remote: 0.35 max(AM, AN)", 7, {0, kRemote, 2, 6}, 0.35 * 6},
    {"largest distance above 20 a", 8, {0, 100, 1, 2}, 0.867 * 1},
    {"symmetric", 11, {0, 3, 1, 2}, P1(1)},
    {"dipoles within their separation", 13, {0, 1, 3, 4}, P2(2)},
    {"dipole spans the other, off centre", 10, {0, 10, 2, 4},
     2 * P1((1 + 0.4 * 2 - 0.1333 * 4) * 2 / 2)},
    {"dipole spans the other, far off centre (k > 3)", 10, {0, 20, 17, 19}, 2 * P1(1.0 / 2)},
    {"largest distance within 5 a: blend", 12, {0, 2, 3, 4}, 0.75 * P1(1) + 0.25 * P2(1)},
    {"otherwise: MN P1(a / MN)", 9, {0, 10, 12, 32}, 20 * P1(2.0 / 20)},
    {"code outside the table", -4, {0, 10, 12, 32}, 20 * P1(2.0 / 20)},
    {"a dipole of length 0", 1, {0, kRemote, 3, 3}, 0.0001 * P1(3 / 0.0001)},
};

TEST_F(Geometry, PseudoDepthByArrayAndRule)
{
    for (const DepthCase& c : kDepthCases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        Add(c.code, c.quad);
        ExpectClose(data.GetPseudoDepth(0), c.depth, "depth");
    }
}

TEST_F(Geometry, DepthRemoteLimitFollowsLongSpacing)
{
    // 99999.5 is past the short limit 99998.99 but an ordinary position under
    // Long Spacing, where the symmetric rule then applies.
    Add(9, {99999.5f, 0, 2, 5});
    EXPECT_FLOAT_EQ(data.GetPseudoDepth(0), 0.35f * 5.0f);
    options.longSpacing = true;
    // Only the change of rule is checked, not the new depth.
    EXPECT_NE(data.GetPseudoDepth(0), 0.35f * 5.0f);
}

TEST_F(Geometry, BadGeometryGivesTheErrorDepthOncePerCommand)
{
    const float huge = 3e38f;  // finite, but its distances are not
    for (int i = 0; i < 1000; ++i)
        Add(i % 16, {0, 1, i % 2 ? kNaN : huge, 3});
    Add(0, {0, 1, 2, 3});

    // One expected report covers the whole outer scope.
    interaction.Expect(QStringLiteral("Report point error Bad data"));
    {
        TKytral::BadPointScope command(data);
        // The nested scope adds no report of its own; the outer one decides when reporting
        // happens.
        TKytral::BadPointScope nested(data);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(data.GetPseudoDepth(i), TKytral::kBadDepth) << i;
        // A good row inside the scope still gets its normal depth.
        EXPECT_FLOAT_EQ(data.GetPseudoDepth(1000), float(P2(1)));
    }
    EXPECT_TRUE(interaction.AllAnswered());
    // A thousand bad queries showed one message.
    EXPECT_EQ(interaction.Shown().size(), 1u);

    // The next command reports again; a lone query reports by itself.
    interaction.Expect(QStringLiteral("Report point error Bad data"));
    {
        TKytral::BadPointScope command(data);
        // Rows 0 (huge) and 1 (NaN) are both bad, and this new scope reports once for them.
        data.GetPseudoDepth(0);
        data.GetPseudoDepth(1);
    }
    interaction.Expect(QStringLiteral("Report point error Bad data"));
    // Outside any scope each bad query reports by itself.
    EXPECT_EQ(data.GetPseudoDepth(0), TKytral::kBadDepth);
    EXPECT_TRUE(interaction.AllAnswered());
}

TEST_F(Geometry, MidpointOffset)
{
    Add(10, {0, 10, 2, 4});
    Add(10, {10, 0, 17, 19});
    Add(10, {0, kRemote, 2, 4});
    EXPECT_FLOAT_EQ(data.MidpointOffset(0), 2.0f);
    EXPECT_FLOAT_EQ(data.MidpointOffset(1), 4.0f);
    // The first two layouts give exact float offsets, so EXPECT_FLOAT_EQ suffices.
    EXPECT_EQ(data.MidpointOffset(2), 0.0f) << "a remote electrode gives no offset";
}

TEST_F(Geometry, RowsWithoutARecordReadAsNothing)
{
    Add(0, {0, 1, 2, 3});
    // Slots 1 to 4 stay empty; slot 5 holds a copy of row 0.
    data.PutRecord(5, std::make_unique<TQuintMesure>(*data.Record(0)));  // after a gap
    // Negative, empty and far-out indices must all read as zero rather than reach a record.
    for (int row : {-1, 2, 64000, 1 << 30}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(data.GetMidPointX(row), 0.0f);
        EXPECT_EQ(data.GetMidPointY(row), 0.0f);
        EXPECT_EQ(data.GetMidPointZ(row), 0.0f);
        EXPECT_EQ(data.GetGeometricFactor(row), 0.0);
        EXPECT_EQ(data.GetPseudoDepth(row), 0.0f);
        EXPECT_EQ(data.MidpointOffset(row), 0.0f);
        EXPECT_EQ(data.GetRowSpacing(row), 0.0f);
        // 0 is distinct from the lowest real level 2 that the clamp in Levels gives.
        EXPECT_EQ(data.GetLevel(row, 1.0f), 0) << "0 is no level";
    }
    // A keep list longer than the rows, reaching the gap and the slot behind it.
    const TRowKeepList rows(10);
    TKytral::TKeyArray keys;
    EXPECT_EQ(data.ListChannels(keys, rows, false), 1);
    EXPECT_EQ(data.GetElectrodes(rows).size(), 4u);
    EXPECT_EQ(data.GetMidPoints(rows).size(), 1u);
    EXPECT_EQ(data.ListMidYPositions(keys, rows, -1, true), 1);
}

// ---- Spacings and levels ----

TEST_F(Geometry, RowSpacing)
{
    // With HasXyz set, distances at or below 0.0001 are passed over, and all-coincident electrodes
    // give 10000000. Raw rows take their spacing from the stored coordinates by a rule chosen by
    // the array code; codes 3 and 8 and any code outside the table give 0.
    struct {
        int code, hasXyz;
        Quad quad;
        float spacing;
    } cases[] = {
        {0, 1, {0, 1, 2, 3}, 1},
        {0, 1, {5, 5, 5, 5}, 10000000},  // no distance above 0.0001
        {0, 1, {0, 1, 1.00005f, 3}, 1.00005f},  // |xB - xM| is below 0.0001
        {0, 0, {7, 8, -2.5f, 9}, 2.5f},
        {1, 0, {7, 8, -2.5f, 9}, 2.5f},
        {2, 0, {7, 10, 4, 9}, 3},
        {2, 0, {7, 7, -4, 9}, 4},
        {4, 0, {7, -3, 4, 9}, 6},
        {5, 0, {7, 3, -4, 9}, 8},
        {6, 0, {-7, 3, 4, 9}, 7},
        {7, 0, {7, -3, 4, 9}, 3},
        {3, 0, {7, 3, 4, 9}, 0},
        {8, 0, {7, 3, 4, 9}, 0},
        {-1, 0, {7, 3, 4, 9}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " hasXyz " << c.hasXyz);
        data.ClearRecords();
        Add(c.code, c.quad, 100, c.hasXyz);
        EXPECT_FLOAT_EQ(data.GetRowSpacing(0), c.spacing);
    }
}

TEST_F(Geometry, MinSpacing)
{
    // 100000000 marks that no row gave a spacing.
    EXPECT_EQ(data.GetMinSpacing({}, true), 100000000.0f) << "no rows";

    Add(0, {0, 0.0005f, 2, 2.5f});   // |xA - xB| below 0.001: the others count
    Add(0, {10, 13, 17, 20.5f});     // smallest 3
    Add(1, {0, 0, 0.75f, 0}, 100, 0);  // raw: |xM|
    TRowKeepList rows = AllKept();
    // All kept: row 0's 0.5 wins. Without row 0, raw row 2 gives 0.75; without row 2 as well, row
    // 1 gives 3.
    EXPECT_FLOAT_EQ(data.GetMinSpacing(rows, false), 0.5f);
    rows[0].Kept = false;
    EXPECT_FLOAT_EQ(data.GetMinSpacing(rows, false), 0.75f);
    rows[2].Kept = false;
    EXPECT_FLOAT_EQ(data.GetMinSpacing(rows, false), 3.0f);
    // With the flag true the keep list is not applied, so row 0's 0.5 counts again.
    EXPECT_FLOAT_EQ(data.GetMinSpacing(rows, true), 0.5f);
    EXPECT_FLOAT_EQ(data.GetMinSpacing({}, false), 100000000.0f) << "a short keep list keeps nothing";

    // A kept raw row whose array carries no spacing leaves no unit at all.
    Add(3, {5, 5, 5, 5}, 100, 0);
    rows.push_back({});
    // A raw code-3 row has spacing 0 (see RowSpacing), and once kept it makes the minimum 0.
    EXPECT_EQ(data.GetMinSpacing(rows, false), 0.0f);
    rows[3].Kept = false;
    EXPECT_FLOAT_EQ(data.GetMinSpacing(rows, false), 3.0f);
}

TEST_F(Geometry, Levels)
{
    struct {
        const char* name;
        Quad quad;
        float unit;
        int level;
    } cases[] = {
        {"unit 0", {0, 1, 2, 3}, 0.0f, 1},
        {"unit 0.0001", {0, 1, 2, 3}, 0.0001f, 1},
        {"spacing x 20", {0, 1, 2, 3}, 1.0f, 20},
        {"plus twice the dipole ratio", {0, 1, 2, 3}, 0.5f, 40 + 4},
        {"plus the offset", {0, 10, 2, 4}, 1.0f, 40 + 20 + 4},
        {"both dipoles long", {0, 20, 40, 60}, 1.0f, 401},
        {"clamped above", {0, 1, 2, 3}, 0.001f, 4095},
        {"clamped below", {0, 1, 2, 3}, 100.0f, 2},
    };
    // Worked case: with unit 1 and a row spacing of 1, the level is 1 / 1 x 20 = 20. Units of 0
    // and 0.0001 both give level 1, and results are clamped to 2 through 4095.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.ClearRecords();
        Add(0, c.quad);
        EXPECT_EQ(data.GetLevel(0, c.unit), c.level);
    }
}

TEST_F(Geometry, LevelOfValuesBeyondAnyInteger)
{
    // Raw dipole-dipole spacing |xM|: 1e7 / 0.001 x 20 and worse do not fit an int.
    for (float spacing : {1e7f, 3e38f, std::numeric_limits<float>::infinity()}) {
        data.ClearRecords();
        Add(0, {0, 0, spacing, 0}, 100, 0);
        EXPECT_EQ(data.GetLevel(0, 0.001f), 4095) << spacing;
    }
    data.ClearRecords();
    Add(0, {0, 0, kNaN, 0}, 100, 0);
    // A NaN spacing or NaN unit takes the lower clamp 2, not the upper 4095.
    EXPECT_EQ(data.GetLevel(0, 0.001f), 2);
    EXPECT_EQ(data.GetLevel(0, kNaN), 2);
}

// ---- Lists ----

TEST_F(Geometry, CurrentAndPotentialElectrodes)
{
    Add(0, {0, 1, 2, 3});
    Add(0, {0.0005f, 1.0f, 5, 6, 0.0004f, 0, 0, 0});  // A within 0.0005 on x and y
    TQuintMesure& ignored = Add(0, {40, 41, 42, 43});
    ignored.Ignored = 1;

    // The second row's A at (0.0005, 0.0004) merges with (0, 0), and its B with the first row's B,
    // so only x = 0 and 1 remain; the ignored row adds nothing. The potential electrodes are 2, 3,
    // 5, 6.
    const std::vector<TXYZPoint> current = data.GetCurrentElectrodes();
    ASSERT_EQ(current.size(), 2u);
    EXPECT_EQ(current[0].x, 0.0);
    EXPECT_EQ(current[1].x, 1.0);
    const std::vector<TXYZPoint> potential = data.GetPotentialElectrodes();
    ASSERT_EQ(potential.size(), 4u);
    EXPECT_EQ(potential[0].x, 2.0);
    EXPECT_EQ(potential[3].x, 6.0);
}

// The collection as a search of the whole list makes it.
std::vector<TXYZPoint> LinearDistinctElectrodes(const TKytral& data, const TRowKeepList& rows)
{
    // Visits kept rows in order and A, B, M, N within each row, keeping a point only if the type's
    // own equality finds none already listed; it stops at the keep list's end.
    std::vector<TXYZPoint> list;
    for (int i = 0; i < int(rows.size()); ++i) {
        const TQuintMesure* r = data.Record(i);
        if (!r || !rows[std::size_t(i)].Kept)
            continue;
        for (const TXYZPoint p : {TXYZPoint(r->xA, r->yA, r->zA), TXYZPoint(r->xB, r->yB, r->zB),
                                  TXYZPoint(r->xM, r->yM, r->zM), TXYZPoint(r->xN, r->yN, r->zN)}) {
            if (std::find(list.begin(), list.end(), p) == list.end())
                list.push_back(p);
        }
    }
    return list;
}

// A total order on the bits, NaN included, to compare two lists as sets.
std::vector<TXYZPoint> Canonical(std::vector<TXYZPoint> points)
{
    // Ordering by bit patterns is a strict weak order even with NaN, where < on floating values is
    // not.
    const auto bits = [](const TXYZPoint& p) {
        return std::tuple(std::bit_cast<uint64_t>(p.x), std::bit_cast<uint64_t>(p.y), std::bit_cast<uint64_t>(p.z));
    };
    std::sort(points.begin(), points.end(), [&](const TXYZPoint& a, const TXYZPoint& b) { return bits(a) < bits(b); });
    return points;
}

bool SameBits(const std::vector<TXYZPoint>& a, const std::vector<TXYZPoint>& b)
{
    // Compares bitwise, so equal NaN bit patterns match and -0 differs from +0.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) {
               return std::bit_cast<uint64_t>(p.x) == std::bit_cast<uint64_t>(q.x) &&
                      std::bit_cast<uint64_t>(p.y) == std::bit_cast<uint64_t>(q.y) &&
                      std::bit_cast<uint64_t>(p.z) == std::bit_cast<uint64_t>(q.z);
           });
}

TEST_F(Geometry, ElectrodesEqualASearchOfTheWholeList)
{
    // Coordinates on a grid of 0.0005 m: points two steps apart lie just inside
    // or just outside the 0.001 tolerance after rounding, and chains of near
    // points make the result depend on the order met; a few bad and huge values
    // too. The grid spans several index cells.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(0, 80);
    // Picks 0 to 5 choose a special value, so about 6 coordinates in 201 are special.
    std::uniform_int_distribution<int> odd(0, 200);
    const float specials[] = {kNaN, std::numeric_limits<float>::infinity(), -3e38f, kRemote, 0.001f, 0.002f};
    const auto coordinate = [&] {
        const int pick = odd(random);
        if (pick < int(std::size(specials)))
            return specials[pick];
        // The grid runs from -0.02 to 0.02 in 81 steps of 0.0005.
        return float(step(random)) * 0.0005f - 0.02f;
    };
    for (int i = 0; i < 3000; ++i) {
        TQuintMesure& r = *data.AppendRecord();
        for (float* c : {&r.xA, &r.xB, &r.xM, &r.xN, &r.yA, &r.yB, &r.yM, &r.yN, &r.zA, &r.zB, &r.zM, &r.zN})
            *c = coordinate();
    }
    TRowKeepList rows = AllKept();
    // Every third row, starting at row 0, is dropped.
    for (std::size_t i = 0; i < rows.size(); i += 3)
        rows[i].Kept = false;

    const std::vector<TXYZPoint> reference = LinearDistinctElectrodes(data, rows);
    const std::vector<TXYZPoint> electrodes = data.GetElectrodes(rows);
    // Guards against an agreement that holds only because both lists are tiny.
    ASSERT_GT(reference.size(), 500u);
    EXPECT_TRUE(SameBits(Canonical(electrodes), Canonical(reference)));
    const auto firstNaN = std::find_if(electrodes.begin(), electrodes.end(), [](auto& p) { return std::isnan(p.x); });
    // GetElectrodes gives ascending x up to the first NaN x, and every point after it has NaN x.
    EXPECT_TRUE(std::is_sorted(electrodes.begin(), firstNaN, [](auto& a, auto& b) { return a.x < b.x; }));
    EXPECT_TRUE(std::all_of(firstNaN, electrodes.end(), [](auto& p) { return std::isnan(p.x); }));

    // Three floats per electrode, in the same order as GetElectrodes.
    const std::vector<float> xyz = data.GetElectrodePositions(rows);
    ASSERT_EQ(xyz.size(), 3 * electrodes.size());
    for (std::size_t i = 0; i < electrodes.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(xyz[3 * i]), std::bit_cast<uint32_t>(float(electrodes[i].x)));
        EXPECT_EQ(std::bit_cast<uint32_t>(xyz[3 * i + 2]), std::bit_cast<uint32_t>(float(electrodes[i].z)));
    }
}

TEST_F(Geometry, ElectrodesOfASurvey)
{
    // 3 lines of 48 electrodes give 144 distinct electrodes and 432 floats.
    SurveyBuilder().Electrodes(48, 2.5f).Levels(8).Lines(3, 10.0f).AppendTo(data);
    TRowKeepList rows = AllKept();
    EXPECT_EQ(data.GetElectrodes(rows).size(), 3u * 48u);
    EXPECT_TRUE(data.GetElectrodes(TRowKeepList{}).empty());
    EXPECT_EQ(data.GetElectrodePositions(rows).size(), 3u * 3u * 48u);
}

TEST_F(Geometry, MidPointsInTheOrderFirstMet)
{
    Add(0, {4, 5, 6, 7});      // 5.5
    Add(0, {0, 1, 2, 3});      // 1.5
    Add(0, {4, 5, 6, 7.0005f});  // 5.500125: within 0.001 of the first
    Add(0, {10, 11, 12, 13});
    TRowKeepList rows = AllKept();
    rows[3].Kept = false;
    // Mid points keep the order first met: 5.5 before 1.5. Row 2 folds into row 0, and row 3 is
    // dropped.
    const std::vector<TXYZPoint> mids = data.GetMidPoints(rows);
    ASSERT_EQ(mids.size(), 2u);
    EXPECT_FLOAT_EQ(float(mids[0].x), 5.5f);
    EXPECT_FLOAT_EQ(float(mids[1].x), 1.5f);
}

TEST_F(Geometry, ChannelKeys)
{
    for (int channel : {2, 0, 2, 0, 5}) {
        TQuintMesure& r = Add(0, {0, 1, 2, 3});
        r.Status.SetChannel(channel);
    }
    TRowKeepList rows = AllKept();
    rows[4].Kept = false;
    TKytral::TKeyArray keys;
    // Keys follow 20 x (channel + 1): channel 0 gives 20 and 2 gives 60, ascending and each listed
    // once. With the flag true, the dropped channel-5 row adds 120.
    ASSERT_EQ(data.ListChannels(keys, rows, false), 2);
    EXPECT_EQ(keys[0], 20);
    EXPECT_EQ(keys[1], 60);
    ASSERT_EQ(data.ListChannels(keys, rows, true), 3);
    EXPECT_EQ(keys[2], 120);
    EXPECT_EQ(data.ListChannels(keys, {}, false), 0);
}

TEST_F(Geometry, LevelKeys)
{
    SurveyBuilder().Electrodes(24, 1.0f).Levels(5).AppendTo(data);
    const TRowKeepList rows = AllKept();
    const float unit = data.GetMinSpacing(rows, true);
    ASSERT_FLOAT_EQ(unit, 1.0f);

    TKytral::TKeyArray marked;
    // Non-compact mode indexes the array by level, holding the level in its own slot and -1
    // elsewhere.
    const int count = data.ListLevels(marked, rows, true, false);
    EXPECT_EQ(count, 5);
    for (int i = 0; i < data.RecordCount(); ++i)
        EXPECT_EQ(marked[std::size_t(data.GetLevel(i, unit))], data.GetLevel(i, unit));
    EXPECT_EQ(std::count_if(marked.begin(), marked.end(), [](int k) { return k != -1; }), count);

    TKytral::TKeyArray compact;
    // Compact mode puts the same levels, ascending, in the first count slots.
    ASSERT_EQ(data.ListLevels(compact, rows, true, true), count);
    EXPECT_TRUE(std::is_sorted(compact.begin(), compact.begin() + count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(marked[std::size_t(compact[std::size_t(i)])], compact[std::size_t(i)]);
}

TEST(MidYKey, BandsOfFiveCentimetres)
{
    // The key is y x 20 truncated toward zero: 0.1999 gives 3.998 and so 3, 10.04 gives 200.8 and
    // so 200, and -0.15 gives -3.
    EXPECT_EQ(TKytral::MidYKey(0.15f), 3);
    EXPECT_EQ(TKytral::MidYKey(0.1999f), 3);
    EXPECT_EQ(TKytral::MidYKey(-0.15f), -3);
    EXPECT_EQ(TKytral::MidYKey(-0.1999f), -3);
    EXPECT_EQ(TKytral::MidYKey(0.03f), 0);
    EXPECT_EQ(TKytral::MidYKey(-0.03f), 0);
    EXPECT_EQ(TKytral::MidYKey(10.04f), 200);
    EXPECT_EQ(TKytral::MidYKey(10.06f), 201);
    // Stored just below the decimal value, still the band read as that value.
    for (float y : {0.35f, 0.45f, 0.65f, 0.7f, 0.85f})
        EXPECT_EQ(TKytral::MidYKey(y), int(std::lround(double(y) * 20))) << y;
    // NaN gives key 0, and a value past the int range saturates at INT_MAX.
    EXPECT_EQ(TKytral::MidYKey(kNaN), 0);
    EXPECT_EQ(TKytral::MidYKey(3e38f), std::numeric_limits<int>::max());
}

TEST_F(Geometry, EveryListedMidYKeySelectsARow)
{
    // Lines at decimal positions, many of which are stored below their value.
    const float lines[] = {0.35f, 0.45f, 0.7f, 1.15f, 2.85f, -0.35f, -1.45f, 12.05f, 5300000.5f};
    for (float y : lines) {
        SurveyBuilder().Electrodes(12, 0.5f).Levels(3).Each([y](int, TQuintMesure& r) {
            r.yA = r.yB = r.yM = r.yN = y;
        }).AppendTo(data);
    }
    options.longSpacing = true;  // the UTM-sized line is an ordinary position
    const TRowKeepList rows = AllKept();
    TKytral::TKeyArray keys;
    // Level -1 lists keys from rows at any level.
    const int count = data.ListMidYPositions(keys, rows, -1, true);
    ASSERT_EQ(count, int(std::size(lines)));
    EXPECT_TRUE(std::adjacent_find(keys.begin(), keys.begin() + count, std::greater_equal<int>()) ==
                keys.begin() + count) << "ascending and distinct";
    for (int k = 0; k < count; ++k) {
        int selected = 0;
        for (int i = 0; i < data.RecordCount(); ++i)
            selected += TKytral::MidYKey(data.GetMidPointY(i)) == keys[std::size_t(k)];
        EXPECT_GT(selected, 0) << keys[std::size_t(k)];
    }
    // The slot after the last key holds 100000000.
    EXPECT_EQ(keys[std::size_t(count)], 100000000);

    // One level only.
    const float unit = data.GetMinSpacing(rows, true);
    const int level = data.GetLevel(0, unit);
    // Row 0's level appears on every line, as each line is built from the same layout.
    ASSERT_EQ(data.ListMidYPositions(keys, rows, level, true), count);
    EXPECT_EQ(data.ListMidYPositions(keys, rows, 4095, true), 0);
}

TEST_F(Geometry, MidYListHoldsAtMost4096Keys)
{
    for (int i = 0; i < 5000; ++i) {
        // Each y x 20 is i + 0.2, so every row gets its own key i, and 5000 keys compete for the
        // list.
        const float y = float(i) * 0.05f + 0.01f;
        Add(0, {0, 1, 2, 3, y, y, y, y});
    }
    TKytral::TKeyArray keys;
    // The list stops at 4096 keys and stays sorted.
    EXPECT_EQ(data.ListMidYPositions(keys, AllKept(), -1, true), 4096);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

}  // namespace
