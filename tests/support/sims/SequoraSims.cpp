/*
 * Streams a fixed byte stream one byte per frame, paced by XON/XOFF. Only one byte is queued at a
 * time: QueueNext adds it, and OnTaken queues the next once the transport takes it, one byte time
 * after the last. On XOFF, OnByte may take back the queued byte and rewind the offset.
 */
#include "tests/support/sims/SequoraSims.h"

#include "tests/support/sims/WireTime.h"

#include <algorithm>

SequoraSenderSim::SequoraSenderSim(QByteArray stream, int baud, Faults faults, qint64 startDelayUs)
    : m_stream(std::move(stream)), m_byteUs(qint64(ByteTimeMs(baud) * 1000.0)), m_faults(std::move(faults)),
      m_startDelayUs(startDelayUs)
{
}

void SequoraSenderSim::Start(qint64 nowUs)
{
    DropQueued();
    m_startedAtUs = nowUs + m_startDelayUs;
    // One byte time before the start, so the first byte's ready time, the later of earliestUs and
    // this plus m_byteUs, is exactly the start.
    m_lastReadyUs = m_startedAtUs - m_byteUs;
    QueueNext(nowUs + m_startDelayUs);
}

bool SequoraSenderSim::MaySend(qint64 readyUs)
{
    if (m_xon || readyUs <= m_xoffAtUs)
        return true;
    if (m_overrunLeft > 0) {
        --m_overrunLeft;
        return true;
    }
    return false;
}

void SequoraSenderSim::QueueNext(qint64 earliestUs)
{
    if (m_next >= m_stream.size() || m_next == m_faults.silentFrom || LastReadyUs())
        return;
    qint64 readyUs = std::max(earliestUs, m_lastReadyUs + m_byteUs);
    if (const auto pause = m_faults.pauseBefore.find(m_next); pause != m_faults.pauseBefore.end())
        readyUs += pause->second;
    if (!MaySend(readyUs))
        return;
    SendAt(m_stream.mid(m_next, 1), readyUs);
    m_previousReadyUs = m_lastReadyUs;
    m_lastReadyUs = readyUs;
    ++m_next;
}

void SequoraSenderSim::OnTaken(qint64)
{
    QueueNext(0);
}

void SequoraSenderSim::OnByte(quint8 b, qint64 nowUs)
{
    if (b == kXon) {
        m_xon = true;
        QueueNext(nowUs);
    } else if (b == kXoff && m_xon) {
        m_xon = false;
        m_xoffAtUs = nowUs;
        m_overrunLeft = m_faults.overrun;
        // A byte already on its way before the stop leaves; one due after it
        // is one of the overrun, or is taken back.
        if (const std::optional<qint64> queued = LastReadyUs(); queued && *queued > nowUs) {
            if (m_overrunLeft > 0) {
                --m_overrunLeft;
            } else {
                DropQueued();
                --m_next;
                m_lastReadyUs = m_previousReadyUs;
            }
        }
    }
}
