#include "download/DownloadCommands.h"
#include "download/TKytralTiko.h"
#include "download/TPortUSB.h"
#include "mainwindow/forms/TMainFrm.h"

#include "platform/forms/DeviceChangeWatch.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/sims/XbtSims.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The window with its link to the fake bridge and the devices it lists.
class DownloadMainFrm : public ::testing::Test {
protected:
    std::unique_ptr<TMainFrm> MakeWindow(SimInstrument* instrument = nullptr)
    {
        device = std::make_shared<FakeD2xx>(clock, instrument, 2400);
        device->SetLogging(false);
        TMainFrmSetup setup = TestMainFrmSetup(dir, ui);
        setup.usbDeviceCount = [this] { return devices; };
        setup.linkPorts = [this](int, LinkServices services) -> std::unique_ptr<TPortVirt> {
            services.clock = &clock;
            return std::make_unique<TPortUSB>(services, device);
        };
        auto form = std::make_unique<TMainFrm>(setup);
        form->resize(1200, 500);
        form->show();
        return form;
    }

    QTemporaryDir dir;
    ScriptedInteraction ui;
    VirtualClock clock;
    std::shared_ptr<FakeD2xx> device;
    int devices = 0;
};

}  // namespace

TEST_F(DownloadMainFrm, LinkChoiceAndPicture)
{
    auto form = MakeWindow();
    form->Command(QStringLiteral("Usb"))->trigger();
    EXPECT_EQ(form->FPortKind, PortKindUsb);
    EXPECT_EQ(form->PortPictureIndex(), PortPicture::NoDevice);

    ui.ExpectInput(QStringLiteral("Enter IP address for WIFI client"), QStringLiteral("10.0.0.7"));
    form->Command(QStringLiteral("Skylet"))->trigger();
    EXPECT_EQ(form->FPortKind, PortKindSkylet);
    EXPECT_EQ(form->FIPAddress, QStringLiteral("10.0.0.7"));
    EXPECT_TRUE(form->Command(QStringLiteral("Skylet"))->isChecked());
    EXPECT_EQ(form->PortPictureIndex(), PortPicture::Skylet);

    ui.ExpectInput(QStringLiteral("Enter IP address"), std::nullopt);
    form->Command(QStringLiteral("Skylet"))->trigger();
    EXPECT_EQ(form->FIPAddress, QStringLiteral("10.0.0.7")) << "Cancel keeps the address";

    devices = 1;
    form->Command(QStringLiteral("Usb"))->trigger();
    EXPECT_EQ(form->PortPictureIndex(), PortPicture::NoDevice) << "the bus is counted by the watch, not on a click";
    QTest::qWait(DeviceChangeWatch::kIntervalMs + 300);
    EXPECT_EQ(form->PortPictureIndex(), PortPicture::UsbDevice) << "plugging the cable changes the picture";
    KeepForReview(form->grab().toImage(), QStringLiteral("link-picture-usb"));

    form->Command(QStringLiteral("COM22"))->trigger();
    EXPECT_EQ(form->FModemComPort, 2);
    EXPECT_TRUE(ui.AllAnswered());
}

// A whole download through the menu: the panel shows while the transfer
// runs, closing the window meanwhile is refused and cancels it, and the
// records that came are offered.
TEST_F(DownloadMainFrm, CloseRequestDuringATransferCancelsIt)
{
    QByteArray transfer = QByteArray::fromHex("0100000006");
    transfer += QByteArray(70 * 40, '\0');
    XbtSenderSim sim(transfer, true);
    auto form = MakeWindow(&sim);
    form->Command(QStringLiteral("Usb"))->trigger();
    bool panelSeen = false;
    bool closeRefused = false;
    // The pump of the port runs the window's events; a close request arrives
    // after some records came whole.
    int turns = 0;
    clock.OnAdvance([&](qint64) {
        if (++turns == 2000) {
            panelSeen = form->DownloadGB->isVisible();
            closeRefused = !form->close();
        }
    });
    ui.Expect(QStringLiteral("< Ok > button on PC")).Expect(QStringLiteral("Port err.")).ExpectSave(std::nullopt);
    form->Command(QStringLiteral("KytralTiko1"))->trigger();

    EXPECT_TRUE(panelSeen);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->DownloadGB->isVisible());
    ASSERT_NE(dynamic_cast<TKytralTiko*>(form->FData.get()), nullptr);
    EXPECT_GT(form->FData->RecordCount(), 0);
    EXPECT_LT(form->FData->RecordCount(), 40);
    EXPECT_FALSE(device->IsOpen());
    EXPECT_TRUE(ui.AllAnswered());
}
