/*
 * Checks the built-in column caption tables: a standard and a marine set, each made of three
 * tables of 61, 16 and 3 captions that together cover 80 columns. The tests cover the exact
 * standard spellings, the columns where marine differs, that standard captions are unique, what
 * out-of-range columns and sets give, and how a third, custom set is added without the tables
 * drifting apart in length.
 */
#include "mainwindow/ColumnCaptions.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace ColumnNumber;

// Each test gets fresh built-in tables, so a custom set added in one test is not seen by another.
class ColumnCaptionsTest : public ::testing::Test {
protected:
    TColumnCaptionTables tables = TColumnCaptionTables::BuiltIn();
};

TEST_F(ColumnCaptionsTest, EveryBuiltInSetHoldsOneCaptionPerColumn)
{
    ASSERT_EQ(tables.SetCount(), 2);
    for (int set : {HeaderSet::Standard, HeaderSet::Marine}) {
        EXPECT_EQ(tables.MeasurementColumnCaptions.Set(set).size(), 61);
        EXPECT_EQ(tables.MoreColumnCaptions.Set(set).size(), 16);
        EXPECT_EQ(tables.ColeColumnCaptions.Set(set).size(), 3);
    }
    // 61 + 16 + 3 = 80, so the three tables laid end to end give one caption per column.
    EXPECT_EQ(kCount, 80);
}

TEST_F(ColumnCaptionsTest, StandardCaptionsAreSpeltExactly)
{
    // Only a sample of columns is spelt out. Trailing spaces, as in column 8, are part of the
    // caption and must match.
    const std::pair<int, QString> expected[] = {
        {0, QStringLiteral("El-array")},     {1, QStringLiteral("xA(m)")},       {4, QStringLiteral("xN(m)")},
        {5, QStringLiteral("Rho (Ohm.m)")},  {6, QStringLiteral("Dev.")},        {7, QStringLiteral("M (mV/V)")},
        {8, QStringLiteral("SP (mV) ")},     {9, QStringLiteral("VMN (mV)")},    {10, QStringLiteral("IAB (mA)")},
        {11, QStringLiteral("Time (ms)")},   {12, QStringLiteral("yA (m)")},     {15, QStringLiteral("yN (m)")},
        {16, QStringLiteral("zA (m)")},      {19, QStringLiteral("zN (m)")},     {20, QStringLiteral("M1 (mV/V)")},
        {39, QStringLiteral("M20 (mV/V)")},  {40, QStringLiteral("Mdly (mV/V)")}, {41, QStringLiteral("TM1 (ms)")},
        {60, QStringLiteral("TM20 (ms)")},   {61, QStringLiteral("Stack")},      {62, QStringLiteral("Rs-Check (kOhm)")},
        {63, QStringLiteral("Vab (V)")},     {64, QStringLiteral("Pab (W)")},    {65, QStringLiteral("Rab (kOhm)")},
        {66, QStringLiteral("Latitude")},    {67, QStringLiteral("Longitude")},  {68, QStringLiteral("Name")},
        {69, QStringLiteral("Channel")},     {70, QStringLiteral("Overload")},   {71, QStringLiteral("Tx-Bat (V)")},
        {72, QStringLiteral("Rx-Bat (V)")},  {74, QStringLiteral("Date")},       {75, QStringLiteral("Gapfiller")},
        {76, QStringLiteral("Synch")},       {77, QStringLiteral("Cole Tau")},   {78, QStringLiteral("Cole M")},
        {79, QStringLiteral("Cole rms")},
    };
    for (const auto& [column, caption] : expected)
        EXPECT_EQ(tables.Caption(HeaderSet::Standard, column), caption) << "column " << column;

    // The degree sign is the one character U+00B0, whatever the source encoding.
    const QString temperature = tables.Caption(HeaderSet::Standard, 73);
    EXPECT_EQ(temperature, QStringLiteral("Temp. (\u00B0C)"));
    // "Temp. (°C)" is ten characters with the sign at index 7; a multi-byte reading of the sign
    // would make the string longer.
    EXPECT_EQ(temperature.size(), 10);
    EXPECT_EQ(temperature[7].unicode(), 0xB0);
}

TEST_F(ColumnCaptionsTest, MarineDiffersOnlyInWaterColumnsAndDroppedUnits)
{
    // Eleven columns differ: the four z columns become water columns, and seven others lose their
    // units.
    const QSet<int> differing = {16, 17, 18, 19, 62, 63, 64, 65, 71, 72, 73};
    for (int column = 0; column < kCount; ++column) {
        const QString standard = tables.Caption(HeaderSet::Standard, column);
        const QString marine = tables.Caption(HeaderSet::Marine, column);
        if (differing.contains(column))
            EXPECT_NE(standard, marine) << "column " << column;
        else
            EXPECT_EQ(standard, marine) << "column " << column;
    }
    for (int column = 16; column <= 19; ++column)
        EXPECT_EQ(tables.Caption(HeaderSet::Marine, column), QStringLiteral("Water column (m)"));
    const std::pair<int, QString> marine[] = {
        {62, QStringLiteral("Rs-Check")}, {63, QStringLiteral("Vab ")},   {64, QStringLiteral("Pab ")},
        {65, QStringLiteral("Rab ")},     {71, QStringLiteral("Tx-Bat")}, {72, QStringLiteral("Rx-Bat")},
        {73, QStringLiteral("Temp.")},
    };
    for (const auto& [column, caption] : marine)
        EXPECT_EQ(tables.Caption(HeaderSet::Marine, column), caption) << "column " << column;
}

TEST_F(ColumnCaptionsTest, StandardCaptionsCanServeAsValueNames)
{
    // The stored custom captions are keyed by these: two equal ones would share a value.
    QSet<QString> seen;
    for (int column = 0; column < kCount; ++column)
        seen.insert(tables.Caption(HeaderSet::Standard, column));
    // Any duplicate caption would leave fewer than 80 entries in the set.
    EXPECT_EQ(seen.size(), kCount);
}

TEST_F(ColumnCaptionsTest, ColumnsAndSetsOutsideTheTablesNameNothing)
{
    // Column 80 is one past the last; 127 and -1 lie further out. Set 2 does not exist until a
    // custom set is added.
    EXPECT_EQ(tables.Caption(HeaderSet::Standard, 80), QString());
    EXPECT_EQ(tables.Caption(HeaderSet::Standard, 127), QString());
    EXPECT_EQ(tables.Caption(HeaderSet::Standard, -1), QString());
    EXPECT_EQ(tables.Caption(2, 0), QString());
    EXPECT_EQ(tables.Caption(-1, 0), QString());
    // Reading out of range gives an empty caption, while writing out of range throws.
    EXPECT_THROW(tables.SetCaption(HeaderSet::Standard, 80, QStringLiteral("x")), std::out_of_range);
}

TEST_F(ColumnCaptionsTest, TheCustomSetIsAddedOnceAndKeepsTheTablesEqualInLength)
{
    const QStringList measurement = tables.MeasurementColumnCaptions.Set(HeaderSet::Standard);
    const QStringList more = tables.MoreColumnCaptions.Set(HeaderSet::Standard);
    const QStringList cole = tables.ColeColumnCaptions.Set(HeaderSet::Standard);
    // The custom set is a copy of the standard captions and becomes set 2.
    tables.SetCustomSets(measurement, more, cole);
    tables.SetCaption(2, 78, QStringLiteral("Chargeability"));
    // The second call overwrites set 2 instead of adding a fourth set, which is why the
    // Chargeability written to column 78 is gone again.
    tables.SetCustomSets(measurement, more, cole);
    EXPECT_EQ(tables.SetCount(), 3);
    EXPECT_EQ(tables.Caption(2, 78), QStringLiteral("Cole M"));

    // A set of the wrong length is refused before any table changes.
    EXPECT_THROW(tables.SetCustomSets(measurement, more, cole.mid(1)), std::invalid_argument);
    // All three tables still hold three sets, so neither the measurement nor the "more" table was
    // extended before the Cole table was refused.
    EXPECT_EQ(tables.MeasurementColumnCaptions.Count(), 3);
    EXPECT_EQ(tables.MoreColumnCaptions.Count(), 3);
    EXPECT_EQ(tables.ColeColumnCaptions.Count(), 3);
}
