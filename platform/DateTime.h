#pragma once

#include "platform/AppError.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// The date-time of records and files: days since 1899-12-30 as a double, the
// fraction being the time of day. Encoding checks every field; decoding checks
// the range; both raise DateTimeError rather than produce a meaningless value.
namespace DateTime {

class DateTimeError : public AppError {
public:
    using AppError::AppError;
};

struct Parts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int minute, int second, int millisecond);
double Encode(const Parts& parts);

// Rounds to the millisecond first, as the time of day is kept; a negative value
// counts its days backwards but its time of day forwards.
Parts Decode(double value);

QDateTime ToQDateTime(double value);
double FromQDateTime(const QDateTime& value);
double Now();

// The user's short date and time format (regional settings).
QString ToShortText(double value);

// The user's short date, a blank and the user's long time, as a QDateTime
// pattern of the locale. The time zone that this platform's long time format
// adds is left out: the values carry none.
QString DateAndLongTimeFormat(const QLocale& locale);

// Date-time texts as the user's settings write them into files: the short date
// with a four-digit year, a blank and the long time without the zone; at
// midnight the date alone. Day 0 is 30 December 1899. The patterns are taken
// from the locale once.
class DateTimeToStrFormat {
public:
    explicit DateTimeToStrFormat(const QLocale& locale);
    // Raises DateTimeError for a value that is no date.
    QString Text(double value) const;

private:
    QLocale m_locale;
    QString m_date;
    QString m_dateAndTime;
};

// The same under the user's regional settings.
QString DateTimeToStr(double value);

}  // namespace DateTime
