#include "platform/forms/DeviceChangeWatch.h"
#include "platform/forms/UsbHotplugMonitor.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A bus whose devices the test plugs, counting how often it is asked.
struct CountedBus {
    int devices = 0;
    int asked = 0;
    std::function<int()> Counter()
    {
        return [this] {
            ++asked;
            return devices;
        };
    }
};

}  // namespace

TEST(DeviceChangeWatch, PollsTheCountWithoutASource)
{
    CountedBus bus;
    DeviceChangeWatch watch(bus.Counter(), nullptr, nullptr, 50);
    QSignalSpy changed(&watch, &DeviceChangeWatch::changed);
    EXPECT_FALSE(watch.Notified());
    EXPECT_EQ(bus.asked, 1);

    QTest::qWait(120);
    EXPECT_GE(bus.asked, 2);
    EXPECT_TRUE(changed.isEmpty()) << "an unchanged count tells nothing";

    bus.devices = 1;
    EXPECT_TRUE(changed.wait(500));
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(watch.LastCount(), 1);
}

// One cable gives the device manager's notices for the device and its serial
// line: the bus is counted once, after the burst.
TEST(DeviceChangeWatch, CountsOnceAfterABurstOfNotices)
{
    CountedBus bus;
    auto owned = std::make_unique<DeviceChangeSource>();
    DeviceChangeSource* source = owned.get();
    DeviceChangeWatch watch(bus.Counter(), std::move(owned), nullptr, 50);
    QSignalSpy changed(&watch, &DeviceChangeWatch::changed);
    EXPECT_TRUE(watch.Notified());

    QTest::qWait(150);
    EXPECT_EQ(bus.asked, 1) << "no notice, no count";

    bus.devices = 1;
    for (int notice = 0; notice < 3; ++notice) {
        emit source->deviceChanged();
        QTest::qWait(DeviceChangeWatch::kSettleMs / 5);
    }
    EXPECT_EQ(bus.asked, 1) << "the device's nodes may not be there yet";
    EXPECT_TRUE(changed.wait(DeviceChangeWatch::kSettleMs * 3));
    EXPECT_EQ(bus.asked, 2);
    EXPECT_EQ(watch.LastCount(), 1);

    bus.devices = 0;
    emit source->deviceChanged();
    EXPECT_TRUE(changed.wait(DeviceChangeWatch::kSettleMs * 3));
    EXPECT_EQ(changed.last().at(0).toInt(), 0);
}

// Where the device manager does not run (a container) the program polls; the
// monitor can still be made and listened to there, and hears nothing.
TEST(DeviceChangeWatch, DeviceManagerMonitor)
{
    if (!UsbHotplugMonitor::ManagerRunning()) {
        EXPECT_EQ(UsbHotplugMonitor::Make(), nullptr);
    }
    std::unique_ptr<UsbHotplugMonitor> monitor = UsbHotplugMonitor::MakeListening();
    if (!UsbHotplugMonitor::Built()) {
        EXPECT_EQ(monitor, nullptr);
        return;
    }
    ASSERT_NE(monitor, nullptr);
    CountedBus bus;
    DeviceChangeWatch watch(bus.Counter(), std::move(monitor), nullptr);
    EXPECT_TRUE(watch.Notified());
    QTest::qWait(100);
    if (!UsbHotplugMonitor::ManagerRunning()) {
        EXPECT_EQ(bus.asked, 1);
    }
}
