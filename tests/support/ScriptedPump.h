#pragma once

#include "platform/LinkClock.h"
#include "platform/LinkPump.h"

#include <algorithm>
#include <functional>
#include <vector>

// The pump a test gives a port: it counts the pumps and, at the first pump
// after a given time on the port's clock or after the port took a given
// number of bytes, does what a user or a cable would do (press Cancel, which
// closes the port, or drop the link).
class ScriptedPump final : public LinkPump {
public:
    explicit ScriptedPump(LinkClock& clock) : m_clock(clock), m_origin(clock.NowMs()), m_lastPumpMs(m_origin) {}

    // Times count from here (and from construction).
    void Restart()
    {
        m_origin = m_clock.NowMs();
        m_lastPumpMs = m_origin;
        m_largestGapMs = 0;
    }
    ScriptedPump& At(qint64 ms, std::function<void()> action)
    {
        m_actions.push_back({ms, -1, std::move(action)});
        return *this;
    }
    ScriptedPump& AfterBytes(qint64 count, std::function<void()> action)
    {
        m_actions.push_back({-1, count, std::move(action)});
        return *this;
    }

    void Pump() override
    {
        ++m_pumps;
        const qint64 now = m_clock.NowMs();
        m_largestGapMs = std::max(m_largestGapMs, now - m_lastPumpMs);
        m_lastPumpMs = now;
        const qint64 elapsed = now - m_origin;
        for (Action& a : m_actions) {
            const bool due = (a.atMs >= 0 && elapsed >= a.atMs) || (a.afterBytes >= 0 && m_bytes >= a.afterBytes);
            if (due && a.run) {
                std::function<void()> run = std::move(a.run);
                a.run = nullptr;
                m_actedAtMs = elapsed;
                run();
            }
        }
    }
    void Received(qint64 count) override { m_bytes += count; }

    int Pumps() const { return m_pumps; }
    // The longest link time the port went without a pump, from the origin
    // to now: how long the window would have stood still.
    qint64 LargestGapMs() const { return std::max(m_largestGapMs, m_clock.NowMs() - m_lastPumpMs); }
    qint64 Bytes() const { return m_bytes; }
    // When (from the origin) the last action ran; -1 before any did.
    qint64 ActedAtMs() const { return m_actedAtMs; }

private:
    struct Action {
        qint64 atMs;
        qint64 afterBytes;
        std::function<void()> run;
    };
    LinkClock& m_clock;
    qint64 m_origin;
    qint64 m_lastPumpMs;
    qint64 m_largestGapMs = 0;
    std::vector<Action> m_actions;
    int m_pumps = 0;
    qint64 m_bytes = 0;
    qint64 m_actedAtMs = -1;
};
