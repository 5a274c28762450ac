/*
 * Builds the USB-serial driver from the UsbLink setting, read from the settings store with
 * "libftdi" as the starting value.
 */
#include "platform/D2xx.h"

#include "platform/FtdiD2xx.h"
#include "platform/SettingsStore.h"
#include "platform/TtyD2xx.h"

std::unique_ptr<D2xxDriver> MakeD2xxDriver(const QString& usbLinkSetting)
{
    static const QString kTty = QStringLiteral("tty:");
    // A bare "tty:" with no path falls through to libftdi; "tty:/dev/ttyUSB0" gives a tty backend
    // on "/dev/ttyUSB0".
    if (usbLinkSetting.startsWith(kTty) && usbLinkSetting.size() > kTty.size())
        return std::make_unique<TtyD2xx>(usbLinkSetting.mid(kTty.size()));
    return std::make_unique<FtdiD2xx>();
}

std::unique_ptr<D2xxDriver> MakeD2xxDriver(SettingsStore& settings)
{
    QString value = QStringLiteral("libftdi");
    settings.ReadString(kUsbLinkSettingGroup, kUsbLinkSettingName, value);
    return MakeD2xxDriver(value);
}
