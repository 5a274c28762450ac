/*
 * Tests the TCP port's handshake against simulated instruments served on a loopback TCP server,
 * timed by a virtual clock. It covers SetCmd's polling and command pairs and its error on a closed
 * port, and Connect's polling up to the identification lines. It also covers GetString's line
 * reading and time-outs, and WaitPrompt with PromptSetCmd. The simulators count polls, pairs and
 * received commands, and each case compares these with its expected numbers.
 */
#include "tests/support/LoopbackVirtualClock.h"
#include "tests/support/TcpPortRig.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/sims/LoopbackTcpServer.h"
#include "tests/support/sims/XbtSims.h"

#include <gtest/gtest.h>

namespace {

using Bench = LoopbackPortBench;

}  // namespace

TEST(SetCmdTest, SynchronisationAndCommandPairs)
{
    // firstEcho is the poll at which the simulator first echoes, rejections counts refusals before
    // acceptance, and otherReply is a byte sent instead of an answer (-1 for none).
    const struct {
        const char* name;
        int firstEcho;
        int rejections;
        int otherReply;
        bool result;
        int pairs;
    } cases[] = {
        {"echo on poll 78 goes on", 78, 0, -1, true, 1},
        {"echo on poll 79 fails before any command", 79, 0, -1, false, 0},
        {"rejected six times", 1, 6, -1, false, 6},
        {"rejected five times, then taken", 1, 5, -1, true, 6},
        {"another byte ends the attempts", 1, 0, 0x33, false, 1},
        {"accepted at once", 1, 0, -1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandSim sim({.firstEchoAtPoll = c.firstEcho, .identify = false, .rejections = c.rejections,
                        .otherReply = c.otherReply});
        Bench bench(sim);
        ASSERT_EQ(bench.opened, PortKindSkylet);
        EXPECT_EQ(bench.rig.port->SetCmd(38, 300), c.result);
        EXPECT_EQ(sim.Pairs(), c.pairs);
        // The command byte reaches the instrument only when the handshake succeeds.
        EXPECT_EQ(sim.Commands(), c.result ? QByteArray(1, char(38)) : QByteArray());
    }
}

TEST(SetCmdTest, RaisesOnAClosedPort)
{
    VirtualClock clock;
    // Port 0 with no Open call leaves the port closed, so SetCmd must raise a PortError rather
    // than return false.
    TcpPortRig rig(clock, 0);
    try {
        rig.port->SetCmd(27, 2000);
        FAIL() << "nothing raised";
    } catch (const PortError& e) {
        EXPECT_EQ(e.Text(), "Port err. Setcmd");
    }
}

TEST(ConnectTest, PollsUntilTheInstrumentAnswers)
{
    const struct {
        const char* name;
        int firstEcho;
        QByteArray lineEnd;
        int escapesBefore;  // ESC pairs before the identification
    } cases[] = {
        {"answer on the first poll", 1, "\r\n", 0},
        {"answer on the 21st poll is read, not purged", 21, "\r\n", 0},
        {"asleep for 21 polls: ESC, then the lines", 22, "\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandSim sim({.firstEchoAtPoll = c.firstEcho, .lineEnd = c.lineEnd});
        Bench bench(sim);
        ASSERT_EQ(bench.opened, PortKindSkylet);
        QString name, where;
        EXPECT_TRUE(bench.rig.port->Connect(name, where));
        EXPECT_EQ(name, "KYTRAL SIM 1.0");
        EXPECT_EQ(where, "127.0.0.1");
        EXPECT_EQ(sim.Commands(), QByteArray(c.escapesBefore, char(27)));
        if (c.escapesBefore > 0) {
            EXPECT_EQ(sim.PairsAfterPoll().value(0), 22);  // 21 polls, then SetCmd's own
        }
    }
}

TEST(ConnectTest, AnExceptionInsideShowsUnknownBaudrate)
{
    CommandSim sim({.firstEchoAtPoll = 1000});
    Bench bench(sim);
    ASSERT_EQ(bench.opened, PortKindSkylet);
    // Closing the port at 5000 virtual ms makes Connect's next read raise; Connect catches it,
    // shows "Unknown Baudrate" and returns false.
    bench.rig.pump.At(5000, [&] { bench.rig.port->Close(); });
    bench.rig.ui.Expect("Unknown Baudrate");
    QString name, where;
    EXPECT_FALSE(bench.rig.port->Connect(name, where));
    EXPECT_EQ(bench.rig.ui.Shown().back().text, "Unknown Baudrate");
}

TEST(GetStringTest, LinesAndTimeOuts)
{
    const struct {
        const char* name;
        QByteArray sent;
        int maxLen;
        qint64 stallAfter;
        bool result;
        QString line;
        int left;  // bytes still queued
    } cases[] = {
        {"50 characters, maxLen 40", QByteArray(50, 'x') + "\r\n", 40, -1, true, QString(40, 'x'), 12},
        {"CR LF not kept", "abc\r\nrest", 40, -1, true, "abc", 4},
        {"LF alone ends", "abc\nrest", 40, -1, true, "abc", 4},
        {"CR counts toward maxLen", "abc\r\n", 4, -1, true, "abc", 1},
        {"time-out on the third byte", "abcdef\n", 40, 2, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PollEchoSim sim(c.sent, "");
        // The poll answer is 0x40, then where (the line under test) CR LF, then an empty name CR LF.
        SimLinkOptions options;
        // The extra byte is the poll answer read before the line under test.
        options.stallAfterBytes = c.stallAfter < 0 ? -1 : 1 + c.stallAfter;
        Bench bench(sim, options);
        ASSERT_EQ(bench.opened, PortKindSkylet);
        bench.rig.port->PutChar(0x40);
        ASSERT_EQ(bench.rig.port->GetCharTimeout(2000), 0x40);
        QString line = "old";
        EXPECT_EQ(bench.rig.port->GetString(line, c.maxLen, 2000), c.result);
        EXPECT_EQ(line, c.line);
        if (c.result) {
            bench.rig.port->GetCharTimeout(200);  // lets everything arrive
            // The +1 accounts for the byte that the GetCharTimeout just above takes from the
            // queue.
            EXPECT_EQ(bench.rig.port->RxCount() + 1, c.left + 4);
        }
    }
}

TEST(WaitTest, PromptFoundOrTimedOut)
{
    {
        PollEchoSim sim("log line 1\r\nready :>", "");
        Bench bench(sim);
        ASSERT_EQ(bench.opened, PortKindSkylet);
        bench.rig.port->PutChar(0x40);
        EXPECT_TRUE(bench.rig.port->WaitPrompt());
    }
    {
        // The simulator never echoes, so WaitPrompt runs past 300 virtual seconds and fails, and
        // PromptSetCmd then fails without sending any pair.
        CommandSim sim({.firstEchoAtPoll = 1000});
        VirtualClock clock;
        LoopbackTcpServer server(sim);
        TcpPortRig rig(clock, server.Port());
        ASSERT_EQ(rig.Open(), PortKindSkylet);
        EXPECT_FALSE(rig.port->WaitPrompt());
        EXPECT_GT(clock.NowMs(), 300000);
        EXPECT_FALSE(rig.port->PromptSetCmd(38, 2000));
        EXPECT_EQ(sim.Pairs(), 0);
    }
}
