/*
 * Drives the instrument link over a USB serial adapter through a D2xxDriver handle. Open asks the
 * user until a device is present, opens the first one with retries, and then sets the baud rate,
 * time-outs, DTR/RTS, line format and latency. Reads wait through WaitUntil with a driver waiter
 * until enough bytes are queued, and then TakeBytes reads them and reports them to the pump. Any
 * driver status that shows the device has gone makes LoseDevice close the handle and set port
 * number -1. The line setters do nothing while the port is closed.
 */
#include "download/TPortUSB.h"

#include <algorithm>
#include <climits>

namespace {

// Only these three statuses count as the device having gone; other failures keep the handle.
bool DeviceGone(D2xxStatus status)
{
    return status == D2xxStatus::DeviceNotFound || status == D2xxStatus::DeviceNotOpened ||
           status == D2xxStatus::InvalidHandle;
}

}  // namespace

int CountUsbDevices(D2xxDriver& driver)
{
    int count = 0;
    // A failed count gives 0, which Open treats as no device present.
    return driver.CountDevices(count) == D2xxStatus::Ok ? count : 0;
}

TPortUSB::TPortUSB(LinkServices services, std::shared_ptr<D2xxDriver> driver)
    : TPortVirt(services), m_driver(std::move(driver))
{
}

TPortUSB::~TPortUSB()
{
    // The window closes an open port itself; a handle left over is only released.
    if (HasDevice())
        m_driver->Close(FHandle);
}

int TPortUSB::Open(int portKind, int baud, const QString&, bool, const QString&, int charDelayMs)
{
    FCharDelay = charDelayMs;
    // A handle left from an earlier open is closed first, and the port number stays -1 until the
    // open succeeds.
    if (HasDevice()) {
        m_driver->Close(FHandle);
        FHandle = kNoD2xxHandle;
    }
    SetPortNumber(-1);

    // Asks again until a device counts; Cancel returns 0, leaving the port number at -1.
    while (CountUsbDevices(*m_driver) == 0) {
        MessageRequest ask;
        ask.text = QStringLiteral("Connect USB link between computer and KYTRAL/TAVIK,\nthen press < OK > button");
        ask.caption = QStringLiteral("Communication");
        ask.icon = MessageIcon::Information;
        ask.buttons = MessageButtons::OkCancel;
        if (Ui().Message(ask) != IdOk)
            return 0;
    }

    D2xxHandle handle = kNoD2xxHandle;
    // Tries up to kOpenAttempts times, sleeping kOpenAttemptGapMs before each try. The handle is
    // reset after a failure, so a failed call's value is never kept.
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        Clock().Sleep(kOpenAttemptGapMs);
        if (m_driver->OpenFirst(handle) == D2xxStatus::Ok)
            break;
        handle = kNoD2xxHandle;
    }
    if (handle != kNoD2xxHandle) {
        // DTR and RTS are held low for the one-second wait below, then raised once the port is set
        // up.
        m_driver->SetDtr(handle, false);
        m_driver->SetRts(handle, false);
    }
    WaitSeconds(1);
    // A failed open returns 0 only after that second has passed.
    if (handle == kNoD2xxHandle)
        return 0;

    FHandle = handle;
    m_driver->SetBaudRate(FHandle, baud);
    FBaudRate = baud;
    m_driver->SetTimeouts(FHandle, kOpenTimeoutsMs, kOpenTimeoutsMs);
    SetPortNumber(portKind);
    m_driver->SetDtr(FHandle, true);
    m_driver->SetRts(FHandle, true);
    FDtr = 1;
    FRts = 1;
    // Applies the data bits, stop bits and parity held in the fields, as left by earlier setters
    // or by their defaults.
    ApplyDataCharacteristics();
    Clock().Sleep(kSettleMs);
    SetLatencyTimer(kLatencyMs);
    return GetPortNumber();
}

void TPortUSB::Close()
{
    if (!IsOpen())
        return;
    // DTR and RTS drop a second before the handle closes. Port number 0 marks a normal close,
    // while -1 marks a lost device.
    SetDtr(false);
    SetRts(false);
    WaitSeconds(1);
    m_driver->Close(FHandle);
    FHandle = kNoD2xxHandle;
    SetPortNumber(0);
}

void TPortUSB::LoseDevice()
{
    if (HasDevice())
        m_driver->Close(FHandle);
    FHandle = kNoD2xxHandle;
    SetPortNumber(-1);
}

bool TPortUSB::WaitForBytes(int count, int timeoutMs)
{
    D2xxWaiter waiter(*m_driver, FHandle, count);
    // The waiter lets WaitUntil block in the driver, and the condition checks the queue count
    // again after each wake.
    return WaitUntil(waiter, timeoutMs, [this, count] { return RxCount() >= count; });
}

int TPortUSB::TakeBytes(uint8_t* buf, int count)
{
    int read = 0;
    const D2xxStatus status = m_driver->Read(FHandle, buf, count, read);
    // A vanished device gives -1 and is released; any other failure returns whatever count the
    // driver reported.
    if (DeviceGone(status)) {
        LoseDevice();
        return -1;
    }
    Pump().Received(read);
    return read;
}

uint8_t TPortUSB::GetChar()
{
    if (!IsOpen())
        throw PortError(PortFailure::GetCom);
    Pump().Pump();
    // No time limit: only a byte or the port being closed ends the wait.
    while (!WaitForBytes(1, INT_MAX)) {
        if (!IsOpen())
            throw PortError(PortFailure::GetCom);
    }
    // Once a byte is known to be queued, the read itself goes through GetCharTimeout with
    // kGetCharWaitMs.
    const int b = GetCharTimeout(kGetCharWaitMs);
    if (b < 0)
        throw PortError(PortFailure::GetCom);
    return uint8_t(b);
}

int TPortUSB::GetCharTimeout(int timeoutMs)
{
    if (!IsOpen())
        return -1;
    // Each call sets the read time-out to timeoutMs; the write time-out stays at kOpenTimeoutsMs.
    m_driver->SetTimeouts(FHandle, timeoutMs, kOpenTimeoutsMs);
    if (!WaitForBytes(1, timeoutMs))
        return -1;
    uint8_t b = 0;
    return TakeBytes(&b, 1) == 1 ? b : -1;
}

int TPortUSB::ReadBlockTimeout(uint8_t* buf, int count, int timeoutMs)
{
    if (!IsOpen())
        return -1;
    if (count <= 0)
        return 0;
    m_driver->SetTimeouts(FHandle, timeoutMs, kOpenTimeoutsMs);
    // The result of the wait is not used; RxCount afterwards tells how much came.
    WaitForBytes(count, timeoutMs);
    const int waiting = RxCount();
    // -1 means the port was closed or the device was lost during the wait.
    if (waiting < 0)
        return -1;
    // After a time-out this takes what is there and never waits for more.
    return TakeBytes(buf, std::min(waiting, count));
}

int TPortUSB::ReadByte()
{
    if (RxCount() < 1)
        return -1;
    uint8_t b = 0;
    return TakeBytes(&b, 1) == 1 ? b : -1;
}

int TPortUSB::ReadBytesTimeout(uint8_t* buf, int count, int timeoutMs)
{
    int read = 0;
    while (read < count) {
        if (!IsOpen())
            throw PortError(PortFailure::GetCom);
        // Each byte gets its own time-out, and the first one that runs out ends the read early.
        const int b = GetCharTimeout(timeoutMs);
        if (b < 0)
            break;
        buf[read++] = uint8_t(b);
    }
    return read;
}

// The bytes are taken as they come, not with one wait each (a block transfer
// reads megabytes this way); as with GetChar, only the bytes or the port
// being closed end the wait.
void TPortUSB::ReadBuffer(uint8_t* buf, int len)
{
    for (int read = 0; read < len;) {
        if (!IsOpen())
            throw PortError(PortFailure::GetCom);
        Pump().Pump();
        // A wait that ends without a byte loops back, so the open check runs again before the next
        // wait.
        if (!WaitForBytes(1, INT_MAX))
            continue;
        const int waiting = RxCount();
        // Takes no more than is still needed. For example, len 100, read 60 and waiting 64 take
        // 40, and 24 stay queued.
        const int taken = waiting > 0 ? TakeBytes(buf + read, std::min(waiting, len - read)) : -1;
        // A read of 0 or -1, including a lost device, throws.
        if (taken <= 0)
            throw PortError(PortFailure::GetCom);
        read += taken;
    }
}

void TPortUSB::PurgeReceive()
{
    if (IsOpen())
        m_driver->Purge(FHandle, D2xx::PurgeRx);
    Pump().Pump();
}

// What the program wrote is meant for the instrument: a purge of the transmit
// side only ever follows the drain of those bytes, on every framing.
void TPortUSB::PurgeTransmit()
{
    DrainTransmit();
    if (IsOpen())
        m_driver->Purge(FHandle, D2xx::PurgeTx);
}

void TPortUSB::DrainTransmit()
{
    if (!IsOpen())
        return;
    D2xxTransmitWaiter waiter(*m_driver, FHandle);
    // Waits up to kDrainWaitMs for the driver to report nothing pending; the purge follows even
    // after a time-out.
    WaitUntil(waiter, kDrainWaitMs, [this] { return m_driver->WaitForTransmit(FHandle, 0); });
}

int TPortUSB::PutByte(uint8_t b)
{
    if (!IsOpen())
        return -1;
    int written = 0;
    const D2xxStatus status = m_driver->Write(FHandle, &b, 1, written);
    if (DeviceGone(status))
        LoseDevice();
    // Returns 0 on success and -1 on failure, not a byte count; PutChar checks for -1.
    return status == D2xxStatus::Ok && written == 1 ? 0 : -1;
}

void TPortUSB::PutChar(uint8_t b)
{
    // Retries the write every millisecond until the driver takes the byte or the port closes.
    for (;;) {
        if (!IsOpen())
            throw PortError(PortFailure::PutCom);
        Pump().Pump();
        if (PutByte(b) != -1)
            break;
        Clock().Sleep(1);
    }
    // Waits until the transmit queue is empty, so each byte has left before the next one is sent;
    // FCharDelay then adds its pause.
    for (;;) {
        if (!IsOpen())
            throw PortError(PortFailure::Port);
        Pump().Pump();
        if (TxCount() == 0)
            break;
        Clock().Sleep(1);
    }
    if (FCharDelay != 0)
        Clock().Sleep(FCharDelay);
}

void TPortUSB::SetBaudRate(int baud)
{
    if (!IsOpen())
        return;
    m_driver->SetBaudRate(FHandle, baud);
    FBaudRate = baud;
}

void TPortUSB::ApplyDataCharacteristics()
{
    m_driver->SetDataCharacteristics(FHandle, FDataBits, FStopBits, FParity);
}

void TPortUSB::SetParity(int code)
{
    if (!IsOpen())
        return;
    // Codes 1 to 4 are kept; any other code means no parity.
    FParity = code >= 1 && code <= 4 ? code : D2xx::ParityNone;
    ApplyDataCharacteristics();
}

void TPortUSB::SetDataBits(int bits)
{
    if (!IsOpen())
        return;
    // Only 7 selects seven data bits; any other value gives eight, just as only 2 gives two stop
    // bits.
    FDataBits = bits == 7 ? D2xx::WordLength7 : D2xx::WordLength8;
    ApplyDataCharacteristics();
}

void TPortUSB::SetStopBits(int bits)
{
    if (!IsOpen())
        return;
    FStopBits = bits == 2 ? D2xx::StopBits2 : D2xx::StopBits1;
    ApplyDataCharacteristics();
}

void TPortUSB::ApplyFlow(int mode, int& flag, bool on)
{
    // All three flow flags are cleared before the requested one is set. Switching one mode on
    // therefore switches the others off, and switching any off leaves no flow control.
    FXonXoff = 0;
    FDtrDsr = 0;
    FRtsCts = 0;
    flag = on ? 1 : 0;
    FNoFlow = on ? 0 : 1;
    const bool xon = on && mode == D2xx::FlowXonXoff;
    // The XON and XOFF characters 17 and 19 are passed only for XON/XOFF mode; otherwise they are
    // 0.
    m_driver->SetFlowControl(FHandle, on ? mode : D2xx::FlowNone, xon ? 17 : 0, xon ? 19 : 0);
}

void TPortUSB::SetXonXoff(bool on)
{
    if (IsOpen())
        ApplyFlow(D2xx::FlowXonXoff, FXonXoff, on);
}

void TPortUSB::SetDtrDsr(bool on)
{
    if (IsOpen())
        ApplyFlow(D2xx::FlowDtrDsr, FDtrDsr, on);
}

void TPortUSB::SetRtsCts(bool on)
{
    if (IsOpen())
        ApplyFlow(D2xx::FlowRtsCts, FRtsCts, on);
}

void TPortUSB::SetDtr(bool on)
{
    if (!IsOpen())
        return;
    FDtr = on ? 1 : 0;
    m_driver->SetDtr(FHandle, on);
}

void TPortUSB::SetRts(bool on)
{
    if (!IsOpen())
        return;
    FRts = on ? 1 : 0;
    m_driver->SetRts(FHandle, on);
}

int TPortUSB::RxCount()
{
    if (!IsOpen())
        return -1;
    int rx = 0;
    const D2xxStatus status = m_driver->GetQueueStatus(FHandle, rx);
    if (DeviceGone(status)) {
        LoseDevice();
        return -1;
    }
    // A failed status that does not mean the device has gone reads as 0 bytes queued.
    return status == D2xxStatus::Ok ? rx : 0;
}

int TPortUSB::TxCount()
{
    if (!IsOpen())
        return -1;
    int rx = 0;
    int tx = 0;
    const D2xxStatus status = m_driver->GetStatus(FHandle, rx, tx);
    if (DeviceGone(status)) {
        LoseDevice();
        return -1;
    }
    // The transmit count comes from GetStatus; as with RxCount, any other failure reads as 0.
    return status == D2xxStatus::Ok ? tx : 0;
}

int TPortUSB::GetDsr()
{
    if (!IsOpen())
        return 0;
    uint32_t status = 0;
    // If the call fails, status stays 0, so DSR reads as 0.
    m_driver->GetModemStatus(FHandle, status);
    return (status & D2xx::ModemDsr) != 0 ? 1 : 0;
}

void TPortUSB::SetLatencyTimer(int ms)
{
    // Clamped to 1–255 so the value fits the driver's byte.
    if (IsOpen())
        m_driver->SetLatencyTimer(FHandle, uint8_t(std::clamp(ms, 1, 255)));
}

QString TPortUSB::GetInfoText()
{
    if (!IsOpen())
        return QStringLiteral("NA");
    uint32_t driver = 0;
    if (m_driver->GetDriverVersion(FHandle, driver) != D2xxStatus::Ok)
        return QStringLiteral("Unknown");
    const auto version = [](uint32_t v) {
        // The version sits in the low three bytes, e.g. 0x00021203 becomes "v2.12.03".
        return QString::asprintf("v%x.%02x.%02x", (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    QString text = QStringLiteral("DRV ") + version(driver);
    uint32_t library = 0;
    // The DLL line is added only when the library version could be read.
    if (m_driver->GetLibraryVersion(library) == D2xxStatus::Ok)
        text += QStringLiteral("\nDLL ") + version(library);
    return text;
}
