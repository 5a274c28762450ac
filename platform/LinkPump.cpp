/*
 * A shared do-nothing pump, and a throttle that forwards at most one call per interval.
 */
#include "platform/LinkPump.h"

NullLinkPump& NullLinkPump::Instance()
{
    static NullLinkPump pump;
    return pump;
}

RateLimitedPump::RateLimitedPump(std::function<void()> pump, int intervalMs)
    : m_pump(std::move(pump)), m_intervalMs(intervalMs)
{
}

void RateLimitedPump::Pump()
{
    // The timer stays invalid until the first call, so that call always passes.
    if (m_sincePump.isValid() && m_sincePump.elapsed() < m_intervalMs)
        return;
    m_sincePump.start();
    if (m_pump)
        m_pump();
}
