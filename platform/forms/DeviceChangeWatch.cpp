#include "platform/forms/DeviceChangeWatch.h"

#include <QTimer>

DeviceChangeWatch::DeviceChangeWatch(std::function<int()> count, QObject* parent, int intervalMs)
    : QObject(parent), m_count(std::move(count)), m_timer(new QTimer(this)), m_last(m_count())
{
    connect(m_timer, &QTimer::timeout, this, &DeviceChangeWatch::Recount);
    m_timer->start(intervalMs);
}

void DeviceChangeWatch::Recount()
{
    const int now = m_count();
    if (now == m_last)
        return;
    m_last = now;
    emit changed(now);
}
