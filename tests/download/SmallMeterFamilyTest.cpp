/*
 * Checks, for both small meters at once, how their stored records become TQuintMesure rows and how
 * rows are written back. Each test builds a byte image from a head and zero-filled stored records,
 * then loads it through FStream and LoadFromStream. It then reads the rows, or saves with
 * SaveToStream and reads record i at kHeaderSize plus i times the record size, or collects
 * ReportRecords text. Both the meter's short head and the data file's whole head load. Later tests
 * cover sorting, duplicate removal and merging carrying each record's uninterpreted bytes along,
 * golden report texts and the class registry.
 */
#include "download/TKytralTiko.h"
#include "download/TTiko1_1.h"

#include "download/InstrumentFamilies.h"
#include "download/SmallMeterClasses.h"
#include "mainwindow/DataFileCommands.h"
#include "common/DataFileKinds.h"
#include "mainwindow/DataFileMerge.h"
#include "tests/download/InstrumentImages.h"
#include "tests/support/KeepList.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Zeroes the whole record first, so padding and every unset field compare equal in memcmp and byte
// checks; the three codes are narrowed to uint8_t.
template <typename TStored>
TStored Stored(int arrayCode, int timeCode, int domain, float sp = 0, float rho = 0)
{
    TStored stored;
    std::memset(&stored, 0, sizeof stored);
    stored.ArrayCode = uint8_t(arrayCode);
    stored.TimeCode = uint8_t(timeCode);
    stored.Domain = uint8_t(domain);
    stored.Sp = sp;
    stored.Rho = rho;
    return stored;
}

// Mirrors opening a file: the image becomes the stream's contents and LoadFromStream builds the
// rows from it. Rows already in data are replaced, which the tests that reload the same object
// rely on.
template <typename TData>
void Load(TData& data, const QByteArray& image)
{
    data.FStream.Assign(image);
    data.LoadFromStream();
}

// Both meters run every test of the design.
template <typename TData>
class SmallMeterTest : public ::testing::Test {
public:
    using TStored = std::remove_cvref_t<decltype(std::declval<TData>().StoredRecordOf(0))>;
    // Size of the meter's own record layout; a saved meter file places record i at kHeaderSize + i
    // * kSize, which Written relies on.
    static constexpr int kSize = int(sizeof(TStored));
    // Chooses which meter head MeterImage writes, so each typed instance gets the head of its own
    // data class.
    static constexpr TDeviceType kDeviceType = std::is_same_v<TData, TKytralTiko> ? DeviceType::Tiko : DeviceType::Tiko1_1;

    // Puts the given head, meter or data-file, first and appends each record's raw bytes with
    // nothing between them.
    static QByteArray Image(const std::vector<TStored>& records, const QByteArray& head)
    {
        QByteArray image = head;
        for (const TStored& stored : records)
            image += BytesOf(stored);
        return image;
    }
    // Builds what a meter sends: the short meter head followed by the records.
    static QByteArray MeterImage(const std::vector<TStored>& records)
    {
        return Image(records, MeterHead(kDeviceType));
    }
    // Valid only after SaveToStream has written the whole head, because the offset assumes
    // kHeaderSize bytes before the first record.
    static TStored Written(const TData& data, int index)
    {
        TStored stored;
        std::memcpy(&stored, data.FStream.Data() + TKytral::kHeaderSize + index * kSize, sizeof stored);
        return stored;
    }
};

using Meters = ::testing::Types<TKytralTiko, TTiko1_1>;
TYPED_TEST_SUITE(SmallMeterTest, Meters);

TYPED_TEST(SmallMeterTest, StoredRecordsBecomeRowsWithTheMetersFields)
{
    using TStored = typename TestFixture::TStored;
    TStored stored = Stored<TStored>(4, 0, 1, -2.5f, 321.0f);
    stored.Ignored = 1;
    stored.P[0] = 10;
    stored.P[1] = 2;
    stored.P[2] = 3.5f;
    stored.P[3] = 7;
    stored.Vp = 11;
    stored.In = 12;
    stored.M = 13;
    stored.Q = 1.5f;
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    Load(data, this->MeterImage({stored, Stored<TStored>(0, 255, 0)}));
    ASSERT_EQ(data.RecordCount(), 2);
    const TQuintMesure& r = *data.Record(0);
    EXPECT_EQ(r.ElArray, 4);
    // Time code 0 reads as 1000 ms and code 255 in the second record as 256000: the loader gives
    // (code + 1) seconds.
    EXPECT_EQ(r.Time, 1000.0f);
    // Domain 1 loads as Mdly 160, domain 0 of the second record as Mdly 0.
    EXPECT_EQ(r.Mdly, 160.0f);
    // The four P values map in order to xA, xB, xM and xN; Q maps to Dev below.
    EXPECT_EQ(r.xA, 10.0f);
    EXPECT_EQ(r.xB, 2.0f);
    EXPECT_EQ(r.xM, 3.5f);
    EXPECT_EQ(r.xN, 7.0f);
    EXPECT_EQ(r.Sp, -2.5f);
    EXPECT_EQ(r.Vp, 11.0f);
    EXPECT_EQ(r.In, 12.0f);
    EXPECT_EQ(r.Rho, 321.0f);
    EXPECT_EQ(r.M, 13.0f);
    EXPECT_EQ(r.Dev, 1.5f);
    // Ignored comes from the stored byte; a row from the meter has HasXyz 0 and Kind 0.
    EXPECT_EQ(r.Ignored, 1);
    EXPECT_EQ(r.HasXyz, 0);
    EXPECT_EQ(r.Kind, 0);
    EXPECT_EQ(data.Record(1)->Time, 256000.0f);
    EXPECT_EQ(data.Record(1)->Mdly, 0.0f);
}

TYPED_TEST(SmallMeterTest, TimeAndDelayAreWrittenAsCodes)
{
    using TStored = typename TestFixture::TStored;
    struct Case {
        float time;
        float mdly;
        int timeCode;
        int domain;
        float timeReadBack;
    };
    // Each case gives the in-memory Time and Mdly, the code and domain expected in the saved
    // bytes, and the Time a reload gives. Codes follow Time/1000 - 1, cut toward zero and taken as
    // a byte. So 2999 gives 1, 500 gives 0 and reads back as 1000, 0 gives 255 and reads back as
    // 256000, and -1000 gives 254. 1e30 and NaN both end at code 0. Only the exact 160 sets domain
    // 1; 160.5 and 159.99 give 0.
    const Case cases[]{
        {2000, 160, 1, 1, 2000},     {500, 160.5f, 0, 0, 1000},  {0, 0, 255, 0, 256000},
        {2999, 0, 1, 0, 2000},       {-1000, 0, 254, 0, 255000}, {1e30f, 0, 0, 0, 1000},
        {std::numeric_limits<float>::quiet_NaN(), 159.99f, 0, 0, 1000},
    };
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    for (const Case& c : cases) {
        // Rows are appended in memory, so every code comes only from Time and Mdly at save time.
        TQuintMesure* r = data.AppendRecord();
        r->Time = c.time;
        r->Mdly = c.mdly;
    }
    // Mode 2 with keptOnly false and first and last 0 writes the whole head and every row.
    data.SaveToStream(2, false, 0, 0);
    auto rereadOwner = std::make_unique<TypeParam>();
    TypeParam& reread = *rereadOwner;
    // A separate object reloads the saved bytes, so the read-back Time shows how the written code
    // decodes, not the in-memory value.
    Load(reread, data.FStream.Bytes());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].time);
        const TStored stored = this->Written(data, i);
        EXPECT_EQ(stored.TimeCode, cases[i].timeCode);
        EXPECT_EQ(stored.Domain, cases[i].domain);
        EXPECT_EQ(reread.Record(i)->Time, cases[i].timeReadBack);
    }
}

TYPED_TEST(SmallMeterTest, SaveWritesTheWholeHeadAndTheRowsAsStoredRecords)
{
    using TStored = typename TestFixture::TStored;
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    Load(data, this->MeterImage({Stored<TStored>(2, 3, 1, 5.0f, 50.0f), Stored<TStored>(7, 9, 0, 6.0f, 60.0f)}));
    // The comment lives in the whole head, so the expected image is built with DataFileHead
    // carrying the same text.
    data.SetCommentText(QStringLiteral("Line 4"));
    data.SaveToStream(2, false, 0, 0);
    // Loaded from the short meter head, yet after a mode 2 save the file holds the whole head plus
    // both records.
    ASSERT_EQ(data.FStream.Size(), TKytral::kHeaderSize + 2 * this->kSize);
    const QByteArray expected = this->Image({Stored<TStored>(2, 3, 1, 5.0f, 50.0f), Stored<TStored>(7, 9, 0, 6.0f, 60.0f)},
                                            DataFileHead(data.FDeviceType, "Line 4"));
    // Byte equality shows the loaded codes and fields are written back unchanged.
    EXPECT_EQ(data.FStream.Bytes(), expected);
}

TYPED_TEST(SmallMeterTest, KeptOnlyAndSlotRangeChooseTheStoredRecords)
{
    using TStored = typename TestFixture::TStored;
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    Load(data, this->MeterImage({Stored<TStored>(0, 0, 0, 1), Stored<TStored>(0, 0, 0, 2), Stored<TStored>(0, 0, 0, 3),
                                 Stored<TStored>(0, 0, 0, 4)}));
    // Row 1, with Sp 2, is marked not kept but stays in the data set.
    data.SetRowKept(1, false);
    struct Case {
        bool keptOnly;
        int first, last;
        std::vector<float> sp;
    };
    // first and last act as a zero-based half-open row range. 1 to 3 writes rows 1 and 2 (Sp 2 and
    // 3), 3 to 99999 is cut at the end, -5 to 1 starts at row 0, and 0 to 0 selects every row.
    // With keptOnly, unkept row 1 is dropped inside the range too, so 1 to 3 writes only Sp 3.
    for (const Case& c : {Case{true, 0, 0, {1, 3, 4}}, Case{false, 1, 3, {2, 3}}, Case{true, 1, 3, {3}},
                          Case{false, 3, 99999, {4}}, Case{false, -5, 1, {1}}}) {
        data.SaveToStream(2, c.keptOnly, c.first, c.last);
        // The stream shrinks to exactly the chosen records, so no bytes from an earlier, longer
        // save remain.
        ASSERT_EQ(data.FStream.Size(), TKytral::kHeaderSize + qint64(c.sp.size()) * this->kSize);
        for (std::size_t i = 0; i < c.sp.size(); ++i)
            EXPECT_EQ(float(this->Written(data, int(i)).Sp), c.sp[i]);
    }
    // Saving every row again, the unkept row carries Ignored 1 in its stored bytes, which is how
    // the kept flag survives a reload.
    data.SaveToStream(2, false, 0, 0);
    EXPECT_EQ(this->Written(data, 1).Ignored, 1);
}

// The meters send the short head; the first record follows it at byte 5.
TYPED_TEST(SmallMeterTest, MeterTransferOfOneRecordMakesADataFileThatReopens)
{
    using TStored = typename TestFixture::TStored;
    // PlanFinishDownload gets one record's size as the least: a transfer holding one record is to
    // be written, one holding only the 5-byte head is not.
    const int least = this->kSize;
    const QByteArray transfer = this->MeterImage({Stored<TStored>(1, 2, 1, 9.0f, 90.0f)});
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    Load(data, transfer);
    ASSERT_EQ(data.RecordCount(), 1);
    EXPECT_TRUE(PlanFinishDownload(data.RecordCount(), data.FStream.Size(), least, 0).writeData);

    auto headOnlyOwner = std::make_unique<TypeParam>();
    TypeParam& headOnly = *headOnlyOwner;
    // Only the first 5 bytes: the short head alone loads with no rows.
    Load(headOnly, transfer.left(5));
    EXPECT_EQ(headOnly.RecordCount(), 0);
    EXPECT_FALSE(PlanFinishDownload(headOnly.RecordCount(), headOnly.FStream.Size(), least, 0).writeData);

    data.SaveToStream(2, false, 0, 0);
    const QByteArray file = data.FStream.Bytes();
    // Saving swaps the short head for the whole one, so the file is kHeaderSize plus one record.
    ASSERT_EQ(file.size(), TKytral::kHeaderSize + least);
    TDataSetClasses classes;
    RegisterSmallMeterClasses(classes);
    // The registry picks the class from the device type in the saved head; the cast checks it is
    // the same meter class that wrote it.
    std::unique_ptr<TKytral> reopened = classes.Create(DeviceTypeOfFile(file));
    ASSERT_NE(dynamic_cast<TypeParam*>(reopened.get()), nullptr);
    reopened->FStream.Assign(file);
    reopened->LoadFromStream();
    ASSERT_EQ(reopened->RecordCount(), 1);
    // Comparing whole rows byte by byte covers every TQuintMesure field, including those the test
    // never set.
    EXPECT_EQ(std::memcmp(RecordBytes(*reopened->Record(0)), RecordBytes(*data.Record(0)), sizeof(TQuintMesure)), 0);
    EXPECT_EQ(reopened->CommentText(), data.CommentText());
}

TYPED_TEST(SmallMeterTest, HeadRewriteOnAShortHeadRebuildsTheWholeImage)
{
    using TStored = typename TestFixture::TStored;
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    Load(data, this->MeterImage({Stored<TStored>(0, 1, 0, 1), Stored<TStored>(0, 1, 0, 2)}));
    // On a short meter head, mode 1 still produces the whole head followed by both records, which
    // then reload.
    data.SaveToStream(1, false, 0, 0);
    ASSERT_EQ(data.FStream.Size(), TKytral::kHeaderSize + 2 * this->kSize);
    auto rereadOwner = std::make_unique<TypeParam>();
    TypeParam& reread = *rereadOwner;
    Load(reread, data.FStream.Bytes());
    ASSERT_EQ(reread.RecordCount(), 2);
    EXPECT_EQ(reread.Record(1)->Sp, 2.0f);
}

TYPED_TEST(SmallMeterTest, HeadRewriteOnAWholeHeadLeavesTheStoredRecords)
{
    using TStored = typename TestFixture::TStored;
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    Load(data, this->Image({Stored<TStored>(0, 1, 0, 1)}, DataFileHead(data.FDeviceType, "old")));
    // This in-memory Sp change must not reach the file: on a whole head, mode 1 rewrites the
    // comment and leaves the record bytes as loaded.
    data.Record(0)->Sp = 42.0f;
    data.SetCommentText(QStringLiteral("new"));
    data.SaveToStream(1, false, 0, 0);
    EXPECT_EQ(data.FStream.Bytes(), this->Image({Stored<TStored>(0, 1, 0, 1)}, DataFileHead(data.FDeviceType, "new")));
}

TYPED_TEST(SmallMeterTest, NativeDataSetsUseTheNativeLayout)
{
    using TStored = typename TestFixture::TStored;
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    Load(data, this->MeterImage({Stored<TStored>(0, 1, 0, 1)}));
    // With the device type switched to Vorlex, the same class saves each row as a raw TQuintMesure
    // instead of the meter's stored record.
    data.FDeviceType = DeviceType::Vorlex;
    data.Record(0)->Kind = 3;
    data.SaveToStream(2, false, 0, 0);
    EXPECT_EQ(data.FStream.Size(), TKytral::kHeaderSize + qint64(sizeof(TQuintMesure)));
    auto rereadOwner = std::make_unique<TypeParam>();
    TypeParam& reread = *rereadOwner;
    // The reader is set to Vorlex before loading, to match the layout that was written.
    reread.FDeviceType = DeviceType::Vorlex;
    Load(reread, data.FStream.Bytes());
    ASSERT_EQ(reread.RecordCount(), 1);
    EXPECT_EQ(reread.Record(0)->Sp, 1.0f);
    QStringList report;
    // QStringList::contains matches whole entries, so the report must hold a line that is exactly
    // #.
    reread.ReportRecords(report, KeepList({true}), {}, nullptr);
    EXPECT_TRUE(report.contains(QStringLiteral("#")));
}

TYPED_TEST(SmallMeterTest, MoreStoredRecordsThanSlotsKeepTheFirstAndWarnOnce)
{
    using TStored = typename TestFixture::TStored;
    // kMaxRecords + 1 zeroed records: the loader keeps only the first kMaxRecords and shows the
    // expected message, which AllAnswered confirms was seen.
    std::vector<TStored> records(TKytral::kMaxRecords + 1, Stored<TStored>(0, 0, 0));
    records.back().Sp = 1;
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("64000 data points max kept"));
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    // Services are set before loading, because the warning is raised during LoadFromStream.
    data.SetServices({&ui});
    Load(data, this->MeterImage(records));
    EXPECT_EQ(data.RecordCount(), TKytral::kMaxRecords);
    EXPECT_TRUE(ui.AllAnswered());
}

TYPED_TEST(SmallMeterTest, ReportNumbersEveryStoredRecordAndPrintsTheKeptOnes)
{
    using TStored = typename TestFixture::TStored;
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    Load(data, this->MeterImage({Stored<TStored>(0, 0, 1), Stored<TStored>(0, 1, 0), Stored<TStored>(0, 2, 0)}));
    // An existing line stays first: ReportRecords appends, starting with the comment text.
    QStringList report{QStringLiteral("kept before")};
    // Only the third row is kept. Its heading still reads #3 because numbering counts every stored
    // record; time code 2 prints as 3 s and domain 0 as the frequency domain.
    data.ReportRecords(report, KeepList({false, false, true}), {}, nullptr);
    ASSERT_GE(report.size(), 3);
    EXPECT_EQ(report[0], QStringLiteral("kept before"));
    EXPECT_EQ(report[1], data.CommentText());
    EXPECT_EQ(report[2], QStringLiteral("#3   Tx-Rx freq. domain  Time:3 s"));
    EXPECT_EQ(report.filter(QStringLiteral("#")).size(), 1);
    // Rows beyond the keep list are not kept.
    QStringList none;
    // A keep list with one entry for three rows: rows past its end count as not kept, so only the
    // comment line is written.
    data.ReportRecords(none, KeepList({false}), {}, nullptr);
    EXPECT_EQ(none.size(), 1);
}

TYPED_TEST(SmallMeterTest, ReportOfCodesWithoutRowsHasNoLabelsAndNoDomain)
{
    using TStored = typename TestFixture::TStored;
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    // Array code 200 and domain 7 are outside the named codes.
    Load(data, this->MeterImage({Stored<TStored>(200, 0, 7)}));
    QStringList report;
    data.ReportRecords(report, KeepList({true}), {}, nullptr);
    // Still eight lines: the heading has no domain text, the array is named as mixed, each
    // position label is ? and the M line is printed.
    ASSERT_EQ(report.size(), 8);
    EXPECT_EQ(report[1], QStringLiteral("#1     Time:1 s"));
    EXPECT_EQ(report[2], QStringLiteral("Mixed / non conventional"));
    EXPECT_EQ(report[3], QStringLiteral("?=   0.00 m   ?=   0.00 m   ?=   0.00 m   ?=   0.00 m"));
    EXPECT_EQ(report[5], QStringLiteral("   M=    0.0 mV/V"));
}

TYPED_TEST(SmallMeterTest, TimeDomainPrintsTheChargeabilityLine)
{
    auto dataOwner = std::make_unique<TypeParam>();
    TypeParam& data = *dataOwner;
    // Only the exact 160 marks the time domain; 160.5 gives the frequency domain and no M line.
    for (float mdly : {160.0f, 160.5f}) {
        // Each pass starts from an empty data set, so the report holds a single row.
        data.ClearRecords();
        data.AppendRecord()->Mdly = mdly;
        data.SaveToStream(2, false, 0, 0);
        QStringList report;
        data.ReportRecords(report, KeepList({true}), {}, nullptr);
        const bool time = mdly == 160.0f;
        EXPECT_EQ(report[1].contains(QLatin1String("Tx-Rx time domain")), time) << report[1].toStdString();
        EXPECT_EQ(report.filter(QStringLiteral("   M=")).size(), time ? 1 : 0);
    }
}

// Each stored record below carries its tag in Sp and in bytes the program does
// not interpret; after any reordering every row must still pair the two.
template <typename TStored>
TStored Tagged(int tag, float x)
{
    // x goes to P[0], so records can be made duplicates by sharing it; Q = 10 - tag differs per
    // record as well.
    TStored stored = Stored<TStored>(0, 1, 0, float(tag));
    std::memset(stored.Unused0, tag, sizeof stored.Unused0);
    stored.P[0] = x;
    stored.Q = float(10 - tag);
    return stored;
}

template <typename TData, typename TStored>
void ExpectEveryRowKeepsItsOwnBytes(TData& data)
{
    // Every check starts from a full save; the size check proves one stored record per row and no
    // extra bytes.
    data.SaveToStream(2, false, 0, 0);
    ASSERT_EQ(data.FStream.Size(), TKytral::kHeaderSize + qint64(data.RecordCount()) * qint64(sizeof(TStored)));
    for (int row = 0; row < data.RecordCount(); ++row) {
        TStored stored;
        std::memcpy(&stored, data.FStream.Data() + TKytral::kHeaderSize + row * qint64(sizeof stored), sizeof stored);
        // The tag is read back from Sp and compared with the first and sixth Unused0 bytes.
        const uint8_t tag = uint8_t(stored.Sp);
        EXPECT_EQ(stored.Unused0[0], tag) << "row " << row;
        EXPECT_EQ(stored.Unused0[5], tag) << "row " << row;
    }
}

TYPED_TEST(SmallMeterTest, StoredBytesStayWithTheirRecords)
{
    using TStored = typename TestFixture::TStored;
    // The meter classes are registered in the shared DataSetClasses registry before the merge
    // below.
    RegisterSmallMeterClasses(DataSetClasses());
    // Tags arrive as 3, 1, 2; tags 3 and 2 share P[0] 0, while tag 1 has 5.
    const QByteArray image = this->MeterImage({Tagged<TStored>(3, 0), Tagged<TStored>(1, 5), Tagged<TStored>(2, 0)});
    auto owner = std::make_unique<TypeParam>();
    TypeParam& data = *owner;

    Load(data, image);
    // Sorting on Sp puts tag 1 first, and its own bytes must move with it.
    data.SortByColumn(9, true);  // by Sp
    ASSERT_EQ(data.Record(0)->Sp, 1.0f);
    ExpectEveryRowKeepsItsOwnBytes<TypeParam, TStored>(data);

    Load(data, image);
    // Tags 3 and 2 share their positions, so the duplicate pass unmarks one of them; the keptOnly
    // save and reload then leaves two rows.
    data.RemoveDuplicatesAuto(KeepList({true, true, true}));
    data.SaveToStream(2, true, 0, 0);
    data.LoadFromStream();
    ASSERT_EQ(data.RecordCount(), 2);
    ExpectEveryRowKeepsItsOwnBytes<TypeParam, TStored>(data);

    Load(data, image);
    // Merging a data file holding tags 4 and 5 appends them; after a reload all five rows must
    // still pair tag and bytes.
    ASSERT_EQ(MergeDataFile(data, KeepList({true, true, true}),
                            this->Image({Tagged<TStored>(4, 9), Tagged<TStored>(5, 8)},
                                        DataFileHead(this->kDeviceType, "second"))),
              TMergeOutcome::Merged);
    data.LoadFromStream();
    ASSERT_EQ(data.RecordCount(), 5);
    ExpectEveryRowKeepsItsOwnBytes<TypeParam, TStored>(data);
}

TYPED_TEST(SmallMeterTest, RecordsMadeByProcessingWriteZerosWhereTheMeterHadItsOwnBytes)
{
    using TStored = typename TestFixture::TStored;
    auto owner = std::make_unique<TypeParam>();
    TypeParam& data = *owner;
    Load(data, this->MeterImage({Tagged<TStored>(7, 0)}));
    // The appended row has no stored bytes of its own, only Sp 8.
    data.AppendRecord()->Sp = 8;
    data.SaveToStream(2, false, 0, 0);
    const TStored own = this->Written(data, 0);
    const TStored made = this->Written(data, 1);
    EXPECT_EQ(own.Unused0[0], 7);
    EXPECT_EQ(made.Unused0[0], 0);
    // The expected record is all zero except Sp and time code 255 for Time 0; Mdly 0 leaves domain
    // 0.
    TStored zeros;
    std::memset(&zeros, 0, sizeof zeros);
    zeros.TimeCode = 255;  // Time 0
    zeros.Sp = 8;
    EXPECT_EQ(std::memcmp(&made, &zeros, sizeof zeros), 0);
}

}  // namespace

TEST(SmallMeters, ReportGoldenTexts)
{
    // Time code 3 with domain 1 prints as Time:4 s in the time domain; array 0 is named Dipole
    // Dipole and the M line appears.
    TTiko1_1StoredRecord a = Stored<TTiko1_1StoredRecord>(0, 3, 1, -12.34f, 1234.567f);
    a.P[0] = 1.5f;
    a.P[1] = 2.25f;
    a.P[2] = -3.0f;
    a.P[3] = 100.0f;
    // These values probe widths and rounding: Rho 1234.567 prints 1234.57, Sp -12.34 prints -12.3,
    // Vp 123.4567 prints 123.457 and M 8.76 prints 8.8.
    a.Vp = 123.4567f;
    a.In = 50.5f;
    a.M = 8.76f;
    a.Q = 1.2f;
    auto tiko1_1Owner = std::make_unique<TTiko1_1>();
    TTiko1_1& tiko1_1 = *tiko1_1Owner;
    // Here the comment comes from the whole data-file head; the second meter gets its comment
    // through SetCommentText instead.
    Load(tiko1_1, DataFileHead(DeviceType::Tiko1_1, "Survey A") + BytesOf(a));
    QStringList report;
    tiko1_1.ReportRecords(report, KeepList({true}), {}, nullptr);
    EXPECT_EQ(report, QStringList({
                          "Survey A",
                          "#1   Tx-Rx time domain  Time:4 s",
                          "Dipole Dipole",
                          "  XC=   1.50 m     XP=   2.25 m      D=  -3.00 m   Line= 100.00 m",
                          " Rho= 1234.57 Ohm.m            Sp=  -12.3 mV            Q=    1.2%",
                          "   M=    8.8 mV/V",
                          "  Vp=  123.457 mV    In=   50.50 mA",
                          "",
                      }));

    // Array 12 with domain 0: frequency domain, so no M line, and the position labels change with
    // the array.
    TTikoStoredRecord b = Stored<TTikoStoredRecord>(12, 0, 0, 0.04f, 99999.5f);
    b.P[0] = 0.005f;
    b.P[1] = 4;
    b.P[2] = 5;
    b.P[3] = -0.004f;
    // Vp -0.0005 prints -0.001, In 1000.125 prints 1000.12, and Line -0.004 keeps its sign as
    // -0.00.
    b.Vp = -0.0005f;
    b.In = 1000.125f;
    b.Q = 100.0f;
    auto tikoOwner = std::make_unique<TKytralTiko>();
    TKytralTiko& tiko = *tikoOwner;
    Load(tiko, MeterHead(DeviceType::Tiko) + BytesOf(b));
    tiko.SetCommentText(QStringLiteral("Tiko run"));
    QStringList second;
    tiko.ReportRecords(second, KeepList({true}), {}, nullptr);
    EXPECT_EQ(second, QStringList({
                          "Tiko run",
                          "#1   Tx-Rx freq. domain  Time:1 s",
                          "Water floating nodes",
                          "CC/3=   0.00 m   #Lvl=   4.00 m   Node=   5.00 m   Line=  -0.00 m",
                          " Rho=99999.50 Ohm.m            Sp=    0.0 mV            Q=  100.0%",
                          "  Vp=   -0.001 mV    In= 1000.12 mA",
                          "",
                      }));
}

// The meters' own bytes, written by hand from their record tables: not kept,
// array 5, P = 1, 2, 3, 4, time code 2, domain 1, Sp -1.5, Vp 10, In 20,
// Rho 30, M 40, Q 2.5.
TEST(SmallMeters, HandWrittenStoredRecordsLoad)
{
    const QByteArray tiko = Hex(
        "0000000000000105 0000803f00000040 0000404000008040 0000000002000100 0000000000000000"
        "0000000000000000 c0bf000020410000 a0410000f0410000 204200002040");
    const QByteArray tiko1_1 = Hex(
        "0000000000000100 0000000000000005 0000803f00000040 0000404000008040 0000000000020000"
        "0100000000000000 0000000000000000 0000c0bf00002041 0000a0410000f041 0000204200002040");
    auto first = std::make_unique<TKytralTiko>();
    auto second = std::make_unique<TTiko1_1>();
    // Each layout's bytes sit directly behind its own meter head.
    Load(*first, MeterHead(DeviceType::Tiko) + tiko);
    Load(*second, MeterHead(DeviceType::Tiko1_1) + tiko1_1);
    // Both data sets are checked through the TKytral base, so the same expectations cover each
    // record layout.
    for (const TKytral* data : {static_cast<const TKytral*>(first.get()), static_cast<const TKytral*>(second.get())}) {
        ASSERT_EQ(data->RecordCount(), 1);
        const TQuintMesure& r = *data->Record(0);
        EXPECT_EQ(r.Ignored, 1);
        EXPECT_EQ(r.ElArray, 5);
        EXPECT_EQ(r.xA, 1.0f);
        EXPECT_EQ(r.xN, 4.0f);
        EXPECT_EQ(r.Time, 3000.0f);
        EXPECT_EQ(r.Mdly, 160.0f);
        EXPECT_EQ(r.Sp, -1.5f);
        EXPECT_EQ(r.Vp, 10.0f);
        EXPECT_EQ(r.In, 20.0f);
        EXPECT_EQ(r.Rho, 30.0f);
        EXPECT_EQ(r.M, 40.0f);
        EXPECT_EQ(r.Dev, 2.5f);
    }
}

TEST(SmallMeters, RegisteredClassesOpenTheirDeviceTypes)
{
    TDataSetClasses classes;
    TRawFileReaders readers;
    // A fresh registry cannot open a meter until RegisterInstrumentFamilies fills it.
    EXPECT_FALSE(classes.CanOpen(DeviceType::Tiko));
    RegisterInstrumentFamilies(readers, classes);
    auto tiko = classes.Create(DeviceType::Tiko);
    auto tiko1_1 = classes.Create(DeviceType::Tiko1_1);
    ASSERT_NE(dynamic_cast<TKytralTiko*>(tiko.get()), nullptr);
    ASSERT_NE(dynamic_cast<TTiko1_1*>(tiko1_1.get()), nullptr);
    // The two created classes differ in FHasIpWindows: 0 for Tiko, 1 for Tiko1_1.
    EXPECT_EQ(tiko->FHasIpWindows, 0);
    EXPECT_EQ(tiko1_1->FHasIpWindows, 1);
}
