#pragma once

#include "platform/LinkClock.h"

#include <functional>
#include <vector>

// Link time that passes only when a port waits or sleeps, so a port's
// minutes-long time-outs run in an instant. A wait still lets the link
// deliver what has really arrived (without blocking).
class VirtualClock final : public LinkClock {
public:
    qint64 NowMs() override { return m_now; }
    void Sleep(int ms) override { Advance(ms); }
    // Ends at the millisecond the link has something, as a real wait would,
    // instead of at the end of the slice asked for.
    void WaitForData(LinkWaiter& link, int ms) override
    {
        for (int waited = 0; waited < ms && !link.WaitForEvent(0); ++waited)
            Advance(1);
    }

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
    std::vector<std::function<void(qint64)>> m_listeners;
};
