/*
 * Implements the D2xx driver interface over one serial device file with plain POSIX calls.
 * OpenFirst opens the path in raw, non-blocking mode and hands out the single constant handle;
 * every other call checks that handle with Valid and works on m_fd until Close. Timing is done
 * here, not by the kernel: the descriptor never blocks, Read loops over read and WaitForReceive up
 * to the timeout SetTimeouts stored, and the waits poll the kernel's queue counts. Line settings
 * are read-modify-write of termios, apart from the rate, which goes through SetTtyBaudRate.
 */
#include "platform/TtyD2xx.h"

#include "platform/TtyLineSpeed.h"

#include <QElapsedTimer>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

D2xxStatus FromErrno()
{
    // Pseudo-terminals have no modem lines; that is not a fault of the link.
    if (errno == ENOTTY || errno == EINVAL)
        return D2xxStatus::NotSupported;
    // The device went away or failed under the open descriptor.
    if (errno == ENXIO || errno == ENODEV || errno == EIO)
        return D2xxStatus::DeviceNotFound;
    return D2xxStatus::IoError;
}

}  // namespace

TtyD2xx::TtyD2xx(QString path) : m_path(std::move(path)) {}

TtyD2xx::~TtyD2xx()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

D2xxStatus TtyD2xx::CountDevices(int& count)
{
    // Only existence is checked, so an unopenable path still counts as 1; the call itself always
    // succeeds.
    count = ::access(m_path.toLocal8Bit().constData(), F_OK) == 0 ? 1 : 0;
    return D2xxStatus::Ok;
}

D2xxStatus TtyD2xx::OpenFirst(D2xxHandle& handle)
{
    handle = kNoD2xxHandle;
    // A second open while the device is open is refused rather than replacing the descriptor.
    if (m_fd >= 0)
        return D2xxStatus::DeviceNotOpened;
    // O_NONBLOCK keeps open from waiting for carrier and makes every read and write return at
    // once; O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return D2xxStatus::DeviceNotOpened;
    termios tio {};
    if (::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return D2xxStatus::DeviceNotOpened;
    }
    ::cfmakeraw(&tio);
    // CLOCAL ignores the modem lines and CREAD enables the receiver; the line starts as 8N1
    // without hardware flow control.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    // With VMIN and VTIME at 0 a read returns whatever is there, so Read does its own timing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &tio);
    m_fd = fd;
    handle = kHandle;
    return D2xxStatus::Ok;
}

D2xxStatus TtyD2xx::Close(D2xxHandle handle)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    ::close(m_fd);
    m_fd = -1;
    return D2xxStatus::Ok;
}

// Polls the kernel's receive count until count bytes wait or ms pass; an invalid handle or a
// failing ioctl ends it with false at once.
bool TtyD2xx::WaitForReceive(D2xxHandle handle, int count, int ms)
{
    QElapsedTimer since;
    since.start();
    for (;;) {
        int waiting = 0;
        if (!Valid(handle) || ::ioctl(m_fd, FIONREAD, &waiting) != 0)
            return false;
        if (waiting >= count)
            return true;
        // For example, ms 100 with 30 already spent leaves 70 for the next poll.
        const qint64 left = ms - since.elapsed();
        if (left <= 0)
            return false;
        if (waiting == 0) {
            pollfd p {m_fd, POLLIN, 0};
            ::poll(&p, 1, int(left));
        } else {
            // Some bytes are there already: poll would not block for the rest.
            ::usleep(1000);
        }
    }
}

bool TtyD2xx::WaitForTransmit(D2xxHandle handle, int ms)
{
    QElapsedTimer since;
    since.start();
    for (;;) {
        int queued = 0;
        if (!Valid(handle) || ::ioctl(m_fd, TIOCOUTQ, &queued) != 0)
            return false;
        if (queued == 0)
            return true;
        // Checks the output queue about once a millisecond; ms 0 gives a single check.
        if (since.elapsed() >= ms)
            return false;
        ::usleep(1000);
    }
}

D2xxStatus TtyD2xx::Read(D2xxHandle handle, uint8_t* buf, int count, int& read)
{
    read = 0;
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    QElapsedTimer since;
    since.start();
    // Collects bytes until count is reached or m_readTimeoutMs has passed since the start. The
    // result is Ok even when fewer came, so callers must look at read. With a timeout of 0, a read
    // that finds nothing breaks out at once with read 0.
    while (read < count) {
        const ssize_t n = ::read(m_fd, buf + read, size_t(count - read));
        if (n > 0) {
            read += int(n);
            continue;
        }
        // EAGAIN and EINTR mean nothing has arrived yet, not a fault.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return FromErrno();
        const qint64 left = m_readTimeoutMs - since.elapsed();
        // Waits for at least one byte within the time left, then reads again.
        if (left <= 0 || !WaitForReceive(handle, 1, int(left)))
            break;
    }
    return D2xxStatus::Ok;
}

D2xxStatus TtyD2xx::Write(D2xxHandle handle, const uint8_t* data, int count, int& written)
{
    written = 0;
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    // Every byte is written before Ok. A full output buffer waits up to 500 ms each time for room;
    // a wait that ends without room gives IoError, with written holding the bytes that did leave.
    while (written < count) {
        const ssize_t n = ::write(m_fd, data + written, size_t(count - written));
        if (n > 0) {
            written += int(n);
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            pollfd p {m_fd, POLLOUT, 0};
            if (::poll(&p, 1, 500) <= 0)
                return D2xxStatus::IoError;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return FromErrno();
    }
    return D2xxStatus::Ok;
}

D2xxStatus TtyD2xx::SetBaudRate(D2xxHandle handle, int baud)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    if (baud <= 0)
        return D2xxStatus::InvalidParameter;
    // SetTtyBaudRate also takes rates without a standard termios code.
    return SetTtyBaudRate(m_fd, baud) == 0 ? D2xxStatus::Ok : D2xxStatus::IoError;
}

D2xxStatus TtyD2xx::SetDataCharacteristics(D2xxHandle handle, int wordLength, int stopBits, int parity)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    termios tio {};
    if (::tcgetattr(m_fd, &tio) != 0)
        return FromErrno();
    // All size, stop and parity bits are cleared first, so each call sets the whole format.
    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    // Any word length other than 7 gives 8 bits.
    tio.c_cflag |= wordLength == D2xx::WordLength7 ? CS7 : CS8;
    if (stopBits == D2xx::StopBits2)
        tio.c_cflag |= CSTOPB;
    // 1 odd, 2 even, 3 mark, 4 space; CMSPAR makes the parity bit fixed, set when PARODD is on and
    // clear when it is off. Any other value leaves parity off.
    switch (parity) {
    case 1: tio.c_cflag |= PARENB | PARODD; break;
    case 2: tio.c_cflag |= PARENB; break;
    case 3: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 4: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    return ::tcsetattr(m_fd, TCSANOW, &tio) == 0 ? D2xxStatus::Ok : FromErrno();
}

D2xxStatus TtyD2xx::SetFlowControl(D2xxHandle handle, int mode, uint8_t xon, uint8_t xoff)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    termios tio {};
    if (::tcgetattr(m_fd, &tio) != 0)
        return FromErrno();
    // Both kinds are cleared first, so any mode other than these two turns flow control off.
    tio.c_cflag &= ~CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF);
    if (mode == D2xx::FlowRtsCts)
        tio.c_cflag |= CRTSCTS;
    if (mode == D2xx::FlowXonXoff) {
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cc[VSTART] = xon;
        tio.c_cc[VSTOP] = xoff;
    }
    // DTR/DSR handshaking has no termios form; the line runs without it.
    return ::tcsetattr(m_fd, TCSANOW, &tio) == 0 ? D2xxStatus::Ok : FromErrno();
}

D2xxStatus TtyD2xx::ModemLine(int bit, bool on)
{
    // TIOCMBIS raises the given line and TIOCMBIC drops it; only the callers check the handle.
    return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0 ? D2xxStatus::Ok : FromErrno();
}

D2xxStatus TtyD2xx::SetDtr(D2xxHandle handle, bool on)
{
    return Valid(handle) ? ModemLine(TIOCM_DTR, on) : D2xxStatus::InvalidHandle;
}

D2xxStatus TtyD2xx::SetRts(D2xxHandle handle, bool on)
{
    return Valid(handle) ? ModemLine(TIOCM_RTS, on) : D2xxStatus::InvalidHandle;
}

D2xxStatus TtyD2xx::GetModemStatus(D2xxHandle handle, uint32_t& status)
{
    status = 0;
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    int lines = 0;
    if (::ioctl(m_fd, TIOCMGET, &lines) != 0)
        return FromErrno();
    // DSR is the only line reported; the other bits of status stay 0.
    if (lines & TIOCM_DSR)
        status |= D2xx::ModemDsr;
    return D2xxStatus::Ok;
}

D2xxStatus TtyD2xx::Purge(D2xxHandle handle, int mask)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    // Discards what has arrived and was not read.
    if (mask & D2xx::PurgeRx)
        ::tcflush(m_fd, TCIFLUSH);
    // The transmit side is never flushed: what is still queued is what this
    // program wrote for the instrument, and on a pseudo-terminal a flush
    // would reach into the other end's unread input. The ports drain it.
    return D2xxStatus::Ok;
}

D2xxStatus TtyD2xx::SetTimeouts(D2xxHandle handle, int readMs, int)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    // The write timeout is ignored; Write waits by its own rule.
    m_readTimeoutMs = readMs;
    return D2xxStatus::Ok;
}

D2xxStatus TtyD2xx::GetQueueStatus(D2xxHandle handle, int& rxCount)
{
    rxCount = 0;
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    int n = 0;
    if (::ioctl(m_fd, FIONREAD, &n) != 0)
        return FromErrno();
    rxCount = n;
    return D2xxStatus::Ok;
}

D2xxStatus TtyD2xx::GetStatus(D2xxHandle handle, int& rxCount, int& txCount)
{
    // A write hands its bytes to the kernel whole; nothing waits in the port.
    txCount = 0;
    return GetQueueStatus(handle, rxCount);
}

// The latency value is accepted and ignored.
D2xxStatus TtyD2xx::SetLatencyTimer(D2xxHandle handle, uint8_t)
{
    // The kernel's serial drivers deliver as bytes come.
    return Valid(handle) ? D2xxStatus::Ok : D2xxStatus::InvalidHandle;
}

// Both version queries report NotSupported and set the version to 0.
D2xxStatus TtyD2xx::GetDriverVersion(D2xxHandle, uint32_t& version)
{
    version = 0;
    return D2xxStatus::NotSupported;
}

D2xxStatus TtyD2xx::GetLibraryVersion(uint32_t& version)
{
    version = 0;
    return D2xxStatus::NotSupported;
}
