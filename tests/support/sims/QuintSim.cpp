/*
 * Plays the current-generation instrument one host byte at a time through a phase machine.
 * Identification and link-mode commands go to an inner CommandSim, and the block dump to an inner
 * XbtCSim; stores are framed here. Forward passes a byte to either part and sends on everything
 * that part answers. The accessors' values are atomic, or guarded by the mutex, so they can be
 * read while bytes arrive.
 */
#include "tests/support/sims/QuintSim.h"

#include <limits>

namespace {

constexpr int kNameSize = 12;
constexpr int kSelectionLimit = 11;
constexpr quint8 kSendAgain = 0x0F;
constexpr quint8 kNext = 0x55;
constexpr quint8 kErase = 0x55;
constexpr quint8 kStartCommand = 38;

CommandSim::Options CommandOptions(const QuintSim::Options& options)
{
    CommandSim::Options command;
    command.where = options.where;
    command.name = options.name;
    return command;
}

}  // namespace

// m_commands is built from m_options, which is declared before it and so is already set.
QuintSim::QuintSim(Options options) : m_options(std::move(options)), m_commands(CommandOptions(m_options))
{
    m_blocks = std::make_unique<XbtCSim>(m_options.dump, m_options.blockFaults);
}

QuintSim::~QuintSim() = default;

QByteArray QuintSim::Selection() const
{
    std::lock_guard lock(m_mutex);
    return m_selection;
}

int QuintSim::RecordSize() const
{
    return m_options.version == 1 ? 236 : 272;
}

quint32 QuintSim::CheckWord(const QByteArray& record, quint32 version)
{
    // The sum skips the 12-byte name and covers the value bytes after it: bytes 12 to 235 for
    // version 1, 12 to 271 otherwise. It stops early on a shorter record.
    const int valueBytes = version == 1 ? 224 : 260;
    quint32 sum = 0;
    for (int i = kNameSize; i < kNameSize + valueBytes && i < record.size(); ++i)
        sum += quint8(record[i]);
    return sum;
}

QByteArray QuintSim::Frame(const QuintStore& store, quint32 version, quint32 check)
{
    QByteArray frame = LittleEndian32(store.number);
    if (version == 3)
        frame += LittleEndian32(qint32(store.dateWord));
    // The record is padded with zeros or cut to 236 or 272 bytes. A version 3 frame is therefore 4
    // + 4 + 272 + 4 = 284 bytes, and a version 1 frame 244.
    frame += store.record.leftJustified(version == 1 ? 236 : 272, '\0', true);
    frame += LittleEndian32(qint32(check));
    return frame;
}

// Passes a host byte to a part of the instrument and sends what it answers
// at once; frameSize receives the size of the last answer (0: none).
void QuintSim::Forward(SimInstrument& inner, quint8 b, qint64 nowUs, int* frameSize)
{
    inner.Receive(QByteArray(1, char(b)), nowUs);
    if (frameSize)
        *frameSize = 0;
    // The largest time takes every frame the part holds, due or not.
    while (auto frame = inner.TakeFrame(std::numeric_limits<qint64>::max())) {
        if (frameSize)
            *frameSize = int(frame->size());
        Send(*frame, nowUs);
    }
}

void QuintSim::SendHeader(qint64 nowUs)
{
    if (m_options.faults.silentAtVersion)
        return;
    QByteArray header = LittleEndian32(qint32(m_options.version));
    if (!m_options.faults.silentAtSize) {
        const qint64 size = m_options.size >= 0 ? m_options.size : (m_options.version == 1 ? 224 : 260);
        header += LittleEndian32(qint32(size));
    }
    Send(header, nowUs);
    m_flooding = m_options.faults.floodAfterHeader;
}

void QuintSim::OnTaken(qint64 nowUs)
{
    // One chunk waits at a time: the flood is held back as the link is.
    if (m_flooding && !LastReadyUs())
        Send(QByteArray(64 * 1024, '\x55'), nowUs);
}

void QuintSim::OnByte(quint8 b, qint64 nowUs)
{
    switch (m_phase) {
    case Phase::Identify: {
        int answered = 0;
        Forward(m_commands, b, nowUs, &answered);
        // Only an answer longer than one byte ends identification.
        if (answered <= 1)
            return;
        if (m_options.linkMode) {
            Send(QByteArray("\x01\x02\x03\x04:>", 6), nowUs);
            m_phase = Phase::StartCommand;
        } else {
            SendHeader(nowUs);
            m_phase = Phase::Range;
        }
        return;
    }
    case Phase::StartCommand:
        Forward(m_commands, b, nowUs);
        // Moves on once the last command accepted is 38.
        if (m_commands.Commands().endsWith(char(kStartCommand))) {
            SendHeader(nowUs);
            m_phase = Phase::Range;
        }
        return;
    case Phase::Range:
        m_range.append(char(b));
        if (m_range.size() < 8)
            return;
        // The eight range bytes are two little-endian numbers: 05 00 00 00 0A 00 00 00 gives first
        // 5 and last 10.
        m_first = qint32(quint32(quint8(m_range[0])) | quint32(quint8(m_range[1])) << 8 |
                         quint32(quint8(m_range[2])) << 16 | quint32(quint8(m_range[3])) << 24);
        m_last = qint32(quint32(quint8(m_range[4])) | quint32(quint8(m_range[5])) << 8 |
                        quint32(quint8(m_range[6])) << 16 | quint32(quint8(m_range[7])) << 24);
        for (const QuintStore& store : m_options.stores) {
            // Only the lower bound filters here; AtEnd checks the upper one.
            if (store.number >= m_first)
                m_served.append(store);
        }
        // Versions 1 to 3 take a selection and serve stores; any other version sends the block
        // dump.
        m_phase = m_options.version == 1 || m_options.version == 2 || m_options.version == 3 ? Phase::Selection
                                                                                            : Phase::Blocks;
        return;
    case Phase::Selection: {
        std::lock_guard lock(m_mutex);
        m_selection.append(char(b));
        // The zero byte is kept in the selection; an eleventh byte also ends it.
        if (b == 0 || m_selection.size() >= kSelectionLimit)
            m_phase = Phase::Stores;
        return;
    }
    case Phase::Stores:
        OnStoreRequest(b, nowUs);
        return;
    case Phase::Blocks: {
        int answered = 0;
        Forward(*m_blocks, b, nowUs, &answered);
        // After the sync the only two-byte answer is the end exchange.
        if (answered == 5)
            m_blocksSynced = true;
        else if (m_blocksSynced && answered == 2)
            m_phase = Phase::Finished;
        return;
    }
    case Phase::Finished:
        Finish(b, nowUs);
        return;
    case Phase::EndCommand:
        Forward(m_commands, b, nowUs);
        return;
    }
}

bool QuintSim::AtEnd() const
{
    return m_storeIndex >= m_served.size() ||
           (m_storeIndex >= 0 && m_served[m_storeIndex].number > m_last);
}

void QuintSim::OnStoreRequest(quint8 b, qint64 nowUs)
{
    // kNext and kErase are the same byte, so a next after the end is taken as the erase.
    if (b == kNext && m_storeIndex >= 0 && AtEnd()) {
        Finish(b, nowUs);
        return;
    }
    if (b == 0x81 && AtEnd()) {
        Finish(b, nowUs);
        return;
    }
    // The first request of any value asks for store 0. After that only 0x55 steps on, 0x0F repeats
    // the current store, and other bytes are ignored.
    if (b == kNext || m_storeIndex < 0)
        ++m_storeIndex;
    else if (b != kSendAgain)
        return;
    SendStore(nowUs);
}

void QuintSim::SendStore(qint64 nowUs)
{
    const int index = m_storeIndex;
    if (index >= m_served.size()) {
        // Past the list the number -1 goes out; 0x0F asks for it again.
        Send(LittleEndian32(-1), nowUs);
        return;
    }
    if (index == m_options.faults.silentAtStore)
        return;
    const QuintStore& store = m_served[index];
    quint32 check = CheckWord(store.record, m_options.version);
    if (auto it = m_options.faults.wrongCheck.find(index); it != m_options.faults.wrongCheck.end()) {
        auto& [wrong, times] = it->second;
        // A count of -1 never runs down, so the wrong word goes every time; a count of 0 sends the
        // right one.
        if (times != 0) {
            check = wrong;
            if (times > 0)
                --times;
        }
    }
    QByteArray frame = Frame(store, m_options.version, check);
    if (auto it = m_options.faults.cutFrame.find(index); it != m_options.faults.cutFrame.end() && it->second > 0) {
        --it->second;
        // Each cut sends only the first half, for example 142 bytes of a 284-byte version 3 frame.
        frame.truncate(frame.size() / 2);
    }
    Send(frame, nowUs);
}

void QuintSim::Finish(quint8 b, qint64 nowUs)
{
    m_endByte = b;
    if (b == kErase)
        Send(QByteArray(qMax(0, m_last - m_first), '.'), nowUs);
    // In link mode the prompt follows, and later commands go to the command part.
    if (m_options.linkMode)
        Send(QByteArray(":>"), nowUs);
    m_phase = Phase::EndCommand;
}
