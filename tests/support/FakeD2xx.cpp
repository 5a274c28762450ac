/*
 * Simulates a D2xx USB serial link on a virtual clock between host code and a simulated
 * instrument. Writes put timed bytes on a queue toward the instrument, spaced by the byte time at
 * the host's rate plus a delivery delay. On each clock advance, OnTime feeds due bytes to the
 * instrument, turns its ready frames into in-flight bytes at the instrument's rate, and releases
 * those to the host's read queue in chip-sized chunks or once the latency timer runs out. Handle
 * calls pass through Enter, which logs them and checks the handle. Reads and waits advance the
 * clock a millisecond at a time, so the host's waiting drives the simulation.
 */
#include "tests/support/FakeD2xx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// What a byte sent at the wrong rate looks like at the other end.
uint8_t Garble(uint8_t b)
{
    // A fixed byte mapping, applied in both directions when the two rates differ, so a rate
    // mismatch yields wrong bytes rather than none.
    return uint8_t((b * 151 + 89) ^ 0x5A);
}

}  // namespace

FakeD2xx::FakeD2xx(VirtualClock& clock, SimInstrument* instrument, int instrumentBaud)
    : m_clock(clock), m_instrument(instrument), m_instrumentBaud(instrumentBaud)
{
    // Any clock advance, from this object or elsewhere, moves bytes along the link.
    m_clock.OnAdvance([this](qint64 nowMs) { OnTime(nowMs); });
}

void FakeD2xx::SetVersions(std::optional<uint32_t> driver, std::optional<uint32_t> library)
{
    m_driverVersion = driver;
    m_libraryVersion = library;
}

void FakeD2xx::Unplug()
{
    // Later calls with the old handle get DeviceNotOpened from Enter, because it still equals the
    // last handle issued.
    m_deviceCount = 0;
    m_handle = kNoD2xxHandle;
}

void FakeD2xx::InjectReadable(const QByteArray& bytes)
{
    // Bypasses line timing, latency and garbling: the bytes are readable at once.
    m_hostQueue.insert(m_hostQueue.end(), bytes.begin(), bytes.end());
}

QStringList FakeD2xx::CallTexts() const
{
    QStringList texts;
    for (const Call& c : m_calls)
        texts << c.text;
    return texts;
}

int FakeD2xx::CountCalls(const QString& prefix) const
{
    return int(std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.text.startsWith(prefix); }));
}

void FakeD2xx::Log(D2xxHandle handle, const QString& text)
{
    if (m_logging)
        m_calls.push_back({text, handle, m_clock.NowMs()});
}

D2xxStatus FakeD2xx::Enter(D2xxHandle handle, const QString& text)
{
    Log(handle, text);
    // Example: after handle 2 is closed, a call on 2 gets DeviceNotOpened, while a call on 1 or on
    // no handle gets InvalidHandle.
    if (handle == kNoD2xxHandle || handle != m_handle)
        return handle == m_lastHandle && handle != kNoD2xxHandle ? D2xxStatus::DeviceNotOpened : D2xxStatus::InvalidHandle;
    // Catches the link up to the present before the call acts on it.
    OnTime(m_clock.NowMs());
    return D2xxStatus::Ok;
}

void FakeD2xx::OnTime(qint64 nowMs)
{
    // Failing the test and throwing ends wait loops that would otherwise spin on a link that never
    // answers.
    if (nowMs > m_watchdogMs) {
        ADD_FAILURE() << "FakeD2xx watchdog: the port was still waiting at " << nowMs << " ms of link time";
        throw std::runtime_error("FakeD2xx watchdog");
    }
    const qint64 nowUs = nowMs * 1000;
    // Order matters: bytes fed to the instrument now can produce answers collected in this same
    // step, which can then be released.
    FeedInstrument(nowUs);
    CollectAnswers(nowUs);
    ReleaseFromChip(nowUs);
    // An instrument with nothing pending that asks to hang up makes the device disappear.
    if (m_instrument && !m_instrument->NextReadyUs() && m_instrument->TakeHangUp())
        Unplug();
}

qint64 FakeD2xx::ByteUs(int baud) const
{
    // Start bit plus data, parity and stop bits. For 8N1 that is 10 bits, so at 9600 baud a byte
    // takes 10·1000000/9600 = 1041 µs.
    const int bits = 1 + (m_wordLength == D2xx::WordLength7 ? 7 : 8) + (m_parity != D2xx::ParityNone ? 1 : 0) +
                     (m_stopBits == D2xx::StopBits2 ? 2 : 1);
    // At least 1 µs a byte, and the baud is clamped to at least 1 so a zero rate cannot divide by
    // zero.
    return std::max<qint64>(1, qint64(bits) * 1000000 / std::max(1, baud));
}

void FakeD2xx::FeedInstrument(qint64 nowUs)
{
    // Bytes reach the instrument in order once their arrival time has passed; with no instrument
    // they are dropped.
    while (!m_toInstrument.empty() && m_toInstrument.front().atUs <= nowUs) {
        const TimedByte b = m_toInstrument.front();
        m_toInstrument.pop_front();
        if (m_instrument)
            m_instrument->Receive(QByteArray(1, char(b.value)), b.atUs);
    }
}

void FakeD2xx::CollectAnswers(qint64 nowUs)
{
    if (!m_instrument)
        return;
    while (const std::optional<qint64> readyUs = m_instrument->NextReadyUs()) {
        if (*readyUs > nowUs)
            break;
        const std::optional<QByteArray> frame = m_instrument->TakeFrame(nowUs);
        if (!frame)
            break;
        const qint64 byteUs = ByteUs(m_instrumentBaud);
        for (const char c : *frame) {
            // Each byte's time is when it finishes on the line, after the later of the line's free
            // time and the frame's ready time. For example, a frame ready at 0 with 1041 µs bytes
            // lands at 1041, 2082 and 3123, and a following frame queues behind it.
            m_instrumentLineFreeUs = std::max(m_instrumentLineFreeUs, *readyUs) + byteUs;
            const uint8_t value = RatesDiffer() ? Garble(uint8_t(c)) : uint8_t(c);
            // Nobody listens on a closed port: the bytes are lost on the line.
            if (IsOpen())
                m_inFlight.push_back({value, m_instrumentLineFreeUs});
        }
    }
}

void FakeD2xx::ReleaseFromChip(qint64 nowUs)
{
    // The chip hands bytes to the host either as a full chunk once the chunk's last byte has
    // arrived by the oldest byte's deadline, or, once that deadline has passed, every byte that
    // arrived by it. The loop repeats because the next oldest byte may already be due.
    const qint64 latencyUs = qint64(m_latencyMs) * 1000;
    while (!m_inFlight.empty() && m_inFlight.front().atUs <= nowUs) {
        const qint64 deadline = m_inFlight.front().atUs + latencyUs;
        qsizetype release = 0;
        if (m_inFlight.size() >= size_t(kChipChunk) && m_inFlight[kChipChunk - 1].atUs <= std::min(deadline, nowUs))
            release = kChipChunk;
        else if (nowUs >= deadline)
            while (size_t(release) < m_inFlight.size() && m_inFlight[release].atUs <= deadline)
                ++release;
        if (release == 0)
            break;
        for (qsizetype i = 0; i < release; ++i) {
            m_hostQueue.push_back(m_inFlight.front().value);
            m_inFlight.pop_front();
        }
    }
}

D2xxStatus FakeD2xx::CountDevices(int& count)
{
    Log(kNoD2xxHandle, QStringLiteral("CountDevices"));
    count = m_deviceCount;
    return D2xxStatus::Ok;
}

D2xxStatus FakeD2xx::OpenFirst(D2xxHandle& handle)
{
    Log(kNoD2xxHandle, QStringLiteral("OpenFirst"));
    handle = kNoD2xxHandle;
    // A negative m_failOpens fails every open; otherwise the first m_failOpens attempts fail.
    // Attempts are counted even when no device is there.
    const bool failing = m_failOpens < 0 || m_opensTried < m_failOpens;
    ++m_opensTried;
    // An already open device cannot be opened a second time.
    if (m_deviceCount <= 0 || m_handle != kNoD2xxHandle)
        return D2xxStatus::DeviceNotFound;
    if (failing)
        return D2xxStatus::DeviceNotOpened;
    // Each open gets a new handle, so a stale handle is told apart from a wrong one.
    m_handle = m_lastHandle = m_lastHandle + 1;
    handle = m_handle;
    // A fresh open starts with empty receive queues, and the instrument starts at the open time.
    m_hostQueue.clear();
    m_inFlight.clear();
    if (m_instrument)
        m_instrument->Start(m_clock.NowMs() * 1000);
    return D2xxStatus::Ok;
}

D2xxStatus FakeD2xx::Close(D2xxHandle handle)
{
    const D2xxStatus status = Enter(handle, QStringLiteral("Close"));
    // Closing does not clear the queues; bytes the instrument answers afterwards are dropped in
    // CollectAnswers.
    if (status == D2xxStatus::Ok)
        m_handle = kNoD2xxHandle;
    return status;
}

D2xxStatus FakeD2xx::Read(D2xxHandle handle, uint8_t* buf, int count, int& read)
{
    read = 0;
    const D2xxStatus status = Enter(handle, QStringLiteral("Read %1").arg(count));
    if (status != D2xxStatus::Ok)
        return status;
    const qint64 deadline = m_clock.NowMs() + m_readTimeoutMs;
    // Waits at most the read timeout, stopping early if the port closes, for example when the
    // instrument hangs up. It returns Ok even on a short read, with read telling how many bytes
    // were taken.
    while (Readable() < count && m_clock.NowMs() < deadline && IsOpen())
        m_clock.Advance(1);
    read = std::min(count, Readable());
    for (int i = 0; i < read; ++i) {
        buf[i] = m_hostQueue.front();
        m_hostQueue.pop_front();
    }
    return D2xxStatus::Ok;
}

D2xxStatus FakeD2xx::Write(D2xxHandle handle, const uint8_t* data, int count, int& written)
{
    written = 0;
    // Short writes (polls, command pairs) show their bytes, so tests can read
    // a handshake from the log.
    QString text = QStringLiteral("Write %1").arg(count);
    if (count <= 8)
        text += QStringLiteral(": ") + QByteArray(reinterpret_cast<const char*>(data), count).toHex(' ');
    const D2xxStatus status = Enter(handle, text);
    if (status != D2xxStatus::Ok)
        return status;
    const qint64 byteUs = ByteUs(m_baud);
    for (int i = 0; i < count; ++i) {
        // Each byte follows the previous one on the line; the byte time uses the host's rate,
        // which may differ from the instrument's.
        m_hostLineFreeUs = std::max(m_hostLineFreeUs, m_clock.NowMs() * 1000) + byteUs;
        const uint8_t value = RatesDiffer() ? Garble(data[i]) : data[i];
        // Arrival is the end of the byte plus the fixed delivery delay and any extra delay a test
        // adds.
        m_toInstrument.push_back({value, m_hostLineFreeUs + (kDeliveryDelayMs + m_extraDeliveryMs) * 1000});
    }
    written = count;
    return D2xxStatus::Ok;
}

D2xxStatus FakeD2xx::SetBaudRate(D2xxHandle handle, int baud)
{
    const D2xxStatus status = Enter(handle, QStringLiteral("SetBaudRate %1").arg(baud));
    if (status == D2xxStatus::Ok) {
        // The call is logged and the handle checked before the rate is rejected; a rejected rate
        // leaves the old one in place.
        if (baud <= 0)
            return D2xxStatus::InvalidParameter;
        m_baud = baud;
    }
    return status;
}

D2xxStatus FakeD2xx::SetDataCharacteristics(D2xxHandle handle, int wordLength, int stopBits, int parity)
{
    const D2xxStatus status =
        Enter(handle, QStringLiteral("SetDataCharacteristics %1 %2 %3").arg(wordLength).arg(stopBits).arg(parity));
    if (status == D2xxStatus::Ok) {
        m_wordLength = wordLength;
        m_stopBits = stopBits;
        m_parity = parity;
    }
    return status;
}

D2xxStatus FakeD2xx::SetFlowControl(D2xxHandle handle, int mode, uint8_t xon, uint8_t xoff)
{
    // Only logged and checked; flow control has no effect on the simulated line.
    return Enter(handle, QStringLiteral("SetFlowControl 0x%1 %2 %3").arg(mode, 0, 16).arg(xon).arg(xoff));
}

D2xxStatus FakeD2xx::SetDtr(D2xxHandle handle, bool on)
{
    const D2xxStatus status = Enter(handle, on ? QStringLiteral("SetDtr") : QStringLiteral("ClrDtr"));
    if (status == D2xxStatus::Ok)
        m_dtr = on;
    return status;
}

D2xxStatus FakeD2xx::SetRts(D2xxHandle handle, bool on)
{
    const D2xxStatus status = Enter(handle, on ? QStringLiteral("SetRts") : QStringLiteral("ClrRts"));
    if (status == D2xxStatus::Ok)
        m_rts = on;
    return status;
}

D2xxStatus FakeD2xx::GetModemStatus(D2xxHandle handle, uint32_t& status)
{
    // The status is written before the handle is checked, so it is filled in even when the call
    // fails.
    status = m_modemStatus;
    return Enter(handle, QStringLiteral("GetModemStatus"));
}

D2xxStatus FakeD2xx::Purge(D2xxHandle handle, int mask)
{
    const D2xxStatus status = Enter(handle, QStringLiteral("Purge %1").arg(mask));
    // Receive purge drops readable bytes and in-flight bytes that have already arrived; bytes
    // still on the line survive.
    if (status == D2xxStatus::Ok && (mask & D2xx::PurgeRx)) {
        m_hostQueue.clear();
        std::erase_if(m_inFlight, [this](const TimedByte& b) { return b.atUs <= m_clock.NowMs() * 1000; });
    }
    if (status == D2xxStatus::Ok && (mask & D2xx::PurgeTx)) {
        m_toInstrument.clear();
        // Pulls the line's free time back to now, so GetStatus then reports nothing left to
        // transmit.
        m_hostLineFreeUs = std::min(m_hostLineFreeUs, m_clock.NowMs() * 1000);
    }
    return status;
}

bool FakeD2xx::WaitForTransmit(D2xxHandle handle, int ms)
{
    // Not logged. The call waits until every byte has reached the instrument or ms have passed; a
    // negative ms is treated as zero.
    if (handle != m_handle || handle == kNoD2xxHandle)
        return false;
    OnTime(m_clock.NowMs());
    const qint64 until = m_clock.NowMs() + std::max(0, ms);
    while (!m_toInstrument.empty() && m_clock.NowMs() < until)
        m_clock.Advance(1);
    return m_toInstrument.empty();
}

D2xxStatus FakeD2xx::SetTimeouts(D2xxHandle handle, int readMs, int writeMs)
{
    const D2xxStatus status = Enter(handle, QStringLiteral("SetTimeouts %1 %2").arg(readMs).arg(writeMs));
    if (status == D2xxStatus::Ok)
        m_readTimeoutMs = readMs;
    return status;
}

D2xxStatus FakeD2xx::GetQueueStatus(D2xxHandle handle, int& rxCount)
{
    rxCount = 0;
    const D2xxStatus status = Enter(handle, QStringLiteral("GetQueueStatus"));
    if (status != D2xxStatus::Ok)
        return status;
    // When nothing is readable, a poll advances the clock by m_queryStepMs, so a polling loop
    // makes progress in simulated time.
    if (Readable() == 0 && m_queryStepMs > 0)
        m_clock.Advance(m_queryStepMs);
    rxCount = Readable();
    return D2xxStatus::Ok;
}

D2xxStatus FakeD2xx::GetStatus(D2xxHandle handle, int& rxCount, int& txCount)
{
    rxCount = 0;
    txCount = 0;
    const D2xxStatus status = Enter(handle, QStringLiteral("GetStatus"));
    if (status != D2xxStatus::Ok)
        return status;
    rxCount = Readable();
    const qint64 nowUs = m_clock.NowMs() * 1000;
    const qint64 onWireUs = m_hostLineFreeUs - nowUs;
    // Bytes still being sent, rounded up: 2500 µs left at 1041 µs a byte gives 3. The delivery
    // delay is not counted.
    txCount = onWireUs > 0 ? int((onWireUs + ByteUs(m_baud) - 1) / ByteUs(m_baud)) : 0;
    return D2xxStatus::Ok;
}

D2xxStatus FakeD2xx::SetLatencyTimer(D2xxHandle handle, uint8_t ms)
{
    const D2xxStatus status = Enter(handle, QStringLiteral("SetLatencyTimer %1").arg(ms));
    if (status == D2xxStatus::Ok)
        m_latencyMs = ms;
    return status;
}

D2xxStatus FakeD2xx::GetDriverVersion(D2xxHandle handle, uint32_t& version)
{
    version = 0;
    const D2xxStatus status = Enter(handle, QStringLiteral("GetDriverVersion"));
    if (status != D2xxStatus::Ok)
        return status;
    // Without a configured driver version the call fails with the version left at 0.
    if (!m_driverVersion)
        return D2xxStatus::OtherError;
    version = *m_driverVersion;
    return D2xxStatus::Ok;
}

D2xxStatus FakeD2xx::GetLibraryVersion(uint32_t& version)
{
    Log(kNoD2xxHandle, QStringLiteral("GetLibraryVersion"));
    // Needs no handle; the version reads 0 when none is configured.
    version = m_libraryVersion.value_or(0);
    return m_libraryVersion ? D2xxStatus::Ok : D2xxStatus::OtherError;
}

bool FakeD2xx::WaitForReceive(D2xxHandle handle, int count, int ms)
{
    if (handle != m_handle || handle == kNoD2xxHandle)
        return false;
    OnTime(m_clock.NowMs());
    const qint64 until = m_clock.NowMs() + std::max(0, ms);
    // True once at least count bytes are readable within ms.
    while (Readable() < count && m_clock.NowMs() < until)
        m_clock.Advance(1);
    return Readable() >= count;
}
