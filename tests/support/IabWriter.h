#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// Receiver current files (".iab") written from their layout: 528-byte
// blocks of a 16-byte head (type at 0, start in seconds since 1990 at 12) and
// a payload; an 'R' payload holds items of a word (bits 4-7: the words that
// follow, bits 8-31: hundredths of a second after the block's start) and
// their words, the first a float sample.
namespace Iab {

inline constexpr int kBlockSize = 528;
inline constexpr int kPayloadSize = 512;

// One item: its word and `words` words, the first the sample.
QByteArray Item(uint32_t hundredths, float sample, int words = 1);
// A block of the type; the payload padded with zeros (or cut) to 512 bytes.
QByteArray Block(char type, uint32_t seconds, const QByteArray& payload = {});
// Samples taken 100 a second from startSeconds on: 'R' blocks of 64 items of
// one word each.
QByteArray SampleBlocks(uint32_t startSeconds, const std::vector<float>& samples);

// A square wave of pulses of pulseSamples samples: lead zeros, then pulses of
// +current, -current, ... each followed by a pause of zeros as long as the pulse.
std::vector<float> SquareWave(int pulseSamples, float current, int pulses, int leadSamples);

}  // namespace Iab
