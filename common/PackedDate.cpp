#include "common/PackedDate.h"

#include "platform/DateTime.h"

#include <QDate>

namespace {

struct PackedFields {
    int year, month, day, hour, minute;
};

PackedFields Unpack(uint32_t packed)
{
    return {int(packed >> 25) + 1990, int((packed >> 21) & 15), int((packed >> 16) & 31), int((packed >> 11) & 31),
            int((packed >> 5) & 63)};
}

}  // namespace

double PackedDateToDateTime(uint32_t packed)
{
    const PackedFields f = Unpack(packed);
    return DateTime::EncodeDate(f.year, f.month, f.day) + DateTime::EncodeTime(f.hour, f.minute, 0, 0);
}

double PackedDateToDateTimeOrZero(uint32_t packed)
{
    // Checked first rather than caught: stores without a date are common, and
    // a thrown error costs far more than the check.
    const PackedFields f = Unpack(packed);
    if (!QDate::isValid(f.year, f.month, f.day) || f.hour > 23 || f.minute > 59)
        return 0.0;
    return PackedDateToDateTime(packed);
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
