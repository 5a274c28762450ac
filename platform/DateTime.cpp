#include "platform/DateTime.h"

#include <QLocale>
#include <cmath>
#include <cstdint>

namespace DateTime {
namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kJulianDayOfZero = 2415019;  // 1899-12-30
// 0001-01-01 and 9999-12-31 as day numbers: the span the platform can encode.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958466.0;

}  // namespace

double EncodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        throw DateTimeError(QStringLiteral("Invalid argument to date encode"));
    return double(QDate(year, month, day).toJulianDay() - kJulianDayOfZero);
}

double EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        throw DateTimeError(QStringLiteral("Invalid argument to time encode"));
    const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return double(ms) / double(kMsPerDay);
}

double Encode(const Parts& parts)
{
    const double date = EncodeDate(parts.year, parts.month, parts.day);
    const double time = EncodeTime(parts.hour, parts.minute, parts.second, parts.millisecond);
    // Before the zero day the time of day still counts forwards.
    return date < 0 ? date - time : date + time;
}

Parts Decode(double value)
{
    if (!std::isfinite(value) || value < kFirstDay || value >= kLastDay + 1.0)
        throw DateTimeError(QStringLiteral("Invalid date-time value"));
    const qint64 total = std::llround(value * double(kMsPerDay));
    const qint64 days = total / kMsPerDay;
    const qint64 msOfDay = std::llabs(total) % kMsPerDay;
    const QDate date = QDate::fromJulianDay(days + kJulianDayOfZero);
    Parts parts;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    parts.hour = int(msOfDay / 3600000);
    parts.minute = int(msOfDay / 60000 % 60);
    parts.second = int(msOfDay / 1000 % 60);
    parts.millisecond = int(msOfDay % 1000);
    return parts;
}

QDateTime ToQDateTime(double value)
{
    const Parts p = Decode(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.millisecond));
}

double FromQDateTime(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return Encode({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()});
}

double Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

QString DateAndLongTimeFormat(const QLocale& locale)
{
    // Drops each unquoted time-zone field with the blanks before it.
    const QString time = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (QChar c : time) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (kept.endsWith(QLatin1Char(' ')))
                kept.chop(1);
            continue;
        }
        kept += c;
    }
    return locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + kept.trimmed();
}

namespace {

// A two-digit year field of a date pattern becomes a four-digit one; quoted
// text stays as it is.
QString WithFourDigitYear(const QString& pattern)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('y')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < pattern.size() && pattern[i + run] == QLatin1Char('y'))
            ++run;
        out += QString(run == 2 ? 4 : run, QLatin1Char('y'));
        i += run;
    }
    return out;
}

}  // namespace

DateTimeToStrFormat::DateTimeToStrFormat(const QLocale& locale)
    : m_locale(locale), m_date(WithFourDigitYear(locale.dateFormat(QLocale::ShortFormat)))
{
    const QString dateAndTime = DateAndLongTimeFormat(locale);
    m_dateAndTime = m_date + dateAndTime.mid(locale.dateFormat(QLocale::ShortFormat).size());
}

QString DateTimeToStrFormat::Text(double value) const
{
    const QDateTime dateTime = ToQDateTime(value);
    return m_locale.toString(dateTime, dateTime.time() == QTime(0, 0) ? m_date : m_dateAndTime);
}

QString DateTimeToStr(double value)
{
    return DateTimeToStrFormat(QLocale::system()).Text(value);
}

QString ToShortText(double value)
{
    return QLocale::system().toString(ToQDateTime(value), QLocale::ShortFormat);
}

}  // namespace DateTime
