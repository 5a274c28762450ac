/*
 * Tests the TQuintMesure record layout and its helpers: a zeroed fresh record, the stored size per
 * record kind, bit positions in the status word, the fixed twelve-byte name, array names by code,
 * and the millimetre tolerance of TXYZPoint comparisons.
 */
#include "common/TQuintMesure.h"
#include "common/TXYZPoint.h"

#include <gtest/gtest.h>

TEST(TQuintMesure, FreshRecordIsAllZero)
{
    const TQuintMesure record;
    const QByteArray bytes(RecordBytes(record), sizeof record);
    EXPECT_EQ(bytes, QByteArray(sizeof record, '\0'));
}

TEST(TQuintMesure, StoredSizeFollowsTheKind)
{
    // Kinds 0 to 3 each have their own stored size; other kinds, such as 7 and -1, fall back to
    // the size of kind 0.
    const std::pair<int, std::size_t> cases[] = {{0, 248}, {1, 280}, {2, 296}, {3, 304}, {7, 248}, {-1, 248}};
    for (const auto& [kind, size] : cases)
        EXPECT_EQ(StoredRecordBytes(kind), size) << kind;
}

TEST(TQuintMesure, CopyKeepsEveryBitOfTheStatusWord)
{
    TQuintMesure source;
    // All 32 status bits are set, plus a date and a full name, so the byte compare catches any
    // field the copy skips.
    source.Status.SetWord(0xFFFFFFFFu);
    source.DateTime = 44063.5;
    source.SetNameBytes("ABCDEFGHIJKL");
    TQuintMesure copy;
    copy = source;
    EXPECT_EQ(copy.Status.Word(), 0xFFFFFFFFu);
    EXPECT_EQ(std::memcmp(RecordBytes(copy), RecordBytes(source), sizeof copy), 0);
}

TEST(TQuintMesure, StatusFieldsSitAtTheirBits)
{
    TMesureStatus s;
    s.SetChannel(9);
    s.SetOverload(true);
    s.SetSynch(true);
    s.SetGapFiller(true);
    s.SetRecordNumber(0x1234);
    // The record number lands in the upper 16 bits and the channel in the lowest four.
    EXPECT_EQ(s.Word(), 0x12340000u | (1u << 11) | (1u << 10) | (1u << 8) | 9u);
    // 16 needs a fifth bit, which is dropped without touching the overload flag.
    s.SetChannel(16);
    EXPECT_EQ(s.Channel(), 0) << "the field keeps four bits";
    EXPECT_TRUE(s.Overload());
}

TEST(TQuintMesure, TwelveCharacterNameHasNoTerminator)
{
    TQuintMesure r;
    // Sixteen characters are cut to twelve, filling the field with no terminator.
    r.SetNameBytes("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(QByteArray(r.Name, 12), QByteArray("ABCDEFGHIJKL"));
    r.Latitude = 1.0f;  // the field after the name: must not be read as text
    EXPECT_EQ(r.NameBytes(), QByteArray("ABCDEFGHIJKL"));
    r.SetNameBytes("AB");
    EXPECT_EQ(r.NameBytes(), QByteArray("AB"));
}

TEST(TQuintMesure, ArrayNames)
{
    EXPECT_EQ(ElectrodeArrayName(0), QStringLiteral("Dipole Dipole"));
    EXPECT_EQ(ElectrodeArrayName(14), QStringLiteral("Underwater nodes"));
    EXPECT_EQ(ElectrodeArrayName(15), QStringLiteral("Pole Dipole offset"));
    EXPECT_EQ(ElectrodeArrayName(16), QStringLiteral("Mixed / non conventional"));
    // Codes past 15 or below 0 get the mixed-array name.
    EXPECT_EQ(ElectrodeArrayName(-3), QStringLiteral("Mixed / non conventional"));
}

TEST(TXYZPoint, EqualWithinAMillimetreOnEveryAxis)
{
    const TXYZPoint p(10, 20, 30);
    // Differences up to 0.001 on each axis count as equal; 0.0011 or 0.002 on any one axis do not.
    EXPECT_EQ(p, TXYZPoint(10.0005, 19.9995, 30));
    EXPECT_EQ(p, TXYZPoint(10.000999, 20, 30));
    EXPECT_FALSE(p == TXYZPoint(10.0011, 20, 30));
    EXPECT_FALSE(p == TXYZPoint(10, 20, 29.998));
}
