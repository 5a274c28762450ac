#pragma once

#include "platform/LinkClock.h"

// Virtual link time for a port talking to a loopback sim on its own thread:
// each waiting slice first gives the sim a real millisecond to answer, and
// only when nothing came does the slice's time pass. Minutes of time-outs
// then cost a fraction of their real length, while an answering sim is never
// outrun.
class LoopbackVirtualClock final : public LinkClock {
public:
    qint64 NowMs() override { return m_now; }
    void Sleep(int ms) override { m_now += std::max(ms, 0); }
    void WaitForData(LinkWaiter& link, int ms) override
    {
        if (!link.WaitForEvent(1))
            m_now += std::max(ms, 0);
    }

private:
    qint64 m_now = 0;
};
