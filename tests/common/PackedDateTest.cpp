/*
 * Tests the conversion between a double date-time built by DateTime::Encode and a 32-bit packed
 * word, reading the word's fields by shifting and masking, and the conversion of a signed count of
 * seconds since the start of 1990. The throwing functions reject words with impossible fields and
 * values that are no date. The OrZero variants instead map the zero word, a word with day 0, and
 * NaN to zero.
 */
#include "common/PackedDate.h"

#include "platform/DateTime.h"

#include <gtest/gtest.h>

using DateTime::Encode;

TEST(PackedDate, PacksFieldByFieldAndDropsSeconds)
{
    const double when = Encode({2020, 8, 20, 13, 45, 37, 0});
    const uint32_t packed = DateTimeToPackedDate(when);
    EXPECT_EQ(packed, 0x3D146DB2u);
    EXPECT_EQ(packed >> 25, 30u);
    EXPECT_EQ((packed >> 21) & 15, 8u);
    EXPECT_EQ(packed & 31, 18u);
    EXPECT_EQ(PackedDateToDateTime(packed), Encode({2020, 8, 20, 13, 45, 0, 0}));
}

TEST(PackedDate, EmptyOrBrokenFieldsRaise)
{
    // 0: month 0; then day 0, hour 24, minute 60 on an otherwise good word.
    const uint32_t good = 0x3D146DB2u;
    // Each masked word clears one field of the good word: bits 16 to 20 for the day, bits 11 to 15
    // for the hour (set to 24), bits 5 to 10 for the minute (set to 60).
    for (uint32_t bad : {0u, good & ~(31u << 16), (good & ~(31u << 11)) | (24u << 11), (good & ~(63u << 5)) | (60u << 5)})
        EXPECT_THROW(PackedDateToDateTime(bad), DateTime::DateTimeError) << std::hex << bad;
}

TEST(PackedDate, TheEmptyDateAndTheEmptyWordStandForEachOther)
{
    // 0.0 used to pack as 1899-12-30, a word that reads back as 2027-12-30.
    EXPECT_EQ(DateTimeToPackedDate(0.0), 0u);
    const double when = Encode({2020, 8, 20, 13, 45, 0, 0});
    const struct {
        uint32_t word;
        double dateTime;
    } cases[] = {{0u, 0.0}, {0x3D146DB2u & ~(31u << 16), 0.0}, {0x3D146DB2u, when}};
    for (const auto& c : cases)
        EXPECT_EQ(PackedDateToDateTimeOrZero(c.word), c.dateTime) << std::hex << c.word;
    EXPECT_EQ(DateTimeToPackedDateOrZero(std::numeric_limits<double>::quiet_NaN()), 0u);
    // Packing 13:45:00 gives the good word with its low five bits cleared.
    EXPECT_EQ(DateTimeToPackedDateOrZero(when), 0x3D146DA0u);
}

TEST(PackedDate, ValuesThatAreNoDateRaiseInsteadOfPacking)
{
    EXPECT_THROW(DateTimeToPackedDate(std::numeric_limits<double>::quiet_NaN()), DateTime::DateTimeError);
    EXPECT_THROW(DateTimeToPackedDate(std::numeric_limits<double>::infinity()), DateTime::DateTimeError);
}

TEST(PackedDate, SecondsSince1990)
{
    // Zero is midnight at the start of 1990-01-01, a negative count reaches back before it, and
    // the largest int32 must still convert to 2058-01-19 03:14:07.
    const struct {
        int32_t seconds;
        DateTime::Parts expected;
    } cases[] = {
        {0, {1990, 1, 1, 0, 0, 0, 0}},
        {86399, {1990, 1, 1, 23, 59, 59, 0}},
        {86400, {1990, 1, 2, 0, 0, 0, 0}},
        {-1, {1989, 12, 31, 23, 59, 59, 0}},
        {2147483647, {2058, 1, 19, 3, 14, 7, 0}},
    };
    for (const auto& c : cases) {
        const DateTime::Parts p = DateTime::Decode(SecondsSince1990ToDateTime(c.seconds));
        EXPECT_EQ(std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond),
                  std::tie(c.expected.year, c.expected.month, c.expected.day, c.expected.hour, c.expected.minute,
                           c.expected.second, c.expected.millisecond))
            << c.seconds;
    }
}
