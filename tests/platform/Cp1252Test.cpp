/*
 * Tests the Cp1252 helpers that convert between code page bytes and QString. It also tests the
 * helpers that read and write fixed-size, NUL-padded character fields in records.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all(256, '\0');
    // Each byte value from 0 to 255 appears once, so the round trip covers the whole code page.
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    EXPECT_EQ(Cp1252::Encode(Cp1252::Decode(all)), all);
}

TEST(Cp1252, MapsTheCodePageCharacters)
{
    struct Case {
        const char* bytes;
        QString text;
    } cases[] = {
        {"\x80", QStringLiteral("\u20AC")},
        {"Temp. (\xB0" "C)", QStringLiteral("Temp. (\u00B0C)")},
        {"\x9F", QStringLiteral("\u0178")},
        {"\x8A\x9A", QStringLiteral("\u0160\u0161")},
        // Past the first eight bytes, between runs of ASCII.
        {"Spannung in mV \x96 Strom \x84" "A\x93", QStringLiteral("Spannung in mV \u2013 Strom \u201EA\u201C")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252::Decode(QByteArray(c.bytes)), c.text);
        EXPECT_EQ(Cp1252::Encode(c.text), QByteArray(c.bytes));
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // The character beyond U+FFFF, two UTF-16 units, still becomes a single question mark.
    EXPECT_EQ(Cp1252::Encode(QStringLiteral("a\u4E2Db\U0001F600c")), QByteArray("a?b?c"));
}

TEST(Cp1252, FixedFieldsAreReadWithinTheirSize)
{
    // Twelve bytes without NUL, followed by bytes that must not be read.
    const char record[16] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'X', 'Y', 'Z', 0};
    // There is no NUL within the twelve bytes, so the read stops at the size and the X, Y, Z after
    // it stay out.
    EXPECT_EQ(Cp1252::FieldBytes(record, 12), QByteArray("ABCDEFGHIJKL"));
    const char shortName[12] = {'a', 'b', 0, 'z'};
    // A NUL ends the field early, and the z after it is ignored.
    EXPECT_EQ(Cp1252::FieldBytes(shortName, 12), QByteArray("ab"));
}

TEST(Cp1252, SetFieldPadsWithZeroAndCutsToSize)
{
    char field[6];
    // Filling with x first makes any byte that SetField leaves unwritten visible.
    std::memset(field, 'x', sizeof field);
    Cp1252::SetField(field, sizeof field, "abc");
    EXPECT_EQ(QByteArray(field, 6), QByteArray("abc\0\0\0", 6));

    // When the text is too long, by default it is cut to the size minus one so the last byte stays
    // a terminator; with false as the last argument, all six bytes take text.
    Cp1252::SetField(field, sizeof field, "abcdefgh");
    EXPECT_EQ(QByteArray(field, 6), QByteArray("abcde\0", 6)) << "keeps a terminator";

    Cp1252::SetField(field, sizeof field, "abcdefgh", false);
    EXPECT_EQ(QByteArray(field, 6), QByteArray("abcdef"));
}
