#include "platform/forms/UsbHotplugMonitor.h"

#include <QSocketNotifier>
#include <cstring>
#include <libudev.h>
#include <unistd.h>

struct UsbHotplugMonitor::Handle {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    // Last, so it goes before the socket it watches.
    std::unique_ptr<QSocketNotifier> notifier;

    ~Handle()
    {
        notifier.reset();
        if (monitor)
            udev_monitor_unref(monitor);
        if (context)
            udev_unref(context);
    }
};

namespace {

// Plugging a cable gives the USB device and, once its driver bound, the
// serial line; both end a wait for the device's nodes.
bool MakesOrRemovesDevice(udev_device* device)
{
    const char* action = udev_device_get_action(device);
    return action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0);
}

std::unique_ptr<UsbHotplugMonitor::Handle> OpenMonitor()
{
    auto handle = std::make_unique<UsbHotplugMonitor::Handle>();
    handle->context = udev_new();
    if (!handle->context)
        return nullptr;
    // The manager's own notices: they come after its rules made the device
    // nodes and set who may open them.
    handle->monitor = udev_monitor_new_from_netlink(handle->context, "udev");
    if (!handle->monitor)
        return nullptr;
    if (udev_monitor_filter_add_match_subsystem_devtype(handle->monitor, "usb", "usb_device") < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(handle->monitor, "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(handle->monitor) < 0 || udev_monitor_get_fd(handle->monitor) < 0)
        return nullptr;
    return handle;
}

}  // namespace

bool UsbHotplugMonitor::Built()
{
    return true;
}

bool UsbHotplugMonitor::ManagerRunning()
{
    return ::access("/run/udev/control", F_OK) == 0;
}

std::unique_ptr<UsbHotplugMonitor> UsbHotplugMonitor::Make()
{
    return ManagerRunning() ? MakeListening() : nullptr;
}

std::unique_ptr<UsbHotplugMonitor> UsbHotplugMonitor::MakeListening()
{
    std::unique_ptr<Handle> handle = OpenMonitor();
    if (!handle)
        return nullptr;
    return std::unique_ptr<UsbHotplugMonitor>(new UsbHotplugMonitor(std::move(handle)));
}

UsbHotplugMonitor::UsbHotplugMonitor(std::unique_ptr<Handle> handle) : m_handle(std::move(handle))
{
    m_handle->notifier =
        std::make_unique<QSocketNotifier>(udev_monitor_get_fd(m_handle->monitor), QSocketNotifier::Read);
    connect(m_handle->notifier.get(), &QSocketNotifier::activated, this, &UsbHotplugMonitor::Receive);
}

UsbHotplugMonitor::~UsbHotplugMonitor() = default;

void UsbHotplugMonitor::Receive()
{
    // The socket does not block: read every notice waiting, tell once.
    bool changed = false;
    while (udev_device* device = udev_monitor_receive_device(m_handle->monitor)) {
        changed = changed || MakesOrRemovesDevice(device);
        udev_device_unref(device);
    }
    if (changed)
        emit deviceChanged();
}
