#pragma once

#include "platform/LinkClock.h"

#include <algorithm>
#include <functional>
#include <vector>

// Link time that passes only when a port waits or sleeps, so a port's
// minutes-long time-outs run in an instant. A wait still lets the link
// deliver what has really arrived (without blocking). A link that moves this
// clock itself while it waits (the fake USB device) may end a wait as soon as
// its data are there, as a real wait on the driver's event ends.
class VirtualClock final : public LinkClock {
public:
    qint64 NowMs() override { return m_now; }
    void Sleep(int ms) override { Advance(ms); }
    void WaitForData(LinkWaiter& link, int ms) override
    {
        const qint64 until = m_now + std::max(ms, 0);
        if (!link.WaitForEvent(m_linkMovesTime ? ms : 0))
            AdvanceTo(until);
    }
    void SetLinkMovesTime(bool on) { m_linkMovesTime = on; }

    void Advance(qint64 ms)
    {
        if (ms > 0)
            AdvanceTo(m_now + ms);
    }
    void AdvanceTo(qint64 t)
    {
        if (t <= m_now)
            return;
        m_now = t;
        for (const auto& listener : m_listeners)
            listener(m_now);
    }
    // Called with the new time whenever time moves on (a simulated device
    // delivers what has become due).
    void OnAdvance(std::function<void(qint64 nowMs)> listener) { m_listeners.push_back(std::move(listener)); }

private:
    qint64 m_now = 0;
    bool m_linkMovesTime = false;
    std::vector<std::function<void(qint64)>> m_listeners;
};
