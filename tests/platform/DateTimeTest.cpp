/*
 * Tests the DateTime helpers, which store a moment as a double counting days since 1899-12-30 with
 * the fraction as the time of day. They convert it to and from its parts, QDateTime and
 * locale-formatted text. Encoding checks ranges and throws DateTimeError, reading regional text
 * yields an empty optional on failure, and DateTimeToStrFormat writes a short date with the long
 * time.
 */
#include "platform/DateTime.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace DateTime;

TEST(DateTime, EncodesDaysSinceTheZeroDay)
{
    // Day 0 is 1899-12-30, so 1900-01-01 is two days later, and noon is half a day, 0.5.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(1990, 1, 1), 32874.0);
    EXPECT_EQ(EncodeDate(2020, 8, 20), 44063.0);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
}

TEST(DateTime, RejectsFieldsOutOfRange)
{
    struct Case {
        int y, mo, d, h, mi, s, ms;
    } cases[] = {
        {2020, 0, 1, 0, 0, 0, 0},  {2020, 13, 1, 0, 0, 0, 0}, {2021, 2, 29, 0, 0, 0, 0},
        {2020, 1, 0, 0, 0, 0, 0},  {2020, 1, 1, 24, 0, 0, 0}, {2020, 1, 1, 0, 60, 0, 0},
        {2020, 1, 1, 0, 0, 60, 0}, {2020, 1, 1, 0, 0, 0, 1000}, {0, 1, 1, 0, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0, 0},
    };
    // Each case breaks one field: month 0 or 13, 29 February in 2021 (not a leap year), day 0,
    // hour 24, minute or second 60, 1000 ms, and the years 0 and 10000.
    for (const Case& c : cases)
        EXPECT_THROW(Encode({c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms}), DateTimeError) << c.y << "-" << c.mo << "-" << c.d;
}

TEST(DateTime, DecodeRoundsToTheMillisecond)
{
    // 0.4 ms past 13:45:37.999 rounds down to that same millisecond.
    const double value = Encode({2020, 8, 20, 13, 45, 37, 999}) + 0.4 / 86400000.0;
    const Parts p = Decode(value);
    EXPECT_EQ(p.year, 2020);
    EXPECT_EQ(p.month, 8);
    EXPECT_EQ(p.day, 20);
    EXPECT_EQ(p.hour, 13);
    EXPECT_EQ(p.minute, 45);
    EXPECT_EQ(p.second, 37);
    EXPECT_EQ(p.millisecond, 999);

    // 0.9999999999 days is about 0.009 ms short of midnight, so rounding to the millisecond
    // carries into 00:00 of the next day.
    const Parts nextDay = Decode(EncodeDate(2020, 8, 20) + 0.9999999999);
    EXPECT_EQ(nextDay.day, 21);
    EXPECT_EQ(nextDay.hour, 0);
}

TEST(DateTime, NegativeValuesCountTimeForwards)
{
    // -1.25 is 1899-12-29 06:00, as the zero-day convention has it.
    const Parts p = Decode(-1.25);
    // The integer part -1 gives 1899-12-29, and the fraction's size, 0.25, adds 06:00 forward from
    // that midnight; Encode gives back the same value.
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 6);
    EXPECT_EQ(Encode(p), -1.25);
}

TEST(DateTime, ValuesThatAreNoDateRaise)
{
    // NaN and infinity are no count of days, and 1e300, -1e7 and 3e6 days fall outside the years
    // the encoder accepts; 3e6 days is over 8,000 years after 1899.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300,
                       -1e7, 3e6})
        EXPECT_THROW(Decode(bad), DateTimeError) << bad;
}

TEST(DateTime, ShortTextFollowsTheUserFormat)
{
    const double value = Encode({2020, 8, 20, 13, 45, 0, 0});
    // The expected text comes from the system locale, so the test holds under any regional
    // setting.
    const QString expected = QLocale::system().toString(QDateTime(QDate(2020, 8, 20), QTime(13, 45)), QLocale::ShortFormat);
    EXPECT_EQ(ToShortText(value), expected);
}

TEST(DateTime, DateAndLongTimeFormatLeavesTheZoneOut)
{
    struct Case {
        const char* locale;
        const char* format;
    };
    // Each locale's short date is followed by its long time with no time zone part; en_US keeps
    // its AM/PM marker.
    for (const Case& c : {Case{"de_DE", "dd.MM.yy HH:mm:ss"}, Case{"en_US", "M/d/yy h:mm:ss AP"},
                          Case{"fr_FR", "dd/MM/yyyy HH:mm:ss"}}) {
        EXPECT_EQ(DateAndLongTimeFormat(QLocale(QString::fromLatin1(c.locale))), QString::fromLatin1(c.format))
            << c.locale;
    }
}

TEST(DateTime, ReadsRegionalTextBack)
{
    const QDateTime when(QDate(2026, 12, 17), QTime(10, 5, 30));
    for (const char* name : {"de_DE", "en_US", "fr_FR", "C"}) {
        const QLocale locale{QString::fromLatin1(name)};
        // Text written in the locale's own format must read back to the same moment.
        const QString text = locale.toString(when, DateAndLongTimeFormat(locale));
        EXPECT_EQ(FromRegionalText(text, locale), FromQDateTime(when)) << name << " " << text.toStdString();
    }
    const QLocale german(QStringLiteral("de_DE"));
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"17.12.2026 10:05:30", FromQDateTime(when)},
        {" 7.1.26 ", EncodeDate(2026, 1, 7)},
        {"7.1.95 8:30", Encode({1995, 1, 7, 8, 30, 0, 0})},
        {"garbage", std::nullopt},
        {"", std::nullopt},
        {"31.02.2026", std::nullopt},
    };
    // For German text, surrounding spaces are ignored and a missing time means midnight. Two-digit
    // years 26 and 95 read as 2026 and 1995, and an impossible date such as 31 February gives no
    // value.
    for (const auto& c : cases)
        EXPECT_EQ(FromRegionalText(QString::fromLatin1(c.text), german), c.value) << c.text;
}

TEST(DateTime, ReadsNamesAndTwelveHourTimes)
{
    const QLocale american(QStringLiteral("en_US"));
    const QLocale c(QStringLiteral("C"));
    const struct {
        const QLocale& locale;
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {american, "12/17/26 1:05:30 PM", Encode({2026, 12, 17, 13, 5, 30, 0})},
        {american, "12/17/2026 12:05 am", Encode({2026, 12, 17, 0, 5, 0, 0})},
        {american, "12/17/26 13:05:30 PM", std::nullopt},
        {c, "7 dec 2026 10:05:30", Encode({2026, 12, 7, 10, 5, 30, 0})},
        {c, "7 Dex 2026", std::nullopt},
        {c, "7 Dec 2026 10:05:30 extra", std::nullopt},
    };
    // 12 am is hour 0 and an hour over 12 with PM is rejected. Month names match whatever their
    // case, and an unknown name or trailing text gives no value.
    for (const auto& k : cases)
        EXPECT_EQ(FromRegionalText(QString::fromLatin1(k.text), k.locale), k.value) << k.text;
}

TEST(DateTimeToStr, WritesTheShortDateWithFourDigitYearAndTheLongTime)
{
    const double august = Encode({2020, 8, 20, 9, 5, 0, 0});
    const double midnight = Encode({2020, 8, 20, 0, 0, 0, 0});
    const struct {
        const char* locale;
        double value;
        const char* text;
    } cases[] = {
        {"de_DE", august, "20.08.2020 09:05:00"},
        {"de_DE", midnight, "20.08.2020"},
        {"de_DE", 0.0, "30.12.1899"},
        {"en_GB", august, "20/08/2020 09:05:00"},
    };
    // A value at midnight writes the date alone, and 0.0 writes day 0 itself.
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeToStrFormat(QLocale(QString::fromLatin1(c.locale))).Text(c.value),
                  QString::fromLatin1(c.text))
            << c.locale << ' ' << c.value;
}
