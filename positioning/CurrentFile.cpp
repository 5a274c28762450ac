/*
 * Turns the bytes of a receiver current file into a padded sample series. In that series it finds,
 * for each pulse duration, trains of alternating current pulses with their start times and
 * amplitudes. ReadCurrentFile empties the five tables, and for an .IAB file ReadIabFile parses the
 * blocks through ReadIabSamples, then runs AnalyseCurrent once per duration. AnalyseCurrent scans
 * with FindPulseEdge, confirms each start with PulseStart and passes each confirmed train to
 * ExtractPulses, which appends to the table. The searches read past the last sample without bounds
 * checks, so Finish's zero tail must be in place first.
 */
#include "positioning/CurrentFile.h"

#include "common/PackedDate.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr qsizetype kBlockSize = 528;
constexpr qsizetype kHeadSize = 16;
// 528 - 16 leaves a 512-byte payload per block.
constexpr qsizetype kPayloadSize = kBlockSize - kHeadSize;
constexpr qsizetype kConfigurationSize = 188;
constexpr qsizetype kTimeOffset = 12;
// The most samples a block holds: items of one word each.
constexpr qsizetype kMostSamplesPerBlock = kPayloadSize / 8;
// Sample indexes stay well inside int, zero tail included.
constexpr qsizetype kMostSamples = std::numeric_limits<int>::max() / 2;
// An item's time is in hundredths of a second after its block's start: 150 hundredths is 1.5 s, or
// 150 / 8640000 of a day.
constexpr double kHundredthsPerDay = 8640000.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kEdgeThreshold = 1.92;

uint32_t Word(const char* at)
{
    return qFromLittleEndian<uint32_t>(at);
}

// The samples of one 'R' block, whose bytes run from block to end; false
// when an item inside the payload is cut short by the end of the file.
bool ReadSampleBlock(const char* block, const char* end, TCurrentSamples& samples)
{
    // An item's bits 4 to 7 give its word count and its bits 8 and up its time. For example, item
    // 0x9610 has one word, lies 150 hundredths after the start and takes 8 bytes. The loop ends
    // when no item head fits in the 512 bytes, when an item would overflow them, or when the item
    // count reaches the limit set by the latest item's size: 64 for one-word items.
    const double start = SecondsSince1990ToDateTime(int32_t(Word(block + kTimeOffset)));
    const char* payload = block + kHeadSize;
    qsizetype offset = 0;
    int items = 0;
    uint32_t words = 0;
    do {
        if (offset + 4 > kPayloadSize)
            break;
        if (end - payload < offset + 4)
            return false;
        const uint32_t item = Word(payload + offset);
        words = (item >> 4) & 0xF;
        const qsizetype itemSize = 4 + 4 * qsizetype(words);
        // An item that would run into the next block is not one of this block.
        if (offset + itemSize > kPayloadSize)
            break;
        if (end - payload < offset + itemSize)
            return false;
        // Only the first word becomes a sample; any further words are skipped by itemSize.
        if (words > 0) {
            float value;
            std::memcpy(&value, payload + offset + 4, sizeof value);
            samples.Append(value, start + double(item >> 8) / kHundredthsPerDay);
        }
        offset += itemSize;
        ++items;
    } while (items < int(kPayloadSize / (4 * qsizetype(words) + 4)));
    return true;
}

// The second difference a - 2b + c. For example, 1, 0, -1 gives 0, and 1, 1, -1 gives -2.
double Square(float a, float b, float c)
{
    return double(a) - 2.0 * double(b) + double(c);
}

// Sum over the four samples from i of v[j] - 2 v[j + 2b] + v[j + 4b].
double EdgeSum(const float* v, int i, int b)
{
    // This reads as far as v[i + 3 + 4b], which can lie in the zero tail.
    double sum = 0.0;
    for (int j = i; j < i + 4; ++j)
        sum += Square(v[j], v[j + 2 * b], v[j + 4 * b]);
    return sum;
}

}  // namespace

int PulseDuration::IndexOfTime(float milliseconds)
{
    // NaN, the infinities and values of 1e9 or more are rejected before the int conversion. The
    // time is truncated: 1000.7 gives 1000, so p = 1, but 999.9 gives 999, so -1.
    if (!(std::abs(milliseconds) < 1e9f))
        return -1;
    const int time = int(milliseconds);
    for (int p = 0; p < kCount; ++p) {
        if (time == Milliseconds(p))
            return p;
    }
    return -1;
}

// The kZeroHead zeros make Values()[-3] to Values()[-1] read 0.
TCurrentSamples::TCurrentSamples() : m_values(std::size_t(kZeroHead), 0.0f) {}

void TCurrentSamples::Reserve(std::size_t count)
{
    m_values.reserve(std::size_t(kZeroHead) + count + std::size_t(kZeroTail));
    m_times.reserve(count);
}

void TCurrentSamples::Append(float value, double time)
{
    m_values.push_back(value);
    m_times.push_back(time);
}

void TCurrentSamples::Finish()
{
    // This must follow the last Append. With b = 800 at p = 4 the tail is 4 * 800 + 16 = 3216
    // zeros.
    m_values.resize(std::size_t(kZeroHead) + m_times.size() + std::size_t(kZeroTail), 0.0f);
}

double TCurrentSamples::Time(int index) const
{
    // This needs at least one sample. A negative index steps back at 100 per second: -3 gives the
    // first time minus 3 / 8640000 day.
    if (index < 0)
        return m_times.front() + double(index) / kHundredthsPerDay;
    return m_times[std::size_t(index)];
}

std::optional<TCurrentSamples> ReadIabSamples(QByteArrayView bytes)
{
    TCurrentSamples samples;
    // The + 1 counts a last, partial block. The total is capped by kMostSamples.
    const qsizetype blocks = bytes.size() / kBlockSize + 1;
    samples.Reserve(std::size_t(std::min(blocks * kMostSamplesPerBlock, kMostSamples)));
    const char* end = bytes.data() + bytes.size();
    // A trailing piece shorter than a head is not read.
    for (qsizetype start = 0; bytes.size() - start >= kHeadSize; start += kBlockSize) {
        const char* block = bytes.data() + start;
        if (block[0] == 'C') {
            if (bytes.size() - start < kHeadSize + kConfigurationSize)
                return std::nullopt;
        } else if (block[0] == 'R') {
            // Past the cap the reading stops, but the samples read so far are kept.
            if (samples.Count() > kMostSamples - kMostSamplesPerBlock)
                break;
            if (!ReadSampleBlock(block, end, samples))
                return std::nullopt;
        }
    }
    samples.Finish();
    return samples;
}

bool ReadIabFile(TPulseTables& tables, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::optional<TCurrentSamples> samples;
    const qint64 size = file.size();
    // An empty file, or one that cannot be mapped, is read with readAll instead. An empty file
    // yields no samples and five empty tables, and still returns true.
    if (uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
        samples = ReadIabSamples(QByteArrayView(reinterpret_cast<const char*>(mapped), qsizetype(size)));
        file.unmap(mapped);
    } else {
        samples = ReadIabSamples(file.readAll());
    }
    if (!samples)
        return false;
    for (int p = 0; p < PulseDuration::kCount; ++p)
        AnalyseCurrent(*samples, p, tables[std::size_t(p)]);
    return true;
}

void ReadCurrentFile(TPulseTables& tables, const QString& fileName)
{
    for (TPulseTable& table : tables)
        table.clear();
    // For example, "iab " becomes "IAB". ReadIabFile's result is not checked, so a failed read
    // leaves the tables empty because they were cleared first.
    const QString suffix = QFileInfo(fileName).suffix().trimmed().toUpper();
    if (suffix == QLatin1String("IAB"))
        ReadIabFile(tables, fileName);
}

double FindPulseEdge(TSampleView v, int a, int b, int& position)
{
    double best = 0.0;
    position = -1;
    if (b == 0)
        return -1.0;
    // Candidates from the end of the samples on read only the zero tail:
    // they score nothing, so the scan ends there.
    const int candidates = std::max(v.available, 0);
    // Windows are b samples apart, and each window tests the 2b starts from its own. With b = 50
    // and a = 1000 this gives w = 0, 50, ... 650. d is the edge at i; e and f are how far it
    // exceeds the edges 8 and 12 samples later. Both must exceed d / 2.
    for (int w = 0; w < a - 6 * b - 16 && w < candidates; w += b) {
        for (int i = w; i < std::min(w + 2 * b, candidates); ++i) {
            const double d = std::abs(EdgeSum(v.values, i, b));
            const double e = d - std::abs(EdgeSum(v.values, i + 8, b));
            const double f = d - std::abs(EdgeSum(v.values, i + 12, b));
            const double g = d / 2.0;
            if (e > g && f > g && e + f > best) {
                best = e + f;
                position = i + 3;
            }
        }
        // The threshold is checked only after each whole window. The returned position lies b past
        // the best i + 3. Without a success, position keeps that best i + 3 and the result is -1.
        if (best > kEdgeThreshold) {
            position += b;
            return best;
        }
    }
    return -1.0;
}

double PulseStart(TSampleView v, int a, int b, int& position)
{
    int found = -1;
    const double score = FindPulseEdge(v, a, b, found);
    if (found < 0)
        return -1.0;
    // A start found after b samples is shifted back by 2b. With b = 50, 101 becomes 1 and is
    // accepted, while 53 becomes -47 and is rejected.
    if (found > b)
        found -= 2 * b;
    if (found >= 4 || found < -3)
        return -1.0;
    position = found;
    return score;
}

int ExtractPulses(TSampleView v, const TCurrentSamples& samples, int base, int m, int p, TPulseTable& table)
{
    const int b = PulseDuration::Samples(p);
    const int s0 = PulseDuration::AmplitudeStart(p);
    int pulses = 0;
    int o = 0;
    int result = base;
    int s = 0;
    while (s < m - 6 * b) {
        if (PulseStart(v.From(s), m - o, b, o) < 0.0)
            break;
        s += o;
        int next = 0;
        // Each pulse also needs the next one, 2b later, to be found; otherwise the train ends.
        if (PulseStart(v.From(s + 2 * b), m - o - 2 * b, b, next) < 0.0 || s >= m - 6 * b)
            break;
        // Pulses alternate in sign, so the factor makes every amplitude come out with the same
        // sign.
        const double sign = pulses % 2 == 0 ? 1.0 : -1.0;
        ++pulses;
        double sum = 0.0;
        int count = 0;
        // For p = 0, with b = 50 and s0 = 28, pos runs from s + 26 to s + 41, which is 16 terms.
        // The values +A, -A, +A at pos, pos + 2b and pos + 4b give (A + 2A + A) / 4 = A. The next
        // pulse's values -A, +A, -A give -A, which the factor turns into A.
        for (int pos = s + s0 - 2; pos < s + b - 8; ++pos, ++count)
            sum += Square(v.values[pos], v.values[pos + 2 * b], v.values[pos + 4 * b]) / 4.0;
        table.push_back({samples.Time(base + s), float(sign * sum / count)});
        result = s + base + 6 * b;
        s += 2 * b;
    }
    return result;
}

void AnalyseCurrent(const TCurrentSamples& samples, int p, TPulseTable& table)
{
    table.clear();
    const int n = samples.Count();
    const int b = PulseDuration::Samples(p);
    // At p = 4 this needs 8 * 800 + 16 = 6416 samples.
    if (n < 8 * b + 16)
        return;
    const TSampleView all{samples.Values(), n};
    int s = 0;
    while (true) {
        int o = -1;
        const double r = FindPulseEdge(all.From(s), n - s, b, o);
        // From a later start the search sees the same candidates, fewer of
        // them, and a few past them too near the end to hold a pulse train:
        // nothing more can be found.
        if (r < 0.0)
            break;
        if (o == 2 * b)
            o = 0;
        s += o;
        if (o >= 0) {
            int start = 0;
            const double q = PulseStart(all.From(s), n - s - o, b, start);
            // The edge, seen again from its own start, must score close to the first search. For r
            // = 4 this means q must lie between 2 and 6.
            if (0.5 * r < q && q < 1.5 * r) {
                const int e = ExtractPulses(all.From(s), samples, s, n - s, p, table);
                // The scan resumes after the train, and stops when the train ends within 10b of
                // the end.
                s = std::max(s, e);
                if (e > n - 10 * b)
                    break;
            }
        }
        s += b;
        if (s >= n - 8 * b + 16)
            break;
    }
}

double MatchCurrent(const TPulseTable& table, double t, int stack, int p)
{
    // The durations work out, in seconds, as p = 1: tolerance 1 s and spacing 2 s; p = 3: 5 s and
    // 8 s; p = 4: 11 s and 16 s.
    const double tolerance = PulseDuration::ToleranceSeconds(p) / kSecondsPerDay;
    const double spacing = PulseDuration::SpacingSeconds(p) / kSecondsPerDay;
    for (std::size_t first = 0; first < table.size(); ++first) {
        if (!(std::abs(t - table[first].Time) <= tolerance))
            continue;
        double sum = 0.0;
        int summed = 0;
        for (std::size_t e = first; e < table.size() && summed < stack; ++e) {
            if (!(std::abs(t + summed * spacing - table[e].Time) <= tolerance))
                break;
            sum += double(table[e].Amplitude);
            ++summed;
        }
        // The first table entry within the tolerance of t decides the result. Summing stops at the
        // first pulse that is off its expected time t + k * spacing. For p = 1, t, t + 2 s and t +
        // 4 s must each be matched within 1 s.
        return summed > 0 ? std::abs(sum / summed) : -1.0;
    }
    return -1.0;
}
