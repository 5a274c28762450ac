#pragma once

#include "platform/D2xx.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <utility>
#include <vector>

struct ftdi_context;

// The bridge through libftdi1 and libusb. The kernel's serial driver is
// detached while the device is open and attached again when it closes.
// Received bytes wait in a host buffer that the chip is drained into, so a
// queue query makes no USB transfer while bytes are already there.
class FtdiD2xx final : public D2xxDriver {
public:
    using UsbId = std::pair<int, int>;
    // The vendor/product pairs of the usual USB-serial bridges.
    static std::vector<UsbId> DefaultIds();

    explicit FtdiD2xx(std::vector<UsbId> ids = DefaultIds());
    ~FtdiD2xx() override;

    D2xxStatus CountDevices(int& count) override;
    D2xxStatus OpenFirst(D2xxHandle& handle) override;
    D2xxStatus Close(D2xxHandle handle) override;
    D2xxStatus Read(D2xxHandle handle, uint8_t* buf, int count, int& read) override;
    D2xxStatus Write(D2xxHandle handle, const uint8_t* data, int count, int& written) override;
    D2xxStatus SetBaudRate(D2xxHandle handle, int baud) override;
    D2xxStatus SetDataCharacteristics(D2xxHandle handle, int wordLength, int stopBits, int parity) override;
    D2xxStatus SetFlowControl(D2xxHandle handle, int mode, uint8_t xon, uint8_t xoff) override;
    D2xxStatus SetDtr(D2xxHandle handle, bool on) override;
    D2xxStatus SetRts(D2xxHandle handle, bool on) override;
    D2xxStatus GetModemStatus(D2xxHandle handle, uint32_t& status) override;
    D2xxStatus Purge(D2xxHandle handle, int mask) override;
    D2xxStatus SetTimeouts(D2xxHandle handle, int readMs, int writeMs) override;
    D2xxStatus GetQueueStatus(D2xxHandle handle, int& rxCount) override;
    D2xxStatus GetStatus(D2xxHandle handle, int& rxCount, int& txCount) override;
    D2xxStatus SetLatencyTimer(D2xxHandle handle, uint8_t ms) override;
    D2xxStatus GetDriverVersion(D2xxHandle handle, uint32_t& version) override;
    D2xxStatus GetLibraryVersion(uint32_t& version) override;
    bool WaitForReceive(D2xxHandle handle, int count, int ms) override;
    // The chip tells nothing of its transmit buffer: the bytes written have
    // left once their time on the line at the rate set has passed.
    bool WaitForTransmit(D2xxHandle handle, int ms) override;

private:
    bool Valid(D2xxHandle handle) const { return m_open && handle == kHandle; }
    // Moves what the chip holds into the host buffer (one USB transfer).
    D2xxStatus Drain();
    // A result of libftdi: the device is gone when libusb says so.
    D2xxStatus Check(int result);

    static constexpr D2xxHandle kHandle = 1;
    std::vector<UsbId> m_ids;
    ftdi_context* m_ftdi = nullptr;
    bool m_open = false;
    int m_readTimeoutMs = 500;
    QByteArray m_received;
    // Bits a character takes on the line, and when the last byte written
    // leaves it (on m_clock).
    int m_bitsPerChar = 10;
    QElapsedTimer m_clock;
    qint64 m_transmitEndMs = 0;
};
