#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The receiver's current file (".iab"): 528-byte blocks, each a 16-byte head
// (type, then the block's start in seconds since 1990 at byte 12) and a
// payload. 'R' blocks carry samples of the transmitted current at 100 per
// second, 'C' blocks the receiver's configuration; others are passed over.
// From the samples come the current pulses of each pulse duration, and from
// those the mean current a measurement row saw.

// The five pulse durations, index p = 0 .. 4: 500, 1000, 2000, 4000 and 8000 ms.
namespace PulseDuration {
inline constexpr int kCount = 5;
inline constexpr std::array<int, kCount> kAmplitudeStart = {28, 58, 126, 262, 534};

constexpr int Milliseconds(int p) { return 500 << p; }
// Samples in one pulse.
constexpr int Samples(int p) { return 50 << p; }
// Where the amplitude window starts, in samples after the pulse's start.
constexpr int AmplitudeStart(int p) { return kAmplitudeStart[std::size_t(p)]; }
// How far a pulse may be from the time expected of it, whole seconds.
constexpr int ToleranceSeconds(int p) { return Milliseconds(p) / 667; }
// From one pulse to the next (of the other sign): two pulse durations.
constexpr int SpacingSeconds(int p) { return 2 * Milliseconds(p) / 1000; }
// The index of a row's Time (ms, truncated); -1 for a time that is no pulse duration.
int IndexOfTime(float milliseconds);
}  // namespace PulseDuration

// The samples of a current file in file order, with their times (platform
// date-time). A pulse search reads a few samples before the first and, for as
// far as the longest duration looks, past the last: those read as 0, and a
// time before the first sample follows the rate of 100 samples a second.
class TCurrentSamples {
public:
    static constexpr int kZeroHead = 3;
    static constexpr int kZeroTail = 4 * PulseDuration::Samples(PulseDuration::kCount - 1) + 16;

    TCurrentSamples();
    void Reserve(std::size_t count);
    void Append(float value, double time);
    // Ends the reading: the zero tail goes after the samples. A search needs it.
    void Finish();

    int Count() const { return int(m_times.size()); }
    // The first sample; kZeroHead zeros before it.
    const float* Values() const { return m_values.data() + kZeroHead; }
    double Time(int index) const;

private:
    std::vector<float> m_values;
    std::vector<double> m_times;
};

// The samples from one index on: available of them, with the zeros around.
struct TSampleView {
    const float* values = nullptr;
    int available = 0;

    TSampleView From(int offset) const { return {values + offset, available - offset}; }
};

struct TPulse {
    double Time = 0.0;  // start of the pulse, platform date-time
    float Amplitude = 0.0f;
};
using TPulseTable = std::vector<TPulse>;
using TPulseTables = std::array<TPulseTable, PulseDuration::kCount>;

// The samples of a file's bytes; nothing when an item, its words or a
// configuration payload is cut short. Every item is read inside its block's
// payload, and an item without words carries no sample.
std::optional<TCurrentSamples> ReadIabSamples(QByteArrayView bytes);

// Reads the samples of the file and builds the five tables; false (and no
// table) when it cannot be opened or is cut short.
bool ReadIabFile(TPulseTables& tables, const QString& fileName);
// Empties the tables, then reads a file whose suffix, upper-cased and
// trimmed, is ".IAB"; any other file is not read.
void ReadCurrentFile(TPulseTables& tables, const QString& fileName);

// The pulse search over a signal of a samples with pulses of b samples: a
// score above 1.92 with the position of the pulse that follows the best
// falling edge, or -1 (the position then the best edge, -1 when none scored).
double FindPulseEdge(TSampleView v, int a, int b, int& position);
// FindPulseEdge, accepted only for a pulse starting within -3 .. 3 samples
// of v (or 2b later); -1 otherwise.
double PulseStart(TSampleView v, int a, int b, int& position);
// The pulses of one train of duration p, from the start of v (sample base of
// the file) on: each appended with its amplitude. Returns the sample after
// the last pulse's reference window, base when none was found.
int ExtractPulses(TSampleView v, const TCurrentSamples& samples, int base, int m, int p, TPulseTable& table);
// The table of pulse duration p over all the samples.
void AnalyseCurrent(const TCurrentSamples& samples, int p, TPulseTable& table);

// The mean amplitude of stack pulses of duration p starting at t (platform
// date-time), each within the tolerance of its expected time; -1 when none
// starts there.
double MatchCurrent(const TPulseTable& table, double t, int stack, int p);
