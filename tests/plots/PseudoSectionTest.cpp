/*
 * Tests BuildPseudoSection and everything that draws from its result: section keys, which planes
 * exist, which rows are plotted, the display factor and caption, columns and levels, SectionGrid
 * nodes and markers, the value scale, contour bands and rasterising. The fixture links its survey
 * data to a ScriptedInteraction, which expects and answers messages, and to default
 * GeometryOptions. Add appends one dipole record, and Build runs the builder over all rows. A
 * build is a shared snapshot: the grids drawn from it stay the same after the data is changed or
 * cleared.
 */
#include "plots/PseudoSection.h"

#include "common/TKytralVorlex.h"
#include "platform/NumberFormat.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A dipole-dipole quadrupole along x with its mid point at c and dipoles of
// length s, n = 1: the depth grows with s, so s chooses the level.
struct Dipoles {
    float c;
    float s = 1.0f;
    float y = 0.0f;
};

class PseudoSection : public ::testing::Test {
protected:
    // The services are set before any build so the interaction is there to receive the message a
    // build shows.
    PseudoSection() { data.SetServices({&interaction, nullptr, &options}); }

    TQuintMesure& Add(const Dipoles& d, float rho = 100.0f, int code = 0)
    {
        TQuintMesure& r = *data.AppendRecord();
        r.ElArray = int16_t(code);
        r.HasXyz = 1;
        // With c = 10 and s = 2 the electrodes sit at 7, 9, 11 and 13, and the midpoint is 10.
        r.xA = d.c - 1.5f * d.s, r.xB = d.c - 0.5f * d.s, r.xM = d.c + 0.5f * d.s, r.xN = d.c + 1.5f * d.s;
        r.yA = r.yB = r.yM = r.yN = d.y;
        r.Rho = rho;
        // Vp and In are non-zero here; the time-lapse test sets both to zero to get its own
        // caption.
        r.Vp = 1.0f;
        r.In = 100.0f;
        r.M = 5.0f;
        return r;
    }

    // Default keep entries, which these tests treat as kept.
    TRowKeepList AllKept() const { return TRowKeepList(std::size_t(data.RecordCount())); }

    std::shared_ptr<const TPseudoSectionBuild> Build(TPlotQuantity quantity = pqRho, bool withGapFillers = true)
    {
        return BuildPseudoSection(data, AllKept(), quantity, withGapFillers);
    }

    static TPlotFields FieldsOf(const TPseudoSectionBuild& build)
    {
        TPlotFields fields;
        StorePlotValues(build, fields);
        return fields;
    }

    ScriptedInteraction interaction;
    GeometryOptions options;
    TKytralVorlex data;
};

bool Plots(const TPseudoSectionBuild& build, TSectionPlane plane, int row)
{
    // True if the row is plotted in any section of the plane.
    for (const TSectionRow& r : build.Plane[plane].Rows) {
        if (r.Row == row)
            return true;
    }
    return false;
}

// ---- Keys ----

TEST(SectionKeys, AreRoundedHundredthsOfTheFloatProduct)
{
    // Values too large for the key, NaN and infinity are rejected, and the key is then left
    // unchecked.
    const struct {
        float metres;
        bool valid;
        int64_t key;
    } cases[] = {
        {-1.234f, true, -122},
        {1.236f, true, 124},
        {1.005f, true, 101},
        {99999.99f, true, 9999999},
        {1e30f, false, 0},
        {kNaN, false, 0},
        {std::numeric_limits<float>::infinity(), false, 0},
    };
    for (const auto& c : cases) {
        int64_t key = 0;
        EXPECT_EQ(SectionKey(c.metres, key), c.valid) << c.metres;
        if (c.valid) {
            EXPECT_EQ(key, c.key) << c.metres;
        }
    }
}

TEST_F(PseudoSection, RowsWithoutFiniteGeometryAreLeftOutAndListedWithOneMessage)
{
    Add({0.0f});
    // Row 1 gets a NaN coordinate and row 2 a huge one. Both are expected in
    // RowsWithoutReportPoint and in no plane.
    Add({10.0f}).xA = kNaN;
    Add({20.0f}).xN = 1e30f;
    Add({30.0f});
    // The build should show this one message, and AllAnswered at the end confirms it came.
    interaction.Expect(QStringLiteral("Report point error Bad data"));
    const auto build = Build();
    EXPECT_EQ(build->RowsWithoutReportPoint, (std::vector<int>{1, 2}));
    for (TSectionPlane plane : {spYZ, spXZ, spXY}) {
        EXPECT_FALSE(Plots(*build, plane, 1));
        EXPECT_FALSE(Plots(*build, plane, 2));
    }
    EXPECT_TRUE(Plots(*build, spXZ, 0));
    EXPECT_TRUE(Plots(*build, spXZ, 3));
    EXPECT_TRUE(interaction.AllAnswered());
}

// ---- Planes ----

TEST_F(PseudoSection, PlanesFollowTheLayoutOfTheElectrodes)
{
    const auto swapXY = [](int, TQuintMesure& r) {
        std::swap(r.xA, r.yA), std::swap(r.xB, r.yB), std::swap(r.xM, r.yM), std::swap(r.xN, r.yN);
    };
    // Array code 10 on every row is expected to open all three planes even though the line runs
    // along x.
    const auto mixed = [](int, TQuintMesure& r) { r.ElArray = 10; };
    const auto farElectrode = [](int row, TQuintMesure& r) {
        // A single electrode at 999.99 on the first row is enough to open all three planes.
        if (row == 0)
            r.xN = 999.99f;
    };
    const struct {
        const char* name;
        SurveyBuilder::RecordFunction each;
        std::vector<TSectionPlane> planes;
    } cases[] = {
        {"line along x", nullptr, {spXZ, spXY}},
        {"line along y", swapXY, {spYZ, spXY}},
        {"array code 10", mixed, {spXZ, spYZ, spXY}},
        {"an electrode at x = 999.99", farElectrode, {spXZ, spYZ, spXY}},
    };
    for (const auto& c : cases) {
        data.ClearRecords();
        SurveyBuilder().Electrodes(12, 5.0f).Levels(3).Each(c.each).AppendTo(data);
        const auto build = Build();
        EXPECT_EQ(build->Planes, c.planes) << c.name;
        // The first plane in the list is the initial selection.
        EXPECT_EQ(build->SelectedPlane(), c.planes.front()) << c.name;
    }
}

TEST_F(PseudoSection, GridOfLinesHasASectionPerLineAndPerLevel)
{
    SurveyBuilder().Electrodes(10, 5.0f).Levels(4).Lines(3, 10.0f).AppendTo(data);
    const auto build = Build();
    EXPECT_EQ(build->Planes, (std::vector<TSectionPlane>{spXZ, spXY}));
    EXPECT_EQ(build->Plane[spXZ].ItemTexts, (QStringList{"Y 0", "Y 10", "Y 20"}));
    EXPECT_EQ(build->Plane[spXY].Sections.size(), 4u);
    for (const TSectionEntry& e : build->Plane[spXY].Sections)
        EXPECT_EQ(e.LevelCount, 3) << "one level per line y";
    EXPECT_TRUE(build->Plane[spYZ].Empty());
}

// ---- Rows left out ----

TEST_F(PseudoSection, SetAsideIgnoredAndGapFillerRowsAreNotPlotted)
{
    for (int i = 0; i < 4; ++i)
        Add({float(i) * 10.0f});
    // Row 1 has M = 9999, row 2 is not kept and row 3 is a gap filler. None of them is expected on
    // the plot of any quantity.
    data.Record(1)->M = 9999.0f;
    data.Record(3)->Status.SetGapFiller(true);
    TRowKeepList rows = AllKept();
    rows[2].Kept = false;

    for (TPlotQuantity quantity : {pqRho, pqSP, pqM}) {
        const auto build = BuildPseudoSection(data, rows, quantity, false);
        for (TSectionPlane plane : {spXZ, spXY}) {
            EXPECT_TRUE(Plots(*build, plane, 0));
            EXPECT_FALSE(Plots(*build, plane, 1)) << "M = 9999";
            EXPECT_FALSE(Plots(*build, plane, 2)) << "ignored";
            EXPECT_FALSE(Plots(*build, plane, 3)) << "gap filler";
        }
    }
    // Building with gap fillers brings row 3 back.
    EXPECT_TRUE(Plots(*BuildPseudoSection(data, rows, pqRho, true), spXZ, 3));
}

// ---- Display factor and captions ----

TEST_F(PseudoSection, DisplayFactorAndCaptionFollowTheValueRange)
{
    // Rho 2..9 is shown × 100 in Ohm.cm, while 2..12 and 0.5..9.5 stay in Ohm.m. SP -3..1.5 is
    // shown × 1000 in uV, while -3..12 stays in mV.
    const struct {
        TPlotQuantity quantity;
        float lo, hi;
        float factor;
        const char* caption;
    } cases[] = {
        {pqRho, 2.0f, 9.0f, 100.0f, "Rho Pseudo section (Ohm.cm)"},
        {pqRho, 2.0f, 12.0f, 1.0f, "Rho Pseudo section (Ohm.m)"},
        {pqRho, 0.5f, 9.5f, 1.0f, "Rho Pseudo section (Ohm.m)"},
        {pqSP, -3.0f, 1.5f, 1000.0f, "SP Pseudo section (uV)"},
        {pqSP, -3.0f, 12.0f, 1.0f, "SP Pseudo section (mV)"},
        {pqM, 0.01f, 0.02f, 1.0f, "IP Pseudo section"},
    };
    for (const auto& c : cases) {
        data.ClearRecords();
        for (float v : {c.lo, c.hi}) {
            // Rho, Sp and M all get the same value, so one loop serves every quantity. The 10 m
            // spacing keeps the two records in separate columns.
            TQuintMesure& r = Add({data.RecordCount() * 10.0f}, v);
            r.Sp = v;
            r.M = v;
        }
        const auto build = Build(c.quantity);
        EXPECT_EQ(build->FPlotValueFactor, c.factor) << c.caption;
        // The stored minimum and maximum stay in raw units; only the plotted values carry the
        // factor.
        EXPECT_EQ(build->FPlotValueMin, c.lo);
        EXPECT_EQ(build->FPlotValueMax, c.hi);
        EXPECT_EQ(SectionGrid(*build, spXZ, 0, false, FieldsOf(*build)).Caption, c.caption);
        EXPECT_FLOAT_EQ(build->Plane[spXZ].Rows.front().Value, c.lo * c.factor);
    }
}

TEST_F(PseudoSection, TimeLapseDifferencesGetTheirOwnCaption)
{
    for (float rho : {2.0f, 9.0f, 20.0f}) {
        data.ClearRecords();
        for (int i = 0; i < 3; ++i) {
            TQuintMesure& r = Add({float(i) * 10.0f}, i == 2 ? rho : 3.0f);
            // Zero Vp and In give the time-lapse caption. It gains the 100* prefix when the
            // largest value is under 10: 2 and 9 get it, 20 does not.
            r.Vp = r.In = 0.0f;
        }
        const auto build = Build();
        const QString caption = SectionGrid(*build, spXZ, 0, false, FieldsOf(*build)).Caption;
        EXPECT_EQ(caption, rho < 10.0f ? "100*Rho Time laps (%)" : "Rho Time laps (%)") << rho;
    }
}

TEST_F(PseudoSection, NullValueIsDrawnAsTheNextValue)
{
    Add({0.0f}, -9e30f);
    Add({10.0f}, 5.0f);
    const auto build = Build();
    // The null value -9e30 is expected to be drawn as -8e30, both in the minimum and in the
    // plotted value.
    EXPECT_EQ(build->FPlotValueMin, -8e30f);
    EXPECT_EQ(build->Plane[spXZ].Rows.front().Value, -8e30f);
}

// ---- Columns and levels ----

TEST_F(PseudoSection, ColumnsGoToTheNearestMeasuredPositionOfTheLevel)
{
    Add({0.0f, 1.0f});
    Add({10.0f, 1.0f});
    for (float c : {4.0f, 5.0f, 6.0f})
        Add({c, 2.0f});
    const auto build = Build();
    ASSERT_EQ(build->Plane[spXZ].Sections.size(), 1u);
    const TSectionEntry& e = build->Plane[spXZ].Sections[0];
    EXPECT_EQ(e.PositionCount, 5);
    EXPECT_EQ(e.LevelCount, 2);

    const auto rows = build->Plane[spXZ].RowsOf(0);
    ASSERT_EQ(rows.size(), 5u);
    // Positions in order are 0, 4, 5, 6, 10. The column at 5 is equally far from 0 and 10 and goes
    // to the row at 0, while the column at 6 goes to the row at 10.
    const struct {
        int level, first, last;
    } expected[] = {{0, 0, 2}, {0, 3, 4}, {1, 0, 1}, {1, 2, 2}, {1, 3, 4}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Row, int(i));
        EXPECT_EQ(rows[i].Level, expected[i].level) << i;
        EXPECT_EQ(rows[i].FirstColumn, expected[i].first) << i;
        EXPECT_EQ(rows[i].LastColumn, expected[i].last) << i;
    }
}

TEST_F(PseudoSection, GridCarriesEachRowOverItsColumnsAndOneLevelTwice)
{
    Add({0.0f}, 10.0f);
    Add({10.0f}, 30.0f);
    const auto build = Build();
    const TSectionGrid grid = SectionGrid(*build, spXZ, 0, false, FieldsOf(*build));
    // A single level is expected to fill both subsets with the same nodes: x, minus the
    // pseudo-depth, and the value.
    ASSERT_EQ(grid.Subsets, 2);
    ASSERT_EQ(grid.Points, 2);
    const float depth = data.GetPseudoDepth(0);
    for (int subset : {0, 1}) {
        EXPECT_EQ(grid.Node(subset, 0).X, 0.0);
        EXPECT_EQ(grid.Node(subset, 0).Y, -double(depth));
        EXPECT_EQ(grid.Node(subset, 0).Z, 10.0);
        EXPECT_EQ(grid.Node(subset, 1).X, 10.0);
        EXPECT_EQ(grid.Node(subset, 1).Z, 30.0);
    }
    ASSERT_EQ(grid.Markers.size(), 2u);
    EXPECT_EQ(grid.Markers[1].X, 10.0);
    EXPECT_EQ(grid.Markers[1].Y, -double(depth));
}

TEST_F(PseudoSection, TopographyLowersTheVerticalSectionsButNotTheMap)
{
    for (float z : {0.0f, 3.0f}) {
        TQuintMesure& r = Add({z * 10.0f});
        // The second record sits 3 m up, so lifting puts its marker at -(depth - 3). The record at
        // elevation 0 and the XY map stay where they were.
        r.zA = r.zB = r.zM = r.zN = z;
    }
    const auto build = Build();
    const TPlotFields fields = FieldsOf(*build);
    const TSectionGrid plain = SectionGrid(*build, spXZ, 0, false, fields);
    const TSectionGrid lifted = SectionGrid(*build, spXZ, 0, true, fields);
    const double depth = data.GetPseudoDepth(1);
    EXPECT_EQ(plain.Markers[1].Y, -depth);
    EXPECT_DOUBLE_EQ(lifted.Markers[1].Y, -(float(depth) - 3.0f));
    EXPECT_EQ(lifted.Markers[0].Y, plain.Markers[0].Y);

    const int xy = 0;
    const TSectionGrid map = SectionGrid(*build, spXY, xy, false, fields);
    const TSectionGrid mapLifted = SectionGrid(*build, spXY, xy, true, fields);
    EXPECT_EQ(map.Markers[0].Y, mapLifted.Markers[0].Y);
}

TEST_F(PseudoSection, PlaneScalesWidenTheBounds)
{
    Add({0.0f, 1.0f});
    Add({100.0f, 1.0f});
    const auto build = Build();
    const TSectionGrid grid = SectionGrid(*build, spXZ, 0, false, FieldsOf(*build));
    // Over 0..100 the x bounds widen by 0.5 on each side. With a single depth, the y bounds stay
    // equal.
    EXPECT_DOUBLE_EQ(grid.X.Min, -0.5);
    EXPECT_DOUBLE_EQ(grid.X.Max, 100.5);
    const double depth = data.GetPseudoDepth(0);
    EXPECT_DOUBLE_EQ(grid.Y.Min, -depth);
    EXPECT_DOUBLE_EQ(grid.Y.Max, -depth);
}

// ---- Value scale ----

TEST(SectionValueScale, AutomaticOrManualWithItsLegendStep)
{
    // Automatic mode 0 rounds the minimum down and the maximum up, after the factor is applied:
    // 12.3..187.6 gives 12..188, and 0.0123..0.0456 × 100 gives 1..5. Mode 2 takes the manual
    // bounds and rounds them the same way, and a reversed pair stays in its given order.
    const struct {
        float min, max, factor;
        uint8_t mode;
        float manualMin, manualMax;
        double minZ, maxZ, line;
    } cases[] = {
        {12.3f, 187.6f, 1.0f, 0, 0, 0, 12, 188, 4},
        {12.3f, 187.6f, 1.0f, 2, 0, 500, 0, 500, 11},
        {7.5f, 7.5f, 1.0f, 0, 0, 0, 7, 8, 1},
        {0, 0, 1.0f, 2, 7.5f, 7.5f, 7, 8, 1},
        {0.0123f, 0.0456f, 100.0f, 0, 0, 0, 1, 5, 1},
        // A minimum far above the maximum still gives a step.
        {0, 0, 1.0f, 2, 200, 100, 200, 100, 2},
    };
    for (const auto& c : cases) {
        TPlotFields fields;
        fields.FPlotValueMin = c.min;
        fields.FPlotValueMax = c.max;
        fields.FPlotValueFactor = c.factor;
        fields.FSectionScaleMode = c.mode;
        fields.FSectionScaleMin = c.manualMin;
        fields.FSectionScaleMax = c.manualMax;
        const TValueScale scale = SectionValueScale(fields);
        EXPECT_EQ(scale.ManualMinZ, c.minZ) << c.min << " " << c.manualMin;
        EXPECT_EQ(scale.ManualMaxZ, c.maxZ) << c.max << " " << c.manualMax;
        EXPECT_EQ(scale.ManualZAxisLine, c.line) << c.min << " " << c.manualMin;
    }
}

// ---- Colour bands ----

TEST(ContourBands, SplitTheChosenRangeIntoFourQuarters)
{
    // The 51 bands map 0..100 in steps of 2, so the chosen 20 and 60 fall on bands 10 and 30.
    // Between them, quarters of 5 bands run blue, cyan, green, yellow, red. Below band 10 the blue
    // darkens and above band 30 the red darkens, and swapping the chosen bounds changes nothing.
    const auto bands = ContourBands(0, 100, 20, 60);
    const struct {
        int band;
        TRgb colour;
    } cases[] = {
        {0, {0, 0, 55}},     {9, {0, 0, 190}},    {10, {0, 0, 255}},   {15, {0, 255, 255}},
        {20, {0, 255, 0}},   {25, {255, 255, 0}}, {30, {255, 0, 0}},   {50, {113, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bands[std::size_t(c.band)], c.colour) << c.band;
    EXPECT_EQ(ContourBands(0, 100, 60, 20), bands) << "bounds swapped";
}

TEST(ContourBands, DegenerateRangesStillGiveTheRainbow)
{
    // When the chosen range equals the data range, the result is the plain rainbow from blue at
    // band 0 to red at band 50. Zero-width ranges give the same.
    const auto rainbow = ContourBands(0, 50, 0, 50);
    EXPECT_EQ(ContourBands(0, 0, 0, 0), rainbow);
    EXPECT_EQ(ContourBands(5, 5, 5, 5), rainbow);
    EXPECT_EQ(rainbow[0], (TRgb{0, 0, 255}));
    EXPECT_EQ(rainbow[50], (TRgb{255, 0, 0}));
    // The full range reaches the last band, whatever its span.
    for (double span : {0.9, 1.7, 3.3, 7.0})
        EXPECT_EQ(ContourBands(0, span, 0, span)[50], (TRgb{255, 0, 0})) << span;
}

TEST(ContourBands, BoundsOutsideTheDataRangeStayInTheirBands)
{
    const auto bands = ContourBands(0, 100, -50, 200);
    // k0 = -25, k4 = 100: every band lies in the lower quarters.
    EXPECT_EQ(bands[0], (TRgb{0, 205, 255}));
    EXPECT_EQ(bands[6], (TRgb{0, 255, 255}));
    EXPECT_EQ(bands[50], (TRgb{106, 255, 0}));
    // Extreme bounds over a tiny range still give all 51 bands.
    const auto huge = ContourBands(0, 1e-30, -1e30, 1e30);
    EXPECT_EQ(huge.size(), 51u);
}

TEST(BandOf, IsTheFiftiethOfTheRangeClampedToTheBands)
{
    const struct {
        double value, lo, hi;
        int band;
    } cases[] = {
        {41, 0, 100, 20}, {100, 0, 100, 50}, {-5, 0, 100, 0}, {500, 0, 100, 50}, {5, 5, 5, 0}, {kNaN, 0, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BandOf(c.value, c.lo, c.hi), c.band) << c.value;
}

// ---- A build stands alone ----

TEST_F(PseudoSection, SectionsDrawFromTheBuildAfterTheDataChanged)
{
    SurveyBuilder().Electrodes(12, 5.0f).Levels(4).AppendTo(data);
    const auto build = Build();
    const TSectionGrid before = SectionGrid(*build, spXZ, 0, false, FieldsOf(*build));

    // More records added after the build, and then clearing them all, leave the drawn grid
    // unchanged. A section or plane the build never had throws out_of_range.
    SurveyBuilder().Electrodes(40, 5.0f).Levels(8).AppendTo(data);
    TSectionGrid after = SectionGrid(*build, spXZ, 0, false, FieldsOf(*build));
    EXPECT_EQ(after.Markers.size(), before.Markers.size());
    data.ClearRecords();
    after = SectionGrid(*build, spXZ, 0, false, FieldsOf(*build));
    EXPECT_EQ(after.Nodes.size(), before.Nodes.size());
    EXPECT_THROW(SectionGrid(*build, spXZ, 1, false, FieldsOf(*build)), std::out_of_range);
    EXPECT_THROW(SectionGrid(*build, spYZ, 0, false, FieldsOf(*build)), std::out_of_range);
}

TEST_F(PseudoSection, NoPlottedRowGivesNoPlane)
{
    // The only row is dropped for M = 9999, so there is no plane and SelectedPlane gives -1.
    Add({0.0f}).M = 9999.0f;
    const auto build = Build();
    EXPECT_TRUE(build->Planes.empty());
    EXPECT_EQ(build->SelectedPlane(), -1);
}

// ---- Raster ----

TEST(RasterizeSection, InterpolatesInsideTheMeshOnly)
{
    TSectionGrid grid;
    grid.Subsets = 2;
    grid.Points = 2;
    // Nodes are (x, y, value), with the value rising from 0 at y = 0 to 100 at y = -10.
    grid.Nodes = {{0, 0, 0}, {10, 0, 0}, {0, -10, 100}, {10, -10, 100}};
    // Bounds x -10..20 and y -20..10 over 30 pixels make each pixel 1 m. Pixels outside the quad
    // stay uncovered.
    const TSectionRaster raster = RasterizeSection(grid, {-10, 20, -20, 10}, 30, 30);
    // Pixel (15, 15) has its centre at (5.5, -5.5).
    ASSERT_TRUE(raster.IsCovered(15, 15));
    // At y = -5.5 the value is 5.5 / 10 of the way to 100, which is 55.
    EXPECT_NEAR(raster.Value(15, 15), 55.0f, 1e-3);
    EXPECT_FALSE(raster.IsCovered(0, 0));
    EXPECT_FALSE(raster.IsCovered(29, 29));

    // A one-pixel raster samples the centre (5, -5), where the value is 50.
    const TSectionRaster centre = RasterizeSection(grid, {0, 10, -10, 0}, 1, 1);
    ASSERT_TRUE(centre.IsCovered(0, 0));
    EXPECT_NEAR(centre.Value(0, 0), 50.0f, 1e-3);
}

TEST(RasterizeSection, NullNodesAndFlatQuadsDrawNothing)
{
    TSectionGrid grid;
    grid.Subsets = 2;
    grid.Points = 2;
    // A default node counts as null, so only part of the quad is drawn and one corner region stays
    // uncovered.
    grid.Nodes = {{0, 0, 0}, TSectionNode{}, {0, -10, 100}, {10, -10, 100}};
    const TSectionRaster half = RasterizeSection(grid, {0, 10, -10, 0}, 10, 10);
    EXPECT_TRUE(half.IsCovered(1, 8));
    EXPECT_FALSE(half.IsCovered(8, 1));

    // All nodes at y = 0 make a quad with no area, so it covers no pixel. A zero-sized view still
    // holds Width × Height values.
    grid.Nodes = {{0, 0, 1}, {10, 0, 2}, {0, 0, 1}, {10, 0, 2}};
    const TSectionRaster flat = RasterizeSection(grid, {0, 10, -10, 0}, 10, 10);
    EXPECT_EQ(std::count(flat.Covered.begin(), flat.Covered.end(), 1), 0);
    EXPECT_EQ(RasterizeSection(grid, {0, 0, 0, 0}, 10, 10).Values.size(), 100u);
}

TEST_F(PseudoSection, OneLevelSectionRastersWithoutCells)
{
    Add({0.0f});
    Add({10.0f});
    const auto build = Build();
    const TSectionGrid grid = SectionGrid(*build, spXZ, 0, false, FieldsOf(*build));
    // One level gives flat quads, yet rasterising still returns the requested width.
    const TSectionRaster raster = RasterizeSection(grid, {grid.X.Min, grid.X.Max, -10, 10}, 50, 20);
    EXPECT_EQ(raster.Width, 50);
}

// ---- Section list texts ----

TEST_F(PseudoSection, SectionTextsUseTheRegionalSeparator)
{
    for (float x : {12.5f, 30.0f}) {
        TQuintMesure& r = Add({0.0f});
        // The electrodes spread along y at one x, so YZ sections are named by x. The regional
        // decimal mark is used, and 30 is shown without decimals.
        r.xA = r.xB = r.xM = r.xN = x;
        r.yA = 0, r.yB = 1, r.yM = 2, r.yN = 3;
    }
    const auto build = Build();
    const QString decimal = NumberSeparators::Regional().decimal;
    EXPECT_EQ(build->Plane[spYZ].ItemTexts, (QStringList{"X 12" + decimal + "5", "X 30"}));
}

}  // namespace
