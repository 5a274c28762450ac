// The simulated instruments are checked with plain sockets and processes
// before any port is tested against them.
#include "tests/support/sims/LoopbackTcpServer.h"
#include "tests/support/sims/WireTime.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// The expected reply to the first poll byte: "@" echoed, then two CRLF-ended identification lines.
const QByteArray kIdentified = QByteArray("@") + "Field station 3\r\n" + "KYTRAL SIM 1.0\r\n";

// Reads from socket until count bytes came, the peer closed, or ms passed.
QByteArray ReadUpTo(QTcpSocket& socket, qsizetype count, int ms)
{
    QByteArray got;
    QElapsedTimer watch;
    watch.start();
    while (got.size() < count && watch.elapsed() < ms) {
        // Stops early only when nothing is buffered, nothing came within 10 ms and the socket is
        // no longer connected; while it stays connected, the loop waits until ms runs out.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(10)
            && socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        // Asks only for the missing bytes, so got never grows past count.
        got += socket.read(count - got.size());
    }
    return got;
}

struct Client {
    explicit Client(quint16 port)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        // Tests assert connected before using the socket, since the connection must come within 2
        // s.
        connected = socket.waitForConnected(2000);
    }
    void Send(QByteArray bytes)
    {
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
    }
    QTcpSocket socket;
    bool connected = false;
};

}  // namespace

TEST(SimInstrumentTest, PollWakesTheInstrumentWhichIdentifiesItselfOnce)
{
    PollEchoSim sim;
    LoopbackTcpServer server(sim);
    Client client(server.Port());
    ASSERT_TRUE(client.connected);

    // The first poll draws the full identification, a second draws only "@", and "x" gets no
    // answer within 100 ms; the sim then counts two 0x40 bytes among three received.
    client.Send("\x40");
    EXPECT_EQ(ReadUpTo(client.socket, kIdentified.size(), 2000), kIdentified);
    client.Send("\x40");
    EXPECT_EQ(ReadUpTo(client.socket, 1, 2000), "@");
    client.Send("x");
    EXPECT_EQ(ReadUpTo(client.socket, 1, 100), "");
    EXPECT_EQ(sim.ReceivedCount(0x40), 2);
    EXPECT_EQ(sim.BytesReceived(), 3);
}

TEST(SimInstrumentTest, AnswersLeaveAfterTheTurnaround)
{
    PollEchoSim sim;
    sim.SetTurnaroundUs(2000);
    // Receiving at 1000 µs with a 2000 µs turnaround makes the answer ready at 3000 µs; at 2999
    // nothing can be taken.
    sim.Receive("\x40", 1000);
    EXPECT_EQ(sim.NextReadyUs(), 3000);
    EXPECT_EQ(sim.TakeReady(2999), "");
    EXPECT_EQ(sim.TakeReady(3000), kIdentified);
    EXPECT_EQ(sim.BytesSent(), kIdentified.size());
}

TEST(SimInstrumentTest, FaultSwitchesOfTheLine)
{
    // Each case names SimLinkOptions, the bytes expected from a 100-byte frame and whether the
    // line ends closed: closing or stalling after 30 gives 30 bytes, cutting the first frame gives
    // 50 and a close, and no fault gives all 100.
    const struct {
        const char* name;
        SimLinkOptions options;
        qsizetype received;
        bool closed;
    } cases[] = {
        {"close after 30 bytes", {0, 30, -1, -1}, 30, true},
        {"stall after 30 bytes", {0, -1, 30, -1}, 30, false},
        {"cut the first frame", {0, -1, -1, 0}, 50, true},
        {"no fault", {}, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BulkSim sim(100);
        LoopbackTcpServer server(sim, c.options);
        Client client(server.Port());
        ASSERT_TRUE(client.connected);
        client.Send("r");
        // Asking for 200 bytes, twice the frame, within 300 ms makes any short delivery show.
        const QByteArray got = ReadUpTo(client.socket, 200, 300);
        EXPECT_EQ(got.size(), c.received);
        // In every case the first three frame bytes must arrive.
        EXPECT_EQ(got.left(3), QByteArray("\x03\x0a\x11"));
        EXPECT_EQ(client.socket.state() != QAbstractSocket::ConnectedState, c.closed);
    }
}

TEST(SimInstrumentTest, NothingListensOnARefusingPort)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), LoopbackTcpServer::RefusingPort());
    EXPECT_FALSE(socket.waitForConnected(1000));
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

TEST(SimInstrumentTest, APacedLineIsNeverFasterThanItsWireTime)
{
    // At 273000 baud, the 2727-byte frame plus the one request byte take 100 ms on the wire, as
    // checked below.
    const int baud = 273000;
    const qsizetype frame = 2727;
    BulkSim sim(frame);
    LoopbackTcpServer server(sim, SimLinkOptions{baud, -1, -1, -1});
    Client client(server.Port());
    ASSERT_TRUE(client.connected);
    QElapsedTimer watch;
    watch.start();
    client.Send("r");
    EXPECT_EQ(ReadUpTo(client.socket, frame, 5000).size(), frame);
    const double wireMs = WireTime(baud).Bytes(frame + 1).Ms();
    EXPECT_NEAR(wireMs, 100.0, 0.1);
    // The reply may arrive up to 10% before the computed wire time, but no earlier.
    EXPECT_GE(double(watch.elapsed()), 0.9 * wireMs);
}

TEST(SimInstrumentTest, WireTimeCountsBothWaysTurnaroundsAndPauses)
{
    // 273000 is what the program asks for; the bridge makes 272727.
    EXPECT_NEAR(WireTime(273000).Bytes(272727).Ms(), 10000.0, 1e-6);
    // 96 bytes at 9600 baud take 100 ms, three exchanges with a 2 ms turnaround add 6 ms, and the
    // pause adds 100 ms.
    EXPECT_NEAR(WireTime(9600, 2.0).Bytes(96).Exchanges(3).Pause(100).Ms(), 100.0 + 6.0 + 100.0, 1e-9);
}

TEST(SimInstrumentTest, TheStandAloneProgramAnswersOnItsStandardStreams)
{
    QProcess sim;
    // "--family poll --stdio" runs the poll instrument on standard input and output instead of a
    // socket.
    sim.start(QStringLiteral(SIM_INSTRUMENT_PATH), {QStringLiteral("--family"), QStringLiteral("poll"),
                                                   QStringLiteral("--stdio")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    sim.write("\x40");
    QByteArray got;
    QElapsedTimer watch;
    watch.start();
    while (got.size() < kIdentified.size() && watch.elapsed() < 5000) {
        sim.waitForReadyRead(50);
        got += sim.readAllStandardOutput();
    }
    EXPECT_EQ(got, kIdentified);
    // Closing standard input must end the program with exit code 0 within 5 s.
    sim.closeWriteChannel();
    EXPECT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST(SimInstrumentTest, TheStandAloneProgramServesTheLoopbackAddress)
{
    QProcess sim;
    // With "--tcp 0" the program takes a free port and names its address on standard error; the
    // loop reads until the first newline.
    sim.start(QStringLiteral(SIM_INSTRUMENT_PATH), {QStringLiteral("--tcp"), QStringLiteral("0")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    QByteArray said;
    QElapsedTimer watch;
    watch.start();
    while (!said.contains('\n') && watch.elapsed() < 5000) {
        sim.waitForReadyRead(50);
        said += sim.readAllStandardError();
    }
    const qsizetype at = said.indexOf("127.0.0.1:");
    ASSERT_GE(at, 0) << said.toStdString();
    const quint16 port = said.mid(at + 10).trimmed().toUShort();
    Client client(port);
    ASSERT_TRUE(client.connected);
    client.Send("\x40");
    EXPECT_EQ(ReadUpTo(client.socket, kIdentified.size(), 2000), kIdentified);
    // The program must exit normally after terminate, within 5 s.
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
}
