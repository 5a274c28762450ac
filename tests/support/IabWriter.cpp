/*
 * Builds the bytes of receiver current files for tests, with every word written little-endian.
 * Item packs one item's head word and its following words. Block puts a 16-byte head in front of a
 * payload padded or cut to the payload size. SampleBlocks splits a 100-per-second sample series,
 * such as one from SquareWave, into 'R' blocks whose items are timed from each block's start
 * second.
 */
#include "tests/support/IabWriter.h"

#include <QtEndian>
#include <cstring>

namespace Iab {

namespace {

void AppendWord(QByteArray& bytes, uint32_t word)
{
    char le[4];
    qToLittleEndian(word, le);
    bytes.append(le, 4);
}

}  // namespace

QByteArray Item(uint32_t hundredths, float sample, int words)
{
    QByteArray bytes;
    // Hundredths sit in bits 8-31, so only their low 24 bits survive the shift; only the low four
    // bits of words reach the head word.
    AppendWord(bytes, (hundredths << 8) | (uint32_t(words & 0xF) << 4));
    if (words > 0) {
        uint32_t bits;
        std::memcpy(&bits, &sample, sizeof bits);
        AppendWord(bytes, bits);
        // After the sample come words - 1 zero words; with words 0 or less only the head word is
        // written.
        bytes.append(QByteArray(4 * (words - 1), '\0'));
    }
    return bytes;
}

QByteArray Block(char type, uint32_t seconds, const QByteArray& payload)
{
    // The 12 zero bytes keep the type at byte 0, and the appended seconds word lands at bytes
    // 12-15, which makes the 16-byte head.
    QByteArray block(12, '\0');
    block[0] = type;
    AppendWord(block, seconds);
    QByteArray body = payload.left(kPayloadSize);
    body.append(QByteArray(kPayloadSize - body.size(), '\0'));
    return block + body;
}

QByteArray SampleBlocks(uint32_t startSeconds, const std::vector<float>& samples)
{
    QByteArray file;
    // Each one-word item takes two words (head and sample), so 512 / 8 = 64 items fit in a block.
    const std::size_t perBlock = kPayloadSize / 8;
    for (std::size_t first = 0; first < samples.size(); first += perBlock) {
        const uint32_t firstHundredth = uint32_t(first);
        // At 100 samples a second a sample's index equals its hundredths since startSeconds. For
        // example, the block starting at index 128 starts one second later, and its item 128 gets
        // hundredths 128 - 100 = 28.
        const uint32_t seconds = startSeconds + firstHundredth / 100;
        QByteArray payload;
        for (std::size_t k = first; k < std::min(first + perBlock, samples.size()); ++k)
            payload += Item(uint32_t(k) - (seconds - startSeconds) * 100, samples[k]);
        file += Block('R', seconds, payload);
    }
    return file;
}

std::vector<float> SquareWave(int pulseSamples, float current, int pulses, int leadSamples)
{
    std::vector<float> samples(std::size_t(leadSamples), 0.0f);
    for (int k = 0; k < pulses; ++k) {
        samples.insert(samples.end(), std::size_t(pulseSamples), k % 2 == 0 ? current : -current);
        samples.insert(samples.end(), std::size_t(pulseSamples), 0.0f);
    }
    return samples;
}

}  // namespace Iab
