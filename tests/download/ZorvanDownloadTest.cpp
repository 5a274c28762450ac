/*
 * Tests the download of current-generation instruments by running TKytralZorvan::Download against
 * a simulated instrument, QuintSim, mostly through UsbQuintRig on a fake USB bridge and virtual
 * clock, and also over a pseudo-terminal and a loopback TCP link. Each test builds the
 * instrument's Options, registers in the scripted UI every message it must show before calling
 * Download, then checks the result's end and dump version, the decoded readings, the status lines
 * and what the instrument received. Cases cover header acceptance, range and selection bytes,
 * check words and resends, transfers ended midway, link mode, block dumps and wire timing.
 */
#include "platform/Cp1252.h"
#include "tests/download/ZorvanDownloadRig.h"
#include "tests/support/TcpPortRig.h"
#include "tests/support/sims/PtyLink.h"

#include <gtest/gtest.h>

namespace {

using End = ZorvanDownloadResult::End;

// An instrument that sends its stores one by one, numbered from 1; size keeps the Options default,
// which the header cases override to pair a version with the other size.
QuintSim::Options RecordInstrument(int version, int stores)
{
    QuintSim::Options options;
    options.version = quint32(version);
    options.stores = QuintStores(stores, version);
    return options;
}

// An instrument that sends a block dump of readings samples with size 0; callers that need a
// hand-made dump pass zero readings and replace dump afterwards.
QuintSim::Options BlockInstrument(quint32 version, int readings)
{
    QuintSim::Options options;
    options.version = version;
    options.size = 0;
    options.dump = QuintEncoder::BlockDump(QuintEncoder::Samples(readings));
    return options;
}

}  // namespace

// The header decides the transfer: record versions 1 to 3 with their own size complete with three
// records and dump version 0, block versions complete with their version as dumpVersion, and a
// version or size that does not match is refused. Silence at either header step times out with its
// own message.
TEST(ZorvanDownloadHeaderTest, VersionAndSizeDecideTheTransfer)
{
    const struct {
        const char* name;
        QuintSim::Options options;
        QString message;
        End end;
        int records;
        uint32_t dumpVersion;
    } cases[] = {
        {"version 1, 224", RecordInstrument(1, 3), {}, End::Complete, 3, 0},
        {"version 2, 260", RecordInstrument(2, 3), {}, End::Complete, 3, 0},
        {"version 3, 260", RecordInstrument(3, 3), {}, End::Complete, 3, 0},
        {"blocks 0x40000003", BlockInstrument(0x40000003, 3), {}, End::Complete, 3, 0x40000003},
        {"blocks 0x50000003", BlockInstrument(0x50000003, 3), {}, End::Complete, 3, 0x50000003},
        {"version 1, 260", [] { auto o = RecordInstrument(1, 3); o.size = 260; return o; }(),
         ZorvanDownloadText::BadVersion, End::Refused, 0, 0},
        {"version 2, 224", [] { auto o = RecordInstrument(2, 3); o.size = 224; return o; }(),
         ZorvanDownloadText::BadVersion, End::Refused, 0, 0},
        {"version 4, 260", [] { auto o = RecordInstrument(3, 3); o.version = 4; return o; }(),
         ZorvanDownloadText::BadVersion, End::Refused, 0, 0},
        {"silence at the version", [] { auto o = RecordInstrument(3, 3); o.faults.silentAtVersion = true; return o; }(),
         ZorvanDownloadText::VersionTimeout, End::TimedOut, 0, 0},
        {"silence at the size", [] { auto o = RecordInstrument(3, 3); o.faults.silentAtSize = true; return o; }(),
         ZorvanDownloadText::SizeTimeout, End::TimedOut, 0, 0},
    };
    // Every case must still leave the synchronization line and the connected line, with the system
    // name, in the status, even when refused or timed out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsbQuintRig rig(c.options);
        ASSERT_EQ(rig.opened, PortKindUsb);
        // The expectation is registered before Download so the scripted UI can answer the message
        // when it is shown; a case without a message must show none.
        if (!c.message.isEmpty())
            rig.ui.Expect(c.message);
        const ZorvanDownloadResult result = rig.Download(1, 100);
        EXPECT_TRUE(rig.ui.AllAnswered());
        if (!c.message.isEmpty()) {
            ASSERT_EQ(rig.ui.Shown().size(), 1u);
            EXPECT_EQ(rig.ui.Shown()[0].text, c.message);
        }
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.dumpVersion, c.dumpVersion);
        // Refused and timed-out cases expect zero records, so the decoded list must be empty.
        EXPECT_EQ(Rhos(rig.data), SampleRhos(c.records));
        ASSERT_GE(rig.status.lines.size(), 2);
        EXPECT_EQ(rig.status.lines[0], ZorvanDownloadText::Synchronization);
        EXPECT_EQ(rig.status.lines[1], QStringLiteral("Connected to QUINT SIM 2.1 at Field station 3"));
        EXPECT_EQ(Cp1252::FieldText(rig.data.FComment, sizeof rig.data.FComment), QStringLiteral("QUINT SIM 2.1"));
        // The range sent to the instrument is only checked when the transfer ran to its end.
        if (c.end == End::Complete) {
            EXPECT_EQ(rig.sim.First(), 1);
            EXPECT_EQ(rig.sim.Last(), 100);
        }
    }
}

// The selection is sent as a zero-terminated field of at most eleven bytes: "*" and the empty
// selection both become a single zero byte, ten characters get the terminator (11 bytes), and
// twelve are cut to eleven with no terminator.
TEST(ZorvanDownloadHeaderTest, RangeAndSelectionBytes)
{
    const struct {
        QByteArray selection;
        QByteArray sent;
    } cases[] = {
        {"*", QByteArray(1, '\0')},
        {"", QByteArray(1, '\0')},
        {"ABCDEFGHIJ", QByteArray("ABCDEFGHIJ\0", 11)},
        {"ABCDEFGHIJKL", "ABCDEFGHIJK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.constData());
        UsbQuintRig rig(RecordInstrument(2, 4));
        // Range values with a different byte in each position show that the first and last store
        // numbers reach the instrument whole and in the right byte order.
        const ZorvanDownloadResult result = rig.Download(0x01020304, 0x7F000102, c.selection);
        EXPECT_TRUE(result.Complete());
        EXPECT_EQ(rig.sim.Selection(), c.sent);
        EXPECT_EQ(rig.sim.First(), 0x01020304);
        EXPECT_EQ(rig.sim.Last(), 0x7F000102);
    }
}

// An instrument that never answers the poll leaves the preset name, which
// tells the user to try a lower rate, in the status line and the comment.
TEST(ZorvanDownloadHeaderTest, SilentInstrumentKeepsTheUnknownSystemName)
{
    UsbQuintRig rig(RecordInstrument(3, 1));
    rig.sim.SetSilent(true);
    rig.ui.Expect(ZorvanDownloadText::VersionTimeout);
    EXPECT_EQ(rig.Download(1, 10).end, End::TimedOut);
    ASSERT_EQ(rig.status.lines.size(), 2);
    // Forty spaces stand for the site name, which the instrument never sent.
    EXPECT_EQ(rig.status.lines[1], ZorvanDownloadText::Connected(ZorvanDownloadText::UnknownSystem, QString(40, QLatin1Char(' '))));
    EXPECT_EQ(Cp1252::FieldText(rig.data.FComment, sizeof rig.data.FComment), ZorvanDownloadText::UnknownSystem);
    EXPECT_EQ(rig.data.RecordCount(), 0);
}

// The resend count is the number of 0x0F requests beyond the first; a resend is expected only when
// a check word is wrong on a store that holds data or a frame is cut short.
TEST(ZorvanDownloadRecordTest, ChecksResendsAndEmptySlots)
{
    // Maps a store index to the check word the simulator sends in place of the right one, paired
    // with a count of sends.
    const auto withWrongCheck = [](std::map<int, std::pair<quint32, int>> wrong) {
        QuintSim::Options o = RecordInstrument(3, 4);
        o.faults.wrongCheck = std::move(wrong);
        return o;
    };
    // The right check word of a store of a four-store version 3 instrument; adding 1 or flipping
    // bit 8 makes a word that differs from it.
    const auto sumOf = [](int index) { return QuintSim::CheckWord(QuintStores(4, 3)[index].record, 3); };
    QuintSim::Options withEmpty = RecordInstrument(3, 3);
    // Puts an empty store at position 1 with number 2, then renumbers the stores after it so the
    // numbers stay 1 to 4 in a row; the empty slot adds no reading, so only three are expected.
    withEmpty.stores.insert(1, EmptyQuintStore(2, 3));
    for (int i = 2; i < withEmpty.stores.size(); ++i)
        withEmpty.stores[i].number = i + 1;
    QuintSim::Options emptyBadCheck = withEmpty;
    // A wrong check word on the empty slot draws no resend (0 in its case).
    emptyBadCheck.faults.wrongCheck = {{1, {12345, -1}}};
    // With no stores the first number the instrument sends ends the transfer at once, complete and
    // with no records.
    QuintSim::Options endAtOnce = RecordInstrument(3, 0);
    QuintSim::Options cut = RecordInstrument(3, 4);
    // The frame of store 2 comes cut short one time, which costs one resend.
    cut.faults.cutFrame = {{2, 1}};

    const struct {
        const char* name;
        QuintSim::Options options;
        QList<float> rhos;
        int resends;  // 0x0F after the first request
    } cases[] = {
        {"all good", RecordInstrument(3, 4), SampleRhos(4), 0},
        {"bad check once", withWrongCheck({{1, {sumOf(1) + 1, 1}}}), SampleRhos(4), 1},
        {"the same wrong check twice", withWrongCheck({{2, {sumOf(2) ^ 0x100, -1}}}), SampleRhos(4), 1},
        {"check 0 with a wrong sum", withWrongCheck({{0, {0, -1}}}), SampleRhos(4), 1},
        {"an empty slot", withEmpty, SampleRhos(3), 0},
        {"an empty slot with a wrong check", emptyBadCheck, SampleRhos(3), 0},
        {"number -1 first", endAtOnce, {}, 0},
        {"a frame cut short once", cut, SampleRhos(4), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsbQuintRig rig(c.options);
        const ZorvanDownloadResult result = rig.Download(1, 100);
        EXPECT_TRUE(result.Complete());
        EXPECT_EQ(Rhos(rig.data), c.rhos);
        EXPECT_EQ(rig.sim.ReceivedCount(0x0F) - 1, c.resends);
        // The image holds the header and one TQuintMesure per reading kept: for four readings,
        // kHeaderSize + 4 * sizeof(TQuintMesure).
        EXPECT_EQ(rig.data.FStream.Size(), TKytral::kHeaderSize + qint64(c.rhos.size()) * qint64(sizeof(TQuintMesure)));
        EXPECT_TRUE(rig.ui.AllAnswered());
    }
}

// A check word that differs each time is never taken, and one wrong check
// word of an earlier store does not let a later store through.
TEST(ZorvanDownloadRecordTest, OnlyARepeatOfTheSameStoreAndCheckIsTaken)
{
    // Stores 0 and 1 each come once with the same wrong word 7, so two resends are expected: the 7
    // sent for store 1 does not count as a repeat of store 0's, because a repeat must match both
    // the store and the word.
    QuintSim::Options options = RecordInstrument(3, 3);
    const quint32 wrong = 7;
    options.faults.wrongCheck = {{0, {wrong, 1}}, {1, {wrong, 1}}};
    UsbQuintRig rig(options);
    EXPECT_TRUE(rig.Download(1, 100).Complete());
    EXPECT_EQ(Rhos(rig.data), SampleRhos(3));
    EXPECT_EQ(rig.sim.ReceivedCount(0x0F) - 1, 2);
}

TEST(ZorvanDownloadRecordTest, StoresBeyondTheLastEndTheTransfer)
{
    // Six stores are held but only 2 to 4 are asked for; the transfer ends complete at the first
    // store past 4, and the three readings kept start at sample offset 1.
    UsbQuintRig rig(RecordInstrument(1, 6));
    EXPECT_TRUE(rig.Download(2, 4).Complete());
    EXPECT_EQ(Rhos(rig.data), SampleRhos(3, 1));
    EXPECT_EQ(rig.data.Record(0)->Kind, 1);
}

// Whatever ends a transfer midway, the stores accepted before stay, the
// image holds them and the message names the bar's position.
TEST(ZorvanDownloadRecordTest, TransferEndedMidwayKeepsWhatCame)
{
    constexpr int kStoresBefore = 3;
    enum class How { Cancel, Unplug, StallThenCancel };
    const struct {
        const char* name;
        How how;
    } cases[] = {{"cancel", How::Cancel}, {"unplugged", How::Unplug}, {"stall then cancel", How::StallThenCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuintSim::Options options = RecordInstrument(3, 6);
        // The instrument falls silent after three stores; the timed Close at 60 s acts as the
        // user's Cancel.
        if (c.how == How::StallThenCancel)
            options.faults.silentAtStore = kStoresBefore;
        UsbQuintRig rig(options);
        // One store frame is 4 + 4 + 272 + 4 = 284 bytes and what precedes the stores is 41 bytes,
        // so the cut falls at 41 + 3 * 284 + 50 = 943 bytes, 50 bytes into the fourth frame, after
        // three whole ones.
        const qint64 frame = 4 + 4 + 272 + 4;
        const qint64 prefix = 1 + 17 + 15 + 8;
        if (c.how == How::StallThenCancel) {
            rig.pump.At(60000, [&rig] { rig.port.Close(); });
        } else {
            rig.pump.AfterBytes(prefix + kStoresBefore * frame + 50, [&rig, how = c.how] {
                if (how == How::Cancel)
                    rig.port.Close();
                else
                    rig.device->Unplug();
            });
        }
        // The message ends with the bar's position, 2 here: one less than the three stores kept.
        rig.ui.Expect(ZorvanDownloadText::ErrorOnData + QString::number(kStoresBefore - 1));
        const ZorvanDownloadResult result = rig.Download(1, 100);
        EXPECT_EQ(result.end, End::Failed);
        EXPECT_EQ(Rhos(rig.data), SampleRhos(kStoresBefore));
        // The window's refresh parses the image: the same rows.
        TKytralZorvan shown;
        // A fresh data set parses the bytes written during the transfer, as the window does.
        shown.FStream.Assign(rig.data.FStream.Bytes());
        shown.LoadFromStream();
        EXPECT_EQ(Rhos(shown), SampleRhos(kStoresBefore));
        EXPECT_TRUE(rig.ui.AllAnswered());
    }
}

TEST(ZorvanDownloadLinkTest, LinkTextAddsGreetingPromptAndCommand)
{
    QuintSim::Options options = RecordInstrument(3, 2);
    options.linkMode = true;
    UsbQuintRig rig(options);
    // The text adds the greeting, prompt and command of the link; the instrument must receive
    // char(38) as its only command byte.
    EXPECT_TRUE(rig.Download(1, 10, {}, "0033,,4567").Complete());
    EXPECT_EQ(rig.sim.Commands(), QByteArray(1, char(38)));
    EXPECT_EQ(Rhos(rig.data), SampleRhos(2));
}

TEST(ZorvanDownloadLinkTest, MissingPromptEndsWithTheDataError)
{
    // An instrument without the link's greeting: the prompt never comes.
    UsbQuintRig rig(RecordInstrument(3, 2));
    // No store is accepted before the failure, so the message ends in 0.
    rig.ui.Expect(ZorvanDownloadText::ErrorOnData + QStringLiteral("0"));
    EXPECT_EQ(rig.Download(1, 10, {}, "0033").end, End::Failed);
    EXPECT_EQ(rig.data.RecordCount(), 0);
}

// Blocks of other kinds ('R' and 'C') travel in the dump and are kept in the
// text stream, but hold no reading.
TEST(ZorvanDownloadBlockTest, DumpIsCopiedAndDecoded)
{
    const auto samples = QuintEncoder::Samples(5);
    // Five blocks, two of them of kinds 'R' and 'C', so only samples 0, 1 and 2 become readings,
    // in that order, while the text stream keeps every byte of the dump.
    const QByteArray mixed = QuintEncoder::Block(samples[0]) + QuintEncoder::Block(samples[3], 'R') +
                             QuintEncoder::Block(samples[1]) + QuintEncoder::Block(samples[4], 'C') +
                             QuintEncoder::Block(samples[2]);
    const struct {
        quint32 version;
        QByteArray dump;
        int readings;
    } cases[] = {
        {TKytralZorvan::kBlockDumpVersionVmn, QuintEncoder::BlockDump(samples), 5},
        {TKytralZorvan::kBlockDumpVersionIab, mixed, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        QuintSim::Options options = BlockInstrument(c.version, 0);
        options.dump = c.dump;
        UsbQuintRig rig(options);
        const ZorvanDownloadResult result = rig.Download(1, 100);
        EXPECT_TRUE(result.Complete());
        EXPECT_EQ(result.dumpVersion, c.version);
        EXPECT_EQ(rig.data.FTextStream.Bytes(), c.dump);
        EXPECT_EQ(Rhos(rig.data), SampleRhos(c.readings));
        EXPECT_EQ(rig.data.FStream.Size(), TKytral::kHeaderSize + c.readings * qint64(sizeof(TQuintMesure)));
    }
}

// The store range goes out just before the block framing purges the
// transmit side: it reaches the instrument whole on a bridge that counts
// bytes sent before they arrive, and over a pseudo-terminal, whose flush
// reaches into the other end.
TEST(ZorvanDownloadBlockTest, TheRangeArrivesBeforeTheTransmitPurge)
{
    const QuintSim::Options options = BlockInstrument(TKytralZorvan::kBlockDumpVersionVmn, 5);
    {
        SCOPED_TRACE("bridge delivering late");
        UsbQuintRig rig(options);
        ASSERT_EQ(rig.opened, PortKindUsb);
        // Delivery on the bridge lags by 40, so bytes count as sent before the instrument has
        // them.
        rig.device->DelayDelivery(40);
        // A lost range leaves both sides waiting: Cancel after a while.
        rig.pump.At(60000, [&rig] { rig.port.Close(); });
        const ZorvanDownloadResult result = rig.Download(3, 9);
        EXPECT_TRUE(result.Complete());
        EXPECT_EQ(rig.sim.First(), 3);
        EXPECT_EQ(rig.sim.Last(), 9);
        EXPECT_EQ(Rhos(rig.data), SampleRhos(5));
    }
    // Three runs over a real pseudo-terminal, each with its own instrument, link, UI, pump and
    // port; the Close at 5 s ends a run that would otherwise hang.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(testing::Message() << "pseudo-terminal, attempt " << attempt);
        QuintSim sim(options);
        PtyLink link(sim);
        ScriptedInteraction ui;
        ScriptedPump pump(SteadyLinkClock::Instance());
        TPortUSB port(LinkServices{&ui, &SteadyLinkClock::Instance(), &pump},
                      std::shared_ptr<D2xxDriver>(MakeD2xxDriver(QStringLiteral("tty:") + link.SlavePath())));
        ASSERT_EQ(port.Open(PortKindUsb, UsbQuintRig::kBaud, QString(), false, QString(), 0), PortKindUsb);
        pump.At(5000, [&port] { port.Close(); });
        TKytralZorvan data;
        data.SetServices({&ui, nullptr, nullptr});
        StatusLines status;
        // Download is called directly on the data set with the range 3 to 9, no selection and a
        // status sink.
        const ZorvanDownloadResult result = data.Download(port, 3, 9, {}, nullptr, status.Status(), {});
        EXPECT_TRUE(result.Complete());
        EXPECT_EQ(sim.First(), 3);
        EXPECT_EQ(sim.Last(), 9);
        EXPECT_EQ(Rhos(data), SampleRhos(5));
        port.Close();
    }
}

TEST(ZorvanDownloadBlockTest, CancelMidTransferShowsTheBlocksReceived)
{
    QuintSim::Options options = BlockInstrument(TKytralZorvan::kBlockDumpVersionIab, 6);
    // The instrument stops after three blocks; the transfer fails with dump version 0, yet the
    // three readings stay in the image.
    options.blockFaults.silentAfterBlocks = 3;
    UsbQuintRig rig(options);
    rig.pump.At(60000, [&rig] { rig.port.Close(); });
    rig.ui.Expect(ZorvanDownloadText::ErrorOnData);
    const ZorvanDownloadResult result = rig.Download(1, 100);
    EXPECT_EQ(result.end, End::Failed);
    EXPECT_EQ(result.dumpVersion, 0u);
    EXPECT_EQ(Rhos(rig.data), SampleRhos(3));
    EXPECT_EQ(rig.data.FStream.Size(), TKytral::kHeaderSize + 3 * qint64(sizeof(TQuintMesure)));
}

// The same instrument over the wireless box's TCP link, served from its own
// thread on a loopback port.
TEST(ZorvanDownloadLoopbackTest, RecordsAndBlocksOverTcp)
{
    const struct {
        const char* name;
        QuintSim::Options options;
        uint32_t dumpVersion;
    } cases[] = {
        {"records", RecordInstrument(3, 5), 0},
        {"blocks", BlockInstrument(TKytralZorvan::kBlockDumpVersionVmn, 5), TKytralZorvan::kBlockDumpVersionVmn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuintSim sim(c.options);
        LoopbackPortBench bench(sim);
        // The loopback bench must open the wireless box's port kind, not USB.
        ASSERT_EQ(bench.opened, PortKindSkylet);
        TKytralZorvan data;
        data.SetServices({&bench.rig.ui, nullptr, nullptr});
        StatusLines status;
        const ZorvanDownloadResult result = data.Download(*bench.rig.port, 1, 100, {}, nullptr, status.Status(), {});
        EXPECT_TRUE(result.Complete());
        EXPECT_EQ(result.dumpVersion, c.dumpVersion);
        EXPECT_EQ(Rhos(data), SampleRhos(5));
    }
}

TEST(ZorvanDownloadLoopbackTest, DroppedLinkKeepsTheStoresReceived)
{
    QuintSim::Options options = RecordInstrument(3, 6);
    QuintSim sim(options);
    // The link is dropped after 41 + 2 * 284 + 40 = 649 bytes, 40 bytes into the third store's
    // frame: two stores are kept and the message ends in 1.
    const qint64 frame = 4 + 4 + 272 + 4;
    const qint64 prefix = 1 + 17 + 15 + 8;
    LoopbackPortBench bench(sim, {.closeAfterBytes = prefix + 2 * frame + 40});
    ASSERT_EQ(bench.opened, PortKindSkylet);
    TKytralZorvan data;
    data.SetServices({&bench.rig.ui, nullptr, nullptr});
    bench.rig.ui.Expect(ZorvanDownloadText::ErrorOnData + QStringLiteral("1"));
    StatusLines status;
    EXPECT_EQ(data.Download(*bench.rig.port, 1, 100, {}, nullptr, status.Status(), {}).end, End::Failed);
    EXPECT_EQ(Rhos(data), SampleRhos(2));
    EXPECT_TRUE(bench.rig.ui.AllAnswered());
}
// On the fake bridge's virtual clock a whole transfer takes little more than
// its bytes on the line and the bridge's delay on each exchange.
TEST(ZorvanDownloadTimingTest, TransfersKeepToTheWireTime)
{
    // Two thousand stores or readings: a record transfer makes kCount + 1 exchanges with the
    // record pause, a block transfer kCount + 2 with none.
    constexpr int kCount = 2000;
    const struct {
        const char* name;
        QuintSim::Options options;
        qint64 exchanges;
        double pausesMs;
    } cases[] = {
        {"records", RecordInstrument(3, kCount), kCount + 1, kRecordTransferPauseMs},
        {"blocks", BlockInstrument(TKytralZorvan::kBlockDumpVersionIab, kCount), kCount + 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UsbQuintRig rig(c.options);
        const qint64 start = rig.clock.NowMs();
        ASSERT_TRUE(rig.Download(1, kCount).Complete());
        EXPECT_EQ(rig.data.RecordCount(), kCount);
        const double wireMs = QuintWireMs(rig.sim, UsbQuintRig::kBaud, c.exchanges, kUsbBridgeTurnaroundMs, c.pausesMs);
        // The virtual time the transfer takes may exceed the computed wire time by at most 30
        // percent.
        EXPECT_LE(double(rig.clock.NowMs() - start), 1.3 * wireMs);
    }
}
