#include "common/PackedDate.h"

#include "platform/DateTime.h"

double PackedDateToDateTime(uint32_t packed)
{
    const int year = int(packed >> 25) + 1990;
    const int month = int((packed >> 21) & 15);
    const int day = int((packed >> 16) & 31);
    const int hour = int((packed >> 11) & 31);
    const int minute = int((packed >> 5) & 63);
    return DateTime::EncodeDate(year, month, day) + DateTime::EncodeTime(hour, minute, 0, 0);
}

double PackedDateToDateTimeOrZero(uint32_t packed)
{
    try {
        return PackedDateToDateTime(packed);
    } catch (const DateTime::DateTimeError&) {
        return 0.0;
    }
}

uint32_t DateTimeToPackedDate(double dateTime)
{
    if (dateTime == 0.0)
        return 0;
    const DateTime::Parts p = DateTime::Decode(dateTime);
    // Unsigned arithmetic: a year before 1990 wraps as the instruments' word
    // did, instead of shifting a negative number.
    return (uint32_t(p.year - 1990) << 25) | ((uint32_t(p.month) & 15) << 21) | ((uint32_t(p.day) & 31) << 16) |
           ((uint32_t(p.hour) & 31) << 11) | ((uint32_t(p.minute) & 63) << 5) | (uint32_t(p.second / 2) & 31);
}

double SecondsSince1990ToDateTime(int32_t seconds)
{
    const double start = DateTime::EncodeDate(1990, 1, 1);
    const int32_t days = seconds / 86400;
    const int64_t milliseconds = int64_t(seconds % 86400) * 1000;
    return start + double(days) + double(milliseconds) / 86400000.0;
}

uint32_t DateTimeToPackedDateOrZero(double dateTime)
{
    try {
        return DateTimeToPackedDate(dateTime);
    } catch (const DateTime::DateTimeError&) {
        return 0;
    }
}
