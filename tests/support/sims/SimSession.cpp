/*
 * Carries a sim over a pair of descriptors in one polling loop. Each turn, the outgoing line loads
 * the sim's next ready frame when it is idle and writes only the bytes whose serial time has
 * passed. It also applies the cut, close and stall options, counting bytes across all frames. The
 * host's bytes are read and given to the sim, stamped with the time their last byte would arrive.
 */
#include "tests/support/sims/SimSession.h"

#include "tests/support/sims/WireTime.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Longest poll wait, so stop and drop requests are noticed within 20 ms.
constexpr int kLongestWaitMs = 20;

// Writes to a socket whose host has gone must not end the process with
// SIGPIPE; descriptors that are not sockets (stdio, a terminal) take write().
ssize_t WriteSome(int fd, const char* data, qint64 size)
{
    const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK)
        return ::write(fd, data, size_t(size));
    return n;
}

bool WriteAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = WriteSome(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // The descriptor is full: wait until it is writable, for at most kLongestWaitMs, then try
        // again.
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, kLongestWaitMs);
            continue;
        }
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The frame on its way out, byte by byte when the line is paced.
class OutgoingLine {
public:
    OutgoingLine(const SimLinkOptions& options)
        : m_options(options), m_byteUs(options.baud > 0 ? ByteTimeMs(options.baud) * 1000.0 : 0.0)
    {
    }

    bool Busy() const { return m_offset < m_frame.size(); }

    // Takes the sim's next frame when the line is free and one is ready.
    void Load(SimInstrument& sim, qint64 nowUs)
    {
        if (Busy())
            return;
        const std::optional<qint64> ready = sim.NextReadyUs();
        std::optional<QByteArray> frame = sim.TakeFrame(nowUs);
        if (!frame)
            return;
        m_frame = std::move(*frame);
        m_offset = 0;
        // A frame cannot start before the previous one has left the line, so back-to-back frames
        // queue up on a paced line.
        m_startUs = std::max(double(*ready), m_freeUs);
        // Frames are counted from 0 as they load, so cutFrame 0 cuts the first frame.
        m_cutting = m_frames++ == m_options.cutFrame;
        if (m_cutting)
            m_frame.truncate(m_frame.size() / 2);
    }

    // The bytes due by nowUs; false when the connection must end.
    bool Send(int fd, qint64 nowUs)
    {
        if (!Busy() || m_stalled)
            return true;
        qint64 due = m_frame.size();
        if (m_byteUs > 0)
            due = std::min<qint64>(due, qint64((nowUs - m_startUs) / m_byteUs));
        for (qint64 limit : {m_options.closeAfterBytes, m_options.stallAfterBytes}) {
            if (limit >= 0)
                due = std::min(due, m_offset + std::max<qint64>(0, limit - m_sent));
        }
        if (due > m_offset) {
            if (!WriteAll(fd, m_frame.constData() + m_offset, due - m_offset))
                return false;
            m_sent += due - m_offset;
            m_offset = due;
        }
        if (!Busy())
            m_freeUs = m_startUs + m_frame.size() * m_byteUs;
        if (m_cutting && !Busy())
            return false;
        if (m_options.closeAfterBytes >= 0 && m_sent >= m_options.closeAfterBytes)
            return false;
        if (m_options.stallAfterBytes >= 0 && m_sent >= m_options.stallAfterBytes)
            m_stalled = true;
        return true;
    }

    // When the next byte is due; nothing when the line waits for a frame.
    std::optional<double> NextDueUs() const
    {
        if (!Busy() || m_stalled)
            return std::nullopt;
        // The byte at m_offset is due when its own serial time ends; on an unpaced line this is
        // the start, so the wait is zero.
        return m_startUs + (m_offset + 1) * m_byteUs;
    }

private:
    const SimLinkOptions& m_options;
    double m_byteUs;
    QByteArray m_frame;
    qint64 m_offset = 0;
    double m_startUs = 0;
    double m_freeUs = 0;
    qint64 m_sent = 0;
    int m_frames = 0;
    bool m_cutting = false;
    bool m_stalled = false;
};

int WaitMs(std::optional<double> dueUs, qint64 nowUs)
{
    if (!dueUs)
        return kLongestWaitMs;
    const double ms = (*dueUs - double(nowUs)) / 1000.0;
    // Rounds up to whole milliseconds and keeps the result within 0-20: a due time 1500 us ahead
    // gives 2 ms.
    return std::clamp(int(ms + 0.999), 0, kLongestWaitMs);
}

}  // namespace

qint64 SimNowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void RunSimSession(SimInstrument& sim, int inFd, int outFd, const SimLinkOptions& options,
                   SimSessionControl& control)
{
    const double byteUs = options.baud > 0 ? ByteTimeMs(options.baud) * 1000.0 : 0.0;
    double inFreeUs = 0;
    OutgoingLine out(options);
    sim.Start(SimNowUs());
    char buffer[4096];
    for (;;) {
        // Drop is cleared as it is read, so one request ends only the current session.
        if (control.stop || control.drop.exchange(false))
            return;
        qint64 now = SimNowUs();
        out.Load(sim, now);
        if (!out.Send(outFd, now))
            return;
        // A hang-up ends the connection only once nothing is on the line or queued, so answers
        // already queued still leave.
        if (!out.Busy() && !sim.NextReadyUs() && sim.TakeHangUp())
            return;

        std::optional<double> due = out.NextDueUs();
        if (!due && !out.Busy()) {
            // With the line idle, sleep until the sim's next frame is ready rather than for the
            // full wait.
            if (const std::optional<qint64> ready = sim.NextReadyUs())
                due = double(*ready);
        }
        pollfd p{inFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, WaitMs(due, now));
        if (ready <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t n = ::read(inFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file from the host, or a read error, ends the session.
        if (n <= 0)
            return;
        now = SimNowUs();
        // On a paced line the bytes reach the instrument one serial time apart.
        const double arrival = std::max(double(now), inFreeUs) + double(n) * byteUs;
        inFreeUs = arrival;
        sim.Receive(QByteArray(buffer, int(n)), qint64(arrival));
    }
}
