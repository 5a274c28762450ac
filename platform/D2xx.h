#pragma once

#include "platform/LinkClock.h"

#include <QString>
#include <cstdint>
#include <memory>

class SettingsStore;

// Results of the USB-serial driver calls; every call answers with one.
enum class D2xxStatus {
    Ok = 0,
    InvalidHandle,
    DeviceNotFound,
    DeviceNotOpened,
    IoError,
    InvalidParameter,
    NotSupported,
    OtherError,
};

// An open device; kNoD2xxHandle when none.
using D2xxHandle = int;
inline constexpr D2xxHandle kNoD2xxHandle = 0;

// Codes of the driver's line settings.
namespace D2xx {
inline constexpr int WordLength8 = 8;
inline constexpr int WordLength7 = 7;
inline constexpr int StopBits1 = 0;
inline constexpr int StopBits2 = 2;
inline constexpr int ParityNone = 0;  // 1 odd, 2 even, 3 mark, 4 space
inline constexpr int FlowNone = 0x0000;
inline constexpr int FlowRtsCts = 0x0100;
inline constexpr int FlowDtrDsr = 0x0200;
inline constexpr int FlowXonXoff = 0x0400;
inline constexpr int PurgeRx = 1;
inline constexpr int PurgeTx = 2;
inline constexpr uint32_t ModemDsr = 0x20;
}  // namespace D2xx

// The USB-serial bridge as the instrument ports see it: the calls of the
// vendor driver the port was first written for, on the first device listed.
// Backends: libftdi1 (real devices), a POSIX tty (pseudo-terminals, serial
// adapters the user may open) and, in tests, an in-process fake.
class D2xxDriver {
public:
    virtual ~D2xxDriver() = default;

    virtual D2xxStatus CountDevices(int& count) = 0;
    virtual D2xxStatus OpenFirst(D2xxHandle& handle) = 0;
    virtual D2xxStatus Close(D2xxHandle handle) = 0;
    // Reads until count bytes are there or the read time-out has passed.
    virtual D2xxStatus Read(D2xxHandle handle, uint8_t* buf, int count, int& read) = 0;
    virtual D2xxStatus Write(D2xxHandle handle, const uint8_t* data, int count, int& written) = 0;
    virtual D2xxStatus SetBaudRate(D2xxHandle handle, int baud) = 0;
    virtual D2xxStatus SetDataCharacteristics(D2xxHandle handle, int wordLength, int stopBits, int parity) = 0;
    virtual D2xxStatus SetFlowControl(D2xxHandle handle, int mode, uint8_t xon, uint8_t xoff) = 0;
    virtual D2xxStatus SetDtr(D2xxHandle handle, bool on) = 0;
    virtual D2xxStatus SetRts(D2xxHandle handle, bool on) = 0;
    virtual D2xxStatus GetModemStatus(D2xxHandle handle, uint32_t& status) = 0;
    virtual D2xxStatus Purge(D2xxHandle handle, int mask) = 0;
    virtual D2xxStatus SetTimeouts(D2xxHandle handle, int readMs, int writeMs) = 0;
    virtual D2xxStatus GetQueueStatus(D2xxHandle handle, int& rxCount) = 0;
    virtual D2xxStatus GetStatus(D2xxHandle handle, int& rxCount, int& txCount) = 0;
    virtual D2xxStatus SetLatencyTimer(D2xxHandle handle, uint8_t ms) = 0;
    // Versions as 0x00MMmmbb.
    virtual D2xxStatus GetDriverVersion(D2xxHandle handle, uint32_t& version) = 0;
    virtual D2xxStatus GetLibraryVersion(uint32_t& version) = 0;

    // Blocks until at least count received bytes wait or ms have passed; true
    // when they wait. The ports wait through this in short slices so they can
    // pump between.
    virtual bool WaitForReceive(D2xxHandle handle, int count, int ms) = 0;
    // Blocks until the bytes written have left the host's side of the link
    // (nothing of them is left for a transmit purge to discard) or ms have
    // passed; true when they have.
    virtual bool WaitForTransmit(D2xxHandle handle, int ms) = 0;
};

// Lets a port's clock wait on the driver's receive queue for count bytes.
class D2xxWaiter final : public LinkWaiter {
public:
    D2xxWaiter(D2xxDriver& driver, D2xxHandle handle, int count) : m_driver(driver), m_handle(handle), m_count(count) {}
    bool WaitForEvent(int ms) override { return m_driver.WaitForReceive(m_handle, m_count, ms); }

private:
    D2xxDriver& m_driver;
    D2xxHandle m_handle;
    int m_count;
};

// Lets a port's clock wait for the bytes written to leave.
class D2xxTransmitWaiter final : public LinkWaiter {
public:
    D2xxTransmitWaiter(D2xxDriver& driver, D2xxHandle handle) : m_driver(driver), m_handle(handle) {}
    bool WaitForEvent(int ms) override { return m_driver.WaitForTransmit(m_handle, ms); }

private:
    D2xxDriver& m_driver;
    D2xxHandle m_handle;
};

// The setting that chooses the backend: "libftdi" (the default) or
// "tty:<device path>".
inline const QString kUsbLinkSettingGroup = QStringLiteral("Platform");
inline const QString kUsbLinkSettingName = QStringLiteral("UsbLink");

// The backend the setting names; libftdi when it names none we know.
std::unique_ptr<D2xxDriver> MakeD2xxDriver(const QString& usbLinkSetting);
// The backend the user's settings name.
std::unique_ptr<D2xxDriver> MakeD2xxDriver(SettingsStore& settings);
