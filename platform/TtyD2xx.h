#pragma once

#include "platform/D2xx.h"

// The bridge as a serial device file: a pseudo-terminal in tests, or an
// adapter the kernel's serial driver has claimed and the user may open.
// There is one device, the path; it is listed while it exists.
class TtyD2xx final : public D2xxDriver {
public:
    explicit TtyD2xx(QString path);
    ~TtyD2xx() override;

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
    // The kernel's output queue is empty.
    bool WaitForTransmit(D2xxHandle handle, int ms) override;

    // The open descriptor, -1 when closed (tests read the line back).
    int Descriptor() const { return m_fd; }

private:
    bool Valid(D2xxHandle handle) const { return m_fd >= 0 && handle == kHandle; }
    D2xxStatus ModemLine(int bit, bool on);

    static constexpr D2xxHandle kHandle = 1;
    QString m_path;
    int m_fd = -1;
    int m_readTimeoutMs = 0;
};
