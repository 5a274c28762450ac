#pragma once

#include "platform/forms/DeviceChangeWatch.h"

#include <memory>

// The system's device manager telling, through the event loop, of USB
// devices and serial lines added or removed.
class UsbHotplugMonitor final : public DeviceChangeSource {
    Q_OBJECT

public:
    // Null when this build has no device manager library, the manager does
    // not run here (a container: it would never tell anything) or its
    // socket cannot be made: the caller then counts at intervals.
    static std::unique_ptr<UsbHotplugMonitor> Make();
    // Listens whether or not the manager runs; null only when the socket
    // cannot be made.
    static std::unique_ptr<UsbHotplugMonitor> MakeListening();
    static bool ManagerRunning();
    // Whether this build has the device manager's library.
    static bool Built();
    ~UsbHotplugMonitor() override;

    struct Handle;

private:
    explicit UsbHotplugMonitor(std::unique_ptr<Handle> handle);
    void Receive();

    std::unique_ptr<Handle> m_handle;
};
