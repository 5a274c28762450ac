/*
 * Tests how TKytralVorlex::ExtractSounding gathers the resistivity and depth pairs under one row's
 * location. The fixture appends records whose electrode x positions are already given and builds a
 * TRowKeepList with one entry per record. The returned pairs are compared with the rows' own
 * pseudo depths, levels and mid points. Rows that are not kept, that lie beside the location, or
 * that use a remote electrode with no matching level are left out, and rows sharing a level are
 * averaged. The last test checks randomised surveys against ReferenceSounding.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SoundingReference.h"
#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// X position given to an electrode placed far off the line; these tests put it on B to build rows
// with a remote electrode.
constexpr float kRemote = 99999.99f;

class ExtractSounding : public ::testing::Test {
protected:
    // The options object is passed by address, and UtmPositionsNeedLongSpacing relies on later
    // changes to it being seen by the next ExtractSounding call.
    ExtractSounding() { data.SetServices({&interaction, nullptr, &options}); }

    // A record with the four x positions along a line and its resistivity.
    int Add(float a, float b, float m, float n, float rho)
    {
        // HasXyz = 1 marks the positions as x coordinates rather than raw spacings, the form
        // TransformSpacingXyz produces.
        TQuintMesure& r = *data.AppendRecord();
        r.HasXyz = 1;
        r.xA = a, r.xB = b, r.xM = m, r.xN = n;
        r.In = 100.0f;
        r.Rho = rho;
        // Returns the new record's row index, which tests hand to the geometry queries.
        return data.RecordCount() - 1;
    }

    // Symmetric quadrupoles at three centres, MN 5, AB/2 of 7.5 .. 22.5:
    // three levels under each centre; Rho = centre + AB/2.
    void SymmetricLine(float offset = 0.0f)
    {
        // Rows are appended centre by centre, so row = 3 * centre index + level index: rows 3 to 5
        // sit under centre 50, and row 4 there has AB/2 15 and Rho 65.
        for (float centre : {45.0f, 50.0f, 55.0f}) {
            for (float half : {7.5f, 15.0f, 22.5f})
                Add(offset + centre - half, offset + centre + half, offset + centre - 2.5f,
                    offset + centre + 2.5f, centre + half);
        }
    }

    // One entry per record; fresh entries count as kept, so tests switch off only the rows they
    // exclude.
    TRowKeepList Kept() const { return TRowKeepList(std::size_t(data.RecordCount())); }

    // Collects just the resistivities, in the order returned, so whole vectors can be compared.
    static std::vector<float> Rhos(const std::vector<TKytral::TSoundingPair>& pairs)
    {
        std::vector<float> rhos;
        for (const auto& p : pairs)
            rhos.push_back(p.rho);
        return rhos;
    }

    ScriptedInteraction interaction;
    GeometryOptions options;
    TKytralVorlex data;
};

TEST_F(ExtractSounding, SymmetricLineGivesOnePairPerLevelAtTheRowsCentre)
{
    SymmetricLine();
    // Row 4: centre 50, AB/2 15.
    const auto pairs = data.ExtractSounding(Kept(), 4);
    // Each level under centre 50 gives one pair, 50 + 7.5, 50 + 15 and 50 + 22.5, while the rows
    // of centres 45 and 55 add none.
    EXPECT_EQ(Rhos(pairs), (std::vector<float>{57.5f, 65.0f, 72.5f}));
    // Each pair's depth is the pseudo depth of rows 3, 4 and 5 in turn, and the next check shows
    // the pairs run from shallow to deep.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(pairs[std::size_t(i)].depth, data.GetPseudoDepth(3 + i)) << i;
    EXPECT_LT(pairs[0].depth, pairs[2].depth);
}

TEST_F(ExtractSounding, RowsOfOneLevelGiveTheirMeanAndTheLastRowsDepth)
{
    // The same geometry twice, so both rows fall on one level.
    Add(42.5f, 57.5f, 47.5f, 52.5f, 100.0f);
    Add(42.5f, 57.5f, 47.5f, 52.5f, 200.0f);
    const auto pairs = data.ExtractSounding(Kept(), 0);
    ASSERT_EQ(pairs.size(), 1u);
    // The mean of the level: (100 + 200) / 2.
    EXPECT_FLOAT_EQ(pairs[0].rho, 150.0f);
    // The depth comes from row 1, the last row of the level.
    EXPECT_FLOAT_EQ(pairs[0].depth, data.GetPseudoDepth(1));
}

TEST_F(ExtractSounding, UnkeptRowsAndRowsBesideTheLocationStayOut)
{
    SymmetricLine();
    TRowKeepList rows = Kept();
    rows[5].Kept = false;  // centre 50, AB/2 22.5
    const auto pairs = data.ExtractSounding(rows, 4);
    // With row 5 out, only AB/2 7.5 and 15 remain.
    EXPECT_EQ(Rhos(pairs), (std::vector<float>{57.5f, 65.0f}));
}

TEST_F(ExtractSounding, RemoteRowBringsNoLevelButCountsInAMean)
{
    // Mid point 50, spacing 10, MN 5 and no offset, as the two rows below.
    Add(37.5f, 62.5f, 47.5f, 52.5f, 100.0f);
    const int remoteSameLevel = Add(43.75f, kRemote, 53.75f, 58.75f, 300.0f);
    // Mid point 50 as well, at a level no row without a remote electrode has.
    const int remoteAlone = Add(38.75f, kRemote, 58.75f, 63.75f, 900.0f);
    const TRowKeepList rows = Kept();
    // Levels below are computed against the smallest spacing of the kept rows, the same rows
    // ExtractSounding receives.
    const float unit = data.GetMinSpacing(rows, false);
    // These preconditions pin the geometry: one remote row shares row 0's level, the other has a
    // level of its own, and both are centred at 50.
    ASSERT_EQ(data.GetLevel(0, unit), data.GetLevel(remoteSameLevel, unit));
    ASSERT_NE(data.GetLevel(0, unit), data.GetLevel(remoteAlone, unit));
    ASSERT_FLOAT_EQ(data.GetMidPointX(remoteSameLevel), 50.0f);
    ASSERT_FLOAT_EQ(data.GetMidPointX(remoteAlone), 50.0f);

    // Only row 0's level yields a pair, with rho the mean of 100 and the remote row's 300; the
    // lone remote level yields none.
    const auto pairs = data.ExtractSounding(rows, 0);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_FLOAT_EQ(pairs[0].rho, 200.0f);
}

TEST_F(ExtractSounding, UtmPositionsNeedLongSpacing)
{
    // Every x is shifted by 500000, as with UTM eastings.
    SymmetricLine(500000.0f);
    options.longSpacing = true;
    // With longSpacing on, the shifted line gives the same three levels as the unshifted one.
    EXPECT_EQ(data.ExtractSounding(Kept(), 4).size(), 3u);
    // Without it every electrode counts as remote and no level comes in.
    options.longSpacing = false;
    EXPECT_TRUE(data.ExtractSounding(Kept(), 4).empty());
}

TEST_F(ExtractSounding, RowWithoutRecordGivesNothing)
{
    SymmetricLine();
    // Row 9 is one past the nine records, and -1 lies below the table.
    EXPECT_TRUE(data.ExtractSounding(Kept(), 9).empty());
    EXPECT_TRUE(data.ExtractSounding(Kept(), -1).empty());
}

TEST_F(ExtractSounding, WindowFollowsEachRowsOffset)
{
    Add(42.5f, 57.5f, 47.5f, 52.5f, 100.0f);
    // Offset 6 (outer centre 52, inner 46), mid point 49: 1 m from the
    // location, within 6 / 2 + 0.001.
    const int near = Add(40.0f, 64.0f, 44.0f, 48.0f, 300.0f);
    // Offset 6 as well, mid point 53.5: 3.5 m away, beyond it.
    const int far = Add(40.0f, 73.0f, 48.0f, 53.0f, 900.0f);
    ASSERT_FLOAT_EQ(data.MidpointOffset(near), 6.0f);
    ASSERT_FLOAT_EQ(data.GetMidPointX(near), 49.0f);
    ASSERT_FLOAT_EQ(data.MidpointOffset(far), 6.0f);
    ASSERT_FLOAT_EQ(data.GetMidPointX(far), 53.5f);
    const TRowKeepList rows = Kept();
    const float unit = data.GetMinSpacing(rows, false);
    // The test does not fix which of the two levels is lower; the expected order follows GetLevel,
    // so pairs come out by ascending level and the far row never appears.
    ASSERT_NE(data.GetLevel(0, unit), data.GetLevel(near, unit));
    const bool nearFirst = data.GetLevel(near, unit) < data.GetLevel(0, unit);
    EXPECT_EQ(Rhos(data.ExtractSounding(rows, 0)),
              nearFirst ? (std::vector<float>{300.0f, 100.0f}) : (std::vector<float>{100.0f, 300.0f}));
}

TEST_F(ExtractSounding, OnePassGivesThePairsOfThePassPerLevel)
{
    // A fixed seed, so every run draws the same resistivities and kept rows.
    std::mt19937 random(37);
    struct Layout {
        int array;
        int levels;
    };
    // Array code and level count for each generated survey.
    for (const Layout layout : {Layout{0, 8}, Layout{1, 6}, Layout{11, 7}, Layout{7, 5}}) {
        TKytralVorlex survey;
        survey.SetServices({&interaction, nullptr, &options});
        SurveyBuilder()
            .Electrodes(32, 2.5f)
            .Array(layout.array)
            .Levels(layout.levels)
            .Each([&](int, TQuintMesure& r) { r.Rho = float(std::uniform_int_distribution<int>(1, 900)(random)); })
            .AppendTo(survey);
        TRowKeepList rows(std::size_t(survey.RecordCount()));
        for (auto& entry : rows)
            entry.Kept = std::uniform_int_distribution<int>(0, 5)(random) != 0;
        // Every seventh row serves as a sounding location.
        for (int row = 0; row < survey.RecordCount(); row += 7) {
            // ReferenceSounding gives the expected pairs for the same rows and location, and both
            // results are compared pair by pair.
            const auto expected = ReferenceSounding(survey, rows, row);
            const auto actual = survey.ExtractSounding(rows, row);
            ASSERT_EQ(actual.size(), expected.size()) << layout.array << " row " << row;
            for (std::size_t i = 0; i < actual.size(); ++i) {
                EXPECT_FLOAT_EQ(actual[i].depth, expected[i].depth) << layout.array << " row " << row;
                EXPECT_FLOAT_EQ(actual[i].rho, expected[i].rho) << layout.array << " row " << row;
            }
        }
    }
}

}  // namespace
