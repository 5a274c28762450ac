/*
 * Keeps the queue of answer frames that every sim shares. Receive counts each host byte and hands
 * it to OnByte, sims queue frames with Send or SendAt, and transports drain the queue in order
 * with TakeFrame, which calls OnTaken after each frame.
 */
#include "tests/support/sims/SimInstrument.h"

void SimInstrument::Receive(const QByteArray& bytes, qint64 nowUs)
{
    m_bytesIn += bytes.size();
    for (char c : bytes) {
        ++m_valueCounts[quint8(c)];
        OnByte(quint8(c), nowUs);
    }
}

void SimInstrument::Send(const QByteArray& frame, qint64 nowUs)
{
    SendAt(frame, nowUs + m_turnaroundUs);
}

void SimInstrument::SendAt(const QByteArray& frame, qint64 readyUs)
{
    if (m_silent || frame.isEmpty())
        return;
    m_out.push_back({frame, readyUs});
}

std::optional<qint64> SimInstrument::NextReadyUs() const
{
    if (m_out.empty())
        return std::nullopt;
    return m_out.front().readyUs;
}

std::optional<QByteArray> SimInstrument::TakeFrame(qint64 nowUs)
{
    // Only the front frame is checked, so a later frame with an earlier ready time still waits
    // behind it.
    if (m_out.empty() || m_out.front().readyUs > nowUs)
        return std::nullopt;
    QByteArray frame = std::move(m_out.front().bytes);
    m_out.pop_front();
    m_bytesOut += frame.size();
    OnTaken(nowUs);
    return frame;
}

QByteArray SimInstrument::TakeReady(qint64 nowUs)
{
    QByteArray ready;
    while (std::optional<QByteArray> frame = TakeFrame(nowUs))
        ready += *frame;
    return ready;
}

PollEchoSim::PollEchoSim(QByteArray where, QByteArray name) : m_where(std::move(where)), m_name(std::move(name)) {}

void PollEchoSim::OnByte(quint8 b, qint64 nowUs)
{
    if (b != kPoll)
        return;
    QByteArray answer(1, char(kPoll));
    // The identification lines go out only on the first poll after construction or Sleep.
    if (!m_awake)
        answer += m_where + "\r\n" + m_name + "\r\n";
    m_awake = true;
    Send(answer, nowUs);
}

void BulkSim::OnByte(quint8, qint64 nowUs)
{
    QByteArray frame(m_frameSize, Qt::Uninitialized);
    // Indexes start at m_sent, so the pattern runs on across frames: with frame size 4, the second
    // frame holds indexes 4-7.
    for (qint64 i = 0; i < m_frameSize; ++i)
        frame[i] = char(PatternByte(m_sent + i));
    m_sent += m_frameSize;
    Send(frame, nowUs);
}
