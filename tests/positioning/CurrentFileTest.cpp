/*
 * Tests reading current samples from .iab files and turning them into tables of pulses. A file is
 * a chain of blocks, each a 16-byte head and a payload. Items in 'R' blocks hold a hundredths
 * offset, a float sample and extra words; ReadIabSamples gathers these into TCurrentSamples with
 * times counted in days. ReadIabFile fills one TPulseTable per pulse duration, AnalyseCurrent
 * builds one table from samples, and MatchCurrent averages a stack of pulses near a given time.
 * The Iab and QuintEncoder helpers build the byte streams, and Write stores them in the fixture's
 * temporary directory.
 */
#include "positioning/CurrentFile.h"

#include "common/PackedDate.h"
#include "tests/support/IabWriter.h"
#include "tests/support/TestFiles.h"
#include "tests/support/QuintEncoder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr uint32_t kStart = 1000000000;  // 2021-09-09 01:46:40
// Times are counted in days, so one second is 1/86400 of a day.
constexpr double kSecond = 1.0 / 86400.0;
constexpr float kCurrent = 2.5f;

double StartTime()
{
    return SecondsSince1990ToDateTime(int32_t(kStart));
}

// Copies the samples' values into a vector so that whole sequences compare with EXPECT_EQ.
std::vector<float> SampleValues(const TCurrentSamples& samples)
{
    return {samples.Values(), samples.Values() + samples.Count()};
}

class CurrentFileTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) { return WriteTestFile(m_dir, name, bytes); }

    QTemporaryDir m_dir;
};

// A train of twelve pulses of each duration after 2T of quiet. The search
// scores where a current ends and places the next pulse one pulse length
// later, at the first four-sample sum clear of that end: 5 samples (50 ms)
// before the pulse. A pulse's amplitude is v - 2 v(+2T) + v(+4T) over 4, so the
// last two pulses only serve the ones before them: ten pulses, each +-I made
// positive by the alternating sign, 2T apart.
TEST_F(CurrentFileTest, EachDurationFindsItsPulses)
{
    for (int p = 0; p < PulseDuration::kCount; ++p) {
        const int b = PulseDuration::Samples(p);
        SCOPED_TRACE(PulseDuration::Milliseconds(p));
        // SquareWave is given the pulse length b, the current, 12 pulses and a 2b lead.
        const QByteArray train = Iab::SampleBlocks(kStart, Iab::SquareWave(b, kCurrent, 12, 2 * b));
        const QString path = Write(QStringLiteral("train%1.iab").arg(p), train);
        TPulseTables tables;
        ASSERT_TRUE(ReadIabFile(tables, path));
        const TPulseTable& table = tables[std::size_t(p)];
        ASSERT_EQ(table.size(), 10u);
        for (std::size_t k = 0; k < table.size(); ++k) {
            // One sample is a hundredth of a second, so pulse k is expected at (2b(k + 1) − 5)/100
            // s. If b were 50, pulse 0 would fall at 0.95 s and pulse 1 at 1.95 s.
            const double expected = StartTime() + (2.0 * b * (1.0 + double(k)) - 5.0) / 100.0 * kSecond;
            EXPECT_NEAR(table[k].Time, expected, 1e-3 * kSecond) << k;
            EXPECT_NEAR(table[k].Amplitude, kCurrent, 1e-3) << k;
        }
    }
}

TEST_F(CurrentFileTest, TooFewSamplesForADurationGiveNoPulse)
{
    // 8 pulse lengths and 16 samples are the least a search needs.
    TPulseTables tables;
    // Four pulses of duration 4 with no lead give fewer samples than 8b + 16. The file still
    // reads, but its table stays empty.
    const int b = PulseDuration::Samples(4);
    const QString path = Write(QStringLiteral("short.iab"), Iab::SampleBlocks(kStart, Iab::SquareWave(b, 1.0f, 4, 0)));
    ASSERT_TRUE(ReadIabFile(tables, path));
    EXPECT_TRUE(tables[4].empty());
}

TEST_F(CurrentFileTest, SamplesComeFromTheItemsOfSampleBlocks)
{
    // Concatenates encoded items into one payload.
    const auto items = [](std::initializer_list<QByteArray> list) {
        QByteArray payload;
        for (const QByteArray& item : list)
            payload += item;
        return payload;
    };
    // Seven items of 15 words and eight of one word carry the samples 0 to 14. The next block's 42
    // must follow at once, so nothing past this payload is read as an item.
    QByteArray fullOfWideItems;
    for (int i = 0; i < 7; ++i)
        fullOfWideItems += Iab::Item(uint32_t(i), float(i), 15);
    for (int i = 7; i < 15; ++i)
        fullOfWideItems += Iab::Item(uint32_t(i), float(i), 1);
    // Sixty-three one-word items, then a two-word item that, as the case says, runs past the
    // payload; only the 63 ones are returned.
    QByteArray lastItemTooLong;
    for (int i = 0; i < 63; ++i)
        lastItemTooLong += Iab::Item(uint32_t(i), 1.0f);
    lastItemTooLong += Iab::Item(63, 9.0f, 2);

    struct Case {
        const char* what;
        QByteArray file;
        std::vector<float> values;
    };
    const Case cases[] = {
        {"hundredths after the block's start",
         Iab::Block('R', kStart, items({Iab::Item(0, 1.5f), Iab::Item(250, -2.0f)})) +
             Iab::Block('R', kStart + 1, Iab::Item(0, 3.0f)),
         {1.5f, -2.0f, 3.0f}},
        {"an item without words is no sample",
         Iab::Block('R', kStart, items({Iab::Item(0, 1.0f), Iab::Item(1, 7.0f, 0), Iab::Item(2, 2.0f)})),
         {1.0f, 2.0f}},
        {"words after the sample are passed over",
         Iab::Block('R', kStart, items({Iab::Item(0, 4.0f, 3), Iab::Item(1, 5.0f, 2)})),
         {4.0f, 5.0f}},
        {"the count of items of one word follows the last item read: nothing past the payload",
         Iab::Block('R', kStart, fullOfWideItems) + Iab::Block('R', kStart + 1, Iab::Item(0, 42.0f)),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 42.0f}},
        {"an item that would run past the payload is not read",
         Iab::Block('R', kStart, lastItemTooLong), std::vector<float>(63, 1.0f)},
        {"configuration and other blocks carry no sample",
         Iab::Block('C', kStart) + Iab::Block('X', kStart, Iab::Item(0, 3.0f)) +
             Iab::Block('R', kStart, Iab::Item(0, 6.0f)),
         {6.0f}},
        {"a download's block dump",
         QuintEncoder::BlockDump({QuintEncoder::Sample(0), QuintEncoder::Sample(1)}), {}},
        {"a head cut short ends the file", Iab::Block('R', kStart, Iab::Item(0, 1.0f)) + QByteArray("R\0\0", 3),
         {1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case, the block dump without samples included, must parse; it just yields a
        // different sample list.
        const std::optional<TCurrentSamples> samples = ReadIabSamples(c.file);
        ASSERT_TRUE(samples.has_value());
        // The zeros after the items are items without words.
        EXPECT_EQ(SampleValues(*samples), c.values);
    }
}

TEST_F(CurrentFileTest, SampleTimesAddHundredthsToTheBlockStart)
{
    const std::optional<TCurrentSamples> samples =
        ReadIabSamples(Iab::Block('R', kStart, Iab::Item(0, 1.0f) + Iab::Item(250, 2.0f)));
    ASSERT_TRUE(samples.has_value());
    ASSERT_GE(samples->Count(), 2);
    EXPECT_EQ(samples->Time(0), StartTime());
    EXPECT_NEAR(samples->Time(1), StartTime() + 2.5 * kSecond, 1e-6 * kSecond);
}

TEST_F(CurrentFileTest, AFileCutShortGivesNothing)
{
    // The head takes 16 bytes and this block's first item 8, so 16 + 8 ends right after it. The
    // cuts fall inside the second item, between items, right after the head or inside a
    // configuration payload, and each one fails the whole read.
    const QByteArray block = Iab::Block('R', kStart, Iab::Item(0, 1.0f) + Iab::Item(1, 2.0f));
    struct Case {
        const char* what;
        QByteArray file;
    };
    const Case cases[] = {
        {"inside an item's word", block.left(16 + 8 + 2)},
        {"inside an item's sample", block.left(16 + 8 + 6)},
        {"between two items", block.left(16 + 8)},
        {"a sample block without its payload", block.left(16)},
        {"inside a configuration payload", Iab::Block('C', kStart).left(16 + 187)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadIabSamples(c.file).has_value());
        TPulseTables tables;
        // The seeded entry shows that a failed read leaves the tables as they were.
        tables[0].push_back({1.0, 1.0f});
        EXPECT_FALSE(ReadIabFile(tables, Write(QStringLiteral("cut.iab"), c.file)));
        EXPECT_EQ(tables[0].size(), 1u) << "no table is built";
    }
    // A configuration payload is 188 bytes, not a whole block.
    EXPECT_TRUE(ReadIabSamples(Iab::Block('C', kStart).left(16 + 188)).has_value());
}

TEST_F(CurrentFileTest, OnlyIabFilesAreRead)
{
    // Pulses of 100 samples fill table 1. The extension test ignores case, and names without .iab
    // end with table 1 emptied of its seeded entry.
    const QByteArray train = Iab::SampleBlocks(kStart, Iab::SquareWave(100, kCurrent, 12, 200));
    struct Case {
        QString name;
        std::size_t pulses;
    };
    const Case cases[] = {
        {QStringLiteral("train.iab"), 10},
        {QStringLiteral("TRAIN.IAB"), 10},
        {QStringLiteral("train.txt"), 0},
        {QStringLiteral("train"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TPulseTables tables;
        tables[1].push_back({1.0, 1.0f});
        ReadCurrentFile(tables, Write(c.name, train));
        EXPECT_EQ(tables[1].size(), c.pulses);
    }
    TPulseTables tables;
    // A missing file leaves every table empty, and ReadIabFile reports it as false.
    ReadCurrentFile(tables, m_dir.filePath(QStringLiteral("missing.iab")));
    EXPECT_FALSE(ReadIabFile(tables, m_dir.filePath(QStringLiteral("missing.iab"))));
    for (const TPulseTable& table : tables)
        EXPECT_TRUE(table.empty());
}

// The Part's loop goes on after a start from which no pulse is found; it stops
// there. The tables must not differ.
TPulseTable AnalyseWithoutStop(const TCurrentSamples& samples, int p)
{
    TPulseTable table;
    const int n = samples.Count();
    const int b = PulseDuration::Samples(p);
    // Below 8b + 16 samples no search is made, as in TooFewSamplesForADurationGiveNoPulse.
    if (n < 8 * b + 16)
        return table;
    const TSampleView all{samples.Values(), n};
    int s = 0;
    while (true) {
        int o = -1;
        // FindPulseEdge scores where a current ends from s and returns an offset o, -1 when none
        // is found; an offset of exactly 2b counts as 0.
        const double r = FindPulseEdge(all.From(s), n - s, b, o);
        if (o == 2 * b)
            o = 0;
        s += o;
        if (o >= 0) {
            int start = 0;
            const double q = PulseStart(all.From(s), n - s - o, b, start);
            // A start is taken only when PulseStart's score q lies between half and one and a half
            // times the edge score r.
            if (0.5 * r < q && q < 1.5 * r) {
                const int e = ExtractPulses(all.From(s), samples, s, n - s, p, table);
                // Extraction may run past s; the scan resumes at its end and stops once that end
                // is within 10b of the last sample.
                s = std::max(s, e);
                if (e > n - 10 * b)
                    break;
            }
        }
        // The scan moves on one pulse length and ends when s reaches n − 8b + 16.
        s += b;
        if (s >= n - 8 * b + 16)
            break;
    }
    return table;
}

TEST_F(CurrentFileTest, StoppingWhereNothingIsFoundKeepsTheTables)
{
    // The fixed seed makes the twelve trials the same on every run.
    std::mt19937 random(68);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::size_t pulses = 0;
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        // Trains of assorted durations and currents, quiet or noisy gaps, and
        // a noisy or a quiet end.
        std::vector<float> signal;
        // Trials 0, 3, 6 and 9 are quiet; the others get noise of 0.02 × trial, 0.1 for trial 5.
        const float noiseLevel = trial % 3 == 0 ? 0.0f : 0.02f * float(trial);
        for (int train = 0; train < 3; ++train) {
            // Each train has duration 0 to 2, a current from 0.5 to 4.4, 4 to 11 pulses and a lead
            // of 0 to 699 samples; 0 to 899 samples of quiet follow the trains.
            const int b = PulseDuration::Samples(int(random() % 3));
            const std::vector<float> wave = Iab::SquareWave(b, 0.5f + float(random() % 40) / 10.0f,
                                                            4 + int(random() % 8), int(random() % 700));
            signal.insert(signal.end(), wave.begin(), wave.end());
        }
        signal.resize(signal.size() + std::size_t(random() % 900), 0.0f);
        for (float& v : signal)
            v += noiseLevel * noise(random);
        TCurrentSamples samples;
        for (std::size_t i = 0; i < signal.size(); ++i)
            samples.Append(signal[i], double(i));
        samples.Finish();
        for (int p = 0; p < 3; ++p) {
            TPulseTable table;
            AnalyseCurrent(samples, p, table);
            const TPulseTable reference = AnalyseWithoutStop(samples, p);
            ASSERT_EQ(table.size(), reference.size()) << p;
            pulses += table.size();
            for (std::size_t k = 0; k < table.size(); ++k) {
                // Exact equality is required, so the stopping loop must give bit-identical times
                // and amplitudes.
                EXPECT_EQ(table[k].Time, reference[k].Time);
                EXPECT_EQ(table[k].Amplitude, reference[k].Amplitude);
            }
        }
    }
    // The signals hold pulses to find.
    EXPECT_GT(pulses, 100u);
}

// Pulses of 2000 ms from D + 16 s on, 4 s apart, amplitudes 1, 2, 3 ...
TPulseTable Train(double first, int count, double spacingSeconds = 4.0)
{
    TPulseTable table;
    for (int k = 0; k < count; ++k)
        table.push_back({first + k * spacingSeconds * kSecond, float(k + 1)});
    return table;
}

TEST_F(CurrentFileTest, MatchingTakesTheMeanOfStackPulses)
{
    const double d = StartTime();
    struct Case {
        const char* what;
        TPulseTable table;
        double t;
        int stack;
        int p;
        double expected;
    };
    const double t = d + 16.0 * kSecond;
    TPulseTable withGap = Train(t, 6);
    // The third pulse is moved 2.5 s off its 4 s step.
    withGap[2].Time += 2.5 * kSecond;
    const TPulseTable negative = {{t, -2.0f}, {t + 4 * kSecond, -4.0f}};
    // Four pulses from t give (1 + 2 + 3 + 4)/4 = 2.5. From t − 1 s, the train starting at t − 4 s
    // first matches with the pulse at t: (2 + 3)/2 = 2.5. The gap stops at (1 + 2)/2 = 1.5, three
    // pulses give 2.0, and −2 and −4 give 3.0. For duration 2 a first pulse 1.9 s away matches and
    // one 2.1 s away doesn't; for duration 0 a pulse even 10 ms off fails. A failed match gives
    // -1.
    const Case cases[] = {
        {"four pulses from t", Train(t, 6), t, 4, 2, 2.5},
        {"the first within 2 s early", Train(t - 1.9 * kSecond, 6), t, 4, 2, 2.5},
        {"the first within 2 s late", Train(t + 1.9 * kSecond, 6), t, 4, 2, 2.5},
        {"more than 2 s off", Train(t + 2.1 * kSecond, 6), t, 4, 2, -1.0},
        {"the first that matches starts the mean", Train(t - 4.0 * kSecond, 6), t - 1.0 * kSecond, 2, 2, 2.5},
        {"a pulse off its place ends the mean", withGap, t, 4, 2, 1.5},
        {"fewer pulses than the stack", Train(t, 3), t, 4, 2, 2.0},
        {"the mean is made positive", negative, t, 2, 2, 3.0},
        {"a stack of 0", Train(t, 6), t, 0, 2, -1.0},
        {"500 ms: the exact time", Train(t, 3, 1.0), t, 3, 0, 2.0},
        {"500 ms: 10 ms off", Train(t + 0.01 * kSecond, 3, 1.0), t, 3, 0, -1.0},
        {"no pulse", {}, t, 4, 2, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(MatchCurrent(c.table, c.t, c.stack, c.p), c.expected, 1e-9);
    }
}

TEST(PulseDuration, TimesOfRowsChooseADuration)
{
    // Durations 500, 1000, 2000, 4000 and 8000 ms map to 0 to 4, slightly larger times still
    // match, and 0, 250 and 16000 map to -1. Duration 0 allows no seconds of tolerance and
    // duration 4 allows 11.
    const std::pair<float, int> cases[] = {{500.0f, 0},   {1000.9f, 1}, {2000.0f, 2}, {4000.0f, 3},
                                           {8000.5f, 4}, {0.0f, -1},   {250.0f, -1}, {16000.0f, -1}};
    for (const auto& [time, index] : cases)
        EXPECT_EQ(PulseDuration::IndexOfTime(time), index) << time;
    EXPECT_EQ(PulseDuration::ToleranceSeconds(0), 0);
    EXPECT_EQ(PulseDuration::ToleranceSeconds(4), 11);
}

}  // namespace
