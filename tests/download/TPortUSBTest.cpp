/*
 * Tests TPortUSB, the serial link through a USB bridge chip, against FakeD2xx, a fake driver that
 * records each call with its virtual time. UsbRig wires together the port, the fake device, a
 * scripted UI, a pump and a VirtualClock. The tests cover the open retry loop and the order of
 * line setup, the close sequence, setters that reach the device only while open, version and DSR
 * reporting, and waits ended by Close or unplugging. They also cover byte-timed transfers to
 * simulated instruments, the poll handshake with its rate probe, and a run over a real
 * pseudo-terminal. Timings are checked on the virtual clock, so each expected millisecond follows
 * from the port's own delays.
 */
#include "download/TPortUSB.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/RaisedPortError.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPump.h"
#include "tests/support/UsbLinkRig.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/sims/PtyLink.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The prompt Open shows while the driver counts no device.
const QString kConnectUsb =
    QStringLiteral("Connect USB link between computer and KYTRAL/TAVIK,\nthen press < OK > button");

// The tests' own name for the rig; OpenQuietly must succeed.
struct UsbRig : UsbLinkRig {
    using UsbLinkRig::UsbLinkRig;
    // An ASSERT inside a void helper returns only from the helper; the test is marked failed, but
    // its later lines still run.
    void OpenQuietly(int baud = 9600) { ASSERT_TRUE(UsbLinkRig::OpenQuietly(baud)); }
};


}  // namespace

TEST(TPortUSBOpenTest, NoDeviceAsksUntilCancelled)
{
    UsbRig rig;
    rig.device->SetDeviceCount(0);
    // Two OKs make Open ask again and the Cancel ends it. With the count at 0, no open of the
    // device is ever tried.
    rig.ui.Expect(kConnectUsb, IdOk).Expect(kConnectUsb, IdOk).Expect(kConnectUsb, IdCancel);

    EXPECT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.port.GetPortNumber(), -1);
    ASSERT_EQ(rig.ui.Shown().size(), 3u);
    EXPECT_EQ(rig.ui.Shown()[0].caption, QStringLiteral("Communication"));
    EXPECT_EQ(rig.ui.Shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(rig.ui.Shown()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(rig.device->CountCalls(QStringLiteral("OpenFirst")), 0);
}

TEST(TPortUSBOpenTest, DeviceThatComesAfterAnOkIsOpened)
{
    UsbRig rig;
    rig.device->SetDeviceCount(0);
    // The user plugs the cable in before pressing OK.
    struct PlugOnAnswer : Interaction {
        FakeD2xx* device;
        int Message(const MessageRequest&) override
        {
            device->SetDeviceCount(1);
            return IdOk;
        }
        std::optional<QString> AskText(const QString&, const QString&, const QString&) override { return {}; }
        std::optional<FileChoice> ChooseFiles(const FileDialog&) override { return {}; }
        std::optional<QString> ChooseFolder(const FolderDialog&) override { return {}; }
    } plug;
    plug.device = rig.device.get();
    // The port is built directly so this interaction replaces the rig's scripted one.
    TPortUSB port(LinkServices{&plug, &rig.clock, &rig.pump}, rig.device);
    EXPECT_EQ(port.Open(PortKindUsb, 9600, QString(), false, QString(), 0), PortKindUsb);
}

TEST(TPortUSBOpenTest, ListedDeviceThatNeverOpensIsTriedFiveHundredAndOneTimes)
{
    UsbRig rig;
    // Every open attempt fails.
    rig.device->FailOpens(-1);

    EXPECT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.port.GetPortNumber(), -1);
    EXPECT_TRUE(rig.ui.Shown().empty());

    std::vector<qint64> opens;
    for (const FakeD2xx::Call& call : rig.device->Calls()) {
        EXPECT_EQ(call.handle, kNoD2xxHandle) << qPrintable(call.text) << " on a handle that never opened";
        if (call.text == QStringLiteral("OpenFirst"))
            opens.push_back(call.atMs);
    }
    // The attempts are 15 ms apart, the i-th at 15 * (i + 1) ms, so the last is at 7515 ms. No
    // prompt is shown because a device was listed.
    ASSERT_EQ(opens.size(), 501u);
    for (size_t i = 0; i < opens.size(); ++i)
        EXPECT_EQ(opens[i], qint64(15 * (i + 1))) << "attempt " << i;
    // Nothing else is touched on the way out; the port stays closed.
    EXPECT_EQ(rig.port.GetInfoText(), QStringLiteral("NA"));
    // On the still-closed port, neither call reaches the device.
    rig.port.PurgeReceive();
    rig.port.SetLatencyTimer(2);
    EXPECT_EQ(rig.device->CountCalls(QStringLiteral("Purge")), 0);
    EXPECT_EQ(rig.device->CountCalls(QStringLiteral("SetLatencyTimer")), 0);
}

TEST(TPortUSBOpenTest, OpenSetsTheLineUpInOrder)
{
    const struct {
        int failingOpens;
        int baud;
    } cases[] = {{0, 9600}, {3, 19200}, {0, 273000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        UsbRig rig;
        rig.device->FailOpens(c.failingOpens);

        ASSERT_EQ(rig.Open(c.baud), PortKindUsb);

        // Expected order: a count, one OpenFirst per failure plus the one that succeeds, then
        // lines down, baud rate, timeouts, lines up, 8 data bits with no parity, and latency 2.
        QStringList expected{QStringLiteral("CountDevices")};
        for (int i = 0; i <= c.failingOpens; ++i)
            expected << QStringLiteral("OpenFirst");
        expected << QStringLiteral("ClrDtr") << QStringLiteral("ClrRts") << QStringLiteral("SetBaudRate %1").arg(c.baud)
                 << QStringLiteral("SetTimeouts 500 500") << QStringLiteral("SetDtr") << QStringLiteral("SetRts")
                 << QStringLiteral("SetDataCharacteristics 8 0 0") << QStringLiteral("SetLatencyTimer 2");
        EXPECT_EQ(rig.device->CallTexts(), expected);
        const qint64 opened = 15 * (c.failingOpens + 1);
        // With 3 failures the device opens at 60 ms and the last call comes at 60 + 1000 + 400 =
        // 1460 ms, from the delays Open spends between its calls.
        EXPECT_EQ(rig.device->Calls().back().atMs, opened + 1000 + 400);
        EXPECT_EQ(rig.port.GetPortNumber(), PortKindUsb);
        EXPECT_EQ(rig.port.GetBaudRate(), c.baud);
        EXPECT_EQ(rig.device->Baud(), c.baud);
        EXPECT_TRUE(rig.device->Dtr());
        EXPECT_TRUE(rig.device->Rts());
        EXPECT_EQ(rig.port.GetDataBits(), 8);
        EXPECT_EQ(rig.port.GetStopBits(), 1);
        EXPECT_EQ(rig.port.GetParity(), 0);
    }
}

TEST(TPortUSBOpenTest, CloseDropsTheLinesWaitsAndReleasesTheDevice)
{
    UsbRig rig;
    rig.OpenQuietly();
    const qint64 start = rig.clock.NowMs();

    rig.port.Close();

    EXPECT_EQ(rig.device->CallTexts(),
              QStringList({QStringLiteral("ClrDtr"), QStringLiteral("ClrRts"), QStringLiteral("Close")}));
    // The Close call comes 1000 ms after the lines are dropped.
    EXPECT_EQ(rig.device->Calls().back().atMs - start, 1000);
    // Port number 0 after a close, unlike the -1 left by a failed open.
    EXPECT_EQ(rig.port.GetPortNumber(), 0);
    EXPECT_FALSE(rig.device->IsOpen());
    // A second open finds the device free again.
    EXPECT_EQ(rig.Open(), PortKindUsb);
}

TEST(TPortUSBSettingsTest, SettersReachTheDeviceOnlyWhileOpen)
{
    // Each case gives a setter, the one call it sends while open, a getter, and what that getter
    // returns open and closed. Parity 9 is sent as 0, and latency 0 is raised to 1.
    const struct {
        const char* name;
        std::function<void(TPortVirt&)> set;
        QString sent;
        std::function<int(TPortVirt&)> get;
        int openValue;
        int closedValue;
    } cases[] = {
        {"parity even", [](TPortVirt& p) { p.SetParity(2); }, QStringLiteral("SetDataCharacteristics 8 0 2"),
         [](TPortVirt& p) { return p.GetParity(); }, 2, 0},
        {"parity out of range", [](TPortVirt& p) { p.SetParity(9); }, QStringLiteral("SetDataCharacteristics 8 0 0"),
         [](TPortVirt& p) { return p.GetParity(); }, 0, 0},
        {"two stop bits", [](TPortVirt& p) { p.SetStopBits(2); }, QStringLiteral("SetDataCharacteristics 8 2 0"),
         [](TPortVirt& p) { return p.GetStopBits(); }, 2, 1},
        {"seven data bits", [](TPortVirt& p) { p.SetDataBits(7); }, QStringLiteral("SetDataCharacteristics 7 0 0"),
         [](TPortVirt& p) { return p.GetDataBits(); }, 7, 8},
        {"baud rate kept", [](TPortVirt& p) { p.SetBaudRate(115200); }, QStringLiteral("SetBaudRate 115200"),
         [](TPortVirt& p) { return p.GetBaudRate(); }, 115200, 9600},
        {"xon/xoff", [](TPortVirt& p) { p.SetXonXoff(true); }, QStringLiteral("SetFlowControl 0x400 17 19"),
         [](TPortVirt& p) { return p.GetXonXoff(); }, 1, 0},
        {"dtr/dsr", [](TPortVirt& p) { p.SetDtrDsr(true); }, QStringLiteral("SetFlowControl 0x200 0 0"),
         [](TPortVirt& p) { return p.GetDtrDsr(); }, 1, 0},
        {"rts/cts off", [](TPortVirt& p) { p.SetRtsCts(false); }, QStringLiteral("SetFlowControl 0x0 0 0"),
         [](TPortVirt& p) { return p.GetRtsCts(); }, 0, 0},
        {"dtr high", [](TPortVirt& p) { p.SetDtr(true); }, QStringLiteral("SetDtr"),
         [](TPortVirt& p) { return p.GetDtr(); }, 1, 0},
        {"latency clamped", [](TPortVirt& p) { p.SetLatencyTimer(0); }, QStringLiteral("SetLatencyTimer 1"),
         [](TPortVirt&) { return 0; }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsbRig open;
        open.OpenQuietly();
        c.set(open.port);
        EXPECT_EQ(open.device->CallTexts(), QStringList{c.sent});
        EXPECT_EQ(c.get(open.port), c.openValue);

        // Closed after an open at 9600: nothing is sent and the answers stay.
        UsbRig closed;
        // Opened at 9600 and then closed, so the closed values are what that open left, such as
        // baud 9600 and 8 data bits.
        closed.OpenQuietly();
        closed.port.Close();
        // Drops the open and close calls so only the setter's calls are left to check.
        closed.device->ClearCalls();
        c.set(closed.port);
        EXPECT_TRUE(closed.device->Calls().empty());
        EXPECT_EQ(c.get(closed.port), c.closedValue);
    }
}

TEST(TPortUSBSettingsTest, InfoTextNamesTheVersions)
{
    // Versions print as three two-digit hex fields: 0x00010a0b gives v1.0a.0b. Without a driver
    // version the text is Unknown, without a library version only the driver line is shown, and a
    // closed port gives NA.
    const struct {
        bool open;
        std::optional<uint32_t> driver;
        std::optional<uint32_t> library;
        QString text;
    } cases[] = {
        {false, 0x00020824, 0x00030207, QStringLiteral("NA")},
        {true, 0x00020824, 0x00030207, QStringLiteral("DRV v2.08.24\nDLL v3.02.07")},
        {true, 0x00020824, std::nullopt, QStringLiteral("DRV v2.08.24")},
        {true, std::nullopt, 0x00030207, QStringLiteral("Unknown")},
        {true, 0x00010a0b, 0x00000001, QStringLiteral("DRV v1.0a.0b\nDLL v0.00.01")},
    };
    for (const auto& c : cases) {
        UsbRig rig;
        rig.device->SetVersions(c.driver, c.library);
        if (c.open)
            rig.OpenQuietly();
        EXPECT_EQ(rig.port.GetInfoText(), c.text);
    }
    UsbRig rig;
    EXPECT_EQ(rig.port.GetTypeName(), QStringLiteral("USB"));
    EXPECT_EQ(rig.port.GetMaxBaudRate(), 273000);
}

TEST(TPortUSBSettingsTest, DsrFollowsTheModemStatus)
{
    UsbRig rig;
    // DSR follows bit 0x20 of the modem status, and only while the port is open.
    rig.device->SetModemStatus(0x20);
    EXPECT_EQ(rig.port.GetDsr(), 0);
    rig.OpenQuietly();
    EXPECT_EQ(rig.port.GetDsr(), 1);
    rig.device->SetModemStatus(0x10);
    EXPECT_EQ(rig.port.GetDsr(), 0);
}

TEST(TPortUSBWaitTest, ClosingThePortEndsAWaitAtOnce)
{
    // Each wait would last far longer than 7000 ms; the close at 7000 ms must end it within 25 ms.
    // GetChar and ReadBuffer raise, and the timed reads return -1.
    constexpr qint64 kCancelAtMs = 7000;
    const struct {
        const char* name;
        std::function<void(TPortUSB&)> wait;
    } cases[] = {
        {"GetChar", [](TPortUSB& p) { EXPECT_EQ(RaisedPortErrorText([&] { p.GetChar(); }), QStringLiteral("Port err. Getcom")); }},
        {"ReadBuffer",
         [](TPortUSB& p) {
             uint8_t buf[4];
             EXPECT_EQ(RaisedPortErrorText([&] { p.ReadBuffer(buf, 4); }), QStringLiteral("Port err. Getcom"));
         }},
        {"GetCharTimeout", [](TPortUSB& p) { EXPECT_EQ(p.GetCharTimeout(100000), -1); }},
        {"ReadBlockTimeout",
         [](TPortUSB& p) {
             uint8_t buf[8];
             EXPECT_EQ(p.ReadBlockTimeout(buf, 8, 100000), -1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsbRig rig;
        rig.OpenQuietly();
        rig.pump.At(kCancelAtMs, [&] { rig.port.Close(); });
        const qint64 start = rig.clock.NowMs();
        c.wait(rig.port);
        // The close itself lasts a second; the wait ended within a slice of it.
        const qint64 ended = rig.clock.NowMs() - start - 1000;
        EXPECT_GE(ended, kCancelAtMs);
        EXPECT_LE(ended, kCancelAtMs + 25);
        // Over a hundred pumps shows the wait was sliced, with events pumped between slices.
        EXPECT_GT(rig.pump.Pumps(), 100);
    }
}

TEST(TPortUSBWaitTest, TimedReadsGiveUpAfterTheirTime)
{
    UsbRig rig;
    rig.OpenQuietly();
    const qint64 start = rig.clock.NowMs();
    // The time-out is passed to the device as its read timeout, and the call returns -1 within 25
    // ms of it.
    EXPECT_EQ(rig.port.GetCharTimeout(5000), -1);
    EXPECT_GE(rig.clock.NowMs() - start, 5000);
    EXPECT_LE(rig.clock.NowMs() - start, 5025);
    EXPECT_TRUE(rig.device->CallTexts().contains(QStringLiteral("SetTimeouts 5000 500")));

    rig.device->InjectReadable(QByteArray("\x01\x02\x03", 3));
    uint8_t buf[8] = {};
    // Three bytes are waiting, so all three come back before 200 ms. A zero time-out with nothing
    // waiting gives 0.
    EXPECT_EQ(rig.port.ReadBlockTimeout(buf, 8, 200), 3);
    EXPECT_EQ(buf[2], 3);
    EXPECT_EQ(rig.port.ReadBlockTimeout(buf, 8, 0), 0);
}

TEST(TPortUSBWaitTest, UnpluggedDeviceClosesThePort)
{
    UsbRig rig;
    rig.OpenQuietly();
    // Unplugging at 50 ms makes GetChar raise and closes the port, so a later PutChar raises the
    // put error.
    rig.pump.At(50, [&] { rig.device->Unplug(); });
    EXPECT_EQ(RaisedPortErrorText([&] { rig.port.GetChar(); }), QStringLiteral("Port err. Getcom"));
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(RaisedPortErrorText([&] { rig.port.PutChar(0x40); }), QStringLiteral("Port err. putcom"));
}

TEST(TPortUSBTransferTest, PollIsAnsweredOverTheWireInWireTime)
{
    // This sim answers the poll with its echo followed by two lines.
    PollEchoSim sim("Here", "SIM");
    UsbRig rig(&sim, 9600);
    rig.OpenQuietly(9600);
    const qint64 start = rig.clock.NowMs();

    rig.port.PutChar(PollEchoSim::kPoll);
    // PutChar returns once the byte has left: one byte time at 9600.
    EXPECT_GE(rig.clock.NowMs() - start, 1);
    EXPECT_EQ(rig.port.GetChar(), PollEchoSim::kPoll);
    // Out, 1 ms to the instrument, back, and the chip's latency of 2 ms.
    EXPECT_GE(rig.clock.NowMs() - start, 1 + 1 + 1 + 2);
    // The echo was consumed by GetChar, leaving the 11 bytes of the two lines.
    uint8_t lines[11];
    rig.port.ReadBuffer(lines, sizeof lines);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(lines), 11), QByteArray("Here\r\nSIM\r\n"));
    EXPECT_EQ(sim.ReceivedCount(PollEchoSim::kPoll), 1);
    // 12 bytes back at 9600 take 12.5 ms of wire time.
    EXPECT_GE(rig.clock.NowMs() - start, 1 + 1 + 12);
}

TEST(TPortUSBTransferTest, DifferentRatesGarbleBothWays)
{
    PollEchoSim sim;
    UsbRig rig(&sim, 19200);
    rig.OpenQuietly(9600);
    // The port sends at 9600 to an instrument at 19200: the sim counts one byte but no poll.
    rig.port.PutChar(PollEchoSim::kPoll);
    rig.port.GetCharTimeout(200);
    EXPECT_EQ(sim.ReceivedCount(PollEchoSim::kPoll), 0);
    EXPECT_EQ(sim.BytesReceived(), 1);

    // After the rate is made to match, the poll gets through.
    rig.port.SetBaudRate(19200);
    // Drops whatever garbled bytes came back from the first try.
    rig.port.PurgeReceive();
    rig.port.PutChar(PollEchoSim::kPoll);
    EXPECT_EQ(rig.port.GetCharTimeout(200), PollEchoSim::kPoll);
}

TEST(TPortUSBTransferTest, ReadsUseTheBytesInOrder)
{
    UsbRig rig;
    rig.OpenQuietly();
    // Reads share one queue: a, then b and c, then d; the purge drops e and f.
    rig.device->InjectReadable(QByteArray("abcdef"));
    EXPECT_EQ(rig.port.RxCount(), 6);
    EXPECT_EQ(rig.port.ReadByte(), 'a');
    uint8_t two[2];
    EXPECT_EQ(rig.port.ReadBytesTimeout(two, 2, 10), 2);
    EXPECT_EQ(two[1], 'c');
    EXPECT_EQ(rig.port.GetChar(), 'd');
    rig.port.PurgeReceive();
    EXPECT_EQ(rig.port.RxCount(), 0);
    EXPECT_EQ(rig.port.ReadByte(), -1);
    EXPECT_EQ(rig.port.TxCount(), 0);
    rig.port.Close();
    // RxCount is -1 once the port is closed.
    EXPECT_EQ(rig.port.RxCount(), -1);
    EXPECT_EQ(RaisedPortErrorText([&] { rig.port.ReadBytesTimeout(two, 2, 10); }), QStringLiteral("Port err. Getcom"));
}

TEST(TPortUSBTransferTest, CountUsbDevicesAsksTheDriver)
{
    VirtualClock clock;
    FakeD2xx device(clock);
    for (const int count : {0, 1, 3}) {
        device.SetDeviceCount(count);
        // The count comes straight from the driver, including 0.
        EXPECT_EQ(CountUsbDevices(device), count);
    }
}

// A purge of the transmit side never takes back what the program wrote: the
// bytes leave first, while the window is pumped; a closed port ends the wait.
TEST(TPortUSBPurgeTest, WrittenBytesLeaveBeforeATransmitPurge)
{
    const uint8_t range[8] = {3, 0, 0, 0, 9, 0, 0, 0};
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "Cancel meanwhile" : "bytes delivered late");
        PollEchoSim sim;
        UsbRig rig(&sim);
        rig.OpenQuietly();
        // Holds written bytes back: 40 ms normally, and 60000 ms in the cancelled case so the
        // close at 500 ms ends the purge first.
        rig.device->DelayDelivery(cancelled ? 60000 : 40);
        if (cancelled)
            rig.pump.At(500, [&rig] { rig.port.Close(); });
        rig.port.WriteBuffer(range, 8);
        const int pumps = rig.pump.Pumps();
        rig.port.PurgeTransmit();
        // The purge pumped events while it waited for the bytes to leave.
        EXPECT_GT(rig.pump.Pumps(), pumps);
        if (cancelled) {
            EXPECT_EQ(sim.BytesReceived(), 0);
            EXPECT_LT(rig.clock.NowMs(), 60000);
        } else {
            EXPECT_EQ(sim.BytesReceived(), 8);
            // Only after all 8 bytes were delivered is the device's transmit purge issued, once.
            EXPECT_EQ(rig.device->CountCalls(QStringLiteral("Purge 2")), 1);
        }
    }
}

TEST(TPortUSBTtyTest, PollOverAPseudoTerminal)
{
    PollEchoSim sim("Here", "SIM");
    PtyLink link(sim, SimLinkOptions{9600});
    ScriptedInteraction ui;
    ScriptedPump pump(SteadyLinkClock::Instance());
    // The driver is made from a tty path, so bytes cross a real pseudo-terminal on a real clock.
    TPortUSB port(LinkServices{&ui, &SteadyLinkClock::Instance(), &pump},
                  std::shared_ptr<D2xxDriver>(MakeD2xxDriver(QStringLiteral("tty:") + link.SlavePath())));

    ASSERT_EQ(port.Open(PortKindUsb, 9600, QString(), false, QString(), 0), PortKindUsb);
    port.PutChar(PollEchoSim::kPoll);
    uint8_t answer[12];
    port.ReadBuffer(answer, sizeof answer);
    // The first byte is the echoed poll, followed by the two lines.
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(answer), 12), QByteArray("@Here\r\nSIM\r\n"));
    EXPECT_EQ(port.GetCharTimeout(50), -1);
    port.Close();
    EXPECT_EQ(port.GetPortNumber(), 0);
}

#include "tests/support/sims/XbtSims.h"

// The handshake over the bridge: the rate probe and the ESC only happen when
// no poll was answered, so the lines are read at the rate that answered.
TEST(TPortUSBHandshakeTest, ConnectPollsAtBothRates)
{
    // firstEcho is the poll, as the instrument counts them, that it first answers. probed records
    // whether the port tried 115200.
    const struct {
        const char* name;
        int firstEcho;
        int instrumentBaud;
        bool probed;  // the port tried 115200
    } cases[] = {
        {"answer on the first poll", 1, 9600, false},
        {"answer on the 11th poll: lines read at the open rate", 11, 9600, false},
        {"instrument at 115200 answers the 12th poll", 1, 115200, true},
        // The instrument hears only the polls sent at its rate, and the first of
        // them ends a pair begun by the garbled bytes: its 8th is the port's 20th.
        {"answer on the 20th poll: lines read at 115200", 8, 115200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandSim sim({.firstEchoAtPoll = c.firstEcho});
        UsbRig rig(&sim, c.instrumentBaud);
        rig.OpenQuietly(9600);
        QString name, where;
        // Connect fills the name and location from the instrument's identification lines.
        EXPECT_TRUE(rig.port.Connect(name, where));
        EXPECT_EQ(where, "Field station 3");
        EXPECT_EQ(name, "KYTRAL SIM 1.0");
        EXPECT_EQ(rig.device->CountCalls(QStringLiteral("SetBaudRate 115200")) > 0, c.probed);
        // The device ends at the instrument's rate, so the lines were read at the rate that
        // answered.
        EXPECT_EQ(rig.device->Baud(), c.instrumentBaud);
    }
}

// Nobody answers the first round: eleven polls at the open rate, nine at
// 115200, then the open rate again and the escape command. (This instrument
// gives no identification lines, so the handshake itself ends without them.)
TEST(TPortUSBHandshakeTest, SilentFirstRoundEndsWithTheEscapeAtTheOpenRate)
{
    // The sim answers only from its 12th poll, so all 11 polls at the open rate go unanswered.
    CommandSim sim({.firstEchoAtPoll = 12, .identify = false});
    UsbRig rig(&sim, 9600);
    rig.OpenQuietly(9600);
    QString name, where;
    rig.port.Connect(name, where);

    QStringList steps;
    int polls = 0;
    // Counts polls between each rate change or escape write, giving steps such as "11 polls,
    // SetBaudRate 115200".
    for (const QString& call : rig.device->CallTexts()) {
        if (call == QStringLiteral("Write 1: 40")) {
            ++polls;
        } else if (call.startsWith(QStringLiteral("SetBaudRate")) || call == QStringLiteral("Write 1: 1b")) {
            steps << QStringLiteral("%1 polls, %2").arg(polls).arg(call);
            polls = 0;
        }
    }
    ASSERT_GE(steps.size(), 3) << steps.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(steps[0], QStringLiteral("11 polls, SetBaudRate 115200"));
    EXPECT_EQ(steps[1], QStringLiteral("9 polls, SetBaudRate 9600"));
    EXPECT_TRUE(steps[2].endsWith(QStringLiteral("Write 1: 1b"))) << steps[2].toStdString();
    // Only the escape reached the instrument's command log, because it was sent at the open rate.
    EXPECT_EQ(sim.Commands(), QByteArray("\x1b")) << "the escape reached the instrument at the open rate";
}

// The bridge's chunking and latency may cost a little over the line's own
// time; far more means the port waits where it need not.
TEST(TPortUSBTransferTest, BlockTransfersKeepNearTheirWireTime)
{
    const struct {
        const char* name;
        XbtFraming framing;
        int bytes;
        int baud;
    } cases[] = {
        {"C at 273000", XbtFraming::C, 200 * 528, 273000},
        {"A at 19200", XbtFraming::A, 4096, 19200},
        {"B at 2400", XbtFraming::B, 1024, 2400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray dump(c.bytes, Qt::Uninitialized);
        for (int i = 0; i < dump.size(); ++i)
            dump[i] = char(i * 7 + i / 256);
        const XbtUsbTiming timing = TimeXbtOverUsb(c.framing, dump, c.baud);
        EXPECT_TRUE(timing.intact);
        EXPECT_GT(timing.wireMs, 0.0);
        // Virtual time may exceed wire time by at most 30 percent.
        EXPECT_LE(timing.Ratio(), 1.3) << timing.virtualMs << " ms for " << timing.wireMs << " ms on the line";
    }
}
