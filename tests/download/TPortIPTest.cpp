/*
 * Exercises TPortIP, the TCP link to an instrument box, against a loopback server and simulated
 * instruments. PortRig wires the port to a scripted UI, a recording connector and a clock; each
 * test opens, reads, writes or closes through it. Open first asks the user, then connects, and the
 * outcome sets the port number and info text. The wait tests show every blocking read ends at its
 * time-out, or soon after Close or a dropped link, raising a port error instead of hanging. The
 * settings tests show serial-line setters change nothing on this link.
 */
#include "download/TPortIP.h"
#include "tests/support/TcpPortRig.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/sims/LoopbackTcpServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The question Open shows before it tries to connect.
const QString kAsk = TcpPortRig::kAsk;

using PortRig = TcpPortRig;


}  // namespace

TEST(TPortIPOpenTest, OutcomesOfAnOpen)
{
    // Nothing targets port 0, where no server answers; Refusing targets a port that turns
    // connections away.
    enum class Target { Nothing, Instrument, Refusing };
    const struct {
        const char* name;
        QString address;
        int answer;
        Target target;
        int kind;
        int result;
        int portNumber;
        QString infoText;
        QString failureMessage;
        // Number of connect attempts recorded; it is 0 only when the operator cancels before any
        // attempt.
        size_t connects;
    } cases[] = {
        {"empty address, no box answers", "", IdOk, Target::Nothing, 100, 0, 0, "Not connected",
         "Unable to connect to 192.168.100.76", 1},
        {"operator cancels", "10.20.30.40", IdCancel, Target::Instrument, 100, 0, -1, "10.20.30.40", "", 0},
        {"nothing listens on the port", "10.20.30.40", IdOk, Target::Refusing, 100, 0, -1, "Not connected",
         "Unable to connect to 10.20.30.40", 1},
        {"modem kind given", "10.20.30.40", IdOk, Target::Instrument, 3, 3, 100, "10.20.30.40", "", 1},
        {"box kind given", "", IdOk, Target::Instrument, 100, 100, 100, "192.168.100.76", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PollEchoSim sim;
        LoopbackTcpServer server(sim);
        const quint16 target = c.target == Target::Instrument ? server.Port()
                               : c.target == Target::Refusing ? LoopbackTcpServer::RefusingPort()
                                                               : 0;
        VirtualClock clock;
        PortRig rig(clock, target);
        rig.ui.Expect(kAsk, c.answer);
        // The rig checks messages in order, so the failure box is expected only after the
        // question.
        if (!c.failureMessage.isEmpty())
            rig.ui.Expect(c.failureMessage);

        // A successful open returns the kind passed in and sets port number 100 even for kind 3.
        // Failures return 0 and leave port number 0 or -1 depending on the case.
        EXPECT_EQ(rig.port->Open(c.kind, 9600, c.address, false, QString(), 0), c.result);

        EXPECT_EQ(rig.port->GetPortNumber(), c.portNumber);
        EXPECT_EQ(rig.port->GetInfoText(), c.infoText);
        ASSERT_EQ(rig.connector->Calls().size(), c.connects);
        if (c.connects > 0) {
            // An empty address falls back to the default box host; the socket port is fixed.
            EXPECT_EQ(rig.connector->Calls()[0].host, c.address.isEmpty() ? "192.168.100.76" : c.address);
            EXPECT_EQ(rig.connector->Calls()[0].port, 29461);
        }
        // The question box is always the first one shown, even when the answer is Cancel.
        const MessageRequest& box = rig.ui.Shown().at(0);
        EXPECT_EQ(box.text, kAsk);
        EXPECT_EQ(box.caption, "connect to " + (c.address.isEmpty() ? QStringLiteral("192.168.100.76") : c.address));
        EXPECT_EQ(box.icon, MessageIcon::Information);
        EXPECT_EQ(box.buttons, MessageButtons::OkCancel);
        // Only a box that never answers uses up the whole wait.
        if (c.target == Target::Nothing && c.answer == IdOk)
            EXPECT_GT(clock.NowMs(), TPortIP::kConnectWaitMs);
        else
            EXPECT_LT(clock.NowMs(), TPortIP::kConnectWaitMs);
    }
}

TEST(TPortIPOpenTest, ReopensAfterTheLinkWasLost)
{
    PollEchoSim sim;
    LoopbackTcpServer server(sim);
    PortRig rig(SteadyLinkClock::Instance(), server.Port());
    ASSERT_EQ(rig.Open(), PortKindSkylet);

    server.Drop();
    // After the server drops the link, a read returns -1 and the port number becomes -1, marking
    // the link as lost.
    EXPECT_EQ(rig.port->GetCharTimeout(2000), -1);
    EXPECT_EQ(rig.port->GetPortNumber(), -1);

    // Reopening asks the user again (two boxes in all) and makes a second server connection that
    // carries the poll.
    ASSERT_EQ(rig.Open(), PortKindSkylet);
    EXPECT_EQ(rig.ui.Shown().size(), 2u);
    rig.port->PutChar(PollEchoSim::kPoll);
    EXPECT_EQ(rig.port->GetCharTimeout(2000), PollEchoSim::kPoll);
    EXPECT_EQ(server.Connections(), 2);
}

TEST(TPortIPOpenTest, CloseEndsTheConnectionAndLeavesThePortClosed)
{
    PollEchoSim sim;
    LoopbackTcpServer server(sim);
    PortRig rig(SteadyLinkClock::Instance(), server.Port());
    ASSERT_EQ(rig.Open(), PortKindSkylet);
    rig.port->Close();
    // Close sets the port number to 0, unlike the -1 of a lost link; later puts and gets raise.
    EXPECT_EQ(rig.port->GetPortNumber(), 0);
    EXPECT_EQ(RaisedPortErrorText([&] { rig.port->PutChar(1); }), "Port err. put IP");
    EXPECT_EQ(RaisedPortErrorText([&] { rig.port->GetChar(); }), "Port err. get IP");
}

// The waits: each ends at its time-out, or at once when the port closes or
// the link drops, however long the time-out.
class TPortIPWaitTest : public ::testing::Test {
protected:
    // The instrument answers each byte it hears with frame bytes.
    void OpenOn(SimLinkOptions options = {}, qint64 frame = 10)
    {
        // The sim must exist before the server that serves it, and the server before the rig that
        // needs its port. The pump and watch are restarted last so counts and elapsed time begin
        // after the open.
        sim = std::make_unique<BulkSim>(frame);
        server = std::make_unique<LoopbackTcpServer>(*sim, options);
        rig = std::make_unique<PortRig>(clock, server->Port());
        ASSERT_EQ(rig->Open(), PortKindSkylet);
        rig->pump.Restart();
        watch.start();
    }

    // A real steady clock, so the QElapsedTimer measures the same time the port waits.
    LinkClock& clock = SteadyLinkClock::Instance();
    std::unique_ptr<BulkSim> sim;
    std::unique_ptr<LoopbackTcpServer> server;
    std::unique_ptr<PortRig> rig;
    QElapsedTimer watch;
};

TEST_F(TPortIPWaitTest, GetCharTimeoutOnASilentPeerEndsAtItsTimeout)
{
    OpenOn();
    EXPECT_EQ(rig->port->GetCharTimeout(200), -1);
    // A few milliseconds of slack below the time-out and 50 above.
    EXPECT_GE(watch.elapsed(), 200 - 5);
    EXPECT_LE(watch.elapsed(), 250);
    // The wait pumped events instead of blocking.
    EXPECT_GT(rig->pump.Pumps(), 0);
}

TEST_F(TPortIPWaitTest, GetCharEndsSoonAfterCancelOrALostLink)
{
    const struct {
        const char* name;
        bool dropLink;
    } cases[] = {{"Cancel closes the port", false}, {"the instrument drops the link", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOn();
        // At 50 ms the link either drops or the port is closed; GetChar must then raise within 150
        // ms.
        rig->pump.At(50, [&] {
            if (c.dropLink)
                server->Drop();
            else
                rig->port->Close();
        });
        EXPECT_EQ(RaisedPortErrorText([&] { rig->port->GetChar(); }), "Port err. get IP");
        EXPECT_LT(watch.elapsed(), 150);
        // Both are released each round so the next OpenOn starts afresh; the rig goes before the
        // server it is connected to.
        rig.reset();
        server.reset();
    }
}

TEST_F(TPortIPWaitTest, CancelInTheMiddleOfAPacedTransferEndsIt)
{
    OpenOn(SimLinkOptions{19200, -1, -1, -1}, 200);
    // With a 200-byte answer paced at 19200, the close lands after 20 bytes have been pumped. At
    // least those reads succeed, and the rest raise before all 200 are read.
    rig->pump.AfterBytes(20, [&] { rig->port->Close(); });
    rig->port->PutChar(1);
    int read = 0;
    const QString text = RaisedPortErrorText([&] {
        for (; read < 200; ++read)
            rig->port->GetChar();
    });
    EXPECT_EQ(text, "Port err. get IP");
    EXPECT_GE(read, 20);
    EXPECT_LT(read, 200);
}

TEST_F(TPortIPWaitTest, ReadBufferRaisesWhenThePeerClosesShort)
{
    OpenOn(SimLinkOptions{0, 10, -1, -1});
    rig->port->PutChar(1);
    std::vector<uint8_t> buffer(100, 0xEE);
    // The peer closes before 100 bytes arrive, so ReadBuffer raises instead of waiting out its
    // time-out.
    EXPECT_EQ(RaisedPortErrorText([&] { rig->port->ReadBuffer(buffer.data(), int(buffer.size())); }), "Port err. get IP");
    EXPECT_LT(watch.elapsed(), 1000);
}

TEST_F(TPortIPWaitTest, ReadBlockTimeoutTakesWhatCameWithoutWaitingForMore)
{
    OpenOn(SimLinkOptions{0, -1, 6, -1});
    rig->port->PutChar(1);
    uint8_t buffer[10] = {};
    // Six bytes arrive and then nothing, so ReadBlockTimeout returns those six once its 100 ms
    // pass.
    EXPECT_EQ(rig->port->ReadBlockTimeout(buffer, 10, 100), 6);
    EXPECT_LT(watch.elapsed(), 300);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(buffer[i], BulkSim::PatternByte(i));
    // No more bytes come, so this returns 0 and the port stays open with number 100.
    EXPECT_EQ(rig->port->ReadBytesTimeout(buffer, 4, 50), 0);
    EXPECT_EQ(rig->port->GetPortNumber(), 100);
}

TEST_F(TPortIPWaitTest, ReadsAndPurgesWhatArrived)
{
    OpenOn();
    rig->port->PutChar(1);
    uint8_t buffer[4] = {};
    EXPECT_EQ(rig->port->ReadBytesTimeout(buffer, 4, 1000), 4);
    EXPECT_EQ(buffer[3], BulkSim::PatternByte(3));
    EXPECT_EQ(rig->port->ReadByte(), BulkSim::PatternByte(4));
    // The answer was 10 bytes, 5 of them read; the purge discards the other 5.
    rig->port->PurgeReceive();
    EXPECT_EQ(rig->port->RxCount(), 0);
    EXPECT_EQ(rig->port->ReadByte(), -1);
    EXPECT_EQ(rig->pump.Bytes(), 10);

    const uint8_t request[3] = {7, 8, 9};
    rig->port->WriteBuffer(request, 3);
    rig->port->ReadBuffer(buffer, 4);
    // The pattern continues from byte 10, so the purge dropped only bytes already received. The
    // sim has now heard 4 bytes: the first 1 plus 7, 8 and 9.
    EXPECT_EQ(buffer[0], BulkSim::PatternByte(10));
    EXPECT_EQ(sim->BytesReceived(), 4);
    EXPECT_EQ(sim->ReceivedCount(9), 1);
}

TEST_F(TPortIPWaitTest, PurgeReceiveOnAClosedPortReturnsAtOnce)
{
    OpenOn();
    rig->port->PutChar(1);
    rig->port->Close();
    rig->port->PurgeReceive();
    // A port built from empty services and never opened must also return at once.
    TPortIP never(LinkServices{});
    never.PurgeReceive();
    EXPECT_LT(watch.elapsed(), 50);
}

// In virtual time the waits of minutes end in a moment, at exactly their
// time-out on the port's clock.
TEST(TPortIPVirtualTimeTest, LongWaitsEndAtTheirTimeOut)
{
    const struct {
        const char* name;
        std::function<void(TPortIP&)> read;
        qint64 timeoutMs;
    } cases[] = {
        {"GetChar", [](TPortIP& p) { p.GetChar(); }, TPortIP::kGetCharWaitMs},
        {"ReadBuffer", [](TPortIP& p) { uint8_t b[4]; p.ReadBuffer(b, 4); }, TPortIP::kReadBufferWaitMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BulkSim sim(1);
        sim.SetSilent(true);
        LoopbackTcpServer server(sim);
        VirtualClock clock;
        PortRig rig(clock, server.Port());
        ASSERT_EQ(rig.Open(), PortKindSkylet);
        const qint64 start = clock.NowMs();
        EXPECT_EQ(RaisedPortErrorText([&] { c.read(*rig.port); }), "Port err. get IP");
        // The wait passes its time-out on the virtual clock, with at most 20 ms over.
        EXPECT_GT(clock.NowMs() - start, c.timeoutMs);
        EXPECT_LE(clock.NowMs() - start, c.timeoutMs + 20);
    }
}

TEST(TPortIPSettingsTest, GettersAndSettersOfTheBoxLink)
{
    PollEchoSim sim;
    LoopbackTcpServer server(sim);
    PortRig rig(SteadyLinkClock::Instance(), server.Port());
    TPortIP& port = *rig.port;
    // The same calls run once closed and once open; neither state lets the setters change what the
    // getters report.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        if (open) {
            ASSERT_EQ(rig.Open(), PortKindSkylet);
        }
        port.SetBaudRate(9600);
        port.SetParity(2);
        port.SetDataBits(7);
        port.SetStopBits(2);
        port.SetXonXoff(false);
        port.SetDtrDsr(false);
        port.SetRtsCts(false);
        port.SetDtr(false);
        port.SetRts(false);
        port.SetSocketPort(80);
        port.SetLatencyTimer(2);
        EXPECT_EQ(port.GetTypeName(), "TCP/IP");
        EXPECT_EQ(port.GetMaxBaudRate(), 273000);
        // The rate stays at the maximum whatever SetBaudRate asked for.
        EXPECT_EQ(port.GetBaudRate(), 273000);
        EXPECT_EQ(port.GetSocketPort(), 29461);
        for (int value : {port.GetDataBits(), port.GetStopBits(), port.GetXonXoff(), port.GetParity(),
                          port.GetDtrDsr(), port.GetRtsCts(), port.GetDtr(), port.GetRts(), port.GetDsr()}) {
            EXPECT_EQ(value, 1);
        }
        // The counts are -1 while closed and 0 while open.
        EXPECT_EQ(port.TxCount(), open ? 0 : -1);
        EXPECT_EQ(port.RxCount(), open ? 0 : -1);
        EXPECT_EQ(port.GetCharTimeout(0), -1);
        EXPECT_EQ(port.ReadByte(), -1);
        EXPECT_EQ(port.PutByte(0x40), open ? 1 : -1);
        port.PurgeTransmit();
    }
    // Setting -1 makes the port look like a lost link: ReadBlockTimeout returns -1, while
    // ReadBytesTimeout and WriteBuffer raise.
    port.SetPortNumber(-1);
    EXPECT_EQ(port.GetPortNumber(), -1);
    uint8_t b[2] = {};
    EXPECT_EQ(port.ReadBlockTimeout(b, 2, 10), -1);
    EXPECT_EQ(RaisedPortErrorText([&] { port.ReadBytesTimeout(b, 2, 10); }), "Port err. get IP");
    EXPECT_EQ(RaisedPortErrorText([&] { port.WriteBuffer(b, 2); }), "Port err. put IP");
}
