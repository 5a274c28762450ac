/*
 * Tests the data set's smoothing operations: despike, sliding average, median average, and the
 * automatic filter that runs a median pass and then a mean pass. Each takes a per-level selection
 * array and a keep list. Small hand-made examples give results worked by hand. On a grid of equal
 * spacing the filter must equal its two passes run directly. Random surveys must match
 * PlainSmoothing's plain computation byte for byte. Progress reporting is checked over the keep
 * list.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "platform/Progress.h"
#include "tests/common/PlainSmoothing.h"
#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace plain_smoothing;


// One hand-made record: position, Rho and M, with Vp 1 and kept unless given.
struct Row {
    float x, y;
    float rho, m;
    float vp = 1.0f;
    bool kept = true;
};

// Appends one record per row and returns a keep list in the same row order.
TRowKeepList Fill(TKytral& data, const std::vector<Row>& rows)
{
    TRowKeepList keep;
    for (const Row& row : rows) {
        TQuintMesure& r = *data.AppendRecord();
        SetQuadrupole(r, row.x, row.y);
        r.Rho = row.rho;
        r.M = row.m;
        r.Vp = row.vp;
        keep.push_back({row.kept, {}});
    }
    return keep;
}

// The same selection entry for every level: 0 selects each level in the examples below, -1 selects
// none.
TKytral::TKeyArray AllLevels(int entry)
{
    TKytral::TKeyArray levels;
    levels.fill(entry);
    return levels;
}

// ---- The examples of each operation ----

enum class Operation { Despike, Sliding, Median };

struct Example {
    const char* name;
    Operation operation;
    float distance;
    std::vector<Row> rows;
    // Index of the row whose new values are checked.
    int row;  // the row checked
    float rho, m, vp;
    bool levelSelected = true;
    // 1.25 unless an example sets its own factor.
    float spikeFactor = 1.25f;
};

// Each entry gives rows as {x, y, Rho, M[, Vp, kept]}, then the checked row and its expected Rho,
// M and Vp. Vp follows the ratio of new to old Rho: in the first example 100 becomes 250 on the
// line from (10, 200) to (20, 300), and Vp goes from 1 to 2.5. With Vp 10 and Rho 50 becoming 100,
// Vp becomes 20. A Vp of 0 stays 0, and an old Rho of 0 leaves Vp as it was (7).
const Example kExamples[] = {
    // At distances 10, 15 and 20 from the origin: the line through the
    // nearest (200) and the farthest (300) taken at 15.
    {"spike between two neighbours", Operation::Despike, 20.0f,
     {{10, 0, 200, 20}, {15, 0, 100, 10}, {20, 0, 300, 30}}, 1, 250, 25, 2.5f},
    {"no spike", Operation::Despike, 20.0f, {{10, 0, 110, 11}, {15, 0, 100, 10}, {20, 0, 120, 12}}, 1, 100, 10, 1},
    {"value above both ends", Operation::Despike, 20.0f, {{10, 0, 20, 2}, {15, 0, 100, 10}, {20, 0, 30, 3}}, 1, 25,
     2.5f, 0.25f},
    {"spike factor 2 lets a value of twice the ends stay", Operation::Despike, 20.0f,
     {{10, 0, 200, 20}, {15, 0, 100, 10}, {20, 0, 300, 30}}, 1, 100, 10, 1, true, 2.0f},
    // The nearest and the farthest start from the first neighbour, so that
    // they are found below the origin too.
    {"spike in negative coordinates", Operation::Despike, 20.0f,
     {{-10, 0, 200, 20}, {-15, 0, 100, 10}, {-20, 0, 300, 30}}, 1, 250, 25, 2.5f},
    {"spike on a window across the y axis", Operation::Despike, 60.0f,
     {{0, -10, 200, 20}, {0, 15, 100, 10}, {0, 20, 300, 30}}, 1, 250, 25, 2.5f},
    // Nearest at 10, the row at 10 too (the earlier row wins the tie),
    // farthest at 10.0005: the mean of the two ends.
    {"span of 0.001 or less", Operation::Despike, 30.0f,
     {{10, 0, 200, 20}, {6, 8, 100, 10}, {0, 10.0005f, 300, 30}}, 1, 250, 25, 2.5f},
    {"two neighbours", Operation::Despike, 20.0f, {{10, 0, 200, 20}, {15, 0, 100, 10}}, 1, 100, 10, 1},
    {"ignored rows are no neighbours", Operation::Despike, 20.0f,
     {{10, 0, 200, 20}, {15, 0, 100, 10}, {20, 0, 300, 30, 1, false}}, 1, 100, 10, 1},
    {"level not selected", Operation::Despike, 20.0f, {{10, 0, 200, 20}, {15, 0, 100, 10}, {20, 0, 300, 30}}, 1, 100,
     10, 1, false},
    {"despike, window 0", Operation::Despike, 0.0f, {{10, 0, 200, 20}, {15, 0, 100, 10}, {20, 0, 300, 30}}, 1, 100,
     10, 1},

    {"mean of twins", Operation::Sliding, 0.0f, {{0, 0, 100, 10}, {0, 0, 300, 30}}, 0, 200, 20, 2},
    {"twins within the 0.01 margin", Operation::Sliding, 0.0f, {{0, 0, 100, 10}, {0.005f, -0.005f, 200, 20}}, 0,
     150, 15, 1.5f},
    {"sliding, window 0 without twins", Operation::Sliding, 0.0f, {{0, 0, 100, 10}, {0.5f, 0, 300, 30}}, 0, 100, 10,
     1},
    {"window edge inside", Operation::Sliding, 1.0f, {{0, 0, 100, 10}, {0.5f, 0.5f, 300, 30}}, 0, 200, 20, 2},
    {"window edge plus margin outside", Operation::Sliding, 1.0f, {{0, 0, 100, 10}, {0.52f, 0, 300, 30}}, 0, 100, 10,
     1},
    {"side -0.02 leaves the row alone", Operation::Sliding, -0.02f, {{0, 0, 100, 10}, {0, 0, 300, 30}}, 0, 100, 10,
     1},
    {"sliding, ignored twin", Operation::Sliding, 0.0f, {{0, 0, 100, 10}, {0, 0, 300, 30, 1, false}}, 0, 100, 10, 1},
    {"sliding, level not selected", Operation::Sliding, 0.0f, {{0, 0, 100, 10}, {0, 0, 300, 30}}, 0, 100, 10, 1,
     false},
    {"Vp 0 stays 0", Operation::Sliding, 0.0f, {{0, 0, 100, 10, 0}, {0, 0, 300, 30}}, 0, 200, 20, 0},
    {"Vp follows Rho", Operation::Sliding, 0.0f, {{0, 0, 50, 10, 10}, {0, 0, 150, 30}}, 0, 100, 20, 20},
    {"Rho 0 leaves Vp", Operation::Sliding, 0.0f, {{0, 0, 0, 10, 7}, {0, 0, 150, 30}}, 0, 75, 20, 7},

    {"median of 5 1 3", Operation::Median, 0.0f, {{0, 0, 5, 50}, {0, 0, 1, 10}, {0, 0, 3, 30}}, 1, 3, 30, 3},
    {"median of 4 1 3 2", Operation::Median, 0.0f, {{0, 0, 4, 40}, {0, 0, 1, 10}, {0, 0, 3, 30}, {0, 0, 2, 20}}, 1,
     2.5f, 25, 2.5f},
    {"median of Rho and M from different rows", Operation::Median, 0.0f,
     {{0, 0, 5, 10}, {0, 0, 1, 30}, {0, 0, 3, 50}}, 1, 3, 30, 3},
    {"median of two", Operation::Median, 0.0f, {{0, 0, 100, 10}, {0, 0, 300, 30}}, 0, 200, 20, 2},
    {"median, window 0 without twins", Operation::Median, 0.0f, {{0, 0, 100, 10}, {0.5f, 0, 300, 30}}, 0, 100, 10,
     1},
    {"median, side -0.02", Operation::Median, -0.02f, {{0, 0, 100, 10}, {0, 0, 300, 30}}, 0, 100, 10, 1},
    {"median, level not selected", Operation::Median, 0.0f, {{0, 0, 5, 50}, {0, 0, 1, 10}, {0, 0, 3, 30}}, 1, 1, 10,
     1, false},
};

class AveragingExample : public ::testing::TestWithParam<Example> {};

TEST_P(AveragingExample, GivesTheNewValues)
{
    const Example& e = GetParam();
    TKytralVorlex data;
    const TRowKeepList keep = Fill(data, e.rows);
    // A deselected example gives -1 to every level, so its rows keep their values.
    const TKytral::TKeyArray levels = AllLevels(e.levelSelected ? 0 : -1);
    switch (e.operation) {
    case Operation::Despike:
        data.Despike(levels, e.distance, e.spikeFactor, keep);
        break;
    case Operation::Sliding:
        data.SlidingAverage(levels, e.distance, keep);
        break;
    case Operation::Median:
        data.MedianAverage(levels, e.distance, keep);
        break;
    }
    const TQuintMesure& r = *data.Record(e.row);
    EXPECT_EQ(r.Rho, e.rho);
    EXPECT_EQ(r.M, e.m);
    EXPECT_EQ(r.Vp, e.vp);
    // Every kept row is written and marked, also where nothing changed; the
    // others stay as they were.
    for (std::size_t i = 0; i < e.rows.size(); ++i) {
        // FChanged must equal each row's kept flag.
        EXPECT_EQ(data.FChanged[i], e.rows[i].kept) << "row " << i;
        if (!e.rows[i].kept) {
            EXPECT_EQ(data.Record(int(i))->Rho, e.rows[i].rho) << "row " << i;
            EXPECT_EQ(data.Record(int(i))->M, e.rows[i].m) << "row " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, AveragingExample, ::testing::ValuesIn(kExamples),
                         CaseName<Example>);

TEST(Averaging, RowsOfOtherLevelsAreNoNeighbours)
{
    TKytralVorlex data;
    TRowKeepList keep = Fill(data, {{0, 0, 100, 10}});
    // Same mid point, dipoles of length 2: another level.
    TQuintMesure& other = *data.AppendRecord();
    SetQuadrupole(other, 0, 0);
    // Dipoles of length 2 around the same mid point give another level than the first row's
    // length-1 quadrupole.
    other.xA = -3, other.xB = -1, other.xM = 1, other.xN = 3;
    other.Rho = 300;
    keep.push_back({true, {}});
    ASSERT_NE(data.GetLevel(0, 1.0f), data.GetLevel(1, 1.0f));

    // A window of 10 would average 100 and 300 if both rows shared a level; neither changes.
    data.SlidingAverage(AllLevels(0), 10.0f, keep);
    EXPECT_EQ(data.Record(0)->Rho, 100);
    EXPECT_EQ(data.Record(1)->Rho, 300);
}

// ---- Automatic filter ----

struct AutomaticFilterCase {
    const char* name;
    float medianSpacings, sliceSpacings;
    bool changes, marks;
};

// Each case gives the median count, the mean count, whether any Rho changes, and whether kept rows
// end up marked. A count of 0.01 or less skips its pass. In these cases only a mean pass leaves
// rows marked.
const AutomaticFilterCase kAutomaticFilterCases[] = {
    {"both counts at 0.01 or less", 0.01f, 0.0f, false, false},
    {"median pass only", 1.0f, 0.0f, true, false},
    {"mean pass only", 0.0f, 1.0f, true, true},
    {"both passes", 1.0f, 2.0f, true, true},
};

class AutomaticFilter : public ::testing::TestWithParam<AutomaticFilterCase> {};

// Every row of one level has spacing 5 here, so the two passes are the median
// and the sliding average over windows of 5 times the counts.
TEST_P(AutomaticFilter, IsAMedianPassThenAMeanPass)
{
    const AutomaticFilterCase& c = GetParam();
    // 30 electrodes 5 apart on one level and three lines; Rho varies from 100 to 122 and every
    // fifth row has Vp 0, which exercises the Vp ratio.
    const SurveyBuilder survey = SurveyBuilder().Electrodes(30, 5.0f).Levels(1).Lines(3, 2.0f).Each(
        [](int row, TQuintMesure& r) {
            r.Rho = float(100 + (row * 37) % 23);
            r.M = float((row * 11) % 7);
            if (row % 5 == 0)
                r.Vp = 0.0f;
        });
    const std::unique_ptr<TKytral> data = survey.Build();
    // A second identical copy, for running the two passes directly.
    const std::unique_ptr<TKytral> expected = survey.Build();
    TRowKeepList keep(std::size_t(data->RecordCount()));
    // The other rows keep their default entries; only row 4 is left out.
    keep[4].Kept = false;
    for (int i = 0; i < data->RecordCount(); ++i)
        ASSERT_EQ(data->GetRowSpacing(i), 5.0f);

    data->AutomaticFilter(c.medianSpacings, c.sliceSpacings, keep);

    const TKytral::TKeyArray levels = AllLevels(0);
    // The same 0.01 thresholds as the filter, so a skipped pass is skipped here too.
    if (c.medianSpacings > 0.01f)
        expected->MedianAverage(levels, 5.0f * c.medianSpacings, keep);
    if (c.sliceSpacings > 0.01f)
        expected->SlidingAverage(levels, 5.0f * c.sliceSpacings, keep);
    // The values before any operation, used to tell whether Rho changed at all.
    const std::vector<TQuintMesure> before = survey.Records();
    bool changed = false;
    for (int i = 0; i < data->RecordCount(); ++i) {
        const TQuintMesure& r = *data->Record(i);
        const TQuintMesure& x = *expected->Record(i);
        // The whole record is compared byte for byte, not just Rho and M.
        EXPECT_EQ(std::memcmp(&r, &x, sizeof r), 0) << "row " << i;
        EXPECT_EQ(data->FChanged[std::size_t(i)], c.marks && keep[std::size_t(i)].Kept) << "row " << i;
        changed = changed || r.Rho != before[std::size_t(i)].Rho;
    }
    EXPECT_EQ(changed, c.changes);
}

INSTANTIATE_TEST_SUITE_P(Counts, AutomaticFilter, ::testing::ValuesIn(kAutomaticFilterCases),
                         CaseName<AutomaticFilterCase>);

// A raw row whose array carries no spacing has a window of side 0, whatever
// the count: only its twins within 0.01 count.
TEST(AutomaticFilterRaw, RawRowHasWindowSideZero)
{
    TKytralVorlex data;
    // Rows 0.005 apart are twins within the 0.01 margin; the third lies 0.5 away.
    const TRowKeepList keep = Fill(data, {{0, 0, 100, 10}, {0.005f, 0, 200, 20}, {0.5f, 0, 400, 40}});
    for (int i = 0; i < 3; ++i) {
        // With no coordinates and this array type, the row spacing is 0.
        data.Record(i)->HasXyz = 0;
        data.Record(i)->ElArray = ElectrodeArray::GradientRectangle;
        ASSERT_EQ(data.GetRowSpacing(i), 0.0f);
    }
    // A count of 1000 times spacing 0 is a window of side 0. The median of the twins 100 and 200
    // is 150, and 400 stays alone.
    data.AutomaticFilter(1000.0f, 0.0f, keep);
    EXPECT_EQ(data.Record(0)->Rho, 150);
    EXPECT_EQ(data.Record(1)->Rho, 150);
    EXPECT_EQ(data.Record(2)->Rho, 400);
}

// ---- Progress ----

class RecordingProgress : public ProgressReporter {
public:
    // Keeps the last range and every position, in order.
    void SetRange(int minimum, int maximum) override { range = {minimum, maximum}; }
    void SetPosition(int position) override { positions.push_back(position); }

    std::pair<int, int> range{0, 0};
    std::vector<int> positions;
};

TEST(AveragingProgress, ReportsEveryRowOfTheKeepList)
{
    RecordingProgress progress;
    const std::unique_ptr<TKytral> data = SurveyBuilder().Electrodes(20, 1.0f).Levels(2).Build();
    data->SetServices({nullptr, &progress, nullptr});
    TRowKeepList keep(std::size_t(data->RecordCount()));
    // Row 3 is left out but still reported, because progress runs over every entry of the keep
    // list.
    keep[3].Kept = false;
    const int n = data->RecordCount();

    data->Despike(AllLevels(0), 2.0f, 1.25f, keep);
    // Despike sets the range 0..n and reports one position per row, ending at n - 1.
    EXPECT_EQ(progress.range, std::make_pair(0, n));
    ASSERT_EQ(progress.positions.size(), std::size_t(n));
    EXPECT_EQ(progress.positions.back(), n - 1);

    // The filter's two passes each cover half the bar.
    progress.positions.clear();
    data->AutomaticFilter(1.0f, 1.0f, keep);
    // Two passes give 2n positions that never go back. The second pass starts at (n - 1) / 2 and
    // ends at twice that: for n = 37 it runs from 18 to 36.
    ASSERT_EQ(progress.positions.size(), std::size_t(2 * n));
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_EQ(progress.positions[std::size_t(n)], (n - 1) / 2);
    EXPECT_EQ(progress.positions.back(), (n - 1) / 2 + (n - 1) / 2);
}

// ---- Random surveys: the same bytes as the plain computation ----

TEST(AveragingProperty, RandomSurveysGiveThePlainResults)
{
    // Eight seeds, with 280 to 840 rows.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        SurveyOptions options;
        options.rows = 200 + int(seed) * 80;
        // Raw rows put every row on one level, where the windows grow too
        // large for the exchange sort of the plain computation: no odd values there.
        options.rawRow = seed % 4 == 0;
        // Seeds 4 and 8 use raw rows, seeds 2 and 6 odd values, and seeds 1 and 5 a short keep
        // list.
        options.oddValues = seed % 4 == 2;
        options.shortKeepList = seed % 4 == 1;
        const Survey survey = RandomSurvey(random, options);
        OperationSettings settings;
        for (int& entry : settings.levels)
            entry = random() % 4 == 0 ? -1 : 1;
        // Distances include 0 (twins only) and -0.02, which per the examples leaves rows alone.
        settings.distances = {0.0f, 1.0f, 2.5f, 7.0f, -0.02f, 40.0f};
        settings.factors = {1.25f, 0.8f};
        // Pairs of median and mean counts: each pass alone, both passes, and 0.01 for both, which
        // skips both.
        settings.counts = {{1.0f, 1.0f}, {2.5f, 0.0f}, {0.0f, 3.0f}, {0.5f, 1.5f}, {0.01f, 0.01f}};
        ExpectAllSameAsPlain(survey, settings);
    }
}

}  // namespace
