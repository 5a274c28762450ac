// Built without the device manager's library: there is no monitor, and the
// device-change watch counts at intervals.
#include "platform/forms/UsbHotplugMonitor.h"

struct UsbHotplugMonitor::Handle {};

bool UsbHotplugMonitor::Built()
{
    return false;
}

bool UsbHotplugMonitor::ManagerRunning()
{
    return false;
}

std::unique_ptr<UsbHotplugMonitor> UsbHotplugMonitor::Make()
{
    return nullptr;
}

std::unique_ptr<UsbHotplugMonitor> UsbHotplugMonitor::MakeListening()
{
    return nullptr;
}

UsbHotplugMonitor::UsbHotplugMonitor(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

UsbHotplugMonitor::~UsbHotplugMonitor() = default;

void UsbHotplugMonitor::Receive() {}
