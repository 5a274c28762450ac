#pragma once

#include "platform/D2xx.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/sims/SimInstrument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

// The USB-serial bridge in-process, on a virtual link clock: a device with a
// simulated instrument behind it. It logs every call with its arguments and
// the virtual time, and models what the ports' timing depends on: the wire
// time of each byte at the rate set, the chip handing received bytes to the
// host when 62 wait or `latency` ms after the oldest, host bytes reaching the
// instrument 1 ms after their wire time, and garbage both ways when the host
// and the instrument run at different rates. Time moves on sleeps, waits,
// timed reads and empty queue queries, so every wait makes progress; a
// watchdog fails a test whose port never stops waiting.
class FakeD2xx final : public D2xxDriver {
public:
    struct Call {
        QString text;       // "SetDataCharacteristics 8 0 2"
        D2xxHandle handle;  // kNoD2xxHandle for calls without one
        qint64 atMs;
    };

    static constexpr int kChipChunk = 62;
    static constexpr int kDeliveryDelayMs = 1;

    explicit FakeD2xx(VirtualClock& clock, SimInstrument* instrument = nullptr, int instrumentBaud = 9600);

    // Fault and device switches.
    void SetDeviceCount(int count) { m_deviceCount = count; }
    // The first count opens fail; -1: every open fails.
    void FailOpens(int count) { m_failOpens = count; }
    void SetVersions(std::optional<uint32_t> driver, std::optional<uint32_t> library);
    void SetModemStatus(uint32_t status) { m_modemStatus = status; }
    // The device leaves the bus: it is no longer listed and its handle is dead.
    void Unplug();
    // Bytes readable at once, as if they had long arrived (throughput runs).
    void InjectReadable(const QByteArray& bytes);
    // Host bytes reach the instrument ms after their wire time while the
    // bridge already counts them sent, as a serial driver's queue or a
    // pseudo-terminal does. A transmit purge discards what has not arrived.
    void DelayDelivery(int ms) { m_extraDeliveryMs = ms; }
    // How far an empty queue query moves time (0: not at all).
    void SetQueryStepMs(int ms) { m_queryStepMs = ms; }
    void SetWatchdogMs(qint64 ms) { m_watchdogMs = ms; }
    void SetLogging(bool on) { m_logging = on; }

    // What happened.
    const std::vector<Call>& Calls() const { return m_calls; }
    // The texts of the calls, for comparing sequences.
    QStringList CallTexts() const;
    int CountCalls(const QString& prefix) const;
    void ClearCalls() { m_calls.clear(); }
    bool IsOpen() const { return m_handle != kNoD2xxHandle; }
    int Baud() const { return m_baud; }
    int WordLength() const { return m_wordLength; }
    int StopBits() const { return m_stopBits; }
    int Parity() const { return m_parity; }
    bool Dtr() const { return m_dtr; }
    bool Rts() const { return m_rts; }
    int LatencyMs() const { return m_latencyMs; }
    int ReadTimeoutMs() const { return m_readTimeoutMs; }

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
    bool WaitForTransmit(D2xxHandle handle, int ms) override;

private:
    struct TimedByte {
        uint8_t value;
        qint64 atUs;
    };

    void Log(D2xxHandle handle, const QString& text);
    // Checks the handle and brings the device up to the clock's time.
    D2xxStatus Enter(D2xxHandle handle, const QString& text);
    void OnTime(qint64 nowMs);
    void FeedInstrument(qint64 nowUs);
    void CollectAnswers(qint64 nowUs);
    void ReleaseFromChip(qint64 nowUs);
    qint64 ByteUs(int baud) const;
    int Readable() const { return int(m_hostQueue.size()); }
    bool RatesDiffer() const { return m_instrumentBaud != m_baud; }

    VirtualClock& m_clock;
    SimInstrument* m_instrument;
    int m_instrumentBaud;

    int m_deviceCount = 1;
    int m_failOpens = 0;
    int m_opensTried = 0;
    std::optional<uint32_t> m_driverVersion = 0x00020824;
    std::optional<uint32_t> m_libraryVersion = 0x00030207;
    uint32_t m_modemStatus = 0;
    int m_queryStepMs = 1;
    int m_extraDeliveryMs = 0;
    qint64 m_watchdogMs = 4 * 3600 * 1000;
    bool m_logging = true;
    std::vector<Call> m_calls;

    D2xxHandle m_handle = kNoD2xxHandle;
    D2xxHandle m_lastHandle = kNoD2xxHandle;
    int m_baud = 9600;
    int m_wordLength = D2xx::WordLength8;
    int m_stopBits = D2xx::StopBits1;
    int m_parity = D2xx::ParityNone;
    bool m_dtr = false;
    bool m_rts = false;
    int m_latencyMs = 2;
    int m_readTimeoutMs = 0;

    qint64 m_hostLineFreeUs = 0;
    qint64 m_instrumentLineFreeUs = 0;
    std::deque<TimedByte> m_toInstrument;  // time it reaches the instrument
    std::deque<TimedByte> m_inFlight;      // time it reaches the chip
    std::deque<uint8_t> m_hostQueue;
};
