/*
 * Converts between the day-count double and calendar fields through Qt's Julian day numbers, and
 * turns that value into locale text and back. EncodeDate and EncodeTime hold every range check, so
 * Encode, FromQDateTime and the text reader all reject bad fields through them. RegionalTextReader
 * compiles three locale patterns once into lists of Field entries, and ReadWith walks one list
 * against the text. Read tries the lists in turn and takes the first that matches.
 * DateTimeToStrFormat builds its two output patterns once and picks the date-only one at midnight.
 */
#include "platform/DateTime.h"

#include <QLocale>
#include <cmath>
#include <cstdint>

namespace DateTime {
namespace {

constexpr qint64 kMsPerDay = 86400000;
// Day 0 lies two days before 1900-01-01, whose Julian day 2415021 minus this gives 2.0.
constexpr qint64 kJulianDayOfZero = 2415019;  // 1899-12-30
// 0001-01-01 and 9999-12-31 as day numbers: the span the platform can encode.
constexpr double kFirstDay = -693593.0;
// Decode accepts values below kLastDay + 1, so every time of the last day is in range.
constexpr double kLastDay = 2958466.0;

}  // namespace

// QDate::isValid checks the month, the day and leap days, so 1900-02-29 is rejected; the year
// bound keeps dates inside the span Decode accepts.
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
    // 12:00:00.000 gives 43200000 ms, which divided by 86400000 is 0.5.
    const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return double(ms) / double(kMsPerDay);
}

double Encode(const Parts& parts)
{
    const double date = EncodeDate(parts.year, parts.month, parts.day);
    // For 1899-12-29 06:00 the date is -1 and the time 0.25, giving -1.25; Decode splits that back
    // by truncating toward zero.
    const double time = EncodeTime(parts.hour, parts.minute, parts.second, parts.millisecond);
    // Before the zero day the time of day still counts forwards.
    return date < 0 ? date - time : date + time;
}

Parts Decode(double value)
{
    // The range check also keeps value * kMsPerDay well inside the range llround can return.
    if (!std::isfinite(value) || value < kFirstDay || value >= kLastDay + 1.0)
        throw DateTimeError(QStringLiteral("Invalid date-time value"));
    // Rounding to whole milliseconds first means a value within half a millisecond of midnight
    // decodes as 00:00 of the next day rather than as 23:59:59.999.
    const qint64 total = std::llround(value * double(kMsPerDay));
    const qint64 days = total / kMsPerDay;
    // The division truncates toward zero, and taking the absolute value makes the time of day
    // count forwards for negative values too: -1.25 gives day -1 and 21600000 ms, which is 06:00.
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
    // Decode raises DateTimeError for values out of range, so this function does too.
    const Parts p = Decode(value);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.millisecond));
}

double FromQDateTime(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // Only the date and the wall-clock time are used; Encode raises for a year outside 1 to 9999.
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
    // Quote characters flip quoted and are kept. An unquoted 't' is skipped after chopping the
    // blanks already kept, so "HH:mm:ss t" becomes "HH:mm:ss".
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
    // trimmed removes blanks left at the start when the zone came first.
    return locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + kept.trimmed();
}

namespace {

// The year of a two-digit one moved into the 100 years around today.
int InCenturyWindow(int twoDigits)
{
    const int thisYear = QDate::currentDate().year();
    // Window (thisYear-50, thisYear+50]: in 2040, 95 gives 2095, which lies above 2090 and so
    // becomes 1995; 90 gives 2090 and is kept.
    int year = thisYear / 100 * 100 + twoDigits;
    if (year > thisYear + 50)
        year -= 100;
    else if (year <= thisYear - 50)
        year += 100;
    return year;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Matches the four names the constructor appends for each month, so a name index divided by this,
// plus 1, is the month.
constexpr int kNamesPerMonth = 4;

// The most digits that the number of a pattern letter takes.
int MostDigits(QChar letter)
{
    // The cap lets fields without separators be read: with "yyyyMMdd", the year stops after four
    // digits.
    switch (letter.unicode()) {
    case 'y':
        return 4;
    case 'z':
        return 3;
    default:
        return 2;
    }
}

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
        // Only a run of exactly two becomes four; "dd.MM.yy" becomes "dd.MM.yyyy", and any other
        // run length is copied as it is.
        out += QString(run == 2 ? 4 : run, QLatin1Char('y'));
        i += run;
    }
    return out;
}

}  // namespace

RegionalTextReader::RegionalTextReader(const QLocale& locale)
{
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    // Order matters, because Read takes the first pattern that matches: date with long time, then
    // date with short time, then date alone.
    for (const QString& pattern : {DateAndLongTimeFormat(locale),
                                   date + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat), date})
        m_patterns.push_back(Compile(pattern));
    for (int month = 1; month <= 12; ++month) {
        // Per month this appends long, long standalone, short, short standalone, the order
        // kNamesPerMonth relies on.
        for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat})
            m_monthNames << locale.monthName(month, type) << locale.standaloneMonthName(month, type);
    }
    for (int day = 1; day <= 7; ++day) {
        for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat})
            m_dayNames.append(locale.dayName(day, type));
    }
    // Index 0 is AM and index 1 is PM; ReadWith uses the index to pick the afternoon.
    m_amPm = QStringList{locale.amText(), locale.pmText()};
}

std::vector<RegionalTextReader::Field> RegionalTextReader::Compile(const QString& pattern)
{
    std::vector<Field> fields;
    const QString letters = QStringLiteral("dMyhHmszaAt");
    const bool twelveHours = pattern.contains(QLatin1String("ap"), Qt::CaseInsensitive) ||
                             pattern.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            QString literal;
            // Inside quotes a doubled quote stands for one quote, so "'o''clock'" gives "o'clock";
            // an unclosed quote runs to the end.
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] != QLatin1Char('\''))
                    literal += pattern[i];
                else if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\''))
                    literal += pattern[++i];
                else
                    break;
            }
            // Steps past the closing quote. An empty quoted pair becomes a literal single quote.
            ++i;
            fields.push_back({Field::Literal, literal.isEmpty() ? QStringLiteral("'") : literal});
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // A run of blanks becomes one Blank field, which matches zero or more whitespace
        // characters in the text.
        if (c.isSpace()) {
            fields.push_back({Field::Blank, {}});
        } else if (!letters.contains(c)) {
            fields.push_back({Field::Literal, pattern.mid(i, run)});
        } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            // "ap" or "AP" is taken as one two-character field, and a lone 'a' or 'A' as one
            // field.
            if (i + 1 < pattern.size() && (pattern[i + 1] == QLatin1Char('p') || pattern[i + 1] == QLatin1Char('P')))
                run = 2;
            fields.push_back({Field::AmPm, {}});
        } else if (c == QLatin1Char('d') && run > 2) {
            fields.push_back({Field::DayName, {}});
        } else if (c == QLatin1Char('M') && run > 2) {
            fields.push_back({Field::MonthName, {}});
        } else if (c != QLatin1Char('t')) {
            const QChar letter = c == QLatin1Char('h') && !twelveHours ? QLatin1Char('H') : c;
            fields.push_back({Field::Number, QString(letter)});
        }
        i += run;
    }
    return fields;
}

std::optional<double> RegionalTextReader::Read(QStringView text) const
{
    // The text is trimmed once here, so leading and trailing blanks never decide which pattern
    // matches.
    text = text.trimmed();
    for (const std::vector<Field>& pattern : m_patterns) {
        if (const std::optional<double> value = ReadWith(pattern, text))
            return value;
    }
    return std::nullopt;
}

std::optional<double> RegionalTextReader::ReadWith(const std::vector<Field>& pattern, QStringView text) const
{
    Parts parts;
    // Fields the pattern lacks keep the Parts defaults of 1899-12-30 00:00; year stays -1 until
    // read, and text without a year is rejected below.
    int year = -1;
    int yearDigits = 0;
    int afternoon = -1;
    qsizetype at = 0;
    // Takes the longest of the names that the text goes on with; its index, or -1.
    const auto takeName = [&](const QStringList& names) {
        // The longest match wins, so "March" is not taken as "Mar" with "ch" left over; empty
        // names are skipped.
        int found = -1;
        for (int k = 0; k < names.size(); ++k) {
            if (!names[k].isEmpty() && text.mid(at).startsWith(names[k], Qt::CaseInsensitive) &&
                (found < 0 || names[k].size() > names[found].size()))
                found = k;
        }
        if (found >= 0)
            at += names[found].size();
        return found;
    };
    for (const Field& field : pattern) {
        switch (field.kind) {
        case Field::Literal:
            // Literals compare without regard to case, as names do.
            if (!text.mid(at).startsWith(field.text, Qt::CaseInsensitive))
                return std::nullopt;
            at += field.text.size();
            break;
        case Field::Blank:
            while (at < text.size() && text[at].isSpace())
                ++at;
            break;
        case Field::MonthName: {
            const int name = takeName(m_monthNames);
            if (name < 0)
                return std::nullopt;
            parts.month = name / kNamesPerMonth + 1;
            break;
        }
        case Field::DayName:
            if (takeName(m_dayNames) < 0)
                return std::nullopt;
            break;
        case Field::AmPm:
            afternoon = takeName(m_amPm);
            if (afternoon < 0)
                return std::nullopt;
            break;
        case Field::Number: {
            const QChar letter = field.text[0];
            int value = 0;
            int digits = 0;
            // Reading stops at the digit cap or at the first non-digit. With pattern "d.M.yy",
            // "5.3.24" reads day 5, the literal ".", month 3 and a two-digit year 24.
            while (at < text.size() && digits < MostDigits(letter) && IsDigit(text[at])) {
                value = value * 10 + (text[at].unicode() - u'0');
                ++digits;
                ++at;
            }
            if (digits == 0)
                return std::nullopt;
            switch (letter.unicode()) {
            case 'd': parts.day = value; break;
            case 'M': parts.month = value; break;
            case 'y': year = value; yearDigits = digits; break;
            case 'h': parts.hour = value; break;
            case 'H': parts.hour = value; break;
            case 'm': parts.minute = value; break;
            case 's': parts.second = value; break;
            // The remaining letter is 'z', the millisecond.
            default: parts.millisecond = value; break;
            }
            break;
        }
        }
    }
    // The whole text must be consumed, so trailing characters make this pattern fail and Read
    // tries the next.
    if (at != text.size() || year < 0)
        return std::nullopt;
    // Years of one or two digits go through the century window; three or four digits are taken as
    // written.
    parts.year = yearDigits <= 2 ? InCenturyWindow(year) : year;
    if (afternoon >= 0) {
        if (parts.hour < 1 || parts.hour > 12)
            return std::nullopt;
        // 12 AM gives 0, 12 PM gives 12, and 1 PM gives 13; hours 0 or 13 and above are rejected
        // when AM/PM is present.
        parts.hour = parts.hour % 12 + (afternoon == 1 ? 12 : 0);
    }
    try {
        // Encode's checks turn a day such as 31 April, or minute 60, into no result instead of an
        // error.
        return Encode(parts);
    } catch (const DateTimeError&) {
        return std::nullopt;
    }
}

std::optional<double> FromRegionalText(const QString& text, const QLocale& locale)
{
    return RegionalTextReader(locale).Read(text);
}

DateTimeToStrFormat::DateTimeToStrFormat(const QLocale& locale)
    : m_locale(locale), m_date(WithFourDigitYear(locale.dateFormat(QLocale::ShortFormat)))
{
    const QString dateAndTime = DateAndLongTimeFormat(locale);
    // dateAndTime begins with the locale's own short date, so cutting that off leaves the blank
    // and the time to put after the four-digit-year date: "dd/MM/yy HH:mm:ss" becomes "dd/MM/yyyy
    // HH:mm:ss".
    m_dateAndTime = m_date + dateAndTime.mid(locale.dateFormat(QLocale::ShortFormat).size());
}

QString DateTimeToStrFormat::Text(double value) const
{
    const QDateTime dateTime = ToQDateTime(value);
    // Only exactly 00:00:00.000 writes the date alone; a single millisecond past midnight keeps
    // the time.
    return m_locale.toString(dateTime, dateTime.time() == QTime(0, 0) ? m_date : m_dateAndTime);
}

QString DateTimeToStr(double value)
{
    return DateTimeToStrFormat(QLocale::system()).Text(value);
}

QString ToShortText(double value)
{
    // Unlike DateTimeToStr, the year here stays as the locale's short format writes it, which may
    // be two digits.
    return QLocale::system().toString(ToQDateTime(value), QLocale::ShortFormat);
}

}  // namespace DateTime
