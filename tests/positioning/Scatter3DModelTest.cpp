/*
 * Tests BuildScatter3DModel, which sorts the distinct electrode positions of the kept rows into
 * five subsets using the selection, the highlight and an optional hidden remote, and gives the
 * three axes ranges. Fill writes each row's A, B, M and N into a TKytralVorlex record. SubsetSizes
 * reduces the model to a count per subset for comparison.
 */
#include "positioning/Scatter3DModel.h"

#include "common/TKytralVorlex.h"
#include "tests/support/KeepList.h"

#include <gtest/gtest.h>

namespace {

using Row = std::array<TXYZPoint, 4>;  // A, B, M, N

// Each double coordinate is narrowed to the record's float fields.
void Fill(TKytral& data, const std::vector<Row>& rows)
{
    for (const Row& e : rows) {
        TQuintMesure& r = *data.AppendRecord();
        r.HasXyz = 1;
        r.xA = float(e[0].x), r.yA = float(e[0].y), r.zA = float(e[0].z);
        r.xB = float(e[1].x), r.yB = float(e[1].y), r.zB = float(e[1].z);
        r.xM = float(e[2].x), r.yM = float(e[2].y), r.zM = float(e[2].z);
        r.xN = float(e[3].x), r.yN = float(e[3].y), r.zN = float(e[3].z);
    }
}

// The counts are compared by position, so the order of the subsets matters as much as their sizes.
std::vector<std::size_t> SubsetSizes(const Scatter3DModel& model)
{
    std::vector<std::size_t> sizes;
    for (const auto& subset : model.subsets)
        sizes.push_back(subset.size());
    return sizes;
}

TEST(Scatter3DModel, SortsTheDistinctElectrodesIntoSubsets)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<TXYZPoint> selection;
        std::vector<TXYZPoint> highlight;
        std::optional<TMapPoint> hiddenRemote;
        std::vector<std::size_t> sizes;  // per subset
    };
    const Row line = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}};
    // The counts in each case add up to the drawn electrodes: 4 for the line, 3 once the hidden
    // remote at (1, 0) is dropped, and 7 for the two-row case, where the second row's M, 0.0009
    // from the origin on each axis, is merged into the first row's A.
    const std::vector<Case> cases = {
        {"a selected electrode is only in the selection", {line}, {{2, 0, 0}}, {}, {}, {2, 1, 1, 0, 0}},
        {"a highlight of three electrodes", {line}, {}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}, {2, 2, 0, 2, 1}},
        {"the hidden remote is neither drawn nor highlighted",
         {line},
         {},
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
         TMapPoint{1.0f, 0.0f},
         {1, 2, 0, 1, 2}},
        {"of two electrodes within a millimetre the first one's kind wins",
         {{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, {{{9, 0, 0}, {8, 0, 0}, {0.0009, 0.0009, 0.0009}, {7, 0, 0}}}},
         {},
         {},
         {},
         {4, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKytralVorlex data;
        Fill(data, c.rows);
        TRowKeepList rows(c.rows.size());
        const Scatter3DModel model = BuildScatter3DModel(data, rows, c.selection, c.highlight, c.hiddenRemote);
        EXPECT_EQ(SubsetSizes(model), c.sizes);
    }
}

TEST(Scatter3DModel, GivesTheThreeAxesTheLargestSpanCentredOnTheirData)
{
    // x over 10 m, y over 4 m, z over 2 m.
    TKytralVorlex data;
    // The spans are x 10, y 4 and z 2. Each axis gets the largest span, 10, centred on its own
    // middle: y around 2 gives -3..7, and z around 1 gives -4..6.
    Fill(data, {{{{0, 0, 0}, {10, 4, 2}, {5, 2, 1}, {5, 2, 1}}}});
    const Scatter3DModel model = BuildScatter3DModel(data, KeepList({true}), {}, {}, {});
    EXPECT_DOUBLE_EQ(model.x.lower, 0);
    EXPECT_DOUBLE_EQ(model.x.upper, 10);
    EXPECT_DOUBLE_EQ(model.y.lower, -3);
    EXPECT_DOUBLE_EQ(model.y.upper, 7);
    EXPECT_DOUBLE_EQ(model.z.lower, -4);
    EXPECT_DOUBLE_EQ(model.z.upper, 6);
}

}  // namespace
