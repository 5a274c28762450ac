/*
 * Tests record-wide IP and time-lapse operations of a data set, with messages checked and answered
 * by ScriptedInteraction. ComputeColeCole fits each kept row with enough chargeability into
 * FColeCole. Its fits must match FitColeCole, agree bit for bit between one thread and eight, and
 * stop at the first error after a single message. CompensateIpFilter subtracts a filter response
 * from the IP windows once the user confirms. RecomputeMFromWindows sets M to a width-weighted
 * mean. ComputeDifferences pairs rows before a start row with rows of the second survey from it
 * and turns the first rows into differences.
 */
#include "common/ColeColeModel.h"
#include "common/TKytralVorlex.h"

#include "platform/Progress.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// An M of 9999: filter compensation and differences keep it as it is.
constexpr float kSetAside = 9999.0f;

// One keep entry per flag, in row order.
TRowKeepList Keep(std::initializer_list<bool> kept)
{
    TRowKeepList rows;
    for (bool k : kept)
        rows.push_back({k, {}});
    return rows;
}

// Default entries; as the tests below use them, every row counts as kept.
TRowKeepList KeepAll(const TKytral& data)
{
    return TRowKeepList(std::size_t(data.RecordCount()));
}

// ---- Cole-Cole computation ----

// A record whose windows decay as exp(-t / tauMs) over n windows of 40 ms.
TQuintMesure& AddDecay(TKytral& data, float m, int windows = 20, float tauMs = 300.0f)
{
    // A pulse of 2000 and a delay of 20. Window w starts at 20 + 40w, so with m 10 and tau 300 the
    // first value is 10·exp(-20/300), about 9.36.
    TQuintMesure& r = *data.AppendRecord();
    r.Time = 2000.0f;
    r.Mdly = 20.0f;
    r.M = m;
    for (int w = 0; w < windows; ++w) {
        r.TM[w] = 40.0f;
        r.Mi[w] = m * std::exp(-(20.0f + 40.0f * float(w)) / tauMs);
    }
    return r;
}

// The reference fit of one record, for comparing with what the data set stored.
TColeColeEntry FitOf(const TQuintMesure& r)
{
    TColeColeEntry result;
    FitColeCole(r, result);
    return result;
}

void ExpectEntry(const TColeColeEntry& actual, const TColeColeEntry& expected)
{
    EXPECT_EQ(actual.Tau, expected.Tau);
    EXPECT_EQ(actual.M, expected.M);
    EXPECT_EQ(actual.Rms, expected.Rms);
}

// Keeps the range's maximum and every position reported.
class PositionLog : public ProgressReporter {
public:
    void SetRange(int, int maximum) override { this->maximum = maximum; }
    void SetPosition(int position) override { positions.push_back(position); }
    int maximum = -1;
    std::vector<int> positions;
};

TEST(ComputeColeCole, FitsTheKeptRowsWithChargeability)
{
    TKytralVorlex data;
    PositionLog progress;
    data.SetServices({nullptr, &progress, nullptr});
    AddDecay(data, 10.0f);
    // Rows 1 and 2 each keep their previous entry: one lies below the threshold, the other is not
    // kept.
    AddDecay(data, 0.005f);  // below the threshold
    AddDecay(data, 10.0f);   // not kept
    // A negative M, 12 windows and tau 900, whose fit the mirror below reproduces.
    TQuintMesure& negative = AddDecay(data, -8.0f, 12, 900.0f);
    const TColeColeEntry previous{1, 2, 3};
    data.FColeCole[1] = previous;
    data.FColeCole[2] = previous;

    data.ComputeColeCole(Keep({true, true, false, true}));

    ExpectEntry(data.FColeCole[0], FitOf(*data.Record(0)));
    EXPECT_GT(data.FColeCole[0].Tau, 0.0f);
    ExpectEntry(data.FColeCole[1], previous);
    ExpectEntry(data.FColeCole[2], previous);
    TQuintMesure mirror = negative;  // fitted on the absolute window values
    for (float& mi : mirror.Mi)
        mi = -mi;
    ExpectEntry(data.FColeCole[3], FitOf(mirror));
    EXPECT_GT(data.FColeCole[3].Tau, 0.0f);
    // Set because at least one row was fitted.
    EXPECT_EQ(data.FHasColeCole, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(data.FChanged[std::size_t(i)]) << i;
    EXPECT_EQ(progress.maximum, 4);
    // One position per row, then 0 again when the run ends.
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST(ComputeColeCole, FlagOnlyWhenARowWasFitted)
{
    TKytralVorlex data;
    AddDecay(data, 0.005f);
    TQuintMesure& silent = AddDecay(data, 10.0f);
    // Row 1 is above the threshold but has no usable window, so its previous entry is overwritten
    // with zeros and the flag stays 0.
    silent.Mi[0] = 0.0f;  // no usable window
    data.FColeCole[1] = {1, 2, 3};
    data.ComputeColeCole(KeepAll(data));
    EXPECT_EQ(data.FHasColeCole, 0);
    ExpectEntry(data.FColeCole[1], {});  // all zero: nothing computed
}

// Each case spoils row 1 only; the message must start as given and show only an OK button.
TEST(ComputeColeCole, AnErrorStopsAndKeepsTheRowsBefore)
{
    const struct {
        const char* name;
        void (*spoil)(TQuintMesure&);
        const char* message;
    } cases[] = {
        {"window without width", [](TQuintMesure& r) { r.TM[1] = 0.0f; }, "Error : TM2 = 0"},
        {"no pulse length", [](TQuintMesure& r) { r.Time = 0.0f; }, "Error : Time = 0"},
        {"windows into the next pulse", [](TQuintMesure& r) { std::fill(r.TM, r.TM + 20, 500.0f); }, "Error : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKytralVorlex data;
        ScriptedInteraction interaction;
        interaction.Expect(QString::fromLatin1(c.message));
        data.SetServices({&interaction, nullptr, nullptr});
        AddDecay(data, 10.0f);
        c.spoil(AddDecay(data, 10.0f));
        AddDecay(data, 10.0f);
        const TColeColeEntry previous{1, 2, 3};
        data.FColeCole[1] = previous;
        data.FColeCole[2] = previous;

        data.ComputeColeCole(KeepAll(data));

        // Row 0 is fitted before the error, row 1 keeps its previous entry, and row 2 is never
        // reached.
        ExpectEntry(data.FColeCole[0], FitOf(*data.Record(0)));
        ExpectEntry(data.FColeCole[1], previous);
        ExpectEntry(data.FColeCole[2], previous);  // the computation stopped
        EXPECT_EQ(data.FHasColeCole, 1);
        ASSERT_EQ(interaction.Shown().size(), 1u);
        EXPECT_EQ(interaction.Shown()[0].buttons, MessageButtons::Ok);
    }
}

TEST(ComputeColeCole, NeverStoresANonFiniteValue)
{
    const float inf = std::numeric_limits<float>::infinity();
    // A pulse length of 0, negative, NaN or infinite leaves the entry zero and the flag 0.
    for (float time : {0.0f, -1.0f, std::nanf(""), inf}) {
        TKytralVorlex data;
        AddDecay(data, 10.0f).Time = time;
        data.ComputeColeCole(KeepAll(data));  // the message goes to the silent default
        EXPECT_EQ(data.FHasColeCole, 0) << time;
        ExpectEntry(data.FColeCole[0], {});
    }
}

std::unique_ptr<TKytral> WithRecordingFiles()
{
    // A file with two recording files, both indexed by its only record.
    auto data = std::make_unique<TKytralVorlex>();
    data->FVersion = DataFileVersion::WaveFiles;
    data->FWaveFolder = "C:\\rec";
    data->FWaveFiles = {"a.iab", "a.vmn"};
    AddDecay(*data, 10.0f);
    data->FWaveFileIndex = {{0, 1}};
    return data;
}

// Answering No computes nothing and keeps the files and version. Yes fits the row and drops the
// files. A record with M 0 needs no fit, so no question is asked and the files stay.
TEST(ComputeColeCole, AsksBeforeDroppingRecordingFiles)
{
    {
        auto data = WithRecordingFiles();
        ScriptedInteraction interaction;
        interaction.Expect(QStringLiteral("receiver recording files"), IdNo);
        data->SetServices({&interaction, nullptr, nullptr});
        data->ComputeColeCole(KeepAll(*data));
        EXPECT_EQ(data->FHasColeCole, 0);
        ExpectEntry(data->FColeCole[0], {});
        EXPECT_EQ(data->FWaveFiles.size(), 2);
        EXPECT_EQ(data->FVersion, DataFileVersion::WaveFiles);
    }
    {
        auto data = WithRecordingFiles();
        ScriptedInteraction interaction;
        interaction.Expect(QStringLiteral("receiver recording files"), IdYes);
        data->SetServices({&interaction, nullptr, nullptr});
        data->ComputeColeCole(KeepAll(*data));
        EXPECT_EQ(data->FHasColeCole, 1);
        ExpectEntry(data->FColeCole[0], FitOf(*data->Record(0)));
        EXPECT_TRUE(data->FWaveFiles.isEmpty());
    }
    {
        auto data = WithRecordingFiles();
        data->Record(0)->M = 0.0f;  // nothing to compute: no question
        ScriptedInteraction interaction;
        data->SetServices({&interaction, nullptr, nullptr});
        data->ComputeColeCole(KeepAll(*data));
        EXPECT_EQ(data->FWaveFiles.size(), 2);
    }
}

// About 2300 rows on 13 timings in turn, so that neighbouring rows differ and
// each thread's cache both finds and misses timings: seven pulse lengths,
// delays and widths. Some rows are left out, some lie below the threshold,
// some have fewer windows or none usable.
struct MixedTimings {
    // A spoiled row gets a window 2 width of 0, which stops the computation there.
    explicit MixedTimings(int spoiledRow = -1)
    {
        SurveyBuilder()
            .Electrodes(48, 2.0f)
            .Levels(12)
            .Lines(5, 10.0f)
            .IpWindows(20, 40.0f, 300.0f)
            .Each([spoiledRow](int row, TQuintMesure& r) {
                // Thirteen timings in turn: pulses of 1000 to 2500 in steps of 250, delays 20 to
                // 32, and widths drawn from 20, 30, 40, 50 and 60.
                const int timing = row % 13;
                r.Time = 1000.0f + 250.0f * float(timing % 7);
                r.Mdly = 20.0f + float(timing);
                for (int w = 0; w < 20; ++w)
                    r.TM[w] = 20.0f + float((timing + w) % 5) * 10.0f;
                // Every 17th row lies below the threshold, every 19th has no usable first window,
                // and every 11th has only six windows.
                if (row % 17 == 3)
                    r.M = 0.005f;
                if (row % 19 == 5)
                    r.Mi[0] = 0.0f;
                if (row % 11 == 2)
                    std::fill(r.Mi + 6, r.Mi + 20, 0.0f);
                if (row == spoiledRow)
                    r.TM[1] = 0.0f;
            })
            .AppendTo(data);
        for (int i = 0; i < data.RecordCount(); ++i) {
            // One row in 23 is left out. Every entry starts as kUntouched, so any row not stored
            // can be seen.
            rows.push_back({i % 23 != 7, {}});
            data.FColeCole[std::size_t(i)] = kUntouched;
        }
    }

    static constexpr TColeColeEntry kUntouched{1, 2, 3};
    TKytralVorlex data;
    TRowKeepList rows;
};

// Compares bit patterns, which is stricter than float equality.
uint32_t Bits(float v)
{
    return std::bit_cast<uint32_t>(v);
}

// An error stops the fits in turn at its row; with threads, the rows after it
// may have been fitted already, but must not be stored.
TEST(ComputeColeCole, AnyThreadCountStoresTheSameValues)
{
    MixedTimings one;
    ASSERT_GT(one.data.RecordCount(), 2000);
    // The single-thread run is the reference.
    one.data.ComputeColeCole(one.rows, 1);
    for (int spoiled : {-1, 1500}) {
        SCOPED_TRACE(testing::Message() << "error at row " << spoiled);
        MixedTimings many(spoiled);
        ScriptedInteraction interaction;
        if (spoiled >= 0)
            interaction.Expect(QStringLiteral("Error : TM2 = 0"));
        many.data.SetServices({&interaction, nullptr, nullptr});
        // Eight threads must store the same values, and after an error they store nothing from the
        // spoiled row on.
        many.data.ComputeColeCole(many.rows, 8);
        EXPECT_EQ(many.data.FHasColeCole, 1);
        EXPECT_EQ(interaction.Shown().size(), spoiled >= 0 ? 1u : 0u);
        int fitted = 0;
        for (int i = 0; i < one.data.RecordCount(); ++i) {
            // Rows before the spoiled row match the reference; that row and every later one keep
            // kUntouched.
            const bool stored = spoiled < 0 || i < spoiled;
            const TColeColeEntry& expected = stored ? one.data.FColeCole[std::size_t(i)] : MixedTimings::kUntouched;
            const TColeColeEntry& actual = many.data.FColeCole[std::size_t(i)];
            ASSERT_EQ(Bits(actual.Tau), Bits(expected.Tau)) << "row " << i;
            ASSERT_EQ(Bits(actual.M), Bits(expected.M)) << "row " << i;
            ASSERT_EQ(Bits(actual.Rms), Bits(expected.Rms)) << "row " << i;
            fitted += stored && actual.Tau > 0.0f ? 1 : 0;
        }
        // Lower bounds on fitted rows, so that the comparison covers real fits rather than zeros.
        EXPECT_GT(fitted, spoiled >= 0 ? 1000 : 1800);
    }
}

// ---- IP filter compensation ----

struct CompensationCase {
    const char* name;
    float mdly, m;
    std::vector<float> tm, mi;
    bool kept;
    std::vector<float> expectedMi;
    float expectedM;
};

// Near the largest float, for a window width far past the response table.
const float kBig = 3e38f;

// The whole filter response, summed in order.
const float kWholeResponse = [] {
    float sum = 0.0f;
    for (float v : {98.5f, 28.8f, 6.6f, 1.7f, 0.7f, 0.37f, 0.19f, 0.12f, 0.10f, 0.09f, 0.08f, 0.07f, 0.065f, 0.06f,
                    0.06f, 0.05f, 0.05f, 0.05f, 0.05f, 0.04f})
        sum += v;
    return sum;
}();

// Fields are the delay, M, window widths, window values, whether kept, the expected windows and
// the expected M. In the first case 100 - (98.5 + 28.8) / 2 = 36.35, and with one window M becomes
// the same. Where windows change, M is their width-weighted mean: for two equal widths, (36.35 +
// 25.85) / 2. In the huge-window, billion-step and negative-delay cases no window changes, yet M
// still becomes 10, the mean of the one window.
const CompensationCase kCompensations[] = {
    // Step 10 from 20 ms: the first window covers response values 0 and 1.
    {"first window", 20, 50, {20}, {100}, true, {100.0f - (98.5f + 28.8f) / 2.0f}, 100.0f - (98.5f + 28.8f) / 2.0f},
    {"floored at 0", 20, 50, {20}, {50}, true, {0}, 0},
    {"two windows", 20, 50, {20, 20}, {100, 30}, true,
     {100.0f - (98.5f + 28.8f) / 2.0f, 30.0f - (6.6f + 1.7f) / 2.0f},
     ((100.0f - (98.5f + 28.8f) / 2.0f) * 2.0f + (30.0f - (6.6f + 1.7f) / 2.0f) * 2.0f) / 4.0f},
    // Step 1 from 25 ms: values 5, 6 and 7; a partial step does not count.
    {"step 1", 25, 5, {3.5f}, {10}, true, {10.0f - (0.37f + 0.19f + 0.12f) / 3.0f},
     10.0f - (0.37f + 0.19f + 0.12f) / 3.0f},
    {"small window value kept", 20, 5, {20, 20}, {0.01f, 8}, true, {0.01f, 8.0f - (6.6f + 1.7f) / 2.0f},
     (0.01f * 2.0f + (8.0f - (6.6f + 1.7f) / 2.0f) * 2.0f) / 4.0f},
    // 20 steps of 10 ms cover the whole table; the next window lies past it.
    {"past the table", 20, 5, {200, 20}, {10, 4}, true, {10.0f - kWholeResponse / 20.0f, 4},
     ((10.0f - kWholeResponse / 20.0f) * 20.0f + 4.0f * 2.0f) / 22.0f},
    {"window shorter than a step", 20, 5, {5}, {10}, true, {10}, 5},
    {"delay of 120", 120, 5, {20}, {10}, true, {10}, 5},
    {"M of 0.01", 20, 0.01f, {20}, {10}, true, {10}, 0.01f},
    {"not kept", 20, 5, {20}, {10}, false, {10}, 5},
    {"M set aside", 20, kSetAside, {20}, {100}, true, {100.0f - (98.5f + 28.8f) / 2.0f}, kSetAside},
    {"huge window", 20, 5, {kBig}, {10}, true, {10}, 10},
    {"a billion steps", 25, 5, {1e9f}, {10}, true, {10}, 10},
    {"negative delay", -1e30f, 5, {20}, {10}, true, {10}, 10},
    {"width not a number", 20, 5, {std::numeric_limits<float>::quiet_NaN(), 20}, {10, 10}, true, {10, 10}, 5},
};

// Copies only the given windows; the rest keep the record's defaults.
TQuintMesure& AddWindows(TKytral& data, float mdly, float m, const std::vector<float>& tm, const std::vector<float>& mi)
{
    TQuintMesure& r = *data.AppendRecord();
    r.Mdly = mdly;
    r.M = m;
    std::copy(tm.begin(), tm.end(), r.TM);
    std::copy(mi.begin(), mi.end(), r.Mi);
    return r;
}

TEST(CompensateIpFilter, RemovesTheFilterResponse)
{
    for (const CompensationCase& c : kCompensations) {
        SCOPED_TRACE(c.name);
        TKytralVorlex data;
        ScriptedInteraction interaction;
        // Yes lets the compensation run.
        interaction.Expect(QStringLiteral("WARNING, This IP compensation filter must be used only one time"), IdYes);
        data.SetServices({&interaction, nullptr, nullptr});
        TQuintMesure& r = AddWindows(data, c.mdly, c.m, c.tm, c.mi);

        data.CompensateIpFilter(Keep({c.kept}));

        for (std::size_t w = 0; w < c.expectedMi.size(); ++w)
            EXPECT_FLOAT_EQ(r.Mi[w], c.expectedMi[w]) << "window " << w;
        EXPECT_FLOAT_EQ(r.M, c.expectedM);
        // Compensation does not mark the row changed.
        EXPECT_FALSE(data.FChanged[0]);
    }
}

TEST(CompensateIpFilter, AsksFirstAndNoChangesNothing)
{
    TKytralVorlex data;
    ScriptedInteraction interaction;
    // No leaves every window and M as they were.
    interaction.Expect(QStringLiteral("if Kytral/Tavik RX Version >= 04.04 or Pelidrom then click Yes button"), IdNo);
    data.SetServices({&interaction, nullptr, nullptr});
    TQuintMesure& r = AddWindows(data, 20, 50, {20}, {100});
    data.CompensateIpFilter(Keep({true}));
    EXPECT_EQ(r.Mi[0], 100.0f);
    EXPECT_EQ(r.M, 50.0f);
    ASSERT_EQ(interaction.Shown().size(), 1u);
    const MessageRequest& question = interaction.Shown()[0];
    EXPECT_EQ(question.caption, QStringLiteral("Version of Kytral Quint or pelidrom"));
    EXPECT_EQ(question.icon, MessageIcon::Warning);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_TRUE(question.text.startsWith(
        QStringLiteral("WARNING, This IP compensation filter must be used only one time for each file from Kytral or "
                       "Pelidrom\nif")));
}

// ---- M from the windows ----

TEST(RecomputeMFromWindows, WeightsByWidth)
{
    TKytralVorlex data;
    TQuintMesure& r = *data.AppendRecord();
    r.M = kSetAside;
    r.TM[0] = 10, r.TM[1] = 20;
    r.Mi[0] = 6, r.Mi[1] = 3;
    // (10·6 + 20·3) / 30 = 4, replacing the set-aside M.
    data.RecomputeMFromWindows(0);
    EXPECT_EQ(r.M, 4.0f);

    r.TM[0] = r.TM[1] = 0;
    // Zero total width gives M 0.
    data.RecomputeMFromWindows(0);
    EXPECT_EQ(r.M, 0.0f);

    // Rows outside the data set change nothing.
    for (int row : {-1, 1, 64000})
        data.RecomputeMFromWindows(row);  // no record: nothing happens
}

// ---- Time-lapse difference ----

TQuintMesure& AddQuadrupole(TKytral& data, float xA, float xB, float xM, float xN, float rho = 100.0f, float m = 10.0f)
{
    // A quadrupole at y 0 with coordinates, and Vp 50 and In 100, which a difference clears.
    TQuintMesure& r = *data.AppendRecord();
    r.HasXyz = 1;
    r.xA = xA, r.xB = xB, r.xM = xM, r.xN = xN;
    r.Rho = rho;
    r.M = m;
    r.Vp = 50;
    r.In = 100;
    return r;
}

// A row counts as kept while its Ignored flag is 0.
bool Kept(const TKytral& data, int row)
{
    return data.Record(row)->Ignored == 0;
}

TEST(ComputeDifferences, DifferenceOfAPair)
{
    TKytralVorlex data;
    TQuintMesure& first = AddQuadrupole(data, 0, 1, 2, 3, 110, 12);
    first.Dev = 2;
    first.Mi[0] = 7, first.Mi[19] = 1;
    TQuintMesure& second = AddQuadrupole(data, 0, 1, 2, 3, 100, 10);
    second.Dev = 4;
    second.Mi[0] = 5, second.Mi[19] = 3;
    second.zA = 50;  // heights are not compared

    // The second survey starts at row 1.
    data.ComputeDifferences(Keep({true, true}), 1);

    // Rho becomes 100·(110 - 100)/100 = 10. M becomes the plain difference 12 - 10, and Dev the
    // mean of 2 and 4.
    EXPECT_FLOAT_EQ(first.Rho, 10.0f);
    EXPECT_FLOAT_EQ(first.M, 2.0f);
    EXPECT_EQ(first.Vp, 0.0f);
    EXPECT_EQ(first.In, 0.0f);
    EXPECT_EQ(first.Dev, 3.0f);
    // Windows are plain differences: 7 - 5 and 1 - 3.
    EXPECT_EQ(first.Mi[0], 2.0f);
    EXPECT_EQ(first.Mi[19], -2.0f);
    EXPECT_TRUE(Kept(data, 0));
    EXPECT_TRUE(data.FChanged[0]);
    // The partner in the second survey becomes ignored and unmarked.
    EXPECT_FALSE(Kept(data, 1));
    EXPECT_FALSE(data.FChanged[1]);
    EXPECT_EQ(second.Rho, 100.0f) << "the partner keeps its values";
}

TEST(ComputeDifferences, WhichRowsPair)
{
    const struct {
        const char* name;
        float xA, xB, xM, xN;  // of the second survey's row; the first's is 0 1 2 3 at y 0
        float y;
        int array;
        bool pairs;
    } cases[] = {
        {"same", 0, 1, 2, 3, 0, 0, true},
        {"within a millimetre", 0.0009f, 1, 2.0009f, 3, 0.0009f, 0, true},
        {"parallel line a millimetre away", 0, 1, 2, 3, 0.0011f, 0, false},
        {"shifted a millimetre along the line", 0.0011f, 1.0011f, 2.0011f, 3.0011f, 0, 0, false},
        {"other array", 0, 1, 2, 3, 0, 1, false},
        {"current pair swapped: same mid point and depth", 1, 0, 2, 3, 0, 0, true},
        {"one electrode off: mid point and depth still agree", 0, 1, 2, 3.0011f, 0, 0, true},
        {"elsewhere", 5, 6, 7, 8, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKytralVorlex data;
        AddQuadrupole(data, 0, 1, 2, 3, 110);
        TQuintMesure& later = AddQuadrupole(data, c.xA, c.xB, c.xM, c.xN, 100);
        later.yA = later.yB = later.yM = later.yN = c.y;
        later.ElArray = int16_t(c.array);
        data.ComputeDifferences(Keep({true, true}), 1);
        EXPECT_EQ(Kept(data, 0), c.pairs);
        EXPECT_EQ(data.Record(0)->Rho, c.pairs ? 10.0f : 110.0f);
        // Every second-survey row ends up rejected, whether it paired or not.
        EXPECT_FALSE(Kept(data, 1));
    }
}

TEST(ComputeDifferences, RepeatsOfTheFirstSurveyPairWithTheSecond)
{
    TKytralVorlex data;
    AddQuadrupole(data, 0, 1, 2, 3, 110);
    AddQuadrupole(data, 0, 1, 2, 3, 120);  // a repeat inside the first survey
    AddQuadrupole(data, 5, 6, 7, 8, 100);  // no partner
    AddQuadrupole(data, 0, 1, 2, 3, 100);
    AddQuadrupole(data, 0, 1, 2, 3, 50);   // a repeat inside the second survey
    // Rows 0 and 1 both pair with row 3, the first match in the second survey (120 against 100
    // gives 20). Row 2 has no partner, so it is rejected.
    data.ComputeDifferences(KeepAll(data), 3);

    EXPECT_TRUE(Kept(data, 0));
    EXPECT_FLOAT_EQ(data.Record(0)->Rho, 10.0f);
    EXPECT_TRUE(Kept(data, 1));
    EXPECT_FLOAT_EQ(data.Record(1)->Rho, 20.0f) << "against the second survey, not its own repeat";
    EXPECT_FALSE(Kept(data, 2));
    EXPECT_FALSE(Kept(data, 3));
    EXPECT_FALSE(Kept(data, 4));
}

TEST(ComputeDifferences, RejectedRowsTakeNoPart)
{
    TKytralVorlex data;
    AddQuadrupole(data, 0, 1, 2, 3, 110);
    AddQuadrupole(data, 5, 6, 7, 8, 110);
    AddQuadrupole(data, 0, 1, 2, 3, 100);  // not kept: no partner
    AddQuadrupole(data, 5, 6, 7, 8, 100);
    AddQuadrupole(data, 5, 6, 7, 8, 0);
    // Rows not kept neither pair nor serve as partners. Row 1 pairs with row 3, the first kept
    // match, and row 0 is rejected with its Rho untouched.
    data.ComputeDifferences(Keep({false, true, false, true, true}), 2);
    EXPECT_FALSE(Kept(data, 0));
    EXPECT_EQ(data.Record(0)->Rho, 110.0f);
    EXPECT_TRUE(Kept(data, 1));
    EXPECT_FLOAT_EQ(data.Record(1)->Rho, 10.0f);
    for (int row : {2, 3, 4})
        EXPECT_FALSE(Kept(data, row)) << row;
}

TEST(ComputeDifferences, SpecialValues)
{
    TKytralVorlex data;
    AddQuadrupole(data, 0, 1, 2, 3, 110, kSetAside);
    AddQuadrupole(data, 5, 6, 7, 8, 110, 12);
    AddQuadrupole(data, 0, 1, 2, 3, 100, 10);
    AddQuadrupole(data, 5, 6, 7, 8, 0, kSetAside);
    // A set-aside M on either side gives a set-aside result, and a partner Rho of 0 gives Rho 0.
    data.ComputeDifferences(KeepAll(data), 2);
    EXPECT_EQ(data.Record(0)->M, kSetAside) << "a set-aside value stays set aside";
    EXPECT_EQ(data.Record(1)->M, kSetAside);
    EXPECT_EQ(data.Record(1)->Rho, 0.0f) << "against a resistivity of 0";
}

TEST(ComputeDifferences, WithoutASecondSurveyEverythingIsRejected)
{
    // A start of -5 or 0 leaves no first survey; a start of 2 or 100 leaves no second one. Every
    // row is rejected.
    for (int start : {-5, 0, 2, 100}) {
        TKytralVorlex data;
        AddQuadrupole(data, 0, 1, 2, 3);
        AddQuadrupole(data, 0, 1, 2, 3);
        data.ComputeDifferences(KeepAll(data), start);
        EXPECT_FALSE(Kept(data, 0)) << start;
        EXPECT_FALSE(Kept(data, 1)) << start;
    }
}

TEST(ComputeDifferences, TwoWholeSurveys)
{
    // Rows share electrodes and mid-point x with many others, on their own
    // line and on the parallel ones; each must find its own position.
    const SurveyBuilder survey = SurveyBuilder().Electrodes(30, 2.0f).Levels(6).Lines(5, 4.0f);
    TKytralVorlex data;
    SurveyBuilder(survey).Rho(100.0f).M(10.0f).AppendTo(data);
    const int second = data.RecordCount();
    std::vector<TQuintMesure> later =
        SurveyBuilder(survey).M(4.0f).Each([](int row, TQuintMesure& r) { r.Rho = 100.0f + float(row); }).Records();
    // The second survey is reversed, so each row's partner lies at a different offset.
    std::reverse(later.begin(), later.end());
    for (const TQuintMesure& r : later)
        *data.AppendRecord() = r;

    data.ComputeDifferences(KeepAll(data), second);

    for (int i = 0; i < second; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Kept(data, i));
        const float partnerRho = 100.0f + float(i);
        // Partner i has Rho 100 + i, so Rho is 100·(100 - p)/p, and M is 10 - 4 = 6.
        EXPECT_EQ(data.Record(i)->Rho, 100.0f * (100.0f - partnerRho) / partnerRho);
        EXPECT_EQ(data.Record(i)->M, 6.0f);
    }
    for (int i = second; i < data.RecordCount(); ++i)
        ASSERT_FALSE(Kept(data, i)) << i;
}

}  // namespace
