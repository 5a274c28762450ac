/*
 * Encodes the two block formats and plays three instruments. CommandSim answers polls and checks
 * command pairs. XbtSenderSim serves a dump in 32-byte blocks chosen by a 2-bit sequence number,
 * and XbtCSim serves it in blocks of up to 528 bytes, each requested by a 16-bit number. Several
 * fault settings are used up as they fire, and the request logs are copied out under a mutex.
 */
#include "tests/support/sims/XbtSims.h"

#include <algorithm>

namespace {

constexpr int kXbtPayload = 32;
constexpr int kCMaxPayload = 528;

QByteArray LittleWord(quint16 w)
{
    const char b[2] = {char(w & 0xFF), char(w >> 8)};
    return QByteArray(b, 2);
}

quint16 Sum(const QByteArray& bytes)
{
    quint16 sum = 0;
    for (char c : bytes)
        sum = quint16(sum + quint8(c));
    return sum;
}

}  // namespace

QByteArray LittleEndian32(qint32 value)
{
    const quint32 v = quint32(value);
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4);
}

QByteArray EncodeXbtBlock(quint8 seq, const QByteArray& data, int count, bool badCheck)
{
    QByteArray block(2 + kXbtPayload, char(0x55));
    // The sequence number sits in the top two bits and the count in the low six: seq 2 with 32
    // bytes gives 0xA0, and count -1 takes the data size.
    block[0] = char((seq & 3) << 6 | ((count < 0 ? int(data.size()) : count) & 0x3F));
    std::copy_n(data.constData(), std::min<qsizetype>(data.size(), kXbtPayload), block.data() + 1);
    // The check byte is the low byte of the sum of the header and the payload, 0x55 padding
    // included, plus 1 for a bad check.
    const quint8 check = quint8(Sum(block.left(1 + kXbtPayload)) + (badCheck ? 1 : 0));
    block[1 + kXbtPayload] = char(check);
    return block;
}

QByteArray EncodeXbtCBlock(quint16 number, quint16 word, const QByteArray& payload, bool badCheck)
{
    const quint16 len = quint16(payload.size());
    // The check covers the length and the payload only: length 528 adds 0x10 + 0x02 = 18.
    const quint16 check = quint16(Sum(LittleWord(len)) + Sum(payload) + (badCheck ? 1 : 0));
    return LittleWord(number) + LittleWord(word) + payload + LittleWord(check);
}

QByteArray CommandSim::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

QList<int> CommandSim::PairsAfterPoll() const
{
    std::lock_guard lock(m_mutex);
    return m_pairPolls;
}

void CommandSim::OnByte(quint8 b, qint64 nowUs)
{
    constexpr quint8 kPoll = 0x40;
    // A 0x40 counts as a poll only between pairs; as the second byte of a pair, it is taken as the
    // complement.
    if (b == kPoll && m_pending < 0) {
        ++m_polls;
        if (m_awake) {
            Send(QByteArray(1, char(kPoll)), nowUs);
        } else if (m_polls >= m_options.firstEchoAtPoll) {
            m_awake = true;
            QByteArray answer(1, char(kPoll));
            if (m_options.identify)
                answer += m_options.where + m_options.lineEnd + m_options.name + m_options.lineEnd;
            Send(answer, nowUs);
        }
        return;
    }
    if (m_pending < 0) {
        m_pending = b;
        std::lock_guard lock(m_mutex);
        // Records how many polls came before each pair's first byte.
        m_pairPolls.append(m_polls);
        return;
    }
    const quint8 cmd = quint8(m_pending);
    m_pending = -1;
    ++m_pairs;
    // The second byte must be the complement, such as 0xFA for command 0x05. A wrong byte or a
    // pending rejection gets 0xFF, and only correct pairs use up rejections.
    if (b != quint8(cmd ^ 0xFF) || m_options.rejections > 0) {
        if (b == quint8(cmd ^ 0xFF))
            --m_options.rejections;
        Send(QByteArray(1, char(0xFF)), nowUs);
        return;
    }
    // otherReply answers every correct pair and leaves the command out of the log.
    if (m_options.otherReply >= 0) {
        Send(QByteArray(1, char(m_options.otherReply)), nowUs);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_commands.append(char(cmd));
    }
    // Command 27 puts the instrument back to sleep, so a later poll brings the identification
    // lines again.
    if (cmd == 27)
        m_awake = false;
    Send(QByteArray(1, char(cmd)), nowUs);
}

QByteArray XbtSenderSim::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool XbtSenderSim::Take(std::map<int, int>& counts, int block)
{
    auto it = counts.find(block);
    if (it == counts.end() || it->second <= 0)
        return false;
    --it->second;
    return true;
}

void XbtSenderSim::OnByte(quint8 b, qint64 nowUs)
{
    // In size-first mode only 0x5A is heard until the dump size has been sent as a 32-bit
    // little-endian word.
    if (m_sizeFirst && !m_sized) {
        if (b != 0x5A)
            return;
        if (m_faults.ignoreSizeRequests > 0) {
            --m_faults.ignoreSizeRequests;
            return;
        }
        m_sized = true;
        Send(LittleEndian32(qint32(m_dump.size())), nowUs);
        return;
    }
    if (b > 3)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_requests.append(char(b));
    }
    // The next sequence number, mod 4, acknowledges the previous block and moves 32 bytes on,
    // stopping at the end; the same number asks for the block again. Example: after 3, a 0
    // advances.
    if (m_lastSeq >= 0 && b == (m_lastSeq + 1) % 4) {
        m_offset = std::min<qint64>(m_offset + kXbtPayload, m_dump.size());
        ++m_block;
    }
    m_lastSeq = b;
    Serve(nowUs);
}

void XbtSenderSim::Serve(qint64 nowUs)
{
    const quint8 seq = quint8(m_lastSeq);
    const QByteArray data = m_dump.mid(m_offset, kXbtPayload);
    QByteArray frame;
    if (auto stray = m_faults.strayBefore.find(m_block); stray != m_faults.strayBefore.end()) {
        frame += stray->second;
        m_faults.strayBefore.erase(stray);
    }
    // Only one fault shapes a block, in this order; seq + 1 wraps within the two header bits.
    if (Take(m_faults.wrongSeq, m_block))
        frame += EncodeXbtBlock(quint8(seq + 1), data);
    else if (Take(m_faults.countAbove32, m_block))
        frame += EncodeXbtBlock(seq, data, 40);
    else
        frame += EncodeXbtBlock(seq, data, -1, Take(m_faults.badCheck, m_block));
    Send(frame, nowUs);
}

QList<int> XbtCSim::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void XbtCSim::OnByte(quint8 b, qint64 nowUs)
{
    if (!m_synced) {
        if (b != 0x00)
            return;
        m_synced = true;
        QByteArray answer(1, char(0x00));
        if (m_faults.sendTotal)
            answer += LittleEndian32(m_faults.total.value_or(qint32(m_dump.size())));
        Send(answer, nowUs);
        return;
    }
    if (m_low < 0) {
        m_low = b;
        return;
    }
    const quint16 number = quint16(m_low | b << 8);
    m_low = -1;
    Answer(number, nowUs);
}

void XbtCSim::Answer(quint16 number, qint64 nowUs)
{
    {
        std::lock_guard lock(m_mutex);
        m_requests.append(number);
    }
    // A new number moves past the last block of the previous number that was sent with a good
    // check; a repeated number serves the same block again.
    if (number != m_lastNumber) {
        m_offset += m_lastLen;
        m_lastLen = 0;
        ++m_block;
    }
    m_lastNumber = number;
    // Past the end of the dump, only the number is echoed.
    if (m_offset >= m_dump.size()) {
        Send(LittleWord(number), nowUs);
        return;
    }
    if (m_faults.silentAfterBlocks >= 0 && m_block >= m_faults.silentAfterBlocks)
        return;
    if (m_block == m_faults.wrongEchoOnceAt) {
        m_faults.wrongEchoOnceAt = -1;
        Send(LittleWord(quint16(number + 1)), nowUs);
        return;
    }
    const int natural = int(std::min<qint64>(kCMaxPayload, m_dump.size() - m_offset));
    const auto override = m_faults.word.find(m_block);
    // The length sits above the six low bits: a full 528-byte block gives word 33792 when lowBits
    // is 0.
    const quint16 word = override != m_faults.word.end() ? override->second : quint16(natural << 6 | m_faults.lowBits);
    int len = word >> 6;
    if (len > kCMaxPayload)
        len = std::min(std::max(m_faults.total.value_or(qint32(m_dump.size())), 0), kCMaxPayload);
    const QByteArray payload = m_dump.mid(m_offset, len).leftJustified(len, char(0));
    bool bad = false;
    if (auto it = m_faults.badCheck.find(m_block); it != m_faults.badCheck.end() && it->second > 0) {
        --it->second;
        bad = true;
    }
    Send(EncodeXbtCBlock(number, word, payload, bad), nowUs);
    if (!bad)
        m_lastLen = len;
}
