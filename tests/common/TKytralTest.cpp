/*
 * Tests TKytral's record table and defaults. Slots are filled through PutRecord and AppendRecord,
 * RecordCount stops at the first empty slot, indexes outside the table are ignored, and SetRowKept
 * mirrors the keep flag into each record. The last test drives AcceptColeColeValues through a
 * ScriptedInteraction that answers its confirmation question.
 */
#include "common/TKytral.h"
#include "common/TKytralLintor.h"
#include "common/TKytralVorlex.h"

#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

TEST(TKytral, NewDataSetIsEmpty)
{
    auto data = std::make_unique<TKytral>();
    EXPECT_EQ(data->RecordCount(), 0);
    EXPECT_EQ(data->Record(0), nullptr);
    // A fresh set starts at version 0x80000002, the version AcceptColeColeValues also restores.
    EXPECT_EQ(data->FVersion, 0x80000002u);
    EXPECT_EQ(data->FDeviceType, 0);
    EXPECT_TRUE(data->CommentText().startsWith(QStringLiteral("Transferred at ")));
    // Sixteen names indexed by array code, with index 10 the mixed array.
    EXPECT_EQ(data->FArrayNames.size(), 16);
    EXPECT_EQ(data->FArrayNames[10], QStringLiteral("Mixed / non conventional"));
    EXPECT_EQ(data->FHasColeCole, 0);
    EXPECT_EQ(data->FHasIpWindows, 1);
    EXPECT_EQ(data->FStream.Size(), 0);

    // Each subclass sets its own device type.
    EXPECT_EQ(TKytralVorlex().FDeviceType, 9);
    EXPECT_EQ(TKytralLintor().FDeviceType, 4);
}

TEST(TKytral, FirstEmptySlotEndsTheRows)
{
    auto data = std::make_unique<TKytral>();
    // Slot 3 is left empty, so slot 4 is not counted.
    for (int row : {0, 1, 2, 4})
        data->PutRecord(row, std::make_unique<TQuintMesure>());
    EXPECT_EQ(data->RecordCount(), 3);
    data->PutRecord(3, std::make_unique<TQuintMesure>());
    EXPECT_EQ(data->RecordCount(), 5) << "filling the gap joins the rows after it";
    // Taking slot 1 opens a gap right after slot 0.
    data->TakeRecord(1);
    EXPECT_EQ(data->RecordCount(), 1);
    EXPECT_NE(data->Record(4), nullptr) << "records after a gap stay owned";
    data->ClearRecords();
    EXPECT_EQ(data->RecordCount(), 0);
    EXPECT_EQ(data->Record(4), nullptr);
}

TEST(TKytral, RowsOutsideTheTableHaveNoEffect)
{
    auto data = std::make_unique<TKytral>();
    data->AppendRecord();
    // Below zero, at kMaxRecords (64000) and far beyond it.
    for (int row : {-1, 64000, 1 << 30}) {
        data->PutRecord(row, std::make_unique<TQuintMesure>());
        data->SetRowKept(row, false);
        EXPECT_EQ(data->Record(row), nullptr);
        EXPECT_EQ(data->TakeRecord(row), nullptr);
    }
    EXPECT_EQ(data->RecordCount(), 1);
}

TEST(TKytral, AppendStopsWhenFull)
{
    auto data = std::make_unique<TKytral>();
    for (int i = 0; i < TKytral::kMaxRecords; ++i)
        ASSERT_NE(data->AppendRecord(), nullptr);
    EXPECT_EQ(data->AppendRecord(), nullptr);
    EXPECT_EQ(data->RecordCount(), 64000);
}

TEST(TKytral, SetRowKeptMirrorsTheFlagAndClearsTheMark)
{
    auto data = std::make_unique<TKytral>();
    data->AppendRecord();
    // Slot 5 holds no record, yet its change mark can still be set.
    data->FChanged[0] = data->FChanged[5] = true;
    data->SetRowKept(0, false);
    EXPECT_EQ(data->Record(0)->Ignored, 1);
    EXPECT_FALSE(data->FChanged[0]);
    data->SetRowKept(0, true);
    EXPECT_EQ(data->Record(0)->Ignored, 0);
    data->SetRowKept(5, false);  // empty slot: only the mark
    EXPECT_FALSE(data->FChanged[5]);
}

TEST(TKytral, ColeColeValuesReplaceWaveFileReferencesOnlyWhenTheUserAgrees)
{
    const auto withReferences = [] {
        auto data = std::make_unique<TKytralVorlex>();
        // A data set that references receiver recording files from row 0.
        data->FVersion = 0x80000004;
        data->FWaveFolder = "C:\\rec";
        data->FWaveFiles = {"a.wav", "b.wav"};
        data->AppendRecord();
        data->FWaveFileIndex = {{0, 1}};
        return data;
    };

    ScriptedInteraction ui;
    // Answers are used in order: No for the first data set, Yes for the second.
    ui.Expect(QStringLiteral("receiver recording files"), IdNo)
        .Expect(QStringLiteral("receiver recording files"), IdYes);

    auto refused = withReferences();
    refused->SetServices({&ui});
    EXPECT_FALSE(refused->AcceptColeColeValues());
    EXPECT_EQ(refused->FWaveFiles.size(), 2);
    EXPECT_EQ(refused->FVersion, 0x80000004u);

    auto accepted = withReferences();
    accepted->SetServices({&ui});
    EXPECT_TRUE(accepted->AcceptColeColeValues());
    EXPECT_TRUE(accepted->FWaveFiles.isEmpty());
    EXPECT_TRUE(accepted->FWaveFileIndex.empty());
    EXPECT_EQ(accepted->FVersion, 0x80000002u);
    // The question is shown under the "Please confirm" caption.
    EXPECT_EQ(ui.Shown().back().caption, QStringLiteral("Please confirm"));

    auto plain = std::make_unique<TKytralVorlex>();
    plain->SetServices({&ui});
    EXPECT_TRUE(plain->AcceptColeColeValues()) << "no references, no question";
}
