/*
 * Tests the Quint download dialog against a simulated instrument reached either through the fake
 * USB bridge (UsbWindow) or a loopback TCP server (TcpWindow). WindowSide holds what the main
 * window lends the dialog: messages, the IP address, the dump version, the record family, an
 * optional busy state and a port holder. Each subclass fills in that holder before Dialog() is
 * called. The tests cover the controls shown for each link, downloads on the USB, serial and
 * wireless paths, and erasing only after a whole transfer. They also cover a flood held back while
 * a message is open, input rejected before any connection, cancelling by button or window close,
 * and help. Each test queues its expected messages and checks that all were answered.
 */
#include "download/LinkPortHolder.h"
#include "download/TPortIP.h"
#include "download/forms/RadioGroup.h"
#include "download/forms/TKytralZorvanFrm.h"
#include "tests/download/ZorvanDownloadRig.h"
#include "platform/Help.h"
#include "tests/support/LoopbackVirtualClock.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/RecordingTcpConnector.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/TcpPortRig.h"
#include "tests/support/sims/LoopbackTcpServer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The prompt text the Skylet port shows before connecting; tests expect it and answer OK.
const QString kConnectSkylet = TcpPortRig::kAsk;
// Used as the link text on the serial and modem paths.
const QByteArray kDialNumber = "0033,,4567W89";

// Instrument version 3 holding the given number of stores. With linkMode the simulator records the
// 0x26 and 0x1B commands seen in later tests; without it, none are sent.
QuintSim::Options Instrument(int stores, bool linkMode = false)
{
    QuintSim::Options options;
    options.version = 3;
    options.stores = QuintStores(stores, 3);
    options.linkMode = linkMode;
    return options;
}

// What the main window gives the dialog, around a holder whose ports reach
// the simulated instrument.
struct WindowSide {
    ScriptedInteraction ui;
    QString ipAddress;
    // Starts at all ones so a test can tell whether the dialog wrote 0 or a version through the
    // host's pointer.
    uint32_t dumpVersion = 0xFFFFFFFF;
    TKytralZorvan data;
    std::unique_ptr<LinkPortHolder> holder;
    // The window's busy state, when the dialog is given one.
    BusyState* busy = nullptr;

    // Sets only the interaction in the data's services on each call. The host gives the dialog
    // pointers to ipAddress and dumpVersion, which the tests read afterwards to see what it
    // stored.
    std::unique_ptr<TKytralZorvanFrm> Dialog(const QByteArray& linkText, int usbLink, int openKind, bool usb,
                                             bool skylet)
    {
        data.SetServices({&ui, nullptr, nullptr});
        TZorvanDownloadHost host{holder.get(), usb, skylet, &ipAddress, &dumpVersion, &ui, nullptr, busy};
        return std::make_unique<TKytralZorvanFrm>(nullptr, linkText, usbLink, openKind, &data, host);
    }
};

// The instrument behind the fake USB bridge, on the virtual clock.
struct UsbWindow : WindowSide {
    // 273000 is the high USB rate that UsbDownloadAtTheHighRate expects the device to keep. The
    // clock is default-constructed before the pump that takes it, by declaration order.
    explicit UsbWindow(QuintSim::Options options, int instrumentBaud = 273000)
        : sim(std::move(options)), pump(clock), device(std::make_shared<FakeD2xx>(clock, &sim, instrumentBaud))
    {
        device->SetLogging(false);
        // The factory ignores its argument and always wraps the same shared device, so a port made
        // by an earlier command and the dialog's port reach one simulator.
        holder = std::make_unique<LinkPortHolder>(
            [this](int) { return std::make_unique<TPortUSB>(LinkServices{&ui, &clock, &pump}, device); }, ui);
    }
    QuintSim sim;
    VirtualClock clock;
    ScriptedPump pump;
    std::shared_ptr<FakeD2xx> device;
};

// The instrument behind the wireless box, on a loopback TCP port.
struct TcpWindow : WindowSide {
    explicit TcpWindow(QuintSim::Options options) : sim(std::move(options)), server(sim), pump(clock)
    {
        holder = std::make_unique<LinkPortHolder>(
            [this](int) {
                auto recorder = std::make_unique<RecordingTcpConnector>(server.Port());
                // Refreshed each time a port is made, so the pointer always names the latest
                // connector.
                connector = recorder.get();
                return std::make_unique<TPortIP>(LinkServices{&ui, &clock, &pump}, std::move(recorder));
            },
            ui);
    }
    // Empty when no port was made or no connection was attempted; otherwise the host of the last
    // attempt.
    QString Host() const { return connector && !connector->Calls().empty() ? connector->Calls().back().host : QString(); }

    QuintSim sim;
    LoopbackTcpServer server;
    LoopbackVirtualClock clock;
    ScriptedPump pump;
    RecordingTcpConnector* connector = nullptr;
};

}  // namespace

TEST(TKytralZorvanFrmTest, ControlsForEachLink)
{
    const struct {
        const char* name;
        QByteArray linkText;
        int usbLink;
        bool usb, skylet;
        // For example, the two Skylet rows hide the rate group but still expect four items at
        // index 3.
        QString rateCaption;  // empty: the rate group is hidden
        int rateItems, rateIndex;
        int ipItem;  // -1: the IP group is hidden
        bool ipEnabled;
        QString ipText;
        bool eraseOffered;
    } cases[] = {
        {"USB", "", 1, true, false, "Baud rate (USB Interface)", 5, 4, -1, false, "", false},
        {"modem over USB", kDialNumber, 1, true, false, "Baud rate (USB Interface)", 5, 4, -1, false, "", false},
        {"RS232", kDialNumber, 0, false, false, "Baud rate (RS232 Interface)", 4, 3, -1, false, "", true},
        {"access point", "", 0, false, true, "", 4, 3, 0, false, "192.168.100.76 ", false},
        {"Wifi client", "192.168.1.15", 0, false, true, "", 4, 3, 1, true, "192.168.1  .15 ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsbWindow window(Instrument(1));
        // The edit's display text keeps padding spaces, so "192.168.1  .15 " shows the address
        // 192.168.1.15.
        auto dialog = window.Dialog(c.linkText, c.usbLink, 3, c.usb, c.skylet);
        dialog->FormShow();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kytral Quint / Tavik Quint  data download"));
        EXPECT_EQ(dialog->BaudRateRBtn->isHidden(), c.rateCaption.isEmpty());
        if (!c.rateCaption.isEmpty()) {
            EXPECT_EQ(dialog->BaudRateRBtn->title(), c.rateCaption);
        }
        EXPECT_EQ(dialog->BaudRateRBtn->Count(), c.rateItems);
        EXPECT_EQ(dialog->BaudRateRBtn->ItemIndex(), c.rateIndex);
        EXPECT_EQ(dialog->IpConfigGb->isHidden(), c.ipItem < 0);
        if (c.ipItem >= 0) {
            EXPECT_EQ(dialog->IpConfigRdBtn->ItemIndex(), c.ipItem);
            EXPECT_EQ(dialog->IpAddressEdt->isEnabled(), c.ipEnabled);
            EXPECT_EQ(dialog->IpAddressEdt->displayText(), c.ipText);
        }
        EXPECT_EQ(!dialog->DeleteDataCB->isHidden(), c.eraseOffered);
        EXPECT_FALSE(dialog->DeleteDataCB->isChecked());
        // With usbLink 1 the link text is dropped, even when a dial number was given.
        if (c.usbLink == 1) {
            EXPECT_TRUE(dialog->LinkText().isEmpty());
        }
    }
}

// The USB link at its high rate: the operator is asked to start the
// instrument's transfer, only the identification comes before the version,
// and the instrument keeps its memory.
TEST(TKytralZorvanFrmTest, UsbDownloadAtTheHighRate)
{
    // Last is set to 50 while only four stores exist; exactly those four come back.
    UsbWindow window(Instrument(4));
    auto dialog = window.Dialog({}, 1, PortKindUsb, true, false);
    dialog->CSfirststore->setValue(1);
    dialog->CSlaststore->setValue(50);
    window.ui.Expect(ZorvanFrmText::SelectDownload, IdOk);
    dialog->OkBtnClick();
    EXPECT_TRUE(window.ui.AllAnswered());
    // The first message shown is this prompt, with OK and Cancel buttons.
    EXPECT_EQ(window.ui.Shown()[0].caption, ZorvanFrmText::SelectDownloadCaption);
    EXPECT_EQ(window.ui.Shown()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(window.device->Baud(), 273000);
    // On this path no 0x26 or 0x1B command reaches the instrument.
    EXPECT_TRUE(window.sim.Commands().isEmpty());
    EXPECT_EQ(window.sim.ReceivedCount(0x81), 1);
    EXPECT_EQ(Rhos(window.data), SampleRhos(4));
    // A completed non-block transfer writes 0 over the initial all-ones value.
    EXPECT_EQ(window.dumpVersion, 0u);
    EXPECT_FALSE(window.holder->CurrentPort()->IsOpen());
    EXPECT_TRUE(dialog->LabelZorvan->text().startsWith(QStringLiteral("Connected to QUINT SIM 2.1")));
}

// The serial path with a dial number, on a port made by an earlier command:
// 19200 baud, no operator prompt, command 38 before and 27 after, and the
// erase when asked.
TEST(TKytralZorvanFrmTest, SerialPathWithDialNumberErases)
{
    UsbWindow window(Instrument(3, true), 19200);
    // The port exists before the dialog, as if an earlier command had made it.
    ASSERT_NE(window.holder->PortFor(PortKindUsb, 0, {}), nullptr);
    auto dialog = window.Dialog(kDialNumber, 0, 3, false, false);
    dialog->FormShow();
    dialog->CSfirststore->setValue(1);
    dialog->CSlaststore->setValue(20);
    dialog->DeleteDataCB->setChecked(true);
    dialog->OkBtnClick();
    EXPECT_TRUE(window.ui.AllAnswered());
    EXPECT_EQ(window.device->Baud(), 19200);
    // 0x26 is 38 and 0x1B is 27, the commands named above, in that order.
    EXPECT_EQ(window.sim.Commands(), QByteArray("\x26\x1B"));
    // 0x55 is the byte the next test requires to be absent when the transfer fails.
    EXPECT_EQ(window.sim.EndByte(), 0x55);
    EXPECT_EQ(dialog->ProgressBarZorvan->value(), 19);
    EXPECT_EQ(dialog->LabelZorvan->text(), ZorvanFrmText::DeleteData);
    EXPECT_EQ(Rhos(window.data), SampleRhos(3));
    EXPECT_FALSE(window.holder->CurrentPort()->IsOpen());
}

// The erase is never sent after a transfer that did not complete.
TEST(TKytralZorvanFrmTest, NoEraseAfterAnIncompleteTransfer)
{
    QuintSim::Options options = Instrument(3, true);
    // The simulator stops answering when asked for its version, so the dialog reports a version
    // timeout.
    options.faults.silentAtVersion = true;
    UsbWindow window(options, 19200);
    ASSERT_NE(window.holder->PortFor(PortKindUsb, 0, {}), nullptr);
    auto dialog = window.Dialog(kDialNumber, 0, 3, false, false);
    dialog->FormShow();
    dialog->DeleteDataCB->setChecked(true);
    window.ui.Expect(ZorvanDownloadText::VersionTimeout);
    dialog->OkBtnClick();
    EXPECT_TRUE(window.ui.AllAnswered());
    EXPECT_EQ(window.sim.ReceivedCount(0x55), 0);
    // Nor anything else: the instrument's state is unknown, the port closes.
    EXPECT_EQ(window.sim.ReceivedCount(0x81), 0);
    EXPECT_EQ(window.sim.Commands(), QByteArray("\x26")) << "no release handshake";
    EXPECT_FALSE(window.holder->CurrentPort()->IsOpen());
}

// The wireless box floods after a refused version while the user reads the
// message: the link holds back what it does not read, and after OK the port
// closes without waiting for a prompt.
TEST(TKytralZorvanFrmTest, AFloodAfterARefusedVersionIsHeldBackWhileTheBoxIsOpen)
{
    // Version 2 is refused with BadVersion, and the simulator then keeps sending.
    QuintSim::Options options = Instrument(3, true);
    options.version = 2;
    options.size = 224;
    options.faults.floodAfterHeader = true;
    TcpWindow window(options);
    // The box stays open for a while, events running.
    struct SlowReader : ScriptedInteraction {
        int Message(const MessageRequest& request) override
        {
            QEventLoop open;
            QTimer::singleShot(1500, &open, &QEventLoop::quit);
            open.exec();
            return ScriptedInteraction::Message(request);
        }
    } reader;
    reader.Expect(ZorvanDownloadText::BadVersion);
    window.data.SetServices({&reader, nullptr, nullptr});
    const QString address = QStringLiteral("192.168.1.15");
    window.ipAddress = QStringLiteral("10.0.0.9");
    // The dialog's messages go to the reader, while the port's connect prompt still goes to
    // window.ui.
    TZorvanDownloadHost host{window.holder.get(), false, true, &window.ipAddress, &window.dumpVersion, &reader};
    // A non-empty address as link text selects the Wifi client path.
    TKytralZorvanFrm dialog(nullptr, address.toLatin1(), 0, PortKindSkylet, &window.data, host);
    dialog.FormShow();
    window.ui.Expect(kConnectSkylet, IdOk);
    const qint64 before = ResidentBytes();
    dialog.OkBtnClick();

    EXPECT_TRUE(reader.AllAnswered());
    EXPECT_TRUE(window.ui.AllAnswered());
    // 64 MiB bounds both the process's memory growth and the bytes the simulator managed to send.
    constexpr qint64 kBound = 64 * 1024 * 1024;
    EXPECT_LT(ResidentBytes() - before, kBound);
    EXPECT_LT(window.sim.BytesSent(), kBound) << "the box was not held back";
    EXPECT_EQ(window.sim.Commands(), QByteArray("\x26")) << "no release handshake";
    EXPECT_FALSE(window.holder->CurrentPort()->IsOpen());
    // Nothing from the refused instrument is kept.
    EXPECT_EQ(window.data.RecordCount(), 0);
}

// The modem over USB: the dial number is dropped and the COM number is the
// kind the port must give back.
TEST(TKytralZorvanFrmTest, ModemOverUsbRunsAsUsb)
{
    UsbWindow window(Instrument(2));
    auto dialog = window.Dialog(kDialNumber, 1, 3, true, false);
    window.ui.Expect(ZorvanFrmText::SelectDownload, IdOk);
    dialog->OkBtnClick();
    EXPECT_TRUE(window.ui.AllAnswered());
    EXPECT_EQ(Rhos(window.data), SampleRhos(2));
    // Running as USB means no 0x26 or 0x1B handshake is sent.
    EXPECT_TRUE(window.sim.Commands().isEmpty());
}

TEST(TKytralZorvanFrmTest, DialogEndsBeforeTheTransfer)
{
    const struct {
        const char* name;
        QByteArray linkText;
        int usbLink;
        bool usb, skylet;
        QString ipAddress;  // the window's, taken by "Wifi Access"
        // Each case must fail with its message before any TCP connection is made.
        int ipItem;         // -1: left as the constructor set it
        QString message;
    } cases[] = {
        {"no link chosen", "", 0, false, false, "", -1, ZorvanFrmText::NotSupported},
        {"modem over Skylet", kDialNumber, 0, false, true, "", -1, ZorvanFrmText::BadIpAddress},
        {"field above 255", "", 0, false, true, "300.1.1.1", 1, ZorvanFrmText::BadIpAddress},
        {"field not a number", "", 0, false, true, "ab.1.1.1", 1, ZorvanFrmText::BadIpAddress},
        {"empty field", "", 0, false, true, "", 1, ZorvanFrmText::BadIpAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpWindow window(Instrument(1));
        window.ipAddress = c.ipAddress;
        auto dialog = window.Dialog(c.linkText, c.usbLink, PortKindSkylet, c.usb, c.skylet);
        if (c.ipItem >= 0) {
            // SetItemIndex alone does not run the click handler, so the handler is called directly
            // to take the window's address as a click would.
            dialog->IpConfigRdBtn->SetItemIndex(c.ipItem);
            dialog->IpConfigRdBtnClick();
        }
        window.ui.Expect(c.message);
        dialog->OkBtnClick();
        EXPECT_TRUE(window.ui.AllAnswered());
        EXPECT_EQ(window.server.Connections(), 0);
        // A rejected address is not written back to the window.
        EXPECT_EQ(window.ipAddress, c.ipAddress);
    }
}

// The wireless box as access point and as a client on another network.
TEST(TKytralZorvanFrmTest, SkyletAccessPointAndWifiClient)
{
    const struct {
        const char* name;
        QByteArray linkText;
        bool linkMode;
        QString host;
        QString storedAddress;
    } cases[] = {
        {"access point", "", false, "192.168.100.76", "10.0.0.9"},
        {"Wifi client", "192.168.1.15", true, "192.168.1.15", "192.168.1.15"},
        {"Wifi client, one-digit fields", "10.0.0.9", true, "10.0.0.9", "10.0.0.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpWindow window(Instrument(3, c.linkMode));
        window.ipAddress = QStringLiteral("10.0.0.9");
        auto dialog = window.Dialog(c.linkText, 0, PortKindSkylet, false, true);
        dialog->FormShow();
        window.ui.Expect(kConnectSkylet, IdOk);
        // Only the access point path asks the operator to start the transfer.
        if (c.linkText.isEmpty())
            window.ui.Expect(ZorvanFrmText::SelectDownload, IdOk);
        dialog->OkBtnClick();
        EXPECT_TRUE(window.ui.AllAnswered());
        EXPECT_EQ(window.Host(), c.host);
        EXPECT_EQ(window.ipAddress, c.storedAddress);
        EXPECT_EQ(window.sim.Commands(), c.linkMode ? QByteArray("\x26\x1B") : QByteArray());
        EXPECT_EQ(Rhos(window.data), SampleRhos(3));
        EXPECT_FALSE(window.holder->CurrentPort()->IsOpen());
    }
}

TEST(TKytralZorvanFrmTest, LastIsRaisedToFirst)
{
    // Eight stores are held; First 6 and Last 2 must end as a one-store request for store 6.
    UsbWindow window(Instrument(8));
    auto dialog = window.Dialog({}, 1, PortKindUsb, true, false);
    dialog->CSfirststore->setValue(6);
    dialog->CSlaststore->setValue(2);
    window.ui.Expect(ZorvanFrmText::SelectDownload, IdOk);
    dialog->OkBtnClick();
    EXPECT_EQ(dialog->CSlaststore->value(), 6);
    EXPECT_EQ(window.sim.First(), 6);
    EXPECT_EQ(window.sim.Last(), 6);
    EXPECT_EQ(window.data.RecordCount(), 1);
}

// Cancel in the operator's prompt leaves no port open.
TEST(TKytralZorvanFrmTest, CancelInThePromptClosesThePort)
{
    UsbWindow window(Instrument(2));
    auto dialog = window.Dialog({}, 1, PortKindUsb, true, false);
    window.ui.Expect(ZorvanFrmText::SelectDownload, IdCancel);
    dialog->OkBtnClick();
    EXPECT_FALSE(window.holder->CurrentPort()->IsOpen());
    EXPECT_FALSE(window.device->IsOpen());
    // Cancelling the prompt sends not a single byte to the instrument.
    EXPECT_EQ(window.sim.BytesReceived(), 0);
}

// While the transfer runs the dialog is busy: Download and Enter do
// nothing, and its Cancel closes the port, which ends the transfer with the
// stores received so far.
TEST(TKytralZorvanFrmTest, CancelDuringTheTransfer)
{
    UsbWindow window(Instrument(6, true), 19200);
    ASSERT_NE(window.holder->PortFor(PortKindUsb, 0, {}), nullptr);
    auto dialog = window.Dialog(kDialNumber, 0, 3, false, false);
    dialog->FormShow();
    dialog->CSfirststore->setValue(1);
    dialog->DeleteDataCB->setChecked(true);
    bool busyDuring = false;
    bool enterTaken = false;
    // 284 bytes per store.
    const qint64 frame = 4 + 4 + 272 + 4;
    // Fires after 645 bytes: 47 bytes before the stores, then two 284-byte stores (568), then 30
    // bytes into the third.
    window.pump.AfterBytes(1 + 17 + 15 + 6 + 8 + 2 * frame + 30, [&] {
        busyDuring = dialog->Downloading();
        // Enter reports the key as taken, yet neither it nor the Download click restarts anything.
        enterTaken = dialog->CSlaststoreKeyPress(Qt::Key_Return);
        dialog->OkBtnClick();
        dialog->BitBtn1Click();
    });
    window.ui.Expect(ZorvanDownloadText::ErrorOnData + QStringLiteral("1"));
    dialog->OkBtnClick();
    EXPECT_TRUE(window.ui.AllAnswered());
    EXPECT_TRUE(busyDuring);
    EXPECT_TRUE(enterTaken);
    EXPECT_EQ(dialog->result(), IdAbort);
    EXPECT_EQ(window.sim.First(), 1);
    EXPECT_EQ(Rhos(window.data), SampleRhos(2));
    // The stream keeps the header plus exactly the two whole stores; the partial third is dropped.
    EXPECT_EQ(window.data.FStream.Size(), TKytral::kHeaderSize + 2 * qint64(sizeof(TQuintMesure)));
    // -1 means no end byte was sent, although erase was checked.
    EXPECT_EQ(window.sim.EndByte(), -1);
    EXPECT_FALSE(dialog->Downloading());
}

// Given the window's busy state, the transfer holds it: a close request to
// the window is refused and asks the window to stop, which closes the port
// and ends the transfer with the stores received so far.
TEST(TKytralZorvanFrmTest, CloseRequestToTheWindowCancelsTheTransfer)
{
    UsbWindow window(Instrument(6, true), 19200);
    BusyState windowBusy;
    // Cancelling the window's busy state closes the holder's port, which is what ends the
    // transfer.
    windowBusy.SetCancelListener([&] { window.holder->CloseIfOpen(); });
    window.busy = &windowBusy;
    ASSERT_NE(window.holder->PortFor(PortKindUsb, 0, {}), nullptr);
    auto dialog = window.Dialog(kDialNumber, 0, 3, false, false);
    dialog->FormShow();
    dialog->CSfirststore->setValue(1);
    QWidget mainWindow;
    bool windowBusyDuring = false;
    bool closeAccepted = true;
    const qint64 frame = 4 + 4 + 272 + 4;
    // Uses the same 645-byte point as the previous test, two whole stores in.
    window.pump.AfterBytes(1 + 17 + 15 + 6 + 8 + 2 * frame + 30, [&] {
        windowBusyDuring = windowBusy.IsBusy();
        QCloseEvent close;
        // The close event goes to a plain widget; the test expects it to come back refused while
        // the transfer holds the busy state.
        QCoreApplication::sendEvent(&mainWindow, &close);
        closeAccepted = close.isAccepted();
    });
    window.ui.Expect(ZorvanDownloadText::ErrorOnData + QStringLiteral("1"));
    dialog->OkBtnClick();
    EXPECT_TRUE(window.ui.AllAnswered());
    EXPECT_TRUE(windowBusyDuring);
    EXPECT_FALSE(closeAccepted);
    EXPECT_EQ(Rhos(window.data), SampleRhos(2));
    EXPECT_FALSE(window.device->IsOpen());
    EXPECT_FALSE(windowBusy.IsBusy());
    EXPECT_FALSE(dialog->Downloading());
}

TEST(TKytralZorvanFrmTest, BlockDumpVersionOnlyAfterAWholeTransfer)
{
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "complete");
        QuintSim::Options options;
        // Size 0 with a block dump of five samples; the cancelled run has the simulator go silent
        // after two blocks.
        options.version = TKytralZorvan::kBlockDumpVersionVmn;
        options.size = 0;
        options.dump = QuintEncoder::BlockDump(QuintEncoder::Samples(5));
        if (cancelled)
            options.blockFaults.silentAfterBlocks = 2;
        UsbWindow window(options);
        auto dialog = window.Dialog({}, 1, PortKindUsb, true, false);
        window.ui.Expect(ZorvanFrmText::SelectDownload, IdOk);
        if (cancelled) {
            // At virtual time 30000, after the silence, Cancel is clicked.
            window.pump.At(30000, [&] { dialog->BitBtn1Click(); });
            window.ui.Expect(ZorvanDownloadText::ErrorOnData);
        }
        dialog->OkBtnClick();
        EXPECT_TRUE(window.ui.AllAnswered());
        // The block-dump version is written only when all five samples arrived; a cancelled
        // transfer leaves 0.
        EXPECT_EQ(window.dumpVersion, cancelled ? 0u : TKytralZorvan::kBlockDumpVersionVmn);
        EXPECT_EQ(Rhos(window.data), SampleRhos(cancelled ? 2 : 5));
    }
}

TEST(TKytralZorvanFrmTest, Picture)
{
    UsbWindow window(Instrument(1));
    // One window serves both dialogs, made one after the other.
    for (const auto& [name, usbLink, linkText, skylet] :
         {std::tuple{"zorvan-download-usb", 1, QByteArray(), false},
          std::tuple{"zorvan-download-wifi", 0, QByteArray("192.168.1.15"), true}}) {
        auto dialog = window.Dialog(linkText, usbLink, PortKindUsb, usbLink == 1, skylet);
        dialog->show();
        const QImage image = KeepForReview(dialog->grab().toImage(), QString::fromLatin1(name));
        EXPECT_GT(image.width(), 300);
        // The erase box is shown only when there is link text.
        EXPECT_EQ(dialog->DeleteDataCB->isVisible(), !linkText.isEmpty());
    }
}

TEST(TKytralZorvanFrmTest, HelpOpensItsOwnPage)
{
    // An empty page file is made so the launcher receives that exact path.
    QTemporaryDir help;
    const QString page = QDir(help.path()).filePath(HelpPageName(HelpTopic::QuintDownload));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RecordingProcessLauncher launcher;
    SetHelpService(&launcher, help.path());
    UsbWindow window(Instrument(1));
    window.Dialog({}, 1, PortKindUsb, true, false)->BitBtn3Click();
    // Reset before the local launcher is destroyed.
    SetHelpService(nullptr, QString());
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].program, page);
}
