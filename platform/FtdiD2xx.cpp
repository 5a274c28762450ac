/*
 * Implements the driver interface on libftdi with one context, one open device at a time and a
 * single fixed handle. Drain moves bytes from ftdi_read_data into the host buffer m_received,
 * which Read, GetQueueStatus and Purge consume. WaitForReceive polls Drain in short sleeps.
 * Transmit completion is estimated from the bytes written, the baud rate and the bits per
 * character, counted on m_clock. Check turns libftdi results into statuses and, when the device is
 * reported gone, closes it and empties the buffer.
 */
#include "platform/FtdiD2xx.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <ftdi.h>
#include <libusb.h>

namespace {

// What libftdi answers when libusb lost the device, and libusb's own word.
constexpr int kFtdiDeviceUnavailable = -666;
// How often an empty receive buffer is asked again while a port waits.
constexpr int kPollGapMs = 2;

uint32_t VersionWord(int major, int minor, int micro)
{
    // Each part is masked to one byte: 1.0.26 gives 0x0001001A.
    return (uint32_t(major & 0xFF) << 16) | (uint32_t(minor & 0xFF) << 8) | uint32_t(micro & 0xFF);
}

}  // namespace

std::vector<FtdiD2xx::UsbId> FtdiD2xx::DefaultIds()
{
    // CountDevices and OpenFirst go through these vendor/product pairs in this order.
    return {{0x0403, 0x6001}, {0x0403, 0x6010}, {0x0403, 0x6011}, {0x0403, 0x6014}, {0x0403, 0x6015}};
}

// ftdi_new can return null; CountDevices and OpenFirst then answer with errors. The detach mode
// lets libftdi detach the kernel's serial module while the device is open and reattach it
// afterwards.
FtdiD2xx::FtdiD2xx(std::vector<UsbId> ids) : m_ids(std::move(ids)), m_ftdi(ftdi_new())
{
    if (m_ftdi)
        m_ftdi->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
    m_clock.start();
}

FtdiD2xx::~FtdiD2xx()
{
    // The device is closed before its context is freed.
    if (m_open)
        ftdi_usb_close(m_ftdi);
    if (m_ftdi)
        ftdi_free(m_ftdi);
}

D2xxStatus FtdiD2xx::Check(int result)
{
    // Non-negative results include byte counts from reads and writes, so zero bytes is still Ok.
    if (result >= 0)
        return D2xxStatus::Ok;
    if (result == kFtdiDeviceUnavailable || result == LIBUSB_ERROR_NO_DEVICE) {
        // Unplugged: the device counts as closed from now on.
        ftdi_usb_close(m_ftdi);
        m_open = false;
        m_received.clear();
        return D2xxStatus::DeviceNotOpened;
    }
    return D2xxStatus::IoError;
}

D2xxStatus FtdiD2xx::CountDevices(int& count)
{
    count = 0;
    if (!m_ftdi)
        return D2xxStatus::OtherError;
    for (const UsbId& id : m_ids) {
        ftdi_device_list* list = nullptr;
        // A negative result is an error, and only positive counts are added; the list is freed on
        // every pass.
        const int found = ftdi_usb_find_all(m_ftdi, &list, id.first, id.second);
        ftdi_list_free(&list);
        if (found > 0)
            count += found;
    }
    return D2xxStatus::Ok;
}

D2xxStatus FtdiD2xx::OpenFirst(D2xxHandle& handle)
{
    handle = kNoD2xxHandle;
    // A second OpenFirst while a device is open is refused.
    if (!m_ftdi || m_open)
        return D2xxStatus::DeviceNotOpened;
    for (const UsbId& id : m_ids) {
        ftdi_device_list* list = nullptr;
        const int found = ftdi_usb_find_all(m_ftdi, &list, id.first, id.second);
        // Only the first device of the first pair with any match is tried; if opening it fails,
        // the search stops there.
        const int opened = found > 0 && list ? ftdi_usb_open_dev(m_ftdi, list->dev) : -1;
        ftdi_list_free(&list);
        if (found > 0) {
            if (opened < 0)
                return D2xxStatus::DeviceNotOpened;
            m_open = true;
            m_received.clear();
            handle = kHandle;
            return D2xxStatus::Ok;
        }
    }
    return D2xxStatus::DeviceNotFound;
}

D2xxStatus FtdiD2xx::Close(D2xxHandle handle)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    ftdi_usb_close(m_ftdi);
    m_open = false;
    m_received.clear();
    return D2xxStatus::Ok;
}

D2xxStatus FtdiD2xx::Drain()
{
    uint8_t chunk[4096];
    // At most 4096 bytes are taken per call; a read of zero bytes leaves the buffer as it was and
    // counts as Ok.
    const int n = ftdi_read_data(m_ftdi, chunk, int(sizeof chunk));
    if (n > 0)
        m_received.append(reinterpret_cast<const char*>(chunk), n);
    return Check(n);
}

// Each pass checks the buffer, drains once, checks again and then sleeps for at most kPollGapMs,
// never past the deadline. With ms of 0 it drains once. It returns false on an invalid handle, a
// drain error or a timeout.
bool FtdiD2xx::WaitForReceive(D2xxHandle handle, int count, int ms)
{
    QElapsedTimer since;
    since.start();
    for (;;) {
        if (!Valid(handle))
            return false;
        if (m_received.size() >= count)
            return true;
        if (Drain() != D2xxStatus::Ok)
            return false;
        if (m_received.size() >= count)
            return true;
        const qint64 left = ms - since.elapsed();
        if (left <= 0)
            return false;
        // The chip hands its bytes over no more often than its latency timer.
        QThread::msleep(ulong(std::min<qint64>(left, kPollGapMs)));
    }
}

D2xxStatus FtdiD2xx::Read(D2xxHandle handle, uint8_t* buf, int count, int& read)
{
    read = 0;
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    // Read waits only when the buffer is short. After a timeout it returns what is there, possibly
    // fewer than count bytes, with Ok.
    if (m_received.size() < count)
        WaitForReceive(handle, count, m_readTimeoutMs);
    // Check may have closed an unplugged device during the wait.
    if (!m_open)
        return D2xxStatus::DeviceNotOpened;
    read = int(std::min<qsizetype>(count, m_received.size()));
    std::memcpy(buf, m_received.constData(), size_t(read));
    m_received.remove(0, read);
    return D2xxStatus::Ok;
}

D2xxStatus FtdiD2xx::Write(D2xxHandle handle, const uint8_t* data, int count, int& written)
{
    written = 0;
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    const int n = ftdi_write_data(m_ftdi, data, count);
    if (n > 0) {
        written = n;
        // When the context has no baud rate, 9600 is assumed.
        const int baud = m_ftdi->baudrate > 0 ? m_ftdi->baudrate : 9600;
        // Rounded up: 10 bytes of 10 bits at 9600 baud is (100000 + 9599) / 9600 = 11 ms. Starting
        // from the later of the previous end and now puts back-to-back writes in a queue.
        const qint64 lineMs = (qint64(n) * m_bitsPerChar * 1000 + baud - 1) / baud;
        // One millisecond more for the chip's own turn.
        m_transmitEndMs = std::max(m_transmitEndMs, m_clock.elapsed()) + lineMs + 1;
    }
    return Check(n);
}

bool FtdiD2xx::WaitForTransmit(D2xxHandle handle, int ms)
{
    if (!Valid(handle))
        return false;
    // Sleeps once, for the estimated time left but no more than ms (a negative ms counts as 0),
    // and reports whether that time fitted in ms, without checking again.
    const qint64 left = m_transmitEndMs - m_clock.elapsed();
    if (left <= 0)
        return true;
    QThread::msleep(ulong(std::min<qint64>(left, std::max(ms, 0))));
    return left <= ms;
}

D2xxStatus FtdiD2xx::SetBaudRate(D2xxHandle handle, int baud)
{
    return Valid(handle) ? Check(ftdi_set_baudrate(m_ftdi, baud)) : D2xxStatus::InvalidHandle;
}

D2xxStatus FtdiD2xx::SetDataCharacteristics(D2xxHandle handle, int wordLength, int stopBits, int parity)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    // A word length other than 7 gives 8 bits and stop bits other than 2 give one; parity outside
    // 0 to 4 gives none.
    const ftdi_bits_type bits = wordLength == D2xx::WordLength7 ? BITS_7 : BITS_8;
    const ftdi_stopbits_type stop = stopBits == D2xx::StopBits2 ? STOP_BIT_2 : STOP_BIT_1;
    static constexpr ftdi_parity_type kParity[] = {NONE, ODD, EVEN, MARK, SPACE};
    const ftdi_parity_type par = parity >= 0 && parity <= 4 ? kParity[parity] : NONE;
    // Start bit, data bits, parity bit and stop bits: 8N1 gives 10 and 7E2 gives 11. Write uses
    // this count for its timing.
    m_bitsPerChar = 1 + (bits == BITS_7 ? 7 : 8) + (par == NONE ? 0 : 1) + (stop == STOP_BIT_2 ? 2 : 1);
    return Check(ftdi_set_line_property(m_ftdi, bits, stop, par));
}

D2xxStatus FtdiD2xx::SetFlowControl(D2xxHandle handle, int mode, uint8_t xon, uint8_t xoff)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    if (mode == D2xx::FlowXonXoff)
        return Check(ftdi_setflowctrl_xonxoff(m_ftdi, xon, xoff));
    // Any mode not recognised turns flow control off.
    const int flow = mode == D2xx::FlowRtsCts ? SIO_RTS_CTS_HS : mode == D2xx::FlowDtrDsr ? SIO_DTR_DSR_HS : SIO_DISABLE_FLOW_CTRL;
    return Check(ftdi_setflowctrl(m_ftdi, flow));
}

D2xxStatus FtdiD2xx::SetDtr(D2xxHandle handle, bool on)
{
    return Valid(handle) ? Check(ftdi_setdtr(m_ftdi, on ? 1 : 0)) : D2xxStatus::InvalidHandle;
}

D2xxStatus FtdiD2xx::SetRts(D2xxHandle handle, bool on)
{
    return Valid(handle) ? Check(ftdi_setrts(m_ftdi, on ? 1 : 0)) : D2xxStatus::InvalidHandle;
}

D2xxStatus FtdiD2xx::GetModemStatus(D2xxHandle handle, uint32_t& status)
{
    status = 0;
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    unsigned short lines = 0;
    const D2xxStatus result = Check(ftdi_poll_modem_status(m_ftdi, &lines));
    // Keeps the low byte of the status word, where ModemDsr (0x20) is tested; status is set even
    // when Check failed.
    status = lines & 0xFF;
    return result;
}

D2xxStatus FtdiD2xx::Purge(D2xxHandle handle, int mask)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    D2xxStatus result = D2xxStatus::Ok;
    // The host buffer is cleared before the chip is flushed; the transmit flush is skipped if the
    // receive flush failed.
    if (mask & D2xx::PurgeRx) {
        m_received.clear();
        result = Check(ftdi_tciflush(m_ftdi));
    }
    if (result == D2xxStatus::Ok && (mask & D2xx::PurgeTx))
        result = Check(ftdi_tcoflush(m_ftdi));
    return result;
}

D2xxStatus FtdiD2xx::SetTimeouts(D2xxHandle handle, int readMs, int)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    // Only the read time-out is kept. A negative value becomes 0, and Read then makes a single
    // drain.
    m_readTimeoutMs = std::max(0, readMs);
    return D2xxStatus::Ok;
}

D2xxStatus FtdiD2xx::GetQueueStatus(D2xxHandle handle, int& rxCount)
{
    rxCount = 0;
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    // The chip is asked only when the buffer is empty, so the count can lag behind bytes still
    // waiting in the chip.
    if (m_received.isEmpty()) {
        const D2xxStatus status = Drain();
        if (status != D2xxStatus::Ok)
            return status;
    }
    rxCount = int(m_received.size());
    return D2xxStatus::Ok;
}

D2xxStatus FtdiD2xx::GetStatus(D2xxHandle handle, int& rxCount, int& txCount)
{
    // Writes return when the chip has the bytes.
    txCount = 0;
    return GetQueueStatus(handle, rxCount);
}

D2xxStatus FtdiD2xx::SetLatencyTimer(D2xxHandle handle, uint8_t ms)
{
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    // The value is clamped to 1 to 255, so 0 becomes 1.
    return Check(ftdi_set_latency_timer(m_ftdi, std::clamp<uint8_t>(ms, 1, 255)));
}

D2xxStatus FtdiD2xx::GetDriverVersion(D2xxHandle handle, uint32_t& version)
{
    version = 0;
    if (!Valid(handle))
        return D2xxStatus::InvalidHandle;
    // The driver version reported is libusb's. A valid handle is required, though the device
    // itself is not used.
    const libusb_version* usb = libusb_get_version();
    if (!usb)
        return D2xxStatus::OtherError;
    version = VersionWord(usb->major, usb->minor, usb->micro);
    return D2xxStatus::Ok;
}

D2xxStatus FtdiD2xx::GetLibraryVersion(uint32_t& version)
{
    // The library version needs no handle and is always answered with Ok.
    const ftdi_version_info info = ftdi_get_library_version();
    version = VersionWord(info.major, info.minor, info.micro);
    return D2xxStatus::Ok;
}
