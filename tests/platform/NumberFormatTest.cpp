/*
 * Tests for turning numbers into text and back. FormatFloat and FormatMeasured format through a
 * mask, FloatToText gives a general 15-digit form, and ParseFloat and StrToFloat read text.
 * Helpers narrow to float and int. Every formatter and ParseFloat takes a NumberSeparators value.
 * The tests pass kPoint or kComma explicitly, so results do not depend on the process locale,
 * apart from the test of Regional(). Most tests are tables of mask, value and exact expected text,
 * with the inputs printed on failure.
 */
#include "platform/NumberFormat.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const NumberSeparators kPoint = NumberSeparators::Point();
// The first argument is the decimal separator and the second the thousands separator, as
// "1.234.567,891" below shows.
const NumberSeparators kComma{QStringLiteral(","), QStringLiteral(".")};

}  // namespace

TEST(NumberFormat, MasksRoundTiesAwayFromZeroOnTheDecimalValue)
{
    struct Case {
        const char* mask;
        double value;
        const char* expected;
    } cases[] = {
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 3.5, "4"},
        {"0", 0.5, "1"},
        {"0", 0.49, "0"},
        {"0", 123.6, "124"},
        {"0", -0.4, "0"},  // rounds to zero: no minus sign
        {"0.00", 0.125, "0.13"},
        {"0.00", -0.125, "-0.13"},
        // Just below the tie in binary, on it in 15 decimal digits.
        {"0.00", 1.005, "1.01"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 0.285, "0.29"},
        {"0.00", 99.995, "100.00"},
        {"0.00", 9999.0, "9999.00"},
        {"0.00", 0.0, "0.00"},
        {"0.00", -0.001, "0.00"},
        {"0.0", double(12.34f), "12.3"},
        {"0.0", 153.27, "153.3"},
        {"0.000", 1.0 / 3.0, "0.333"},
        {"0", 1e20, "100000000000000000000"},
        {"0.00", 1e-20, "0.00"},
    };
    // -0.4 rounds to zero and loses its sign, and 99.995 carries into a new integer digit, giving
    // "100.00". double(12.34f) is slightly off 12.34 but still gives "12.3".
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.mask), c.value, kPoint), QString::fromLatin1(c.expected))
            << c.mask << " " << c.value;
}

// The mask's decimals, or those that bring a measured value to four
// significant digits, with the mask's rounding and separators.
TEST(NumberFormat, MeasuredValuesKeepFourSignificantDigits)
{
    struct Case {
        const char* mask;
        double value;
        const char* expected;
    } cases[] = {
        {"0.00", double(0.425f), "0,425"},
        {"0.000", 0.012345, "0,01235"},  // ties away on the decimal value
        {"0.00", -2.67e-5, "-0,0000267"},
        {"0.00", 5.5, "5,50"},
        {"0.00", 123.456, "123,46"},
        {"0.00", 0.0, "0,00"},
        {"0.00", 9.9996, "10,00"},
        {"0", 0.5, "0,5"},
        {"0", 400.0, "400"},
    };
    // Worked case: 0.012345 with "0.000" would keep only two significant digits at three decimals,
    // so five decimals are used. The tie 0.0123450 then goes away from zero to "0,01235". The
    // mask's own decimals stay even when they are zeros ("5,50"). The extra decimals show no
    // trailing zeros ("0,425" for 0.425f, "0,5" for 0.5 with "0").
    for (const Case& c : cases)
        EXPECT_EQ(FormatMeasured(QString::fromLatin1(c.mask), c.value, kComma), QString::fromLatin1(c.expected))
            << c.mask << " " << c.value;
}

TEST(NumberFormat, OptionalDigitsLeadingZerosAndThousands)
{
    struct Case {
        const char* mask;
        double value;
        const char* expected;
    } cases[] = {
        {"0.##", 12.5, "12.5"},
        {"0.##", 12.0, "12"},
        {"0.##", 1.10, "1.1"},
        {"0.##", 0.001, "0"},
        {"0.##", 0.999, "1"},
        {"0.#", 152.25, "152.3"},
        {"##0.##", 0.5, "0.5"},
        {"#.##", 0.5, ".5"},
        {"00.000000", 5.25, "05.250000"},
        {"00.000000", -1.25, "-01.250000"},
        {"00.000000", 123.0, "123.000000"},
        {"000.000000", 45.5, "045.500000"},
        {"000.000", 12.5, "012.500"},
        {"#,##0.####", 1234567.891, "1,234,567.891"},
        {"#,##0.####", 0.5, "0.5"},
        {"#,##0.####", -1234.5, "-1,234.5"},
        {"#,##0.##", 999.999, "1,000"},
        {"#,##0.##", 100.0, "100"},
        {"0.0' m'", 1.25, "1.3 m"},
        {"\"#\"0", 7.0, "#7"},
    };
    // A '#' drops trailing zeros ("12.0" gives "12"), and with "#.##" even the lone integer zero
    // (".5"). Leading '0's pad the integer part to their count but never cut it (123 stays "123").
    // A comma in the integer part groups thousands. Text in single or double quotes is copied as
    // it stands, so "\"#\"0" gives "#7".
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.mask), c.value, kPoint), QString::fromLatin1(c.expected))
            << c.mask << " " << c.value;
}

TEST(NumberFormat, SeparatorsAreTheOnesAskedForWhateverTheProcessLocale)
{
    // With kComma the two separators swap roles: the point groups thousands and the comma marks
    // decimals.
    EXPECT_EQ(FormatFloat(u"#,##0.####", 1234567.891, kComma), QStringLiteral("1.234.567,891"));
    EXPECT_EQ(FormatFloat(u"0.00", -3.5, kComma), QStringLiteral("-3,50"));
    EXPECT_EQ(FloatToText(0.25, kComma), QStringLiteral("0,25"));

    const NumberSeparators regional = NumberSeparators::Regional();
    EXPECT_EQ(regional.decimal, QLocale::system().decimalPoint());
    EXPECT_EQ(FormatFloat(u"0.00", 1.5, regional), QStringLiteral("1") + regional.decimal + QStringLiteral("50"));
    // The German-locale check runs only when LC_ALL starts with de_DE. Otherwise only the
    // agreement with QLocale::system() is checked.
    if (qgetenv("LC_ALL").startsWith("de_DE")) {
        // The run under the German locale must really have a comma to prove anything.
        EXPECT_EQ(regional.decimal, QStringLiteral(","));
        EXPECT_EQ(FormatFloat(u"0.0", 12.34, regional), QStringLiteral("12,3"));
    }
}

TEST(NumberFormat, NonFiniteValuesHaveTheirOwnText)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and infinities ignore the mask and give fixed upper-case words, with a sign only for
    // negative infinity.
    EXPECT_EQ(FormatFloat(u"0.00", std::nan(""), kPoint), QStringLiteral("NAN"));
    EXPECT_EQ(FormatFloat(u"0.00", inf, kPoint), QStringLiteral("INF"));
    EXPECT_EQ(FloatToText(-inf, kPoint), QStringLiteral("-INF"));
}

TEST(NumberFormat, GeneralTextKeepsFifteenDigits)
{
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {double(0.1f), "0.100000001490116"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1.25e20, "1.25E20"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {-1.5e-7, "-1.5E-7"},
        {0.1 + 0.2, "0.3"},
    };
    // Fifteen significant digits decide the form. 1e15 would need 16 digits, so it becomes "1E15".
    // 0.00001 stays plain while 0.000001 becomes "1E-6". 0.1 + 0.2, just above 0.3, rounds at 15
    // digits to "0.3". double(0.1f) shows the float's own error.
    for (const Case& c : cases)
        EXPECT_EQ(FloatToText(c.value, kPoint), QString::fromLatin1(c.expected)) << c.value;
}

TEST(NumberFormat, ParsingTakesTheGivenSeparatorAndThePoint)
{
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"1,5", 1.5},   {"1.5", 1.5},     {" -2.25 ", -2.25}, {"+4", 4.0},       {"1e3", 1000.0},
        {"1,5e-1", 0.15}, {"2E+2", 200.0}, {".5", 0.5},       {"5.", 5.0},       {"0.1", 0.1},
        {"-0", -0.0},   {"007", 7.0},     {"\t3\t", 3.0},
    };
    for (const Case& c : cases) {
        // kComma's decimal comma and the point are both taken as decimal separators. Blanks and
        // tabs around the number are allowed, and so are a leading plus and an exponent.
        const std::optional<double> value = ParseFloat(QString::fromLatin1(c.text), kComma);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.expected) << c.text;
    }
}

TEST(NumberFormat, ParsingRejectsWhatIsNoNumber)
{
    // Mixed separators are refused, including "1.000,5", even though the point is kComma's
    // thousands separator. Words, hex and inner blanks are refused too. 1e400, which overflows a
    // double, is refused instead of giving infinity.
    for (const char* text : {"", " ", "abc", "1.2.3", "1,2.3", "1.000,5", "1e", "e5", "--1", "+-1", "1 000", "1,5x",
                             "inf", "nan", "0x10", "1e400", "-", "."}) {
        EXPECT_FALSE(ParseFloat(QString::fromLatin1(text), kComma).has_value()) << text;
    }
    // With the point as the only separator a comma is no decimal separator.
    EXPECT_FALSE(ParseFloat(u"1,5", kPoint).has_value());
}

TEST(NumberFormat, StrToFloatFollowsTheRegionalSettingsAndNamesBadText)
{
    // StrToFloat takes no separators: it uses Regional() and also accepts the point. It throws
    // NumberError whose text includes the bad input.
    EXPECT_EQ(StrToFloat(QStringLiteral("2.5")), 2.5);
    EXPECT_EQ(StrToFloat(QStringLiteral("1") + NumberSeparators::Regional().decimal + QStringLiteral("25")), 1.25);
    try {
        StrToFloat(QStringLiteral("12 m"));
        FAIL() << "no error";
    } catch (const NumberError& e) {
        EXPECT_TRUE(e.Text().contains(QStringLiteral("12 m")));
    }
}

TEST(NumberFormat, GeneralTextReadsBackToTheSameFifteenDigits)
{
    for (double value : {0.1, 123.456, -9.87654321e-12, 6.02214076e23, 1.0 / 7.0}) {
        // The round trip goes through comma text. Both sides are then compared in point form, so
        // only the 15 digits matter.
        const std::optional<double> back = ParseFloat(FloatToText(value, kComma), kComma);
        ASSERT_TRUE(back.has_value()) << value;
        EXPECT_EQ(FloatToText(*back, kPoint), FloatToText(value, kPoint)) << value;
    }
}

TEST(NarrowToFloat, BeyondTheFloatRangeGivesInfinities)
{
    // Values beyond the float range become infinities rather than the largest float, while
    // 3.4028234e38 still narrows to that largest value.
    EXPECT_EQ(NarrowToFloat(1e39), std::numeric_limits<float>::infinity());
    EXPECT_EQ(NarrowToFloat(-1e39), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(NarrowToFloat(0.1), 0.1f);
    EXPECT_EQ(NarrowToFloat(3.4028234e38), std::numeric_limits<float>::max());
}

TEST(TruncateToInt, TruncatesTowardZeroAndSaturatesAtTheIntRange)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        double value;
        int expected;
    } cases[] = {
        {12345.67, 12345}, {-567.8, -567}, {-0.9, 0}, {2147483647.9, kMax}, {3e9, kMax}, {-2147483648.0, kMin},
        {-3e9, kMin}, {std::numeric_limits<double>::infinity(), kMax}, {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // Truncation goes toward zero, values beyond the int range clamp to its ends, and NaN gives 0.
    // SaturatingAbs(kMin) gives kMax because -kMin does not fit in an int.
    for (const auto& c : cases)
        EXPECT_EQ(TruncateToInt(c.value), c.expected) << c.value;
    EXPECT_EQ(SaturatingAbs(-567), 567);
    EXPECT_EQ(SaturatingAbs(kMax), kMax);
    EXPECT_EQ(SaturatingAbs(kMin), kMax);
}
