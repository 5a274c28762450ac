/*
 * Link clock on real time: one shared elapsed timer as the scale, thread sleeps, and the link's
 * own wait.
 */
#include "platform/LinkClock.h"

#include <QElapsedTimer>
#include <QThread>

qint64 SteadyLinkClock::NowMs()
{
    // Started on the first NowMs call; static initialization runs once even across threads.
    static const QElapsedTimer origin = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return origin.elapsed();
}

void SteadyLinkClock::Sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

void SteadyLinkClock::WaitForData(LinkWaiter& link, int ms)
{
    link.WaitForEvent(qMax(0, ms));
}

SteadyLinkClock& SteadyLinkClock::Instance()
{
    static SteadyLinkClock clock;
    return clock;
}
