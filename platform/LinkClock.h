#pragma once

#include <QtGlobal>

// Something that can block until bytes arrive from an instrument link (or
// until its connection attempt ends). Returns true when something happened;
// false after ms without news. Never throws.
class LinkWaiter {
public:
    virtual ~LinkWaiter() = default;
    virtual bool WaitForEvent(int ms) = 0;
};

// The time base of a link port: every time-out, pause and wait of a port goes
// through it, so a test can run the port in virtual time and a 30-minute wait
// costs nothing.
class LinkClock {
public:
    virtual ~LinkClock() = default;
    // Milliseconds on a monotonic scale; only differences mean something.
    virtual qint64 NowMs() = 0;
    virtual void Sleep(int ms) = 0;
    // Lets the link deliver what it has, waiting at most ms (or less).
    virtual void WaitForData(LinkWaiter& link, int ms) = 0;
};

// Real time: the monotonic clock, real sleeps, and the link's own blocking wait.
class SteadyLinkClock final : public LinkClock {
public:
    qint64 NowMs() override;
    void Sleep(int ms) override;
    void WaitForData(LinkWaiter& link, int ms) override;
    static SteadyLinkClock& Instance();
};
