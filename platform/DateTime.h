#pragma once

#include "platform/AppError.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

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

// Reads text written in a locale's short date and long (or short) time, or in
// its short date alone. Numbers take fewer digits than the format writes
// (1 for 01, a year of 2 or 4), names and AM/PM any case; a year of two digits
// lies within 50 years of today. Nothing for any other text or a date out of
// range. Made once for many texts: it reads without the locale's parser.
class RegionalTextReader {
public:
    explicit RegionalTextReader(const QLocale& locale);
    std::optional<double> Read(QStringView text) const;

private:
    struct Field {
        enum Kind { Literal, Blank, Number, MonthName, DayName, AmPm } kind;
        // The literal text, or the pattern letter of a number.
        QString text;
    };
    static std::vector<Field> Compile(const QString& pattern);
    std::optional<double> ReadWith(const std::vector<Field>& pattern, QStringView text) const;

    std::vector<std::vector<Field>> m_patterns;
    // Four names a month: long, long standing alone, short, short standing alone.
    QStringList m_monthNames;
    QStringList m_dayNames;
    QStringList m_amPm;
};

// The same for one text.
std::optional<double> FromRegionalText(const QString& text, const QLocale& locale);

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
