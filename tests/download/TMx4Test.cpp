/*
 * Checks how TMx4 turns a meter transfer into measurement records. The helpers build a transfer as
 * a head, then a TMx4TransferHeader, then the samples. Parse assigns that to FStream and calls
 * LoadFromStream. Each test then inspects the rows, the comment and the device type. Saving a
 * parsed set and reopening it through the data-set factory shows the result reads back as a Vorlex
 * set. Calls to save or report made before any load leave the stream and the report as they were.
 */
#include "download/TMx4.h"

#include "common/PackedDate.h"
#include "common/TKytralVorlex.h"
#include "common/DataFileKinds.h"
#include "tests/download/InstrumentImages.h"
#include "tests/support/KeepList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// 2020-08-20 13:45.
constexpr uint32_t kDate = (30u << 25) | (8u << 21) | (20u << 16) | (13u << 11) | (45u << 5);

// Channel 0 readings are multiplied by Scale1 and channel 1 readings by Scale2, as the Sp checks
// below expect.
TMx4TransferHeader Header(int channels, uint32_t date = kDate)
{
    TMx4TransferHeader header;
    header.Date = date;
    header.ChannelCount = int16_t(channels);
    // Copies exactly the nine characters of the name, with no terminator.
    std::memcpy(header.Name, "Profile 7", 9);
    header.Scale1 = 0.5f;
    header.Scale2 = 2.0f;
    return header;
}

// Samples at positions 0, 1, 2 ... with readings 10 k + channel.
QByteArray Transfer(const TMx4TransferHeader& header, int samples, int readings, const QByteArray& head)
{
    // Each sample is a float position followed by `readings` int16 values. `readings` may differ
    // from ChannelCount, so malformed transfers can be built. For example, samples=2 and
    // readings=2 gives position 0 with readings 0 and 1, then position 1 with readings 10 and 11.
    QByteArray transfer = head + BytesOf(header);
    for (int k = 0; k < samples; ++k) {
        transfer += BytesOf(float(k));
        for (int c = 0; c < readings; ++c)
            transfer += BytesOf(int16_t(10 * k + c));
    }
    return transfer;
}

QByteArray Transfer(const TMx4TransferHeader& header, int samples)
{
    // The usual form: the meter's short head, with one reading per channel.
    return Transfer(header, samples, header.ChannelCount, MeterHead(DeviceType::Mx4));
}

std::unique_ptr<TMx4> Parse(const QByteArray& transfer)
{
    auto data = std::make_unique<TMx4>();
    // The stream must be assigned before LoadFromStream, which reads only from FStream.
    data->FStream.Assign(transfer);
    data->LoadFromStream();
    return data;
}

}  // namespace

TEST(TMx4, TwoChannelSamplesGiveAPairOfRowsAtOnePosition)
{
    // Row r is sample r/2 on channel r%2. Row 5, for example, is sample 2 on channel 1, so Sp =
    // 2.0 * 21 = 42.
    auto data = Parse(Transfer(Header(2), 10));
    ASSERT_EQ(data->RecordCount(), 20);
    // After a parse the set reports the native Vorlex type, not Mx4.
    EXPECT_EQ(data->FDeviceType, DeviceType::Vorlex);
    EXPECT_EQ(data->CommentText(), QStringLiteral("Profile 7"));
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        const TQuintMesure& r = *data->Record(row);
        const int sample = row / 2;
        const int channel = row % 2;
        EXPECT_EQ(r.Status.Channel(), channel);
        // Reserved1 carries the header's channel count on every row.
        EXPECT_EQ(r.Status.Reserved1(), 2);
        EXPECT_EQ(r.xM, float(sample));
        EXPECT_EQ(r.xN, float(sample));
        EXPECT_EQ(r.xA, 0.0f);
        EXPECT_EQ(r.Sp, (channel == 0 ? 0.5f : 2.0f) * float(10 * sample + channel));
        EXPECT_EQ(r.Kind, 3);
        EXPECT_EQ(r.ElArray, ElectrodeArray::Mixed);
        EXPECT_EQ(r.HasXyz, 0);
        EXPECT_EQ(r.DateTime, PackedDateToDateTime(kDate));
    }
}

TEST(TMx4, OneChannelSamplesGiveOneRowEach)
{
    auto data = Parse(Transfer(Header(1), 3));
    ASSERT_EQ(data->RecordCount(), 3);
    EXPECT_EQ(data->Record(2)->Sp, 10.0f);
    EXPECT_EQ(data->Record(2)->Status.Channel(), 0);
    EXPECT_EQ(data->Record(2)->Status.Reserved1(), 1);
}

TEST(TMx4, TransfersWithoutUsableSamplesGiveNoRowsAndANativeDataSet)
{
    struct Case {
        const char* what;
        QByteArray transfer;
    };
    const QByteArray head = MeterHead(DeviceType::Mx4);
    const std::vector<Case> cases{
        {"no header", head},
        {"header cut short", (head + BytesOf(Header(1))).left(5 + 83)},
        {"channel count 0", Transfer(Header(0), 4, 1, head)},
        {"channel count 3", Transfer(Header(3), 4, 3, head)},
        {"channel count -1", Transfer(Header(-1), 4, 1, head)},
        {"channel count 32767", Transfer(Header(32767), 4, 2, head)},
        {"sample cut inside its readings", Transfer(Header(2), 1).chopped(1)},
        {"nothing at all", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = Parse(c.transfer);
        EXPECT_EQ(data->RecordCount(), 0);
        EXPECT_EQ(data->FDeviceType, DeviceType::Vorlex);
    }
}

TEST(TMx4, AnInvalidDateGivesTheEmptyDate)
{
    // Each of these packed values is refused by the date conversion, so the record's DateTime is
    // 0.0.
    for (uint32_t date : {0u, 0xFFFFFFFFu, (30u << 25) | (13u << 21) | (1u << 16)}) {
        auto data = Parse(Transfer(Header(1, date), 2));
        ASSERT_EQ(data->RecordCount(), 2);
        EXPECT_EQ(data->Record(1)->DateTime, 0.0);
    }
}

TEST(TMx4, ParseStopsAfter63998Records)
{
    for (int channels : {1, 2}) {
        // Both channel counts stop at kMaxSamples rows, so the limit counts rows rather than
        // samples.
        auto data = Parse(Transfer(Header(channels), 64000));
        EXPECT_EQ(data->RecordCount(), TMx4::kMaxSamples);
    }
}

TEST(TMx4, NothingIsSavedOrReportedBeforeTheParse)
{
    auto data = std::make_unique<TMx4>();
    const QByteArray transfer = Transfer(Header(1), 1);
    data->FStream.Assign(transfer);
    // Without a prior load, SaveToStream leaves the assigned bytes in FStream.
    data->SaveToStream(2, false, 0, 0);
    EXPECT_EQ(data->FStream.Bytes(), transfer);
    QStringList report{QStringLiteral("before")};
    data->ReportRecords(report, KeepList({true}), {}, nullptr);
    EXPECT_EQ(report, QStringList{QStringLiteral("before")});
}

// The meter sends the short head; the data file carries the whole one.
TEST(TMx4, TransferWithTheMetersHeadMakesANativeDataFileThatReopens)
{
    auto data = Parse(Transfer(Header(1), 1));
    ASSERT_EQ(data->RecordCount(), 1);
    data->SaveToStream(2, false, 0, 0);
    const QByteArray file = data->FStream.Bytes();
    // A saved file is the fixed data-file header plus one TQuintMesure per row.
    ASSERT_EQ(file.size(), TKytral::kHeaderSize + qint64(sizeof(TQuintMesure)));
    EXPECT_EQ(DeviceTypeOfFile(file), DeviceType::Vorlex);

    std::unique_ptr<TKytral> reopened = DataSetClasses().Create(DeviceTypeOfFile(file));
    ASSERT_NE(dynamic_cast<TKytralVorlex*>(reopened.get()), nullptr);
    reopened->FStream.Assign(file);
    reopened->LoadFromStream();
    ASSERT_EQ(reopened->RecordCount(), 1);
    // The reopened record must match the parsed one byte for byte.
    EXPECT_EQ(std::memcmp(RecordBytes(*reopened->Record(0)), RecordBytes(*data->Record(0)), sizeof(TQuintMesure)), 0);
    EXPECT_EQ(reopened->CommentText(), QStringLiteral("Profile 7"));
}

TEST(TMx4, TransferWithTheWholeHeadSkipsTheComment)
{
    // The whole data-file head, including its own comment, is skipped; the comment still comes
    // from the header's Name.
    auto data = Parse(Transfer(Header(1), 2, 1, DataFileHead(DeviceType::Mx4, "ignored")));
    EXPECT_EQ(data->RecordCount(), 2);
    EXPECT_EQ(data->CommentText(), QStringLiteral("Profile 7"));
}

// Whatever version word the transfer carried, the data file is a plain one.
TEST(TMx4, SavedDataFileHasTheStandardVersion)
{
    for (uint32_t version : {1u, 0x80000002u, 0x80000004u, 0x81000002u}) {
        QByteArray head = DataFileHead(DeviceType::Mx4, "");
        std::memcpy(head.data(), &version, sizeof version);
        // Versions below 0x80000002 travel in the meter's short head; the others are written into
        // the first four bytes of a whole head.
        auto data = Parse(Transfer(Header(1), 2, 1, version < 0x80000002u ? MeterHead(DeviceType::Mx4, version) : head));
        ASSERT_EQ(data->RecordCount(), 2) << version;
        data->SaveToStream(2, false, 0, 0);
        EXPECT_EQ(data->FStream.Size(), TKytral::kHeaderSize + 2 * qint64(sizeof(TQuintMesure))) << version;
        // Whatever the input version, the saved file starts with 0x80000002 in little-endian
        // order.
        EXPECT_EQ(data->FStream.Bytes().left(4), QByteArray::fromHex("02000080"));
    }
}
