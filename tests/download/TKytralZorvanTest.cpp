/*
 * Checks how Zorvan data becomes records through three entry points: StoreRecord for one record in
 * layout version 1, 2 or 3, DecodeRecords for receiver block dumps, and LoadRawDump for ".qnt"
 * files. The tests compare names, converted values, array codes, dates and empty-slot handling
 * against the encoder's readings. For ".qnt" files they also check the expected messages and that
 * the rebuilt image reads back with the native TKytralVorlex reader. Each read replaces the
 * records of the previous one, and reading stops at the record table's limit with a single
 * warning.
 */
#include "download/TKytralZorvan.h"

#include "common/PackedDate.h"
#include "common/TKytralVorlex.h"
#include "platform/DateTime.h"
#include "platform/MemoryStream.h"

#include "tests/support/QuintEncoder.h"
#include "tests/support/ScriptedInteraction.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace enc = QuintEncoder;

// A version 1 record written by hand from the byte table: name "AB", status
// 0x04030201, array code 5, time 100, Mdly 2, windows 3 and 258, latitude 1,
// longitude -2, A (1.5, 2.5), B (4, 0), M (8, 0), N (16, 0), Rho 100, Dev 0.5,
// Stack 4, RsCheck 2, Sp -1, Vp 10, In 3, M 5, Mi[0] 6, Mi[19] 7. The unused
// bytes hold 0xEE.
const char* const kHandRecordV1 =
    "41420000000000000000000001020304"
    "eeeeeeee050000006400eeee02000300"
    "02010000000000000000000000000000"
    "00000000000000000000000000000000"
    "000000000000eeee0000803f000000c0"
    "eeeeeeee0000c03f0000204000008040"
    "00000000000000410000000000008041"
    "00000000eeeeeeeeeeeeeeee0000c842"
    "0000003f0000804000000040000080bf"
    "00002041000040400000a0400000c040"
    "00000000000000000000000000000000"
    "00000000000000000000000000000000"
    "00000000000000000000000000000000"
    "00000000000000000000000000000000"
    "00000000000000000000e040";

double Date1990(int day, int hour, int minute, int second)
{
    // Day count plus a fraction of a day, for January of 1990 at the given time.
    return DateTime::EncodeDate(1990, 1, day) + DateTime::EncodeTime(hour, minute, second, 0);
}

class ZorvanTest : public ::testing::Test {
protected:
    // Only the interaction service is given; the other two stay null.
    ZorvanTest() { data.SetServices({&ui, nullptr, nullptr}); }

    // The record names of the data set, in slot order.
    QList<QByteArray> Names() const
    {
        QList<QByteArray> names;
        for (int row = 0; row < data.RecordCount(); ++row)
            names.append(data.Record(row)->NameBytes());
        return names;
    }

    // The rebuilt image, parsed again by the native reader.
    int RowsOfImage() const
    {
        TKytralVorlex reread;
        // Copying the stream leaves the data set under test unchanged while a fresh reader parses
        // the image.
        reread.FStream.CopyFrom(data.FStream);
        reread.LoadFromStream();
        return reread.RecordCount();
    }

    void LoadQnt(const QByteArray& bytes)
    {
        MemoryStream file;
        file.Assign(bytes);
        // Only the stream is passed, so the ".qnt" reader takes no folder and reports no status
        // lines.
        data.LoadRawDump(file);
    }

    ScriptedInteraction ui;
    TKytralZorvan data;
};

}  // namespace

TEST(ZorvanRecordLayout, ConversionTable)
{
    const QuintReading sample = enc::Sample(7);
    const struct {
        const char* label;
        QByteArray bytes;
        int version;
        uint32_t dateWord;
        int kind;
        std::optional<double> date;
    } cases[] = {
        {"encoder v1", enc::Record(sample, 1), 1, 0, 1, std::nullopt},
        {"encoder v2", enc::Record(sample, 2), 2, 0, 2, std::nullopt},
        {"encoder v3, date 0", enc::Record(sample, 3), 3, 0, 3, Date1990(1, 0, 0, 0)},
        {"encoder v3, date 86399", enc::Record(sample, 3), 3, 86399, 3, Date1990(1, 23, 59, 59)},
        {"encoder v3, date 86400", enc::Record(sample, 3), 3, 86400, 3, Date1990(2, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TKytralZorvan data;
        ASSERT_EQ(data.StoreRecord(c.bytes, c.version, c.dateWord), TKytralZorvan::StoreResult::Stored);
        ASSERT_EQ(data.RecordCount(), 1);
        const TQuintMesure& r = *data.Record(0);
        const bool v1 = c.version == 1;
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_EQ(r.HasXyz, 1);
        EXPECT_EQ(r.NameBytes(), sample.name);
        EXPECT_EQ(r.Status.Word(), sample.status);
        // Sample(7) has array code 2: "Pole Dipole".
        EXPECT_EQ(r.ElArray, ElectrodeArray::PoleDipole);
        // Time, Mdly and window times are stored times 10.
        EXPECT_EQ(r.Time, 10.0f * sample.time);
        EXPECT_EQ(r.Mdly, 10.0f * sample.mdly);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(r.TM[i], 10.0f * sample.windowTimes[std::size_t(i)]) << i;
            EXPECT_EQ(r.Mi[i], sample.mi[std::size_t(i)]) << i;
        }
        EXPECT_EQ(r.Latitude, sample.latitude);
        EXPECT_EQ(r.Longitude, sample.longitude);
        const float* x[] = {&r.xA, &r.xB, &r.xM, &r.xN};
        const float* y[] = {&r.yA, &r.yB, &r.yM, &r.yN};
        const float* z[] = {&r.zA, &r.zB, &r.zM, &r.zN};
        for (std::size_t e = 0; e < 4; ++e) {
            EXPECT_EQ(*x[e], sample.electrodes[e][0]) << e;
            EXPECT_EQ(*y[e], sample.electrodes[e][1]) << e;
            // Version 1 has no z coordinates, so they read 0.
            EXPECT_EQ(*z[e], v1 ? 0.0f : sample.electrodes[e][2]) << e;
        }
        EXPECT_EQ(r.Rho, sample.rho);
        EXPECT_EQ(r.Dev, sample.dev);
        EXPECT_EQ(r.Stack, sample.stack);
        EXPECT_EQ(r.RsCheck, sample.rsCheck);
        EXPECT_EQ(r.Sp, sample.sp);
        EXPECT_EQ(r.Vp, sample.vp);
        EXPECT_EQ(r.In, sample.in);
        EXPECT_EQ(r.M, sample.m);
        // Vab, battery and temperature values only exist from version 2 on; version 1 gives 0.
        EXPECT_EQ(r.Vab, v1 ? 0.0f : sample.vab);
        EXPECT_EQ(r.TxBat, v1 ? 0.0f : sample.txBat);
        EXPECT_EQ(r.RxBat, v1 ? 0.0f : sample.rxBat);
        EXPECT_EQ(r.Temperature, v1 ? 0.0f : sample.temperature);
        // Tolerance 1e-9 because the date is a fraction of a day.
        if (c.date)
            EXPECT_NEAR(r.DateTime, *c.date, 1e-9);
        else
            EXPECT_EQ(r.DateTime, 0.0);
    }
}

TEST(ZorvanRecordLayout, HandWrittenVersion1Record)
{
    const QByteArray bytes = QByteArray::fromHex(kHandRecordV1);
    // 236 bytes is the version 1 record size the decoder expects.
    ASSERT_EQ(bytes.size(), 236);
    TKytralZorvan data;
    ASSERT_EQ(data.StoreRecord(bytes, 1, 0), TKytralZorvan::StoreResult::Stored);
    const TQuintMesure& r = *data.Record(0);

    EXPECT_EQ(r.NameBytes(), QByteArray("AB"));
    EXPECT_EQ(r.Status.Word(), 0x04030201u);
    // Array code 5 maps to SchlumbergerVes, matching ArrayTable's {5, 4}.
    EXPECT_EQ(r.ElArray, ElectrodeArray::SchlumbergerVes);
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.HasXyz, 1);
    // Time 100 becomes 1000 and Mdly 2 becomes 20, the times-10 rule.
    EXPECT_EQ(r.Time, 1000.0f);
    EXPECT_EQ(r.Mdly, 20.0f);
    EXPECT_EQ(r.TM[0], 30.0f);
    // Window 258 becomes 2580; the third window is absent and reads 0.
    EXPECT_EQ(r.TM[1], 2580.0f);
    EXPECT_EQ(r.TM[2], 0.0f);
    EXPECT_EQ(r.Latitude, 1.0f);
    EXPECT_EQ(r.Longitude, -2.0f);
    EXPECT_EQ(r.xA, 1.5f);
    EXPECT_EQ(r.yA, 2.5f);
    EXPECT_EQ(r.xB, 4.0f);
    EXPECT_EQ(r.xM, 8.0f);
    EXPECT_EQ(r.xN, 16.0f);
    EXPECT_EQ(r.zA, 0.0f);
    EXPECT_EQ(r.Rho, 100.0f);
    EXPECT_EQ(r.Dev, 0.5f);
    EXPECT_EQ(r.Stack, 4.0f);
    EXPECT_EQ(r.RsCheck, 2.0f);
    EXPECT_EQ(r.Sp, -1.0f);
    EXPECT_EQ(r.Vp, 10.0f);
    EXPECT_EQ(r.In, 3.0f);
    EXPECT_EQ(r.M, 5.0f);
    EXPECT_EQ(r.Mi[0], 6.0f);
    EXPECT_EQ(r.Mi[19], 7.0f);
    EXPECT_EQ(r.DateTime, 0.0);

    // The same record through the encoder gives the same bytes where it writes.
    QuintReading reading;
    reading.name = "AB";
    reading.status = 0x04030201;
    reading.arrayCode = 5;
    reading.time = 100;
    reading.mdly = 2;
    reading.windowTimes[0] = 3;
    reading.windowTimes[1] = 258;
    reading.latitude = 1;
    reading.longitude = -2;
    reading.electrodes = {{{1.5f, 2.5f, 0}, {4, 0, 0}, {8, 0, 0}, {16, 0, 0}}};
    reading.rho = 100;
    reading.dev = 0.5f;
    reading.stack = 4;
    reading.rsCheck = 2;
    reading.sp = -1;
    reading.vp = 10;
    reading.in = 3;
    reading.m = 5;
    reading.mi[0] = 6;
    reading.mi[19] = 7;
    // The encoder leaves the unused bytes zero.
    QByteArray unusedCleared = bytes;
    // Half-open ranges [from, to) that the hand record fills with 0xEE and the encoder leaves
    // zero.
    const std::pair<int, int> unused[] = {{16, 20}, {26, 28}, {70, 72}, {80, 84}, {116, 124}};
    for (const auto& [from, to] : unused)
        unusedCleared.replace(from, to - from, QByteArray(to - from, '\0'));
    // Comparing as hex prints readable bytes on failure.
    EXPECT_EQ(enc::Record(reading, 1).toHex(), unusedCleared.toHex());
}

TEST(ZorvanRecordLayout, ArrayTable)
{
    const struct {
        int32_t code;
        int elArray;
    } cases[] = {
        {0, 10}, {1, 0}, {2, 1}, {3, 2}, {4, 6}, {5, 4}, {6, 3}, {7, 10}, {8, 10},
        {9, 10}, {-1, 10}, {0x7FFFFFFF, 10}, {int32_t(0x80000000), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QuintReading reading = enc::Sample(0);
        reading.arrayCode = c.code;
        // Versions 1 and 3 cover both the short and long layouts.
        for (int version : {1, 3}) {
            TKytralZorvan data;
            data.StoreRecord(enc::Record(reading, version), version, 0);
            ASSERT_EQ(data.RecordCount(), 1);
            EXPECT_EQ(data.Record(0)->ElArray, c.elArray) << "version " << version;
            // The name of the stored value matches the shared name table.
            EXPECT_EQ(data.ArrayName(data.Record(0)->ElArray), ElectrodeArrayName(c.elArray));
        }
    }
}

TEST(ZorvanRecordLayout, EmptySlots)
{
    const struct {
        const char* label;
        QByteArray name;
        bool converted;
    } cases[] = {
        {"eleven 0xFF and a zero byte", enc::EmptySlotName(), false},
        {"twelve 0xFF", QByteArray(12, char(0xFF)), true},
        {"eleven 0xFF and 'A'", QByteArray(11, char(0xFF)) + "A", true},
        {"ten 0xFF", QByteArray(10, char(0xFF)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QuintReading empty = enc::Sample(1);
        empty.name = c.name;
        for (int version : {1, 2, 3}) {
            TKytralZorvan data;
            data.StoreRecord(enc::Record(empty, version), version, 0);
            // The rule holds for all three layout versions.
            EXPECT_EQ(data.RecordCount(), c.converted ? 1 : 0) << "version " << version;
        }
    }
}

TEST_F(ZorvanTest, BlockDumpTable)
{
    std::vector<QuintReading> readings = enc::Samples(6);
    QuintReading empty = readings[5];
    empty.name = enc::EmptySlotName();
    // Blocks of samples ('R') and configuration ('C') share receiver current
    // dumps with the records. A block holds 11 name bytes: the record's twelfth is zero.
    QuintReading longName = readings[0];
    longName.name = "ABCDEFGHIJKL";
    // Blocks of type 0x00, 'R' and 'C' and the empty slot are skipped, so only readings 0, 2 and 4
    // and the long name remain.
    const QByteArray dump = enc::Block(readings[0]) + enc::Block(readings[1], 0x00) + enc::Block(readings[2]) +
                            enc::Block(readings[3], 'R') + enc::Block(empty) + enc::Block(readings[4]) +
                            enc::Block(readings[5], 'C');

    data.DecodeRecords(dump + enc::Block(longName));
    // The 12-byte name keeps its first 11 bytes, since a block holds only 11 name bytes.
    EXPECT_EQ(Names(), (QList<QByteArray>{"L0", "L2", "L4", "ABCDEFGHIJK"}));
    // Record 1 is readings[2], because readings[1] was skipped.
    EXPECT_EQ(data.Record(1)->Rho, readings[2].rho);
    EXPECT_EQ(data.Record(1)->Kind, 3);
    // Block records take their date from the date word, converted as seconds since 1990.
    EXPECT_NEAR(data.Record(1)->DateTime, SecondsSince1990ToDateTime(int32_t(readings[2].dateWord)), 1e-9);

    const struct {
        const char* label;
        QByteArray bytes;
        QList<QByteArray> names;
    } cut[] = {
        {"last block ends after its head", dump + enc::Block(readings[5]).left(16), {"L0", "L2", "L4"}},
        {"last block ends inside its values", dump + enc::Block(readings[5]).left(275), {"L0", "L2", "L4"}},
        {"last block ends after its values", dump + enc::Block(readings[5]).left(276), {"L0", "L2", "L4", "L5"}},
        {"a block head cut short", enc::Block(readings[0]) + "U12", {"L0"}},
        {"empty", QByteArray(), {}},
        {"three bytes", QByteArray("U\x01\x02"), {}},
    };
    for (const auto& c : cut) {
        SCOPED_TRACE(c.label);
        // Each decode replaces the earlier records, so only the names of this case are listed.
        data.DecodeRecords(c.bytes);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(ZorvanTest, BlockDumpBeyondTheTableKeepsTheFirstAndWarnsOnce)
{
    // One reading over the limit, plus a further block, must still give a single warning.
    const QByteArray dump = enc::BlockDump(enc::Samples(TKytral::kMaxRecords + 1)) + enc::Block(enc::Sample(9));

    ui.Expect(QStringLiteral("64000 data points max kept"));
    data.DecodeRecords(dump);

    // Exactly kMaxRecords rows: the first ones are kept and the rest are dropped.
    EXPECT_EQ(data.RecordCount(), TKytral::kMaxRecords);
    EXPECT_EQ(data.Record(TKytral::kMaxRecords - 1)->Rho, enc::Sample(TKytral::kMaxRecords - 1).rho);
    EXPECT_TRUE(ui.AllAnswered());

    // Exactly full, then only blocks without a record: nothing was lost.
    data.DecodeRecords(enc::BlockDump(enc::Samples(TKytral::kMaxRecords)) + enc::Block(enc::Sample(0), 0));
    EXPECT_EQ(data.RecordCount(), TKytral::kMaxRecords);
}

TEST_F(ZorvanTest, QntTable)
{
    const std::vector<QuintReading> readings = enc::Samples(4);
    QByteArray badCheck = enc::QntFrame(readings[1], 2);
    // Flipping a bit in the last byte breaks the check word of frame 2, so that frame is dropped.
    badCheck[badCheck.size() - 1] = char(badCheck[badCheck.size() - 1] ^ 0x10);
    const QByteArray frames = enc::QntFrame(readings[0], 1) + badCheck + enc::QntFrame(readings[2], 3) +
                              enc::QntFrame(readings[3], 4);
    // The four 0xFF bytes (-1 as a record number) end the file.
    const QByteArray end = QByteArray::fromHex("ffffffff");
    const QByteArray full = enc::QntHeader(3) + frames + end;

    const struct {
        const char* label;
        QByteArray bytes;
        QString message;
        QList<QByteArray> names;
    } cases[] = {
        {"version 3", full, {}, {"L0", "L2", "L3"}},
        {"version 1 is read with the long layout", enc::QntHeader(1) + frames + end, {}, {"L0", "L2", "L3"}},
        {"version 2", enc::QntHeader(2) + frames, {}, {"L0", "L2", "L3"}},
        {"-1 ends the file", enc::QntHeader(3) + enc::QntFrame(readings[0], 1) + end + enc::QntFrame(readings[2], 3),
         {}, {"L0"}},
        {"cut inside a frame", full.left(8 + 284 * 3 + 100), {}, {"L0", "L2"}},
        {"cut inside a check word", full.left(8 + 284 * 3 + 282), {}, {"L0", "L2"}},
        {"cut inside a record number", full.left(8 + 284 * 4 + 2), {}, {"L0", "L2", "L3"}},
        {"header only", enc::QntHeader(3), {}, {}},
        {"version 2, size 224", enc::QntHeader(2, 224) + frames, ZorvanText::BadVersion, {}},
        {"version 0", enc::QntHeader(0) + frames, ZorvanText::BadVersion, {}},
        {"version 4", enc::QntHeader(4) + frames, ZorvanText::BadVersion, {}},
        {"three bytes", QByteArray("\x03\x00\x00", 3), ZorvanText::NoVersion, {}},
        {"six bytes", QByteArray("\x03\x00\x00\x00\x04\x01", 6), ZorvanText::NoSize, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.message.isEmpty())
            ui.Expect(c.message);
        // Remembering the count shows whether exactly one new message appeared.
        const std::size_t shown = ui.Shown().size();
        LoadQnt(c.bytes);
        EXPECT_EQ(Names(), c.names);
        if (!c.message.isEmpty()) {
            ASSERT_EQ(ui.Shown().size(), shown + 1);
            EXPECT_EQ(ui.Shown().back().text, c.message) << "the exact text, trailing blank kept";
        } else {
            EXPECT_EQ(ui.Shown().size(), shown);
            // The image is rebuilt from what was read.
            EXPECT_EQ(RowsOfImage(), c.names.size());
            // Byte 4 of the image holds the device type.
            EXPECT_EQ(uint8_t(data.FStream.Bytes().at(4)), DeviceType::Zorvan);
        }
        for (int row = 0; row < data.RecordCount(); ++row)
            EXPECT_EQ(data.Record(row)->Kind, 3);
    }
}

TEST_F(ZorvanTest, QntResynchronisesFourBytesOn)
{
    // A frame whose record is shortened by 8 bytes: its check fails, and the
    // next frame starts 276 bytes after it, a multiple of 4.
    const std::vector<QuintReading> readings = enc::Samples(3);
    QByteArray shortened = enc::QntFrame(readings[1], 2);
    // Removing 8 bytes at offset 100 shortens the record, and the loader finds the next frame 4
    // bytes at a time.
    shortened.remove(100, 8);
    LoadQnt(enc::QntHeader() + enc::QntFrame(readings[0], 1) + shortened + enc::QntFrame(readings[2], 3));

    EXPECT_EQ(Names(), (QList<QByteArray>{"L0", "L2"}));
    // The second record is readings[2], picked up after resynchronising.
    EXPECT_EQ(data.Record(1)->Rho, readings[2].rho);
}

TEST_F(ZorvanTest, QntBeyondTheTableKeepsTheFirstAndWarnsOnce)
{
    // Two readings over the limit; the warning is still expected once.
    const std::vector<QuintReading> readings = enc::Samples(TKytral::kMaxRecords + 2);
    ui.Expect(QStringLiteral("64000 data points max kept"));
    LoadQnt(enc::QntFile(readings));

    EXPECT_EQ(data.RecordCount(), TKytral::kMaxRecords);
    // The rebuilt image holds the same capped number of rows.
    EXPECT_EQ(RowsOfImage(), TKytral::kMaxRecords);
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(ZorvanTest, ReadingAgainReplacesTheRecords)
{
    data.DecodeRecords(enc::BlockDump(enc::Samples(5)));
    // Each read replaces the records whatever the source: five block records give way to one
    // ".qnt" record, then to two block records.
    LoadQnt(enc::QntFile({enc::Sample(8)}));
    EXPECT_EQ(Names(), (QList<QByteArray>{"L8"}));
    data.DecodeRecords(enc::BlockDump({enc::Sample(3), enc::Sample(4)}));
    EXPECT_EQ(Names(), (QList<QByteArray>{"L3", "L4"}));
}

TEST(ZorvanDataSet, IsTheCurrentGenerationFamily)
{
    TKytralZorvan data;
    // A fresh data set is Zorvan, has IP windows and holds no records.
    EXPECT_EQ(data.FDeviceType, DeviceType::Zorvan);
    EXPECT_EQ(data.FHasIpWindows, 1);
    EXPECT_EQ(data.RecordCount(), 0);
}
