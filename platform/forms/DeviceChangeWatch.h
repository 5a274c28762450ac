#pragma once

#include <QObject>
#include <functional>

class QTimer;

// Tells when the number of devices on the bus changes, as the system's
// device-change message did: it counts every interval and reports a count
// that differs from the last one.
class DeviceChangeWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 2000;

    DeviceChangeWatch(std::function<int()> count, QObject* parent, int intervalMs = kIntervalMs);
    int LastCount() const { return m_last; }
    // Counts now; emits changed when the count moved.
    void Recount();

signals:
    void changed(int count);

private:
    std::function<int()> m_count;
    QTimer* m_timer;
    int m_last;
};
