/*
 * Tests decoding of a TTavik10 dump: a 177-byte header followed by blocks of 150-byte channel
 * records, one record per channel in each block. Each test builds a dump, either from hex or from
 * `TTavik10DumpHead` and `TTavik10Channel` structs serialised with `BytesOf`, and passes it
 * through `Decode`. It then checks the `TQuintMesure` rows, the comment text, the messages the
 * scripted interaction expects, and the native image left in `FStream`. The last test reopens that
 * image through `DataSetClasses` to show it reads back as the same rows.
 */
#include "download/TTavik10.h"

#include "common/TKytralVorlex.h"
#include "common/DataFileKinds.h"
#include "platform/MemoryStream.h"
#include "tests/download/InstrumentImages.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The exact float the table below expects in some electrode coordinates; it is compared bit for
// bit.
constexpr float R = 99999.9921875f;

// Only the channel count and array code are set; every other header field keeps the struct's
// default.
TTavik10DumpHead Head(int channels, int arrayCode = 0)
{
    TTavik10DumpHead head;
    head.Reading.ChannelCount = int16_t(channels);
    head.Reading.ArrayCode = int8_t(arrayCode);
    return head;
}

// Fills `G` from index 0 in the order given, so `Channel({10, 20, 5})` sets `G[0]`, `G[1]` and
// `G[2]` and leaves the rest at their defaults.
TTavik10Channel Channel(std::initializer_list<float> g)
{
    TTavik10Channel channel;
    int i = 0;
    for (float value : g)
        channel.G[i++] = value;
    return channel;
}

// Header bytes then each channel's bytes with nothing between, so a dump of one block of N
// channels is 177 + 150 * N bytes long.
QByteArray Dump(const TTavik10DumpHead& head, const std::vector<TTavik10Channel>& channels)
{
    QByteArray dump = BytesOf(head);
    for (const TTavik10Channel& channel : channels)
        dump += BytesOf(channel);
    return dump;
}

// The stream is filled first because `DecodeDump` reads from the stream it is given.
void Decode(TTavik10& data, const QByteArray& dump)
{
    MemoryStream stream;
    stream.Assign(dump);
    data.DecodeDump(stream);
}

struct Electrodes {
    float xA, xB, xM, xN, yA, yB, yM, yN;
};

Electrodes ElectrodesOf(const TQuintMesure& r)
{
    return {r.xA, r.xB, r.xM, r.xN, r.yA, r.yB, r.yM, r.yN};
}

// Bytewise comparison, so 0.0 and -0.0 count as different and R must match to the last bit.
bool operator==(const Electrodes& a, const Electrodes& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// gtest calls this to print an `Electrodes` in a failure message.
void PrintTo(const Electrodes& e, std::ostream* os)
{
    *os << "x " << e.xA << ' ' << e.xB << ' ' << e.xM << ' ' << e.xN << " y " << e.yA << ' ' << e.yB << ' ' << e.yM
        << ' ' << e.yN;
}

}  // namespace

// The receiver's own hex: prefix, operator "Op", site "S1", comment "none",
// a reading header of four channels (array 0, 2000 ms injection, Mdly 160,
// TM1 = 20 and TM2 = 40), then three blocks of four channel records whose
// Stack numbers them 1 to 12, each with G0 = 10, G1 = 20, G2 = 5 and Vp = 1.5.
TEST(TTavik10, HandWrittenDumpGivesOneRecordPerChannelInReadingOrder)
{
    const QByteArray head = Hex(
        "AA55"
        "4F70 00000000000000000000000000000000000000"  // operator, 21 bytes
        "5331 000000000000000000000000000000000000000000000000000000000000000000000000000000"  // site, 41
        "6E6F6E65 00000000000000000000000000000000000000000000000000000000000000000000000000"  // comment, 41
        "0400 0000000000000000000000000000000000000000000000 00 D007 0000 A000"  // N, array, time, Mdly
        "1400 2800 000000000000000000000000000000000000000000000000000000000000000000000000");  // TM1-TM20
    // 2 + 21 + 41 + 41 bytes of prefix and texts, 32 for the reading fields, then 40 for twenty
    // 16-bit TM values.
    ASSERT_EQ(head.size(), 177);
    QByteArray dump = head;
    for (int stack = 1; stack <= 12; ++stack) {
        QByteArray channel = Hex(
            "00000000 00002041 0000A041 0000A040 00000000 00000000 00000000"  // G0-G5
            "00000000 0000 00000000 0000C03F");  // RsCheck, Stack (patched), Sp, Vp
        // Byte 32 is the low byte of `Stack`: it follows 28 bytes of floats and the 4-byte
        // RsCheck.
        channel[32] = char(stack);
        // Zero fill pads each record to the 150 bytes a channel takes in the dump.
        channel.append(150 - channel.size(), '\0');
        dump += channel;
    }

    auto owner = std::make_unique<TTavik10>();
    TTavik10& data = *owner;
    Decode(data, dump);
    ASSERT_EQ(data.RecordCount(), 12);
    for (int row = 0; row < 12; ++row) {
        const TQuintMesure& r = *data.Record(row);
        EXPECT_EQ(r.Stack, float(row + 1)) << row;
        EXPECT_EQ(r.Vp, 1.5f);
        EXPECT_EQ(r.Kind, 1);
        EXPECT_EQ(r.ElArray, 0);
        EXPECT_EQ(r.HasXyz, 1);
        EXPECT_EQ(r.Time, 2000.0f);
        EXPECT_EQ(r.Mdly, 160.0f);
        EXPECT_EQ(r.TM[0], 20.0f);
        EXPECT_EQ(r.TM[1], 40.0f);
        EXPECT_EQ(r.xA, 5.0f);
        EXPECT_EQ(r.xN, 25.0f);
        // The decoder gives every row an eleven-space name ending in a zero byte.
        EXPECT_EQ(QByteArray(r.Name, 12), QByteArray("           ") + '\0');
    }
    // Site, operator and comment are joined with CR LF, in that order, whatever order they have in
    // the dump.
    EXPECT_EQ(data.CommentText(), QStringLiteral("Site: S1.\r\nOperator: Op\r\nComments none\r\n"));
}

TEST(TTavik10, ChannelValuesGoToTheirFields)
{
    TTavik10Channel channel = Channel({1, 2, 3, 4, 5, 6});
    channel.RsCheck = 2.5f;
    channel.Sp = -3.0f;
    channel.M = 7.0f;
    channel.Dev = 0.25f;
    channel.In = 120.0f;
    channel.Rho = 88.0f;
    for (int w = 0; w < 20; ++w)
        channel.Mi[w] = float(w) + 0.5f;
    // TM values 10, 20, … 200, so `TM[19]` is expected as 200.
    TTavik10DumpHead head = Head(1);
    for (int w = 0; w < 20; ++w)
        head.Reading.TM[w] = int16_t(10 * (w + 1));

    auto owner = std::make_unique<TTavik10>();
    TTavik10& data = *owner;
    Decode(data, Dump(head, {channel}));
    ASSERT_EQ(data.RecordCount(), 1);
    const TQuintMesure& r = *data.Record(0);
    EXPECT_EQ(r.RsCheck, 2.5f);
    EXPECT_EQ(r.Sp, -3.0f);
    EXPECT_EQ(r.M, 7.0f);
    EXPECT_EQ(r.Dev, 0.25f);
    EXPECT_EQ(r.In, 120.0f);
    EXPECT_EQ(r.Rho, 88.0f);
    EXPECT_EQ(r.Mi[19], 19.5f);
    EXPECT_EQ(r.TM[19], 200.0f);
    // Position fields with no source in the channel record stay zero.
    EXPECT_EQ(r.zA, 0.0f);
    EXPECT_EQ(r.Latitude, 0.0f);
}

TEST(TTavik10, ElectrodePositionsByArrayCode)
{
    struct Case {
        int code;
        std::vector<float> g;
        Electrodes expected;
        int array;
    };
    // For example, code 0 with G = {20, 10, 5, 3} puts A at G0 + G2 = 25, B at G0, M at G1 and N
    // at G1 − G2 = 5, with every y at G3. Code 6 with {10, 4} gives ±1.5·G0 and ±0.5·G0, with y =
    // G1. Codes 9, 10, 14 and −1 all report array 10; only code 9 places A at G0.
    const std::vector<Case> cases{
        {0, {10, 20, 5, 0}, {5, 10, 20, 25, 0, 0, 0, 0}, 0},
        {0, {20, 10, 5, 3}, {25, 20, 10, 5, 3, 3, 3, 3}, 0},
        {1, {10, 20, 5, 1}, {10, R, 20, 25, 1, 1, 1, 1}, 1},
        {2, {10, 10, 5, 0}, {10, R, 15, R, 0, 0, 0, 0}, 2},
        {2, {10, 12, 5, 0}, {10, R, 12, R, 0, 0, 0, 0}, 2},
        {3, {1, 2, 3, 4, 5, 6}, {2, 11, 1, 4, 0, 0, 2, 2}, 3},
        {4, {10, 2, 7}, {-10, 10, -2, 2, 7, 7, 7, 7}, 4},
        {5, {100, 10, 2, 1}, {90, 110, 98, 102, 1, 1, 1, 1}, 5},
        {6, {10, 4}, {-15, 15, -5, 5, 4, 4, 4, 4}, 6},
        {7, {100, 10, 4}, {85, 115, 95, 105, 4, 4, 4, 4}, 7},
        {8, {5, 20, 3}, {R, 0, 25, 20, 0, 0, 3, 3}, 8},
        {9, {1, 2, 3, 4}, {1, 2, 4, 7, 0, 0, 0, 0}, 10},
        {10, {1, 2, 3, 4}, {R, 2, 4, 7, 0, 0, 0, 0}, 10},
        {14, {1, 2, 3, 4}, {R, 2, 4, 7, 0, 0, 0, 0}, 10},
        {-1, {1, 2, 3, 4}, {R, 2, 4, 7, 0, 0, 0, 0}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TTavik10Channel channel;
        for (std::size_t i = 0; i < c.g.size(); ++i)
            channel.G[i] = c.g[i];
        auto owner = std::make_unique<TTavik10>();
        TTavik10& data = *owner;
        Decode(data, Dump(Head(1, c.code), {channel}));
        ASSERT_EQ(data.RecordCount(), 1);
        EXPECT_EQ(ElectrodesOf(*data.Record(0)), c.expected);
        EXPECT_EQ(data.Record(0)->ElArray, c.array);
    }
}

TEST(TTavik10, CodeNineIsReportedAsMixed)
{
    auto owner = std::make_unique<TTavik10>();
    TTavik10& data = *owner;
    Decode(data, Dump(Head(1, 9), {Channel({1, 2, 3, 4})}));
    // Code 9 is stored as array 10, and `ArrayName` of that value gives this text.
    EXPECT_EQ(data.ArrayName(data.Record(0)->ElArray), QStringLiteral("Mixed / non conventional"));
}

TEST(TTavik10, TextsAreBoundedByTheirFields)
{
    TTavik10DumpHead head = Head(1);
    // Each field is filled to its last byte with no zero, so the text must stop at the field size
    // (41, 21 and 41 characters).
    std::memset(head.Operator, 'o', sizeof head.Operator);
    std::memset(head.Site, 's', sizeof head.Site);
    std::memset(head.Comment, 'c', sizeof head.Comment);
    auto owner = std::make_unique<TTavik10>();
    TTavik10& data = *owner;
    Decode(data, Dump(head, {}));
    EXPECT_EQ(data.CommentText(), QStringLiteral("Site: %1.\r\nOperator: %2\r\nComments %3\r\n")
                                      .arg(QString(41, QLatin1Char('s')), QString(21, QLatin1Char('o')),
                                           QString(41, QLatin1Char('c'))));
}

TEST(TTavik10, ChannelCountOutsideOneToTenStopsTheDecode)
{
    // 0 and 11 sit just outside 1..10; −1 and 32767 test both ends of the 16-bit field.
    for (int channels : {0, 11, -1, 32767}) {
        SCOPED_TRACE(channels);
        ScriptedInteraction ui;
        ui.Expect(QStringLiteral("Bad dump header"));
        auto owner = std::make_unique<TTavik10>();
        TTavik10& data = *owner;
        data.SetServices({&ui});
        QByteArray dump = BytesOf(Head(channels));
        // Twelve records' worth of data follow the header, so the zero row count comes from the
        // header check and not from a short dump.
        dump.append(150 * 12, '\x01');
        Decode(data, dump);
        EXPECT_EQ(data.RecordCount(), 0);
        // The image in `FStream` holds only the native header, with no records.
        EXPECT_EQ(data.FStream.Size(), TKytral::kHeaderSize);
        EXPECT_TRUE(ui.AllAnswered());
    }
}

TEST(TTavik10, IncompleteBlocksAndHeadersGiveNoRecordsAndNoMessage)
{
    const QByteArray twoBlocks = Dump(Head(3), std::vector<TTavik10Channel>(6, Channel({1, 2, 3})));
    struct Case {
        qsizetype size;
        int records;
    };
    // The full dump is 177 + 6 × 150 = 1077 bytes. One byte short still loses the whole second
    // block, as does 777 bytes (one block plus one record); a bare or cut header gives nothing.
    // The interaction expects no message in any case.
    for (const Case& c : {Case{twoBlocks.size(), 6}, Case{twoBlocks.size() - 1, 3}, Case{177 + 450 + 150, 3},
                          Case{177, 0}, Case{100, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.size);
        ScriptedInteraction ui;
        auto owner = std::make_unique<TTavik10>();
        TTavik10& data = *owner;
        data.SetServices({&ui});
        Decode(data, twoBlocks.left(c.size));
        EXPECT_EQ(data.RecordCount(), c.records);
    }
}

TEST(TTavik10, DecodeReplacesTheRecordsOfTheLastOne)
{
    auto owner = std::make_unique<TTavik10>();
    TTavik10& data = *owner;
    Decode(data, Dump(Head(2), std::vector<TTavik10Channel>(4, Channel({1, 2, 3}))));
    ASSERT_EQ(data.RecordCount(), 4);
    Decode(data, Dump(Head(1), {Channel({1, 2, 3})}));
    EXPECT_EQ(data.RecordCount(), 1);
    // The second decode drops the first decode's rows rather than keeping them past the new count.
    EXPECT_EQ(data.Record(1), nullptr);
}

TEST(TTavik10, MoreChannelRecordsThanSlotsKeepTheFirstAndWarnOnce)
{
    // 3 channels: the 21334th block only partly fits.
    const int blocks = TKytral::kMaxRecords / 3 + 1;
    QByteArray dump = BytesOf(Head(3));
    TTavik10Channel channel = Channel({1, 2, 3});
    for (int i = 0; i < blocks * 3; ++i) {
        // `Stack` is 16-bit, so the numbering wraps at 30000 to stay in range.
        channel.Stack = int16_t(i % 30000);
        dump += BytesOf(channel);
    }
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("64000 data points max kept"));
    auto owner = std::make_unique<TTavik10>();
    TTavik10& data = *owner;
    data.SetServices({&ui});
    Decode(data, dump);
    EXPECT_EQ(data.RecordCount(), TKytral::kMaxRecords);
    // Row 63999 is the last one kept; its Stack, 63999 % 30000, shows the first records are the
    // ones retained.
    EXPECT_EQ(data.Record(63999)->Stack, float(63999 % 30000));
    EXPECT_TRUE(ui.AllAnswered());
}

TEST(TTavik10, ImageIsANativeDataFileThatReopensAsNativeRecords)
{
    TTavik10DumpHead head = Head(2, 1);
    std::memcpy(head.Site, "Hill", 4);
    auto owner = std::make_unique<TTavik10>();
    TTavik10& data = *owner;
    Decode(data, Dump(head, {Channel({1, 2, 3, 4}), Channel({5, 6, 7, 8})}));
    const QByteArray image = data.FStream.Bytes();
    // The native image is a header plus one 280-byte record per row.
    ASSERT_EQ(image.size(), TKytral::kHeaderSize + 2 * 280);
    // Byte 4 of the image holds the device type used below to pick the class that reopens it.
    EXPECT_EQ(uint8_t(image[4]), DeviceType::Tavik10);

    std::unique_ptr<TKytral> reopened = DataSetClasses().Create(DeviceType::Tavik10);
    ASSERT_NE(dynamic_cast<TKytralVorlex*>(reopened.get()), nullptr);
    reopened->FStream.Assign(image);
    reopened->LoadFromStream();
    ASSERT_EQ(reopened->RecordCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(std::memcmp(RecordBytes(*reopened->Record(row)), RecordBytes(*data.Record(row)), 280), 0);
    EXPECT_EQ(reopened->CommentText(), data.CommentText());
}
