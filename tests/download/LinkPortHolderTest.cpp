/*
 * Tests LinkPortHolder, which hands out one port for the chosen link kind and calls its factory
 * again only when the kind changes. HolderRig's factory counts each port it makes. It returns a
 * TCP/IP port for PortKindSkylet and a USB port on the shared fake device for any other kind, so
 * tests can check how many ports were made and which device calls a switch or a destruction
 * caused.
 */
#include "download/LinkPortHolder.h"
#include "download/TPortIP.h"
#include "download/TPortUSB.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/RecordingTcpConnector.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPump.h"
#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

// A holder whose USB ports run on the fake device and whose wireless ports
// connect nowhere.
struct HolderRig {
    // Members are initialised in declaration order, so clock exists before pump and the fake
    // device take it, and made is zero before holder exists; the factory lambda runs only when
    // PortFor needs a new port.
    HolderRig()
        : pump(clock), device(std::make_shared<FakeD2xx>(clock)),
          holder(
              [this](int kind) -> std::unique_ptr<TPortVirt> {
                  ++made;
                  const LinkServices services{&ui, &clock, &pump};
                  if (kind == PortKindSkylet)
                      return std::make_unique<TPortIP>(services, std::make_unique<RecordingTcpConnector>());
                  return std::make_unique<TPortUSB>(services, device);
              },
              ui)
    {
    }

    VirtualClock clock;
    ScriptedInteraction ui;
    ScriptedPump pump;
    std::shared_ptr<FakeD2xx> device;
    int made = 0;
    LinkPortHolder holder;
};

}  // namespace

TEST(LinkPortHolderTest, PortFollowsTheChosenLink)
{
    HolderRig rig;
    // Kind 1 with no port made yet gives null and does not call the factory, as made is still 1
    // after the USB port below.
    EXPECT_EQ(rig.holder.PortFor(1, 9600, QString()), nullptr) << "no link chosen and no port yet";

    TPortVirt* usb = rig.holder.PortFor(PortKindUsb, 9600, QString());
    ASSERT_NE(usb, nullptr);
    EXPECT_EQ(usb->GetTypeName(), QStringLiteral("USB"));
    EXPECT_EQ(rig.holder.PortFor(PortKindUsb, 2400, QString()), usb);
    // Kind 3 reuses the existing USB port whatever the rate, so the count stays at 1.
    EXPECT_EQ(rig.holder.PortFor(3, 2400, QString()), usb) << "a modem port keeps the port made earlier";
    EXPECT_EQ(rig.made, 1);

    // Switching links while the USB port is open closes it first.
    ASSERT_EQ(usb->Open(PortKindUsb, 9600, QString(), false, QString(), 0), PortKindUsb);
    // Switching to Skylet with a non-zero rate shows the access-point hint once; the scripted
    // answer is used up here, and AllAnswered checks it at the end.
    rig.ui.Expect(QStringLiteral("check if the Skylet box is in access point to 9600 bauds\n http://10.0.0.7/skylet.html"));
    TPortVirt* skylet = rig.holder.PortFor(PortKindSkylet, 9600, QStringLiteral("10.0.0.7"));
    ASSERT_NE(skylet, nullptr);
    EXPECT_EQ(skylet->GetTypeName(), QStringLiteral("TCP/IP"));
    EXPECT_FALSE(rig.device->IsOpen());
    // The last three fake calls show the open USB port being closed by clearing DTR and RTS before
    // Close.
    EXPECT_EQ(rig.device->CallTexts().mid(rig.device->CallTexts().size() - 3),
              QStringList({QStringLiteral("ClrDtr"), QStringLiteral("ClrRts"), QStringLiteral("Close")}));
    EXPECT_EQ(rig.holder.PortFor(PortKindSkylet, 9600, QString()), skylet) << "same link, same port, no notice";

    EXPECT_EQ(rig.holder.PortFor(PortKindUsb, 0, QString())->GetTypeName(), QStringLiteral("USB"));
    // Three ports in all: switching back to USB made a new USB port rather than returning the
    // first one.
    EXPECT_EQ(rig.made, 3);
    EXPECT_TRUE(rig.ui.AllAnswered());
}

TEST(LinkPortHolderTest, WirelessNoticeOnlyForACommandThatNamesARate)
{
    HolderRig rig;
    // With rate 0 no hint is shown, unlike the switch at 9600 above.
    rig.holder.PortFor(PortKindSkylet, 0, QString());
    EXPECT_TRUE(rig.ui.Shown().empty());
}

TEST(LinkPortHolderTest, HolderClosesAnOpenPortWhenItGoes)
{
    HolderRig rig;
    auto holder = std::make_unique<LinkPortHolder>(
        [&](int) { return std::make_unique<TPortUSB>(LinkServices{&rig.ui, &rig.clock, &rig.pump}, rig.device); },
        rig.ui);
    ASSERT_EQ(holder->PortFor(PortKindUsb, 0, QString())->Open(PortKindUsb, 9600, QString(), false, QString(), 0),
              PortKindUsb);
    // Destroying the holder while its port is open must close the device, with Close as the last
    // fake call.
    holder.reset();
    EXPECT_FALSE(rig.device->IsOpen());
    EXPECT_EQ(rig.device->CallTexts().last(), QStringLiteral("Close"));
}

TEST(LinkPortHolderTest, SkyletHintText)
{
    const struct {
        int baud;
        QString address;
        QString text;
    } cases[] = {
        {2400, QStringLiteral("192.168.1.15"),
         QStringLiteral("check if the Skylet box is in access point to 2400 bauds\n http://192.168.1.15/skylet.html")},
        {19200, QString(),
         QStringLiteral("check if the Skylet box is in access point to 19200 bauds\n http://192.168.100.76/skylet.html")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkyletAccessPointHint(c.baud, c.address), c.text);
}
