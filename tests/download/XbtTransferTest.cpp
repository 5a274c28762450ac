/*
 * Tests the three XBT download framings of `TPortVirt` (A, B and C) against simulated senders on a
 * loopback TCP bench driven by a virtual clock. Each case starts a sender sim with optional
 * injected faults, runs one load, and then checks the bytes in the port's receive stream, the
 * requests the sim logged, and the range and positions the progress bar received. Further tests
 * show that closing the port or dropping the link mid-transfer raises a port error. Loading with
 * no bench raises a framing-specific text. The last test covers the 16-bit byte sum.
 */
#include "tests/support/LoopbackVirtualClock.h"
#include "tests/support/TcpPortRig.h"
#include "tests/support/sims/LoopbackTcpServer.h"
#include "tests/support/sims/XbtSims.h"

#include <gtest/gtest.h>

namespace {

using Bench = LoopbackPortBench;

// Remembers the range and every position the bar was given.
struct RecordingBar final : ProgressReporter {
    // The range starts at −1, −1, so a test can tell whether `SetRange` was ever called.
    void SetRange(int minimum, int maximum) override { range = {minimum, maximum}; }
    void SetPosition(int position) override { positions.push_back(position); }
    std::pair<int, int> range{-1, -1};
    std::vector<int> positions;
};

// Pattern data; adding i / 256 stops it repeating every 256 bytes, so a misplaced block changes
// the result.
QByteArray Dump(int size)
{
    QByteArray dump(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        dump[i] = char(i * 13 + i / 256);
    return dump;
}

QByteArray Received(TPortVirt& port)
{
    return port.FReceiveStream.Bytes();
}


}  // namespace

TEST(XbtATest, BlocksAndFaults)
{
    // Requests list the block numbers the port asked for. A faulty block is asked for again, and
    // "count 40" with `{0, 2}` makes block 0 be asked three times. Each case still ends with all
    // 69 bytes received.
    const struct {
        const char* name;
        XbtSenderSim::Faults faults;
        QByteArray requests;
    } cases[] = {
        {"counts 32, 32, 5, 0", {}, QByteArray("\0\1\2\3", 4)},
        {"bad check on block 2", {.badCheck = {{1, 1}}}, QByteArray("\0\1\1\2\3", 5)},
        {"wrong sequence bits on block 3", {.wrongSeq = {{2, 1}}}, QByteArray("\0\1\2\2\3", 5)},
        {"count 40 on block 1", {.countAbove32 = {{0, 2}}}, QByteArray("\0\0\0\1\2\3", 6)},
        {"stray byte before a header", {.strayBefore = {{1, QByteArray(1, char(0xC7))}}}, QByteArray("\0\1\1\2\3", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XbtSenderSim sim(Dump(69), false, c.faults);
        Bench bench(sim);
        ASSERT_EQ(bench.opened, PortKindSkylet);
        RecordingBar bar;
        // Form A takes 69 bytes as blocks of 32, 32 and 5, then a zero-count block.
        EXPECT_EQ(bench.rig.port->ReceiveXbtA(nullptr, 0, &bar), 0);
        EXPECT_EQ(Received(*bench.rig.port), Dump(69));
        EXPECT_EQ(sim.Requests(), c.requests);
        EXPECT_EQ(bar.range, std::make_pair(0, 8192));
    }
}

TEST(XbtATest, BarWrapsAtItsMaximum)
{
    const struct {
        int maxLen;
        int size;
        int maximum;
        int last;
    } cases[] = {{0, 8192 + 64, 8192, 64}, {64, 96, 64, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLen);
        XbtSenderSim sim(Dump(c.size), false);
        Bench bench(sim);
        ASSERT_EQ(bench.opened, PortKindSkylet);
        RecordingBar bar;
        bench.rig.port->LoadXbtA(c.maxLen, &bar);
        EXPECT_EQ(Received(*bench.rig.port), Dump(c.size));
        EXPECT_EQ(bar.range.second, c.maximum);
        EXPECT_EQ(bar.positions.back(), c.last);
        EXPECT_EQ(std::count(bar.positions.begin(), bar.positions.end(), 0), 2);  // the start and the wrap
    }
}

TEST(XbtBTest, SizeRequestRepeatedUntilAnswered)
{
    // The sim ignores the first two size requests and fails the check on block 0 once.
    XbtSenderSim sim(Dump(100), true, {.badCheck = {{0, 1}}, .ignoreSizeRequests = 2});
    Bench bench(sim);
    ASSERT_EQ(bench.opened, PortKindSkylet);
    RecordingBar bar;
    QByteArray copy(100, 0);
    const qint64 start = bench.clock.NowMs();
    EXPECT_EQ(bench.rig.port->ReceiveXbtB(copy.data(), &bar), 100);
    EXPECT_EQ(copy, Dump(100));
    // 0x5A is the size request: it is sent once for each of the two ignored tries plus the
    // answered one.
    EXPECT_EQ(sim.ReceivedCount(0x5A), 3);
    // The two unanswered requests take at least 4 s of virtual time, but under 6 s.
    EXPECT_GE(bench.clock.NowMs() - start, 4000);
    EXPECT_LT(bench.clock.NowMs() - start, 6000);
    EXPECT_EQ(bar.range, std::make_pair(0, 100));
    EXPECT_EQ(bar.positions.back(), 100);
    EXPECT_TRUE(std::is_sorted(bar.positions.begin(), bar.positions.end()));
}

// The length word fixes how many bytes a block holds: 0x8000 means 512, and 0xFFFF with a total of
// 100 gives 100. With no total, or a negative one, only one 528-byte block is read.
TEST(XbtCTest, LengthWordsTotalsAndChecks)
{
    const struct {
        const char* name;
        int size;
        XbtCSim::Faults faults;
        int received;
        int barMaximum;
    } cases[] = {
        {"0x8000 is 512 bytes", 512, {.word = {{0, quint16(0x8000)}}}, 512, 512},
        {"0x4B00: check from 0x2C + 0x01", 300, {.word = {{0, quint16(0x4B00)}}}, 300, 300},
        {"0xFFFF with total 100", 100, {.word = {{0, quint16(0xFFFF)}}}, 100, 100},
        {"no total: one block", 2000, {.sendTotal = false}, 528, 528},
        {"negative total: as no total", 2000, {.total = -5}, 528, 528},
        {"wrong echo once", 1000, {.wrongEchoOnceAt = 1}, 1000, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XbtCSim sim(Dump(c.size), c.faults);
        Bench bench(sim);
        ASSERT_EQ(bench.opened, PortKindSkylet);
        RecordingBar bar;
        bench.rig.port->LoadXbtC(&bar);
        EXPECT_EQ(Received(*bench.rig.port), Dump(c.size).left(c.received));
        EXPECT_EQ(bar.range, std::make_pair(0, c.barMaximum));
        EXPECT_EQ(bar.positions.back(), 0);
        // The end exchange carries the next block number: 2 after one block, 3 after two.
        EXPECT_EQ(sim.Requests().back(), c.received > 528 ? 3 : 2);  // the end exchange
    }
}

TEST(XbtCTest, BlockNumbersWrapAndBadBlocksAreAskedAgain)
{
    const int blocks = 130;
    // 130 blocks of 528 bytes; block index 4 fails its check twice.
    XbtCSim sim(Dump(blocks * 528), {.badCheck = {{4, 2}}});
    Bench bench(sim);
    ASSERT_EQ(bench.opened, PortKindSkylet);
    std::vector<bool> status;
    bench.rig.port->LoadXbtC(nullptr, [&](bool shown) { status.push_back(shown); });
    EXPECT_EQ(Received(*bench.rig.port), Dump(blocks * 528));
    QList<int> expected;
    for (int i = 0; i < blocks; ++i) {
        // Block numbers run 1 to 127 and then wrap to 1, so block 129 is numbered 3 and the end
        // exchange is 4.
        const int number = i % 127 + 1;
        expected.append(number);
        // A block that fails twice is requested three times in all.
        if (i == 4)
            expected << number << number;
    }
    expected.append(4);  // the end exchange
    EXPECT_EQ(sim.Requests(), expected);
    // The status callback is switched on twice and left off at the end.
    EXPECT_EQ(std::count(status.begin(), status.end(), true), 2);
    EXPECT_FALSE(status.back());
}

TEST(XbtTransferTest, CancelOrALostLinkEndsEachTransfer)
{
    enum class End { Cancel, Drop };
    for (const End end : {End::Cancel, End::Drop}) {
        for (int framing = 0; framing < 3; ++framing) {
            SCOPED_TRACE(testing::Message() << "framing " << framing << (end == End::Cancel ? " cancel" : " drop"));
            std::unique_ptr<SimInstrument> sim;
            if (framing == 2)
                sim = std::make_unique<XbtCSim>(Dump(20000));
            else
                sim = std::make_unique<XbtSenderSim>(Dump(20000), framing == 1);
            Bench bench(*sim);
        ASSERT_EQ(bench.opened, PortKindSkylet);
            // After 1500 bytes have passed, the test either closes the port or drops the server,
            // partway through a 20000-byte transfer.
            bench.rig.pump.AfterBytes(1500, [&] {
                if (end == End::Cancel)
                    bench.rig.port->Close();
                else
                    bench.server.Drop();
            });
            TPortVirt& port = *bench.rig.port;
            const QString text = RaisedPortErrorText([&] {
                if (framing == 0)
                    port.LoadXbtA(0, nullptr);
                else if (framing == 1)
                    port.LoadXbtB(nullptr);
                else
                    port.LoadXbtC(nullptr);
            });
            // Which side fails first, sending or receiving, is not fixed, so either text is
            // accepted.
            EXPECT_TRUE(text == "Port err. get IP" || text == "Port err. put IP") << text.toStdString();
            EXPECT_LT(Received(port).size(), 20000);
        }
    }
}

TEST(XbtTransferTest, ClosedPortRaisesItsOwnText)
{
    LoopbackVirtualClock clock;
    TcpPortRig rig(clock, 0);
    // With no sender on the rig, each loader raises its own text.
    EXPECT_EQ(RaisedPortErrorText([&] { rig.port->LoadXbtA(0, nullptr); }), "Port err. xbtaload");
    EXPECT_EQ(RaisedPortErrorText([&] { rig.port->LoadXbtB(nullptr); }), "Port err. xbtbload");
    EXPECT_EQ(RaisedPortErrorText([&] { rig.port->LoadXbtC(nullptr); }), "Port err. xbtCload");
}

TEST(XbtTransferTest, ByteSum16)
{
    const uint8_t bytes[] = {0xFF, 0xFF, 0x01, 0x2C};
    // 0xFF + 0xFF + 0x01 + 0x2C = 555 = 0x22B.
    EXPECT_EQ(TPortVirt::ByteSum16(bytes, 4), 0x22B);
    const QByteArray many(300, char(0xFF));
    // 300 × 255 = 76500 does not fit in 16 bits, so the sum is expected to wrap modulo 65536.
    EXPECT_EQ(TPortVirt::ByteSum16(reinterpret_cast<const uint8_t*>(many.data()), 300), uint16_t(300 * 255));
}
