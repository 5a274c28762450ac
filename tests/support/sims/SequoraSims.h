#pragma once

#include "tests/support/sims/SimInstrument.h"

#include <map>

// What goes wrong on the multi-electrode meter's line.
struct SequoraSimFaults {
    // Bytes the meter still sends after a 0x13 reaches it (0-3).
    int overrun = 0;
    // Stream offset → pause (microseconds) before that byte leaves.
    std::map<qint64, qint64> pauseBefore;
    // Nothing leaves from this stream offset on.
    qint64 silentFrom = -1;
};

// The multi-electrode meter sending its data files (the test's own byte
// stream: any bytes before the first 0xA5 0xA5, the files, the marks between
// them) at its serial rate, paced by the host: a 0x13 stops it within the
// overrun, a 0x11 starts it again. It starts sending on its own a moment
// after the link comes up, as after the operator chose the serial link.
class SequoraSenderSim : public SimInstrument {
public:
    using Faults = SequoraSimFaults;
    static constexpr quint8 kXon = 0x11;
    static constexpr quint8 kXoff = 0x13;
    static constexpr qint64 kStartDelayUs = 2000000;

    SequoraSenderSim(QByteArray stream, int baud, Faults faults = {}, qint64 startDelayUs = kStartDelayUs);

    // Bytes of the stream sent so far.
    qint64 Offset() const { return m_next; }
    bool Finished() const { return m_next >= m_stream.size(); }
    // When the stream's first byte was ready to leave.
    qint64 StartedAtUs() const { return m_startedAtUs; }

    void Start(qint64 nowUs) override;

protected:
    void OnByte(quint8 b, qint64 nowUs) override;
    void OnTaken(qint64 nowUs) override;

private:
    // Queues the next byte of the stream, not before earliestUs, when the
    // meter may send it.
    void QueueNext(qint64 earliestUs);
    bool MaySend(qint64 readyUs);

    QByteArray m_stream;
    qint64 m_byteUs;
    Faults m_faults;
    qint64 m_startDelayUs;
    qint64 m_next = 0;      // the next byte to queue
    qint64 m_lastReadyUs = 0;
    qint64 m_previousReadyUs = 0;
    qint64 m_startedAtUs = 0;
    bool m_xon = true;
    qint64 m_xoffAtUs = 0;
    int m_overrunLeft = 0;
};
