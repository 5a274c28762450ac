// The three block framings by which an instrument sends its memory. They use
// only the port's byte operations, so they run unchanged on every port.
#include "download/TPortVirt.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kXbtPayload = 32;
constexpr int kXbtAHeaderWaitMs = 100000;
constexpr int kXbtADefaultMaximum = 8192;
constexpr uint8_t kSizeRequest = 0x5A;
constexpr int kSizeWaitMs = 2000;
constexpr int kCTotalWaitMs = 3000;
constexpr int kCMaxPayload = 528;
constexpr uint16_t kCLastBlockNumber = 127;

void SetBar(ProgressReporter* bar, int maximum)
{
    if (bar) {
        bar->SetRange(0, maximum);
        bar->SetPosition(0);
    }
}

void MoveBar(ProgressReporter* bar, int position)
{
    if (bar)
        bar->SetPosition(position);
}

int32_t LittleInt32(const uint8_t* b)
{
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

uint16_t LittleWord(const uint8_t* b)
{
    return uint16_t(b[0] | b[1] << 8);
}

}  // namespace

uint16_t TPortVirt::ByteSum16(const uint8_t* data, int len)
{
    // A plain byte sum kept in 16 bits, so it wraps. For example, 300 bytes of 0xFF add up to
    // 76500, which is stored as 76500 - 65536 = 10964.
    unsigned sum = 0;
    for (int i = 0; i < len; ++i)
        sum += data[i];
    return uint16_t(sum);
}

// Repeats the request until a header byte arrives whose top two bits equal seq. Any other byte, or
// a time-out (-1) when headerTimesOut, purges the stale input and sends the same seq again.
uint8_t TPortVirt::RequestSequencedBlock(uint8_t seq, bool headerTimesOut)
{
    for (;;) {
        Pump().Pump();
        PurgeReceive();
        PutChar(seq);
        const int r = headerTimesOut ? GetCharTimeout(kXbtAHeaderWaitMs) : GetChar();
        if (r >= 0 && (r >> 6) == seq)
            return uint8_t(r);
    }
}

// A block whose count is above its 32-byte payload is treated like one with
// a bad check: the count comes from the wire and must not reach past the
// payload.
void TPortVirt::ReceiveSequencedBlocks(ProgressReporter* bar, int maximum, bool wrapBar, bool headerTimesOut)
{
    uint8_t seq = 0;
    int position = 0;
    for (;;) {
        const uint8_t header = RequestSequencedBlock(seq, headerTimesOut);
        std::array<uint8_t, kXbtPayload> payload;
        // The check byte is the 8-bit sum of the header and all 32 payload bytes, and the whole
        // payload is read even when count is smaller.
        uint8_t sum = header;
        for (uint8_t& b : payload) {
            b = GetChar();
            sum = uint8_t(sum + b);
        }
        const uint8_t check = GetChar();
        // The low six bits give the useful bytes. For example, header 0x45 is seq 1 with count 5.
        const int count = header & 0x3F;
        if (check != sum || count > kXbtPayload)
            continue;
        // Only an accepted block advances seq, cycling 0, 1, 2, 3, 0 to fit the header's two bits.
        // An accepted empty block ends the transfer.
        seq = uint8_t((seq + 1) % 4);
        if (count == 0)
            return;
        position += count;
        // A wraps the bar to 0 at its maximum, so a transfer longer than that keeps moving the
        // bar.
        if (wrapBar && position >= maximum)
            position = 0;
        MoveBar(bar, position);
        FReceiveStream.Write(payload.data(), count);
        Pump().Pump();
    }
}

void TPortVirt::LoadXbtA(int maxLen, ProgressReporter* bar)
{
    // With maxLen 0 the bar runs to 8192.
    const int maximum = maxLen == 0 ? kXbtADefaultMaximum : maxLen;
    SetBar(bar, maximum);
    FReceiveStream.Clear();
    if (!IsOpen())
        throw PortError(PortFailure::XbtA);
    PurgeTransmit();
    PurgeReceive();
    ReceiveSequencedBlocks(bar, maximum, true, true);
}

int TPortVirt::ReceiveXbtA(void* buf, int maxLen, ProgressReporter* bar)
{
    LoadXbtA(maxLen, bar);
    if (!buf)
        return 0;
    // Copies at most maxLen bytes. With maxLen 0 nothing is copied and the result is 0, while
    // FReceiveStream still holds the data.
    const int n = int(std::min<qint64>(maxLen, FReceiveStream.Size()));
    std::memcpy(buf, FReceiveStream.Data(), size_t(std::max(n, 0)));
    return std::max(n, 0);
}

void TPortVirt::LoadXbtB(ProgressReporter* bar)
{
    FReceiveStream.Clear();
    if (!IsOpen())
        throw PortError(PortFailure::XbtB);
    PurgeTransmit();
    uint8_t size[4];
    // Asks for the size until four bytes answer within 2 s. The loop leaves only on a full answer
    // or when PutChar raises.
    for (;;) {
        PurgeReceive();
        PutChar(kSizeRequest);
        const int n = ReadBlockTimeout(size, 4, kSizeWaitMs);
        Pump().Pump();
        if (n == 4)
            break;
    }
    // The size arrives little-endian. For example, the bytes 00 20 00 00 give 0x2000 = 8192 as the
    // bar's maximum.
    const int32_t total = LittleInt32(size);
    SetBar(bar, total);
    // B neither wraps the bar nor times out on headers: its header read uses GetChar, which raises
    // when nothing comes.
    ReceiveSequencedBlocks(bar, total, false, false);
}

int TPortVirt::ReceiveXbtB(void* buf, ProgressReporter* bar)
{
    LoadXbtB(bar);
    if (!buf)
        return 0;
    std::memcpy(buf, FReceiveStream.Data(), size_t(FReceiveStream.Size()));
    return int(FReceiveStream.Size());
}

// A total below zero counts as no size at all, so lengths and the bar's
// maximum never go negative.
void TPortVirt::LoadXbtC(ProgressReporter* bar, const StatusSwitch& status)
{
    FReceiveStream.Clear();
    if (!IsOpen())
        throw PortError(PortFailure::XbtC);
    PurgeTransmit();
    // Sends 0x00 until 0x00 comes back, which starts transfer C.
    for (;;) {
        PurgeReceive();
        PutChar(0x00);
        if (GetChar() == 0x00)
            break;
    }
    uint16_t blockNo = 1;
    uint8_t size[4];
    // No size within 3 s, or a negative size, leaves total 0. The bar then spans one largest
    // block, and the loop stops after the first accepted block, since total drops to 0 or below.
    int32_t total = ReadBlockTimeout(size, 4, kCTotalWaitMs) == 4 ? LittleInt32(size) : 0;
    total = std::max(total, 0);
    const int maximum = total == 0 ? kCMaxPayload : total;
    SetBar(bar, maximum);
    int position = 0;
    std::array<uint8_t, kCMaxPayload> payload;
    for (;;) {
        const uint8_t number[2] = {uint8_t(blockNo), uint8_t(blockNo >> 8)};
        uint8_t echo[2];
        // The block number goes out little-endian and must be echoed. Any other echo purges and
        // sends it again.
        do {
            PurgeReceive();
            WriteBuffer(number, 2);
            ReadBuffer(echo, 2);
        } while (LittleWord(echo) != blockNo);
        uint8_t word[2];
        ReadBuffer(word, 2);
        // The top ten bits of the word are the payload length. For example, 0x0800 = 2048 >> 6
        // gives 32.
        int len = LittleWord(word) >> 6;
        // An oversized length is cut to the bytes still expected, at most 528, so payload is never
        // overrun. With total 0 the length becomes 0 and ends the transfer.
        if (len > kCMaxPayload)
            len = std::min(total, kCMaxPayload);
        if (len == 0)
            break;
        const uint8_t lenBytes[2] = {uint8_t(len), uint8_t(len >> 8)};
        ReadBuffer(payload.data(), len);
        // The check sums the two length bytes rebuilt from len, not the raw word, plus the
        // payload, in 16 bits.
        const uint16_t sum = uint16_t(ByteSum16(lenBytes, 2) + ByteSum16(payload.data(), len));
        uint8_t check[2];
        ReadBuffer(check, 2);
        // A bad check turns the status on and asks for the same block number again.
        if (LittleWord(check) != sum) {
            if (status)
                status(true);
            continue;
        }
        if (status)
            status(false);
        // Block numbers run from 1 to 127 and then start over at 1.
        blockNo = blockNo == kCLastBlockNumber ? 1 : uint16_t(blockNo + 1);
        position += len;
        if (position > maximum)
            position = 0;
        MoveBar(bar, position);
        FReceiveStream.Write(payload.data(), len);
        Pump().Pump();
        total -= len;
        if (total <= 0)
            break;
    }
    // Sends blockNo once more and reads its two-byte reply, which is dropped.
    const uint8_t number[2] = {uint8_t(blockNo), uint8_t(blockNo >> 8)};
    uint8_t reply[2];
    WriteBuffer(number, 2);
    ReadBuffer(reply, 2);
    MoveBar(bar, 0);
    Pump().Pump();
}
