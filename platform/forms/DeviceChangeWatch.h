#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QTimer;

// Something that tells when a device may have come or gone: the system's
// device manager, or a test.
class DeviceChangeSource : public QObject {
    Q_OBJECT

signals:
    void deviceChanged();
};

// Tells when the number of devices on the bus changes, as the system's
// device-change message did. With a source it counts once a burst of its
// notices has settled (one cable gives several); without one it counts every
// interval. Between counts the last count stands, so readers never ask the bus.
class DeviceChangeWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 2000;
    static constexpr int kSettleMs = 300;

    DeviceChangeWatch(std::function<int()> count, std::unique_ptr<DeviceChangeSource> source, QObject* parent,
                      int intervalMs = kIntervalMs);
    int LastCount() const { return m_last; }
    // Whether a source tells of changes (else the count is polled).
    bool Notified() const { return m_notified; }
    // Counts now; emits changed when the count moved.
    void Recount();

signals:
    void changed(int count);

private:
    std::function<int()> m_count;
    QTimer* m_timer;
    int m_last;
    bool m_notified;
};
