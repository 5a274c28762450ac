#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

// The bytes the current-generation instrument stores and sends, built from
// the values as the instrument holds them. Written from the byte tables alone,
// apart from the program's decoder, so the two do not share a mistake.
struct QuintReading {
    QByteArray name = "Line1";  // at most 12 bytes are stored
    uint32_t status = 0;
    int32_t arrayCode = 1;
    uint16_t time = 0;  // units of 10 ms
    uint16_t mdly = 0;
    std::array<uint16_t, 20> windowTimes{};
    float latitude = 0, longitude = 0;
    // x, y, z of A, B, M, N; the version 1 record drops z.
    std::array<std::array<float, 3>, 4> electrodes{};
    float rho = 0, dev = 0, stack = 0, rsCheck = 0;
    float vab = 0, txBat = 0, rxBat = 0, temperature = 0;  // not in version 1
    float sp = 0, vp = 0, in = 0, m = 0;
    std::array<float, 20> mi{};
    uint32_t dateWord = 0;  // seconds since 1990-01-01 00:00
};

namespace QuintEncoder {

inline constexpr int kBlockSize = 528;

// A reading with distinct values in every field; row varies them.
QuintReading Sample(int row);
std::vector<QuintReading> Samples(int count);
// The name of an unused store: eleven 0xFF and a zero byte.
QByteArray EmptySlotName();

// The stored record of an instrument version: 236 bytes for version 1, 272
// for versions 2 and 3.
QByteArray Record(const QuintReading& reading, int version);
// The sum of the value bytes (after the 12-byte name) of a record.
uint32_t CheckWord(const QByteArray& record);

// One 528-byte block of a block dump; marker 0x55 holds the reading.
QByteArray Block(const QuintReading& reading, uint8_t marker = 0x55);
QByteArray BlockDump(const std::vector<QuintReading>& readings);

// A raw transfer file: the header, one frame per reading (record numbers from
// 1) and, with end, the closing frame number -1.
QByteArray QntHeader(uint32_t version = 3, uint32_t size = 260);
QByteArray QntFrame(const QuintReading& reading, int32_t number);
QByteArray QntFile(const std::vector<QuintReading>& readings, bool end = true);

}  // namespace QuintEncoder
