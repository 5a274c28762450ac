#include "platform/CFormat.h"

#include <gtest/gtest.h>

#include <cmath>

// What printf writes in the C locale, whatever the process locale is (the
// locale run repeats these under de_DE).
TEST(CFormat, WritesThePrintfConversionsWithAPoint)
{
    const struct {
        const char* format;
        std::initializer_list<CFormatArgument> arguments;
        const char* expected;
    } cases[] = {
        {"Rho=%8.2f Ohm.m", {3769.9115}, "Rho= 3769.91 Ohm.m"},
        {"%7.1f|%9.3f|%6.2f", {-0.04, 100.0, 12.345}, "   -0.0|  100.000| 12.35"},
        {"%.1f %.1f %.2f", {0.25, 0.35, 2.675}, "0.2 0.3 2.67"},  // from the exact binary value
        {"%5d|%-5d|%05d|%d", {42LL, 42LL, -42LL, -7LL}, "   42|42   |-0042|-7"},
        {"%4d", {12.9}, "  12"},
        {"%d", {-12.9}, "-12"},
        {"%s array%s", {QByteArray("Pole Pole"), QByteArray()}, "Pole Pole array"},
        {"Q=%7.1f%%", {1.0}, "Q=    1.0%"},
        {"%d %s %f", {}, "0  0.000000"},
        {"%x %", {1LL}, "%x %"},
        {"%2d", {double(NAN)}, " 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFormat(c.format, c.arguments), QByteArray(c.expected)) << c.format;
}

// The rounding and the conversions every export writer relies on: exact ties
// go to the even digit, a negative that rounds to zero keeps its sign, %g
// writes what the C++ stream writes by default.
TEST(CFormat, RoundsTiesToEvenAndWritesGeneralAndCharacterConversions)
{
    const struct {
        const char* format;
        CFormatArgument argument;
        const char* expected;
    } cases[] = {
        {"%.1f", 0.25, "0.2"},
        {"%.2f", 0.125, "0.12"},
        {"%.0f", 2.5, "2"},
        {"%.0f", 3.5, "4"},
        {"%.2f", -0.001, "-0.00"},
        {"%13.2f", 12.3456, "        12.35"},
        {"%6d", 3LL, "     3"},
        {"%02d", 1LL, "01"},
        {"%c", (long long)';', ";"},
        {"%3c|", (long long)'x', "  x|"},
        {"%g", 1234567.5, "1.23457e+06"},
        {"%g", 0.2, "0.2"},
        {"%g", 1e-05, "1e-05"},
        {"%g", 100.0, "100"},
        {"%.3g", 2.5e-7, "2.5e-07"},
        {"%8.0g", 12.0, "   1e+01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFormat(c.format, {c.argument}), QByteArray(c.expected)) << c.format;
}

// A measured value whose conversion leaves it fewer than four significant
// digits gets the decimals that give it four, never an exponent; the added
// decimals stop at the last digit that is not zero, so every value the
// conversion writes whole keeps its text.
TEST(CFormat, MeasuredValuesKeepFourSignificantDigits)
{
    const struct {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {" %.5f ", double(-2.67e-5f), " -0.0000267 "},
        {"%.2f", double(0.425f), "0.425"},
        {"%.2f", 0.42512, "0.4251"},
        {"%.2f", 1.2345, "1.234"},  // rounded from the binary value, as %f rounds
        {"%.2f", 5.5, "5.50"},
        {"%.2f", 6.25, "6.25"},
        {"%.2f", 80.0, "80.00"},
        {"%.2f", 12.345, "12.35"},
        {"%.2f", 9.9996, "10.00"},
        {"%.2f", 0.099996, "0.10"},
        {"%.2f", -0.001, "-0.001"},
        {"%.2f", 0.0, "0.00"},
        {"%.2f", -0.0, "-0.00"},
        {"%9.3f", 0.0123456, "  0.01235"},
        {"%9.3f", 0.1, "    0.100"},
        {"%13.4f", double(0.2f), "       0.2000"},
        {"%8.6f", 2.67e-5, "0.0000267"},
        {"%.2f", double(1.4e-45f), "0.000000000000000000000000000000000000000000001401"},
        {"%.2f", 1e-300, "0.00000000000000000000000000000000000000000000000000"},
        {"%.2f", double(NAN), "nan"},
        {"%.2f", double(INFINITY), "inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFormat(c.format, {MeasuredValue{c.value}}), QByteArray(c.expected)) << c.format << ' ' << c.value;
    EXPECT_EQ(CFormat("%d", {MeasuredValue{-12.9}}), QByteArray("-12"));
}
