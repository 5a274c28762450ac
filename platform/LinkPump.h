#pragma once

#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>

// What a link port calls while it waits, so the window stays alive and its
// Cancel button can close the port in the middle of a wait.
class LinkPump {
public:
    virtual ~LinkPump() = default;
    virtual void Pump() = 0;
    // The port took count bytes from its link (a hook can act after so many).
    virtual void Received(qint64 count) { Q_UNUSED(count); }
};

// For ports that run where nothing needs pumping.
class NullLinkPump final : public LinkPump {
public:
    void Pump() override {}
    static NullLinkPump& Instance();
};

// Passes at most one pump per interval on to the real one: a byte-by-byte
// transfer asks for a pump on every wait, and pumping the whole event queue
// each time would cost more than the transfer.
class RateLimitedPump final : public LinkPump {
public:
    static constexpr int kDefaultIntervalMs = 5;

    explicit RateLimitedPump(std::function<void()> pump, int intervalMs = kDefaultIntervalMs);
    void Pump() override;

private:
    std::function<void()> m_pump;
    int m_intervalMs;
    QElapsedTimer m_sincePump;
};
