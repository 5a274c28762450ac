/*
 * Checks that RegisterReceiverFamilies fills a class table and a raw-file reader table so each
 * device type creates its own family class and a K3R file reads into records. It also checks that
 * merging a same-family file appends records that keep their own stored bytes, and that the
 * receiver printout dates a record from its store.
 */
#include "common/PackedDate.h"
#include "download/ReceiverFamilyRegistration.h"
#include "download/TKytralV9.h"
#include "download/TTavik6.h"
#include "common/DataFileKinds.h"
#include "mainwindow/DataFileMerge.h"
#include "platform/DateTime.h"
#include "tests/download/ReceiverStores.h"
#include "tests/support/KeepList.h"

#include <gtest/gtest.h>

namespace {

TEST(ReceiverRegistration, TheFamiliesOpenWithTheirClasses)
{
    TDataSetClasses classes;
    TRawFileReaders readers;
    // Before registration the table cannot open Tavik6, so the later checks show that registration
    // added the families.
    EXPECT_FALSE(classes.CanOpen(DeviceType::Tavik6));
    RegisterReceiverFamilies(classes, readers);
    EXPECT_NE(dynamic_cast<TKytralV9*>(classes.Create(DeviceType::V9).get()), nullptr);
    EXPECT_NE(dynamic_cast<TTavik6*>(classes.Create(DeviceType::Tavik6).get()), nullptr);
    EXPECT_NE(dynamic_cast<TTavik6_20*>(classes.Create(DeviceType::Tavik6_20).get()), nullptr);

    const TRawFileReader* k3r = readers.Find(TFileKind::K3R);
    ASSERT_NE(k3r, nullptr);
    std::unique_ptr<TKytral> data = k3r->create();
    MemoryStream file;
    // The file is the store's bytes cut to exactly kFrameSize, one V9 frame, so reading it must
    // yield one record.
    file.Assign(BytesOf(StoreOf<TKytralV9Record>(0, {0, 10, 5})).left(TKytralV9::kFrameSize));
    k3r->read(*data, file, {});
    data->LoadFromStream();
    EXPECT_EQ(data->RecordCount(), 1);
}

// "Add..." of a data file of the same family: its records come as the family
// reads them, each with its own stored bytes.
TEST(ReceiverRegistration, MergedStoresBringTheirOwnBytes)
{
    // Registers into the shared tables rather than local ones, because MergeDataFile below is
    // given no tables.
    RegisterReceiverFamilies(DataSetClasses(), RawFileReaders());
    auto first = StoreOf<TTavik6Record>(0, {0, 10, 5});
    first.Frame.Cycles = 3;
    auto second = StoreOf<TTavik6Record>(8, {1, 2, 3, 4});
    second.Frame.Cycles = 11;
    second.Frame.F = 900;

    TTavik6 data;
    data.AppendStoredRecord(&first);
    data.LoadFromStream();
    // The other file is a fresh TTavik6 image followed by the second store alone.
    const QByteArray other = ImageOf<TTavik6, TTavik6Record>({second});
    ASSERT_EQ(MergeDataFile(data, KeepList({true}), other), TMergeOutcome::Merged);

    ASSERT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(data.Record(1)->xN, 4.0f);
    // Reloading after the merge rebuilds records from the stream, so Stack must follow each
    // store's own Cycles, 3 and 11.
    data.LoadFromStream();
    EXPECT_EQ(data.Record(0)->Stack, 3.0f);
    EXPECT_EQ(data.Record(1)->Stack, 11.0f);
    // The second record's bytes start after the header plus one kRecordSize; F there must still be
    // the 900 set on the second store.
    const auto* stored =
        reinterpret_cast<const TTavik6Record*>(data.FStream.Data() + TKytral::kHeaderSize + TTavik6::kRecordSize);
    EXPECT_EQ(+(stored->Frame.F), 900);
}

TEST(ReceiverRegistration, TheReceiverPrintoutShowsTheStoresOwnDate)
{
    const double when = DateTime::Encode({2021, 3, 4, 5, 6, 0, 0});
    auto store = StoreOf<TTavik6Record>(0, {0, 10, 5});
    store.Frame.Date = DateTimeToPackedDate(when);
    TTavik6 data;
    data.AppendStoredRecord(&store);
    data.LoadFromStream();
    QStringList out;
    data.ReportRecords(out, KeepList({true}), {}, nullptr);
    EXPECT_EQ(out[5], QStringLiteral("#1 ") + DateTime::ToShortText(when));
}

}  // namespace
