#pragma once

// An instrument whose every byte comes from a fuzz input, for the targets
// that drive the host's side of an exchange.

#include "download/TPortVirt.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Link time that passes only when the port sleeps or waits.
class InstantClock final : public LinkClock {
public:
    qint64 NowMs() override { return m_now; }
    void Sleep(int ms) override { m_now += std::max(ms, 0); }
    void WaitForData(LinkWaiter&, int ms) override { m_now += std::max(ms, 0); }

private:
    qint64 m_now = 0;
};

// A port whose received bytes are a fixed script, closed once it has been
// read to the end; what the host sends is dropped.
class ScriptedBytesPort final : public TPortVirt {
public:
    explicit ScriptedBytesPort(LinkClock& clock) : TPortVirt(LinkServices{&SilentInteraction::Instance(), &clock, &NullLinkPump::Instance()}) {}
    void Load(const uint8_t* data, std::size_t size)
    {
        m_data = data;
        m_size = size;
        m_next = 0;
        m_open = true;
    }

    uint8_t GetChar() override
    {
        const int b = GetCharTimeout(0);
        if (b < 0)
            throw PortError(PortFailure::GetIp);
        return uint8_t(b);
    }
    void Close() override { m_open = false; }
    int Open(int kind, int, const QString&, bool, const QString&, int) override { return kind; }
    void PutChar(uint8_t b) override
    {
        if (PutByte(b) < 0)
            throw PortError(PortFailure::PutIp);
    }
    int ReadBytesTimeout(uint8_t* buf, int count, int timeoutMs) override { return ReadBlockTimeout(buf, count, timeoutMs); }
    void ReadBuffer(uint8_t* buf, int len) override
    {
        if (ReadBlockTimeout(buf, len, 0) < len)
            throw PortError(PortFailure::GetIp);
    }
    void PurgeReceive() override {}
    void PurgeTransmit() override {}
    int PutByte(uint8_t) override { return m_open ? 1 : -1; }
    int ReadBlockTimeout(uint8_t* buf, int count, int) override
    {
        if (!m_open)
            return -1;
        const int n = int(std::min<std::size_t>(std::size_t(std::max(count, 0)), m_size - m_next));
        std::copy_n(m_data + m_next, n, buf);
        m_next += std::size_t(n);
        if (m_next == m_size)
            m_open = false;
        return n;
    }
    // Most exchanges read byte by byte: one byte goes without the block read.
    int GetCharTimeout(int) override
    {
        if (!m_open || m_next == m_size) {
            m_open = false;
            return -1;
        }
        const uint8_t b = m_data[m_next++];
        m_open = m_next < m_size;
        return b;
    }
    int ReadByte() override { return GetCharTimeout(0); }

    void SetPortNumber(int) override {}
    void SetSocketPort(int) override {}
    void SetBaudRate(int) override {}
    void SetParity(int) override {}
    void SetDataBits(int) override {}
    void SetStopBits(int) override {}
    void SetXonXoff(bool) override {}
    void SetDtrDsr(bool) override {}
    void SetRtsCts(bool) override {}
    void SetDtr(bool) override {}
    void SetRts(bool) override {}
    // The instrument's bytes arrive as the host asks for them: none ever
    // waits unread, so a drain before a poll cannot swallow the script.
    int RxCount() override { return m_open ? 0 : -1; }
    int TxCount() override { return m_open ? 0 : -1; }
    int GetPortNumber() override { return m_open ? 1 : 0; }
    int GetSocketPort() override { return 0; }
    int GetBaudRate() override { return 0; }
    int GetDataBits() override { return 8; }
    int GetStopBits() override { return 1; }
    int GetXonXoff() override { return 0; }
    int GetParity() override { return 0; }
    int GetDtrDsr() override { return 0; }
    int GetRtsCts() override { return 0; }
    int GetDtr() override { return 0; }
    int GetRts() override { return 0; }
    int GetDsr() override { return 0; }
    int GetMaxBaudRate() override { return 0; }
    QString GetTypeName() override { return QStringLiteral("script"); }
    QString GetInfoText() override { return QString(); }

    // Polls as the USB port does, switching to the second rate after ten
    // unanswered polls.
    bool secondRatePolls = false;
    bool PollsAtSecondRate() const override { return secondRatePolls; }

private:
    const uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_next = 0;
    bool m_open = false;
};
