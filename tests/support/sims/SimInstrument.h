#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <atomic>
#include <deque>
#include <optional>

// An instrument's side of a link, free of any transport: the host's bytes go
// in with the time they reach the instrument, its answers come out as frames
// with the time they are ready to leave. The loopback server, the
// stand-alone simulator and the in-process fake USB device all drive the same
// state machines. Times are microseconds on the driver's own scale.
//
// Counters may be read from another thread while the sim runs.
class SimInstrument {
public:
    virtual ~SimInstrument() = default;

    // The link has come up.
    virtual void Start(qint64 nowUs) { Q_UNUSED(nowUs); }
    // The host's bytes, arrived at nowUs.
    void Receive(const QByteArray& bytes, qint64 nowUs);

    // When the next frame is ready to leave; nothing when none is queued.
    std::optional<qint64> NextReadyUs() const;
    // The next frame when it is ready by nowUs.
    std::optional<QByteArray> TakeFrame(qint64 nowUs);
    // Every byte ready by nowUs.
    QByteArray TakeReady(qint64 nowUs);

    qint64 BytesReceived() const { return m_bytesIn; }
    qint64 BytesSent() const { return m_bytesOut; }
    // How often the host sent the byte value.
    int ReceivedCount(quint8 value) const { return m_valueCounts[value]; }

    // Fault switch: the instrument hears everything and answers nothing.
    void SetSilent(bool silent) { m_silent = silent; }
    // The time from the last byte of a request to the first of its answer.
    void SetTurnaroundUs(qint64 us) { m_turnaroundUs = us; }

    // Whether the instrument has cut the link since the transport last asked;
    // the transport then ends the connection (or the device leaves the bus).
    bool TakeHangUp() { return m_hangUp.exchange(false); }

protected:
    virtual void OnByte(quint8 b, qint64 nowUs) = 0;
    // Queues one frame to leave the turnaround after nowUs.
    void Send(const QByteArray& frame, qint64 nowUs);
    // Cuts the link once what is queued has left.
    void HangUp() { m_hangUp = true; }
    // A frame has just been taken off the queue (a sim that streams queues
    // its next byte here).
    virtual void OnTaken(qint64 nowUs) { Q_UNUSED(nowUs); }
    // Takes back what is queued and has not left yet.
    void DropQueued() { m_out.clear(); }
    // When the last frame queued is ready to leave; nothing when none is queued.
    std::optional<qint64> LastReadyUs() const
    {
        return m_out.empty() ? std::nullopt : std::optional<qint64>(m_out.back().readyUs);
    }
    // Queues one frame to leave at readyUs exactly.
    void SendAt(const QByteArray& frame, qint64 readyUs);

private:
    struct Frame {
        QByteArray bytes;
        qint64 readyUs;
    };
    std::deque<Frame> m_out;
    std::atomic<qint64> m_bytesIn{0};
    std::atomic<qint64> m_bytesOut{0};
    std::array<std::atomic<int>, 256> m_valueCounts{};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_hangUp{false};
    qint64 m_turnaroundUs = 0;
};

// The poll every instrument answers: asleep, a 0x40 from the host wakes it,
// and it answers 0x40 followed by its two identification lines (where it is,
// then its name), each ended by CR LF; awake, it echoes 0x40 alone.
class PollEchoSim : public SimInstrument {
public:
    static constexpr quint8 kPoll = 0x40;

    PollEchoSim(QByteArray where = "Field station 3", QByteArray name = "KYTRAL SIM 1.0");
    bool Awake() const { return m_awake; }
    // Back to sleep: the next poll is answered with the lines again.
    void Sleep() { m_awake = false; }

protected:
    void OnByte(quint8 b, qint64 nowUs) override;

private:
    QByteArray m_where;
    QByteArray m_name;
    std::atomic<bool> m_awake{false};
};

// Bulk data for throughput measurements: each request byte from the host is
// answered with one frame of frameSize bytes of a counting pattern.
class BulkSim : public SimInstrument {
public:
    explicit BulkSim(qint64 frameSize) : m_frameSize(frameSize) {}
    static quint8 PatternByte(qint64 index) { return quint8(index * 7 + 3); }

protected:
    void OnByte(quint8 b, qint64 nowUs) override;

private:
    qint64 m_frameSize;
    qint64 m_sent = 0;
};
