/*
 * Shared defaults for every port: block writes built from PutChar, a latency setting that does
 * nothing, and waits cut into slices of at most kWaitSliceMs with a pump after each slice, ending
 * as soon as the port is closed.
 */
#include "download/TPortVirt.h"

#include <algorithm>

TPortVirt::TPortVirt(LinkServices services) : m_services(services) {}

TPortVirt::~TPortVirt() = default;

void TPortVirt::WriteBuffer(const uint8_t* data, int len)
{
    for (int i = 0; i < len; ++i)
        PutChar(data[i]);
}

void TPortVirt::SetLatencyTimer(int) {}

void TPortVirt::WaitSeconds(int s)
{
    Clock().Sleep(s * 1000);
}

void TPortVirt::Pause(int ms)
{
    for (int left = ms; left > 0 && IsOpen(); left -= kWaitSliceMs) {
        Clock().Sleep(std::min(left, kWaitSliceMs));
        Pump().Pump();
    }
}

bool TPortVirt::WaitUntil(LinkWaiter& link, int timeoutMs, const std::function<bool()>& done)
{
    const qint64 start = Clock().NowMs();
    for (;;) {
        if (!IsOpen())
            return false;
        if (done())
            return true;
        const qint64 elapsed = Clock().NowMs() - start;
        if (elapsed > timeoutMs)
            return false;
        // The slice is capped at the time left plus one ms, so the last wait reaches just past
        // timeoutMs. For example, timeoutMs 25 with 20 elapsed waits 6 ms.
        Clock().WaitForData(link, int(std::min<qint64>(kWaitSliceMs, timeoutMs - elapsed + 1)));
        Pump().Pump();
    }
}
