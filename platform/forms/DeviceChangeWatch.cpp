#include "platform/forms/DeviceChangeWatch.h"

#include <QTimer>

DeviceChangeWatch::DeviceChangeWatch(std::function<int()> count, std::unique_ptr<DeviceChangeSource> source,
                                     QObject* parent, int intervalMs)
    : QObject(parent), m_count(std::move(count)), m_timer(new QTimer(this)), m_last(m_count()),
      m_notified(source != nullptr)
{
    connect(m_timer, &QTimer::timeout, this, &DeviceChangeWatch::Recount);
    if (!source) {
        m_timer->start(intervalMs);
        return;
    }
    // Every notice restarts the wait, so a burst costs one count, taken once
    // the device's nodes are there.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSettleMs);
    source->setParent(this);
    connect(source.release(), &DeviceChangeSource::deviceChanged, m_timer, qOverload<>(&QTimer::start));
}

void DeviceChangeWatch::Recount()
{
    const int now = m_count();
    if (now == m_last)
        return;
    m_last = now;
    emit changed(now);
}
