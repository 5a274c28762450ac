#pragma once

#include <QtGlobal>

// The yardstick of every download benchmark: how long the exchange takes on
// the instrument's serial line, 10 bits a byte (start, 8 data, stop), plus
// the instrument's turnaround per request/response exchange and the pauses
// the protocol itself prescribes.

// The rate the USB bridge really makes for a requested rate: 273000 comes out
// as 3 MHz / 11.
inline int EffectiveBaud(int baud)
{
    return baud == 273000 ? 272727 : baud;
}

inline double ByteTimeMs(int baud)
{
    return 10000.0 / EffectiveBaud(baud);
}

class WireTime {
public:
    explicit WireTime(int baud, double turnaroundMs = 0.0) : m_baud(baud), m_turnaroundMs(turnaroundMs) {}

    // Bytes on the line, either way.
    WireTime& Bytes(qint64 count)
    {
        m_bytes += count;
        return *this;
    }
    WireTime& Exchanges(qint64 count)
    {
        m_exchanges += count;
        return *this;
    }
    WireTime& Pause(double ms)
    {
        m_pausesMs += ms;
        return *this;
    }

    double Ms() const { return m_bytes * ByteTimeMs(m_baud) + m_exchanges * m_turnaroundMs + m_pausesMs; }

private:
    int m_baud;
    double m_turnaroundMs;
    qint64 m_bytes = 0;
    qint64 m_exchanges = 0;
    double m_pausesMs = 0.0;
};
