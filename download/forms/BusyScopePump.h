#pragma once

#include "platform/LinkPump.h"

class BusyScope;

// The pump the window gives its link port: the busy scope of the command
// that is running, so the window paints and the download panel's Cancel
// button can close the port while the port waits. Rate-limited, because a
// byte-by-byte transfer asks for a pump on every wait. Pumps nothing while no
// command is attached.
class BusyScopePump final : public LinkPump {
public:
    explicit BusyScopePump(int intervalMs = RateLimitedPump::kDefaultIntervalMs);

    void Attach(BusyScope* scope) { m_scope = scope; }
    void Detach(BusyScope* scope)
    {
        if (m_scope == scope)
            m_scope = nullptr;
    }
    void Pump() override { m_limited.Pump(); }

private:
    BusyScope* m_scope = nullptr;
    RateLimitedPump m_limited;
};

// A busy scope attached to the window's pump while it lasts, so the link port
// pumps it in every wait; nothing when there is no pump.
class PumpAttachment {
public:
    PumpAttachment(BusyScopePump* pump, BusyScope& scope) : m_pump(pump), m_scope(scope)
    {
        if (m_pump)
            m_pump->Attach(&m_scope);
    }
    ~PumpAttachment()
    {
        if (m_pump)
            m_pump->Detach(&m_scope);
    }
    PumpAttachment(const PumpAttachment&) = delete;
    PumpAttachment& operator=(const PumpAttachment&) = delete;

private:
    BusyScopePump* m_pump;
    BusyScope& m_scope;
};
