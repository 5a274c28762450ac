/*
 * Tests the behaviour shared by the three stored-record families TTavik6, TTavik6_20 and
 * TKytralV9, then rules of the receivers and of V9 alone. Each family keeps an image in FStream: a
 * fixed header, an optional Cole-Cole block, then fixed-size stores. LoadFromStream parses the
 * image into records and SaveToStream writes them back, so most tests append stores, load, edit,
 * save, and then inspect the records or the raw bytes through StoredAt. The shared tests loop over
 * kFamilies, whose rows give each family's factory, store builder, banner and spacing offset.
 */
#include "common/PackedDate.h"
#include "download/TKytralV9.h"
#include "download/TTavik6.h"
#include "platform/DateTime.h"
#include "tests/download/ReceiverStores.h"
#include "tests/support/KeepList.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Marks every record kept with AllKept and returns the lines ReportRecords writes.
QStringList Report(TKytral& data)
{
    QStringList out;
    data.ReportRecords(out, AllKept(data.RecordCount()), {}, nullptr);
    return out;
}

template <typename Record>
const Record& StoredAt(const TKytral& data, int k, int recordSize)
{
    // Stores begin after the header and, only when the version word says so, the Cole-Cole block;
    // store k then lies k x recordSize bytes further on and is read in place.
    const qint64 head = TKytral::kHeaderSize +
                        (DataFileVersion::HasColeColeBlock(data.FVersion) ? TKytral::kColeColeBlockSize : 0);
    return *reinterpret_cast<const Record*>(data.FStream.Data() + head + qint64(k) * recordSize);
}

// ---- What every class does the same way, one row per class ----

struct FamilyCase {
    const char* name;
    // Makes a fresh, empty data set of the family.
    std::function<std::unique_ptr<StoredRecordFamily>()> create;
    // A store of the class: array code, spacing values, Vp, In.
    std::function<QByteArray(int code, std::initializer_list<float> g)> store;
    const char* banner;  // first line after the header text, "" for none
    int spacingOffset;   // of G0 .. G3 in the stored record
};

// TKytralV9 has no banner, so its empty report is the comment line alone.
const FamilyCase kFamilies[] = {
    {"TTavik6", [] { return std::make_unique<TTavik6>(); },
     [](int code, std::initializer_list<float> g) { return BytesOf(StoreOf<TTavik6Record>(code, g)); },
     "     *     TAVIK 6       *", 46},
    {"TTavik6_20", [] { return std::make_unique<TTavik6_20>(); },
     [](int code, std::initializer_list<float> g) { return BytesOf(StoreOf<TTavik6_20Record>(code, g)); },
     "     *     TAVIK 6  - 20 *", 58},
    {"TKytralV9", [] { return std::make_unique<TKytralV9>(); },
     [](int code, std::initializer_list<float> g) { return BytesOf(StoreOf<TKytralV9Record>(code, g)); }, "", 26},
};

TEST(ReceiverFamilies, AFreshDataSetHoldsNoStore)
{
    for (const auto& c : kFamilies) {
        auto data = c.create();
        // A new image is the header alone; its report is the comment text, followed for the
        // receivers by the banner, a rule and a blank line.
        EXPECT_EQ(data->FStream.Size(), TKytral::kHeaderSize) << c.name;
        data->LoadFromStream();
        EXPECT_EQ(data->RecordCount(), 0) << c.name;
        const QStringList report = Report(*data);
        QStringList expected{data->CommentText()};
        if (*c.banner)
            expected << c.banner << "     *===================*" << "";
        EXPECT_EQ(report, expected) << c.name;
    }
}

TEST(ReceiverFamilies, PolePoleSpacingSurvivesLoadAndSave)
{
    for (const auto& c : kFamilies) {
        auto data = c.create();
        // Pole-pole (code 2) with spacings 1.5, 2.5, 3.5 and 4.5 loads as xA 1.5, yA 2.5, xN 3.5,
        // xM 4.5 and xB 6.0.
        const QByteArray store = c.store(2, {1.5f, 2.5f, 3.5f, 4.5f});
        data->AppendStoredRecord(store.constData());
        data->LoadFromStream();
        const TQuintMesure& r = *data->Record(0);
        EXPECT_EQ(+(r.xA), 1.5f) << c.name;
        EXPECT_EQ(+(r.xB), 6.0f) << c.name;
        EXPECT_EQ(+(r.xM), 4.5f) << c.name;
        EXPECT_EQ(+(r.xN), 3.5f) << c.name;
        EXPECT_EQ(+(r.yA), 2.5f) << c.name;
        data->SaveToStream(2, false, 0, 0);
        // Only the 16 bytes of G0 to G3 are compared, so the four floats must come back bit for
        // bit after a load and a save.
        EXPECT_EQ(data->FStream.Bytes().mid(TKytral::kHeaderSize + c.spacingOffset, 16),
                  store.mid(c.spacingOffset, 16))
            << c.name;
    }
}

TEST(ReceiverFamilies, KeptOnlyLeavesOutTheIgnoredRecords)
{
    for (const auto& c : kFamilies) {
        auto data = c.create();
        for (int code : {0, 1, 2, 3})
            data->AppendStoredRecord(c.store(code, {float(code)}).constData());
        data->LoadFromStream();
        // Kept-only true drops rows 1 and 3 from the image, leaving codes 0 and 2.
        data->SetRowKept(1, false);
        data->SetRowKept(3, false);
        data->SaveToStream(2, true, 0, 0);
        data->LoadFromStream();
        ASSERT_EQ(data->RecordCount(), 2) << c.name;
        EXPECT_EQ(data->Record(0)->ElArray, 0) << c.name;
        EXPECT_EQ(data->Record(1)->ElArray, 2) << c.name;

        // With kept-only false the unkept row stays in the image and reloads with Ignored set to
        // 1.
        data->SetRowKept(1, false);
        data->SaveToStream(2, false, 0, 0);
        data->LoadFromStream();
        ASSERT_EQ(data->RecordCount(), 2) << c.name;
        EXPECT_EQ(data->Record(1)->Ignored, 1) << c.name;
    }
}

TEST(ReceiverFamilies, TheColeColeBlockIsWrittenAndSkipped)
{
    for (const auto& c : kFamilies) {
        auto data = c.create();
        data->AppendStoredRecord(c.store(8, {}).constData());
        data->AppendStoredRecord(c.store(9, {7}).constData());
        data->LoadFromStream();
        // Setting the flag and one FColeCole entry asks for the block; saving puts it between the
        // header and the stores and sets the version word checked below.
        data->FHasColeCole = 1;
        data->FColeCole[1] = {0.5f, 20.0f, 0.1f};
        data->SaveToStream(2, false, 0, 0);
        EXPECT_EQ(data->FVersion, 0x80000003u) << c.name;
        EXPECT_EQ(data->FStream.Size(), TKytral::kHeaderSize + TKytral::kColeColeBlockSize + 2 * data->StoredRecordSize())
            << c.name;

        // A second data set given the same bytes must skip the block to find both stores, and
        // reads back the block's M, the flag and the same report.
        auto reread = c.create();
        reread->FStream.Assign(data->FStream.Bytes());
        reread->LoadFromStream();
        ASSERT_EQ(reread->RecordCount(), 2) << c.name;
        EXPECT_EQ(reread->Record(1)->ElArray, 9) << c.name;
        EXPECT_EQ(reread->Record(1)->xA, 7.0f) << c.name;
        EXPECT_EQ(reread->FColeCole[1].M, 20.0f) << c.name;
        EXPECT_EQ(reread->FHasColeCole, 1) << c.name;
        EXPECT_EQ(Report(*reread), Report(*data)) << c.name;
        EXPECT_TRUE(Report(*reread).join('\n').contains(QStringLiteral("Hole surf."))) << c.name;
    }
}

// The header-only rewrite must not leave a version word that names a block
// layout the image does not have.
TEST(ReceiverFamilies, HeaderRewriteKeepsTheImageReadable)
{
    for (const auto& c : kFamilies) {
        auto data = c.create();
        data->AppendStoredRecord(c.store(9, {7}).constData());
        data->LoadFromStream();
        // Mode 1 saves only the header, yet the version now names the block and the store still
        // loads at xA 7, so the image has gained the block.
        data->FHasColeCole = 1;  // computed, not yet in the image
        data->SetCommentText(QStringLiteral("first"));
        data->SaveToStream(1, false, 0, 0);
        EXPECT_EQ(data->FVersion, 0x80000003u) << c.name;
        data->LoadFromStream();
        ASSERT_EQ(data->RecordCount(), 1) << c.name;
        EXPECT_EQ(data->Record(0)->xA, 7.0f) << c.name;

        // The size is taken after the block is in the image, to show that the next header rewrite
        // adds nothing.
        const qint64 size = data->FStream.Size();
        data->SetCommentText(QStringLiteral("second"));
        data->SaveToStream(1, false, 0, 0);  // the image has the block now: in place
        EXPECT_EQ(data->FStream.Size(), size) << c.name;
        EXPECT_EQ(data->FVersion, 0x80000003u) << c.name;
        data->LoadFromStream();
        EXPECT_EQ(data->CommentText(), QStringLiteral("second")) << c.name;
        EXPECT_EQ(data->Record(0)->xA, 7.0f) << c.name;
    }
}

TEST(ReceiverFamilies, MoreThan64000StoresKeepTheFirst64000WithOneWarning)
{
    for (const auto& c : kFamilies) {
        ScriptedInteraction ui;
        ui.Expect(QStringLiteral("64000 data points max kept"));
        auto data = c.create();
        data->SetServices({&ui, nullptr, nullptr});
        // The image is built by hand from the header and kMaxRecords + 1 copies of one store, so
        // LoadFromStream alone meets the limit.
        QByteArray image = data->FStream.Bytes();
        const QByteArray store = c.store(0, {0, 10, 5});
        for (int i = 0; i < TKytral::kMaxRecords + 1; ++i)
            image += store;
        data->FStream.Assign(image);
        data->LoadFromStream();
        EXPECT_EQ(data->RecordCount(), TKytral::kMaxRecords) << c.name;
        EXPECT_TRUE(ui.AllAnswered()) << c.name;
    }
}

TEST(ReceiverFamilies, NativeRecordsOnceTheDeviceTypeIs9)
{
    for (const auto& c : kFamilies) {
        auto data = c.create();
        data->AppendStoredRecord(c.store(0, {0, 10, 5}).constData());
        data->LoadFromStream();
        // Once the device type is Vorlex, saving writes native records in place of the family's
        // stores, and the reloaded record has no stored bytes of its own.
        data->FDeviceType = DeviceType::Vorlex;
        data->SaveToStream(2, false, 0, 0);
        EXPECT_EQ(data->FStream.Size(), TKytral::kHeaderSize + 248) << c.name;
        data->LoadFromStream();
        EXPECT_EQ(data->RecordCount(), 1) << c.name;
        EXPECT_FALSE(data->StoredBytes().Has(0)) << c.name;
    }
}

// ---- Receivers ----

TEST(ReceiverFamilies, DeviationIsTruncatedTenthsOnTheReceivers)
{
    TTavik6 data;
    data.AppendStoredRecord(BytesOf(StoreOf<TTavik6Record>(0, {0, 10, 5})).constData());
    data.LoadFromStream();
    // Dev is saved as truncated tenths, so 1.25 becomes 12 and reloads as 1.2, while RsCheck 0.459
    // is saved as 45.
    data.Record(0)->Dev = 1.25f;
    data.Record(0)->RsCheck = 0.459f;
    data.SaveToStream(2, false, 0, 0);
    EXPECT_EQ(+(StoredAt<TTavik6Record>(data, 0, TTavik6::kRecordSize).Frame.E), 12);
    EXPECT_EQ(+(StoredAt<TTavik6Record>(data, 0, TTavik6::kRecordSize).Frame.Rs), 45);
    data.LoadFromStream();
    EXPECT_FLOAT_EQ(data.Record(0)->Dev, 1.2f);

    // An unchanged deviation keeps its stored tenths: 0.7 x 10 is 6.9999... in
    // single precision.
    auto seven = StoreOf<TTavik6Record>(0, {0, 10, 5});
    seven.Frame.E = 7;
    seven.Frame.Rs = 29;
    TTavik6 again;
    again.AppendStoredRecord(&seven);
    again.LoadFromStream();
    again.SaveToStream(2, false, 0, 0);
    EXPECT_EQ(+(StoredAt<TTavik6Record>(again, 0, TTavik6::kRecordSize).Frame.E), 7);
    EXPECT_EQ(+(StoredAt<TTavik6Record>(again, 0, TTavik6::kRecordSize).Frame.Rs), 29);
}

TEST(ReceiverFamilies, ValuesBeyondAFieldAreHeldAtItsEnds)
{
    TTavik6 data;
    data.AppendStoredRecord(BytesOf(StoreOf<TTavik6Record>(0, {0, 10, 5})).constData());
    data.LoadFromStream();
    // Out-of-range values are clamped: Dev 1e9 becomes 32767, Time -1e9 becomes -32768, and a NaN
    // Sp is written as 0.
    data.Record(0)->Dev = 1e9f;
    data.Record(0)->Time = -1e9f;
    data.Record(0)->Sp = std::numeric_limits<float>::quiet_NaN();
    data.SaveToStream(2, false, 0, 0);
    const TTavik6Record& s = StoredAt<TTavik6Record>(data, 0, TTavik6::kRecordSize);
    EXPECT_EQ(+(s.Frame.E), 32767);
    EXPECT_EQ(+(s.Frame.Time), -32768);
    EXPECT_EQ(+(s.Frame.Sp), 0);
}

// Packed 0 in store 2 of 5: an empty date, not the end of the load.
TEST(ReceiverFamilies, AnEmptyStoreDateDoesNotStopTheLoad)
{
    const double when = DateTime::Encode({2020, 8, 20, 13, 45, 0, 0});
    TTavik6 data;
    for (int i = 0; i < 5; ++i) {
        auto r = StoreOf<TTavik6Record>(0, {float(i)});
        // Store 1 gets packed date 0 and the others are one minute (1/1440 day) apart, so a load
        // that stopped at 0 would leave fewer than 5 records.
        r.Frame.Date = i == 1 ? 0u : DateTimeToPackedDate(when + i / 1440.0);
        data.AppendStoredRecord(&r);
    }
    data.LoadFromStream();
    ASSERT_EQ(data.RecordCount(), 5);
    EXPECT_EQ(data.Record(1)->DateTime, 0.0);
    EXPECT_NEAR(data.Record(4)->DateTime, when + 4 / 1440.0, 1e-9);

    // The empty date is written back as 0, not as an encoded date.
    data.SaveToStream(2, false, 0, 0);
    EXPECT_EQ(+(StoredAt<TTavik6Record>(data, 1, TTavik6::kRecordSize).Frame.Date), 0u);
    data.LoadFromStream();
    EXPECT_NEAR(data.Record(4)->DateTime, when + 4 / 1440.0, 1e-9);
}

// ---- Each record's own stored bytes ----

TTavik6Record Unmapped(int code, int16_t cycles, int16_t f, int8_t domain, int16_t raw)
{
    // Fills the fields that ExpectOwnBytes compares, sets G0 to the array code and clears the
    // store flag.
    auto r = StoreOf<TTavik6Record>(code, {float(code)});
    r.Frame.Cycles = cycles;
    r.Frame.F = f;
    r.Frame.Domain = domain;
    r.Frame.Raw[0] = raw;
    r.Frame.StoreFlag = 0;
    return r;
}

void ExpectOwnBytes(const TTavik6& data, int k, const TTavik6Record& expected)
{
    const TTavik6Record& s = StoredAt<TTavik6Record>(data, k, TTavik6::kRecordSize);
    EXPECT_EQ(+(s.Frame.Cycles), +(expected.Frame.Cycles)) << k;
    EXPECT_EQ(+(s.Frame.F), +(expected.Frame.F)) << k;
    EXPECT_EQ(+(s.Frame.Domain), +(expected.Frame.Domain)) << k;
    EXPECT_EQ(+(s.Frame.Raw[0]), +(expected.Frame.Raw[0])) << k;
}

TEST(ReceiverOwnBytes, EachStoreKeepsItsOwnAfterSortAndDuplicateRemoval)
{
    const TTavik6Record time = Unmapped(0, 7, 0, 0, 250);
    const TTavik6Record frequency = Unmapped(8, 3, 1250, 2, 0);
    const TTavik6Record repeat = Unmapped(8, 9, 4000, 1, 0);

    TTavik6 data;
    for (const auto* r : {&time, &frequency, &repeat})
        data.AppendStoredRecord(r);
    data.LoadFromStream();
    data.Record(2)->Dev = 0.5f;
    data.Record(1)->Dev = 0.9f;  // the repeat measured better

    // After sorting, the stores are saved in the order frequency, repeat, time, and each still
    // carries its own cycles, F, domain and raw bytes.
    data.SortByColumn(1 + 1, false);  // by xA, descending: the hole stores first
    data.SaveToStream(2, false, 0, 0);
    ExpectOwnBytes(data, 0, frequency);
    ExpectOwnBytes(data, 1, repeat);
    ExpectOwnBytes(data, 2, time);

    data.LoadFromStream();
    // frequency and repeat share code 8, and duplicate removal keeps the repeat, whose deviation
    // is 0.5 against 0.9, together with its own bytes.
    data.RemoveDuplicatesAuto(AllKept(3));
    data.SaveToStream(2, true, 0, 0);
    data.LoadFromStream();
    ASSERT_EQ(data.RecordCount(), 2);
    ExpectOwnBytes(data, 0, repeat);
    ExpectOwnBytes(data, 1, time);
}

TEST(ReceiverOwnBytes, ARecordMadeByProcessingWritesZeros)
{
    TTavik6 data;
    const TTavik6Record own = Unmapped(0, 7, 1250, 2, 250);
    data.AppendStoredRecord(&own);
    data.LoadFromStream();
    // AppendRecord makes a record with no stored bytes behind it; those fields are saved as zeros,
    // while Rho and the array code come from the record.
    TQuintMesure* made = data.AppendRecord();
    made->ElArray = 8;
    made->Rho = 12.5f;
    data.SaveToStream(2, false, 0, 0);
    ExpectOwnBytes(data, 0, own);
    ExpectOwnBytes(data, 1, Unmapped(0, 0, 0, 0, 0));
    EXPECT_EQ(+(StoredAt<TTavik6Record>(data, 1, TTavik6::kRecordSize).Rho), 12.5f);
    EXPECT_EQ(+(StoredAt<TTavik6Record>(data, 1, TTavik6::kRecordSize).Frame.Array), 8);
}

TEST(ReceiverOwnBytes, TheV9StoresKeepTheirFlagAndRawValues)
{
    auto a = StoreOf<TKytralV9Record>(0, {0, 10, 5});
    a.Frame.Raw[2] = 77;
    a.Frame.Unused1 = 5;
    auto b = StoreOf<TKytralV9Record>(1, {0, 10, 5});
    b.Frame.StoreFlag = 0;
    TKytralV9 data;
    data.AppendStoredRecord(&a);
    data.AppendStoredRecord(&b);
    data.LoadFromStream();
    // The sort swaps the two stores, and the checks show b's zero flag and a's raw value and
    // Unused1 moving with their records.
    data.SortByColumn(1, false);  // by array name: "Pole Dipole" before "Dipole Dipole"
    data.SaveToStream(2, false, 0, 0);
    EXPECT_EQ(+(StoredAt<TKytralV9Record>(data, 0, TKytralV9::kRecordSize).Frame.StoreFlag), 0);
    EXPECT_EQ(+(StoredAt<TKytralV9Record>(data, 1, TKytralV9::kRecordSize).Frame.Raw[2]), 77);
    EXPECT_EQ(+(StoredAt<TKytralV9Record>(data, 1, TKytralV9::kRecordSize).Frame.Unused1), 5);
}

// ---- V9 ----

TEST(KytralV9, DelayChoosesTheDomainAndTheReportLines)
{
    auto rx = StoreOf<TKytralV9Record>(0, {0, 10, 5});
    rx.Frame.Domain = 0;
    rx.Frame.MD = 80;
    rx.Frame.Q = 25;
    // tx differs from rx only in MD 0; Q 25 loads as Dev 25 but is reported as 2.5 mV/V.
    auto tx = rx;
    tx.Frame.MD = 0;
    TKytralV9 data;
    data.AppendStoredRecord(&rx);
    data.AppendStoredRecord(&tx);
    data.LoadFromStream();
    EXPECT_EQ(data.Record(0)->Mdly, 80.0f);
    EXPECT_EQ(data.Record(0)->Dev, 25.0f);
    data.SaveToStream(2, false, 0, 0);
    data.LoadFromStream();
    EXPECT_EQ(data.Record(0)->Mdly, 80.0f);

    const QStringList report = Report(data);
    EXPECT_TRUE(report[1].startsWith(QStringLiteral("#1   Rx only time domain"))) << report[1].toStdString();
    EXPECT_TRUE(report[5].startsWith(QStringLiteral("   M="))) << report[5].toStdString();
    EXPECT_TRUE(report[8].startsWith(QStringLiteral("#2   Tx only time domain"))) << report[8].toStdString();
    EXPECT_TRUE(report[11].endsWith(QStringLiteral("Q=    2.5mV/V"))) << report[11].toStdString();
    EXPECT_TRUE(report[12].startsWith(QStringLiteral("  Vp="))) << report[12].toStdString();
}

TEST(KytralV9, RawTransferFramesBecomeStoredRecords)
{
    // 600 bytes: ten frames and 20 bytes more; frames 2, 5 and 9 hold no
    // store; frames 7 and 8 have array codes that the meters do not measure.
    QByteArray raw;
    for (int i = 0; i < 10; ++i) {
        // Frame i carries Time i, and every frame except 2, 5 and 9 has flag i + 1, so the Times
        // that remain show which frames were kept; (600 - 20) / 10 gives the frame size.
        auto frame = StoreOf<TKytralV9Record>(i == 7 ? 40 : i == 8 ? 12 : 0, {0, 10, 5});
        frame.Frame.StoreFlag = (i == 2 || i == 5 || i == 9) ? 0 : int16_t(i + 1);
        frame.Frame.Time = int16_t(i);
        raw += BytesOf(frame).left(TKytralV9::kFrameSize);
    }
    raw += QByteArray(20, 'x');
    ASSERT_EQ(raw.size(), 600);

    MemoryStream file;
    file.Assign(raw);
    TKytralV9 data;
    // LoadRawDump keeps the seven flagged frames, codes 40 and 12 among them, and drops the 20
    // trailing bytes that make no whole frame.
    data.LoadRawDump(file);
    data.LoadFromStream();
    ASSERT_EQ(data.RecordCount(), 7);
    const int times[7] = {0, 1, 3, 4, 6, 7, 8};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(data.Record(k)->Time, float(times[k])) << k;
    EXPECT_NEAR(data.Record(0)->Rho, 3769.91f, 0.05f);
    EXPECT_EQ(data.Record(5)->ElArray, 40);  // kept, with no resistivity
    EXPECT_EQ(data.Record(5)->Rho, 0.0f);

    // Names and labels of codes without a line in their tables.
    const QStringList report = Report(data);
    // A code without a table line prints its four spacings under "?" labels, here 0, 10, 5 and 0.
    const QString unknownLabels = QStringLiteral("?=    0.0 m   ?=   10.0 m   ?=    5.0 m   ?=    0.0 m");
    for (const char* name : {"Mixed / non conventional", "Water floating nodes"}) {
        const qsizetype line = report.indexOf(QString::fromLatin1(name));
        ASSERT_GT(line, 0) << name;
        EXPECT_EQ(report[line + 1], unknownLabels) << name;
    }
}

}  // namespace
