#pragma once

#include "platform/LinkClock.h"

#include <algorithm>
#include <functional>
#include <vector>

// Link time that passes only when a port waits or sleeps, so a port's
// minutes-long time-outs run in an instant. A wait still lets the link
// deliver what has really arrived (without blocking).
class VirtualClock final : public LinkClock {
public:
    qint64 NowMs() override { return m_now; }
    void Sleep(int ms) override { Advance(ms); }
    void WaitForData(LinkWaiter& link, int ms) override
    {
        if (m_waitStepMs <= 0) {
            if (!link.WaitForEvent(0))
                Advance(ms);
            return;
        }
        for (int waited = 0; waited < ms && !link.WaitForEvent(0); waited += m_waitStepMs)
            Advance(std::min(m_waitStepMs, ms - waited));
    }

    // Looks for arrived data every stepMs within a wait, as a wait that ends
    // when the data come would: timing measurements then see the port's own
    // cost, not the slices of its waits. 0 (the default) looks once a slice.
    void SetWaitStepMs(int stepMs) { m_waitStepMs = stepMs; }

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
    int m_waitStepMs = 0;
    std::vector<std::function<void(qint64)>> m_listeners;
};
