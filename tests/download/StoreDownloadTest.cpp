/*
 * Drives the store download loop for three store instruments against a simulated instrument,
 * parameterised by StoreFamily. Each rig wires a virtual clock, scripted dialogs, a scripted pump,
 * a StoreSim and a fake USB bridge into a TPortUSB. RunStoreDownload then asks for stores in turn,
 * keeps those inside the First-Last range whose array box is checked, and closes the port. Tests
 * check kept store numbers, request counts, how the loop ends under injected faults, the progress
 * the view saw, and a run over loopback TCP. Separate tests cover frame sizes, the array mask and
 * speed against wire time.
 */
#include "download/StoreDownload.h"
#include "download/TKytralV9.h"
#include "download/TPortUSB.h"
#include "download/TTavik6.h"

#include "tests/download/ReceiverStores.h"
#include "tests/support/FakeD2xx.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/ScriptedPump.h"
#include "tests/support/TcpPortRig.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/sims/StoreSims.h"
#include "tests/support/sims/WireTime.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One family of store instruments: its frame, its data set and its dialog's texts.
struct StoreFamily {
    const char* name;
    StoreFormat format;
    // Dialog texts, including the failure text expected when the loop ends early.
    StoreDownloadScript script;
    // Makes a fresh data set per rig, so runs never share rows.
    std::function<std::unique_ptr<StoredRecordFamily>()> make;
    // A store of the array code; its Vp tells which store it is.
    std::function<QByteArray(int arrayCode, int store, int16_t flag)> frame;
    // Stores 1..count, array codes 0-9 in turn.
    std::function<QList<QByteArray>(int count)> stores;
};

// Every frame has the same four positions, so only array code, Vp and StoreFlag tell stores apart;
// flag 0 serves as an empty store in the filter test.
template <typename Family, typename Record>
StoreFamily FamilyOf(const char* name, StoreDownloadScript script)
{
    return {name, StoreFormat::Of<Family>(), std::move(script), [] { return std::make_unique<Family>(); },
            [](int arrayCode, int store, int16_t flag) {
                Record r = StoreOf<Record>(arrayCode, {1.0f, 11.0f, 5.0f, 20.0f}, float(store));
                r.Frame.StoreFlag = flag;
                return BytesOf(r.Frame);
            },
            &NumberedStoreFrames<Record>};
}

std::vector<StoreFamily> Families()
{
    // Tavik6 and Tavik6_20 share the receiver script and KytralV9 has its own. The format and
    // speed tests read these by position, so the order matters.
    return {FamilyOf<TTavik6, TTavik6Record>("Tavik6", ReceiverStoreScript()),
            FamilyOf<TTavik6_20, TTavik6_20Record>("Tavik6_20", ReceiverStoreScript()),
            FamilyOf<TKytralV9, TKytralV9Record>("KytralV9", KytralV9StoreScript())};
}

// What the dialog's bar and busy state would see: when the stores began and
// ended on the link clock, and the last position.
class RecordingView final : public StoreProgressView, public ProgressReporter {
public:
    // Times come from the link clock, so on the virtual clock they measure simulated time; -1
    // means the loop never began or never ended.
    explicit RecordingView(LinkClock& clock) : m_clock(clock) {}
    // Returns itself as the reporter, so range and position updates land in the same object.
    ProgressReporter* BeginStores() override
    {
        beganMs = m_clock.NowMs();
        return this;
    }
    void EndStores() override { endedMs = m_clock.NowMs(); }
    void SetRange(int minimum, int maximum) override { range = {minimum, maximum}; }
    void SetPosition(int p) override { position = p; }

    qint64 beganMs = -1;
    qint64 endedMs = -1;
    std::pair<int, int> range{0, 0};
    int position = 0;

private:
    LinkClock& m_clock;
};

// Inclusive at both ends: Range(1, 6) holds 1 to 6.
QList<int> Range(int from, int to)
{
    QList<int> list;
    for (int i = from; i <= to; ++i)
        list << i;
    return list;
}

// A store instrument behind the fake USB bridge, on the virtual clock.
struct UsbStoreRig {
    // Members are built in declaration order, so clock, ui, pump and sim exist before the bridge
    // and port that take them; reordering the fields would hand them unbuilt objects.
    UsbStoreRig(const StoreFamily& f, QList<QByteArray> stores, int memorySize, StoreSimFaults faults = {})
        : family(f), pump(clock), sim(f.format.frameSize, std::move(stores), memorySize, faults),
          device(std::make_shared<FakeD2xx>(clock, &sim, 9600)), port(LinkServices{&ui, &clock, &pump}, device),
          data(f.make()), view(clock)
    {
        device->SetLogging(false);
    }

    // Runs the download; the failure box is expected unless every store comes.
    StoreLoopResult Run(const StoreRequest& request, bool completes = true)
    {
        // The operator box always comes first; the family's failure text is expected only when the
        // run should stop early, and AllAnswered checks both.
        ui.Expect(kStoreOperatorText);
        if (!completes)
            ui.Expect(family.script.failureText);
        // USB needs no host, so the address is empty; progress goes to the recording view.
        return RunStoreDownload(port, ui, PortKindUsb, QString(), family.script, *data, family.format, request,
                                &view);
    }

    StoreFamily family;
    VirtualClock clock;
    ScriptedInteraction ui;
    ScriptedPump pump;
    StoreSim sim;
    std::shared_ptr<FakeD2xx> device;
    TPortUSB port;
    std::unique_ptr<StoredRecordFamily> data;
    RecordingView view;
};

class StoreDownloadTest : public ::testing::TestWithParam<StoreFamily> {};

// Lets gtest print the family name in test output instead of the struct's bytes.
void PrintTo(const StoreFamily& family, std::ostream* os)
{
    *os << family.name;
}

}  // namespace

void PrintTo(StoreLoopEnd end, std::ostream* os)
{
    // Indexed by the enum's value, so the names must follow StoreLoopEnd's order.
    static const char* const names[] = {"Complete", "NoAnswer", "PartialFrame", "LinkClosed", "Cancelled"};
    *os << names[int(end)];
}

// The stores before First are asked for and dropped; the instrument is told
// the download is over and the port is closed.
TEST_P(StoreDownloadTest, KeepsTheRangeAndEndsTheExchange)
{
    // The memory holds 20 stores, 8 of them filled; the request is First 3, Last 5, with all ten
    // array boxes checked.
    UsbStoreRig rig(GetParam(), GetParam().stores(8), 20);
    const StoreLoopResult result = rig.Run({3, 5, 0x3FF});
    EXPECT_TRUE(result.Complete());
    // reached is one past the last store asked for; the bar runs from 1 to that value and stops at
    // position 5.
    EXPECT_EQ(result.reached, 6);
    // Stores 1 and 2 are still requested, once each, before keeping starts.
    EXPECT_EQ(rig.sim.Requests(), 5);
    EXPECT_TRUE(rig.sim.Ended());
    EXPECT_EQ(KeptStoreNumbers(*rig.data), QList<int>({3, 4, 5}));
    EXPECT_EQ(rig.view.range, std::make_pair(1, 6));
    EXPECT_EQ(rig.view.position, 5);
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_TRUE(rig.ui.AllAnswered());
}

// The filter: cleared boxes keep nothing but still walk every store; empty
// stores and array codes past 9 are read and skipped.
TEST_P(StoreDownloadTest, FilterSkipsWithoutLosingStep)
{
    const StoreFamily& family = GetParam();
    struct Row {
        const char* what;
        int arrayMask;
        QList<int> kept;
    };
    QList<QByteArray> stores;
    // Store n carries array code n - 1, so codes 10 to 12 land in stores 11 to 13.
    for (int code = 0; code <= 12; ++code)
        stores << family.frame(code, code + 1, 1);
    stores[4] = family.frame(4, 5, 0);  // an empty store
    // Mask bit n checks array code n: bits 2 and 9 keep stores 3 and 10, the only ones with those
    // codes.
    const Row rows[] = {
        {"every box checked", 0x3FF, {1, 2, 3, 4, 6, 7, 8, 9, 10}},
        {"every box cleared", 0, {}},
        {"Pole Pole and Other only", (1 << 2) | (1 << 9), {3, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UsbStoreRig rig(family, stores, 20);
        // Last 14 is one past the thirteen frames held. The simulator answers that store as empty,
        // so all 14 are requested whatever the mask.
        EXPECT_TRUE(rig.Run({1, 14, row.arrayMask}).Complete());
        EXPECT_EQ(rig.sim.Requests(), 14) << "the 14th store is past those held: an empty one";
        EXPECT_EQ(KeptStoreNumbers(*rig.data), row.kept);
        EXPECT_TRUE(rig.ui.AllAnswered());
    }
}

// Whatever ends the loop at store 7, stores 1-6 stay, the dialog's own failure
// box is shown and the port ends closed.
TEST_P(StoreDownloadTest, EarlyEndKeepsWhatCame)
{
    const StoreFamily& family = GetParam();
    const int frame = family.format.frameSize;
    struct Row {
        const char* what;
        StoreSimFaults faults;
        bool cancelAtStore7;
        StoreLoopEnd end;
        int requests;
    };
    // Faults list the store numbers for partial frame, silence and link cut, with -1 for none.
    // Silence at store 7 is retried kTries times, so requests are 6 + kTries; a partial frame or
    // cut ends at the first ask. Cancel after six frames leaves store 7 unasked.
    const Row rows[] = {
        {"silence at store 7: four tries", {-1, 7, -1}, false, StoreLoopEnd::NoAnswer, 6 + StoreLink::kTries},
        {"partial frame at store 7: no retry", {7, -1, -1}, false, StoreLoopEnd::PartialFrame, 7},
        {"link cut at store 7", {-1, -1, 7}, false, StoreLoopEnd::LinkClosed, 7},
        {"Cancel while waiting for store 7", {}, true, StoreLoopEnd::LinkClosed, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UsbStoreRig rig(family, family.stores(10), 20, row.faults);
        // Closing the port once six frames' bytes have passed plays the dialog's Cancel; the loop
        // then sees a closed link.
        if (row.cancelAtStore7)
            rig.pump.AfterBytes(6 * frame, [&] { rig.port.Close(); });
        const StoreLoopResult result = rig.Run({1, 10, 0x3FF}, false);
        EXPECT_EQ(result.end, row.end);
        EXPECT_EQ(result.reached, 7);
        EXPECT_EQ(rig.sim.Requests(), row.requests);
        EXPECT_EQ(KeptStoreNumbers(*rig.data), Range(1, 6));
        EXPECT_FALSE(rig.port.IsOpen());
        EXPECT_TRUE(rig.ui.AllAnswered());
        if (row.end == StoreLoopEnd::NoAnswer) {
            // Silence must cost at least kTries answer waits; the upper bound adds 150 ms for each
            // of the six stores that came, plus 1500 ms.
            const qint64 loopMs = rig.view.endedMs - rig.view.beganMs;
            EXPECT_GE(loopMs, StoreLink::kTries * StoreLink::kAnswerWaitMs);
            EXPECT_LT(loopMs, StoreLink::kTries * StoreLink::kAnswerWaitMs + 6 * 150 + 1500);
        }
    }
}

TEST_P(StoreDownloadTest, PortThatDoesNotOpen)
{
    UsbStoreRig rig(GetParam(), GetParam().stores(3), 20);
    // Opening is made to fail: the port-in-use box and then the failure box show, no store is
    // requested and BeginStores is never called.
    rig.device->FailOpens(-1);
    rig.ui.Expect(kPortInUseText).Expect(GetParam().script.failureText);
    const StoreLoopResult result = RunStoreDownload(rig.port, rig.ui, PortKindUsb, QString(), GetParam().script,
                                                    *rig.data, GetParam().format, {1, 3, 0x3FF}, &rig.view);
    EXPECT_FALSE(result.Complete());
    EXPECT_EQ(result.reached, 1);
    EXPECT_EQ(rig.sim.Requests(), 0);
    EXPECT_EQ(rig.view.beganMs, -1) << "no progress without a link";
    EXPECT_EQ(rig.data->FStream.Size(), 1029);
    EXPECT_TRUE(rig.ui.AllAnswered());
}

// Over the wireless box: a whole download, and a link that goes down at store 7.
TEST_P(StoreDownloadTest, OverLoopback)
{
    const StoreFamily& family = GetParam();
    struct Row {
        const char* what;
        StoreSimFaults faults;
        bool completes;
        QList<int> kept;
    };
    const Row rows[] = {
        {"First 3, Last 9", {}, true, {3, 4, 5, 6, 7, 8, 9}},
        {"link dropped at store 7", {-1, -1, 7}, false, Range(3, 6)},
        {"partial frame at store 7", {7, -1, -1}, false, Range(3, 6)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The same simulator is served over a loopback TCP server, and the rig's connector records
        // the host it was asked for.
        StoreSim sim(family.format.frameSize, family.stores(12), 20, row.faults);
        LoopbackTcpServer server(sim);
        LoopbackVirtualClock clock;
        TcpPortRig rig(clock, server.Port());
        std::unique_ptr<StoredRecordFamily> data = family.make();
        // The TCP rig asks its own question first, then the operator box appears.
        rig.ui.Expect(TcpPortRig::kAsk).Expect(kStoreOperatorText);
        if (!row.completes)
            rig.ui.Expect(family.script.failureText);
        const StoreLoopResult result = RunStoreDownload(*rig.port, rig.ui, PortKindSkylet, QStringLiteral("10.1.2.3"),
                                                        family.script, *data, family.format, {3, 9, 0x3FF}, nullptr);
        EXPECT_EQ(result.Complete(), row.completes);
        EXPECT_EQ(KeptStoreNumbers(*data), row.kept);
        ASSERT_EQ(rig.connector->Calls().size(), 1u);
        EXPECT_EQ(rig.connector->Calls()[0].host, QStringLiteral("10.1.2.3"));
        EXPECT_FALSE(rig.port->IsOpen());
        EXPECT_TRUE(rig.ui.AllAnswered());
    }
}

// Each family's name becomes the test name suffix.
INSTANTIATE_TEST_SUITE_P(Families, StoreDownloadTest, ::testing::ValuesIn(Families()),
                         [](const ::testing::TestParamInfo<StoreFamily>& info) { return info.param.name; });

// The three frame sizes the loop reads.
TEST(StoreDownloadFormats, FrameAndRecordSizes)
{
    const std::vector<StoreFamily> families = Families();
    EXPECT_EQ(families[0].format.frameSize, 95);
    EXPECT_EQ(families[1].format.frameSize, 127);
    EXPECT_EQ(families[2].format.frameSize, 58);
    // Each data set's stored record size must match the record size in the format the loop reads
    // frames with.
    for (const StoreFamily& f : families)
        EXPECT_EQ(f.make()->StoredRecordSize(), f.format.recordSize) << f.name;
}

TEST(StoreDownloadFormats, ArrayMaskFromTheBoxes)
{
    bool boxes[StoreLink::kArrayBoxes] = {};
    EXPECT_EQ(ArrayMaskOf(boxes), 0);
    boxes[0] = boxes[9] = true;
    // Box i sets bit i: boxes 0 and 9 give 0x001 | 0x200 = 0x201.
    EXPECT_EQ(ArrayMaskOf(boxes), 0x201);
}

// A full memory over the fake bridge at 9600 baud keeps up with the line: the
// loop adds little to the bytes' own time on the wire.
TEST(StoreDownloadSpeed, FullMemoryNearWireTime)
{
    struct Row {
        StoreFamily family;
        int stores;
    };
    const std::vector<StoreFamily> families = Families();
    // Store counts per family; each rig's memory holds exactly that many.
    const Row rows[] = {{families[0], 2500}, {families[1], 1890}, {families[2], 1022}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.family.name);
        UsbStoreRig rig(row.family, row.family.stores(row.stores), row.stores);
        // Opens the port directly and calls DownloadStores, so the dialog's boxes and messages
        // stay out of the timing.
        ASSERT_EQ(rig.port.Open(PortKindUsb, StoreLink::kBaud, QString(), false, QString(), 0), PortKindUsb);
        const qint64 startMs = rig.clock.NowMs();
        const StoreLoopResult result =
            DownloadStores(rig.port, *rig.data, row.family.format, {1, row.stores, 0x3FF}, nullptr);
        const double loopMs = double(rig.clock.NowMs() - startMs);
        ASSERT_TRUE(result.Complete());
        EXPECT_EQ(result.kept, row.stores);
        // Each store costs its frame plus one byte on the wire at kBaud.
        const double wireMs = WireTime(StoreLink::kBaud).Bytes(qint64(row.stores) * (1 + row.family.format.frameSize)).Ms();
        std::printf("%s: %.0f ms for %.0f ms on the wire (%.3f)\n", row.family.name, loopMs, wireMs, loopMs / wireMs);
        // The loop may take at most 30% longer than that wire time.
        EXPECT_LT(loopMs, 1.3 * wireMs);
    }
}
