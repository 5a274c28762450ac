/*
 * Formats and parses numbers without the C library's locale. A value becomes at most 15
 * significant decimal digits (Decimal, via to_chars), is rounded in that digit form and is written
 * digit by digit into a Text buffer with the caller's separators. Masks are parsed into a Pattern,
 * and each thread keeps its last mask parsed, so the reference CachedPattern returns is
 * overwritten when that thread next formats with another mask. ParseFloat goes the other way,
 * rewriting text into the ASCII form from_chars reads. The remaining helpers narrow, truncate or
 * take absolute values without undefined conversions.
 */
#include "platform/NumberFormat.h"

#include "platform/MeasuredValue.h"

#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

// Both separators come from the system locale at call time, not from the process's C locale.
NumberSeparators NumberSeparators::Regional()
{
    const QLocale locale = QLocale::system();
    return {locale.decimalPoint(), locale.groupSeparator()};
}

namespace {

// Fifteen significant digits hide binary noise: 0.1 + 0.2, stored as 0.30000000000000004, becomes
// digits "3" with point 0 and is written "0.3".
constexpr int kSignificantDigits = 15;

// A finite value as decimal digits: value = 0.digits x 10^point, digits without
// leading or trailing zeros (empty for zero).
struct Decimal {
    // Taken from the sign bit, so -0.0 is negative; the formatters drop the sign when no digits
    // remain.
    bool negative = false;
    std::string digits;
    // With digits "123", point 2 is 12.3; with digits "5", point -1 is 0.05.
    int point = 0;

    bool IsZero() const { return digits.empty(); }
    // The digit at position i counted from the decimal point (0 = first after
    // it, -1 = units, ...), zero outside the digits.
    char DigitAt(int index) const
    {
        // For 12.3 (digits "123", point 2): index -2 gives '1', -1 gives '2', 0 gives '3', 1 gives
        // '0'.
        const int i = point + index;
        return i >= 0 && i < int(digits.size()) ? digits[std::size_t(i)] : '0';
    }

    void TrimTrailingZeros()
    {
        // No digit but zeros: npos + 1 is 0.
        digits.resize(digits.find_last_not_of('0') + 1);
        // Zero has one form, empty digits with point 0, which IsZero and the formatters rely on.
        if (digits.empty())
            point = 0;
    }

    // Keeps the given number of decimals, rounding the digit after them half
    // away from zero.
    void RoundToDecimals(int decimals)
    {
        const int keep = point + decimals;
        // keep is the count of digits up to the last kept decimal; a value with no more digits
        // than that is already exact.
        if (keep >= int(digits.size()))
            return;
        // The first digit lies two or more places past the last kept one, below half a unit:
        // 0.0004 to two decimals (point -3) becomes zero.
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        // Only the first dropped digit decides, and since the sign is held apart from the digits,
        // ties go away from zero.
        const bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        if (up) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            // All kept digits were nines, or none were kept: a new leading 1 one place up. 0.006
            // to two decimals (digits "6", point -2, keep 0) becomes digits "1", point -1, that is
            // 0.01; 9.96 to one decimal becomes 10.
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[i - 1];
            }
        }
        TrimTrailingZeros();
    }
};

Decimal ToDecimal(double value)
{
    Decimal d;
    // The sign bit rather than value < 0, so -0.0 keeps its sign.
    d.negative = std::signbit(value);
    if (value == 0.0)
        return d;
    // d.dddddddddddddde+XX, correctly rounded whatever the locale.
    char text[32];
    // Precision 14 after the point gives 15 significant digits; the longest result, with a
    // three-digit exponent, fits the buffer.
    const auto result = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                      kSignificantDigits - 1);
    const char* e = std::find(text, result.ptr, 'e');
    d.digits.assign(1, text[0]);
    d.digits.append(text + 2, std::size_t(e - (text + 2)));
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), result.ptr, exponent);
    // d.ddd x 10^e equals 0.dddd x 10^(e+1): "1.23e+02" gives digits "123" and point 3.
    d.point = exponent + 1;
    d.TrimTrailingZeros();
    return d;
}

QString SpecialText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    // Anything non-finite that is not NaN is an infinity here.
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// For "#,##0.0#": grouping true, minIntegerDigits 1, decimals 2 (every '0' or '#' after the
// point), minDecimals 1 (the place of the last '0' among them).
struct Pattern {
    QString prefix, suffix;
    int minIntegerDigits = 0;
    int decimals = 0;
    int minDecimals = 0;
    bool grouping = false;
};

bool IsPatternChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Leading and trailing text may be quoted to hold pattern characters.
QString LiteralText(QStringView text)
{
    QString out;
    QChar quote;
    for (QChar c : text) {
        // An unclosed quote keeps the rest of the text literal.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

Pattern ParsePattern(QStringView mask)
{
    // The pattern runs from the first to the last pattern character outside quotes.
    qsizetype first = -1, last = -1;
    QChar quote;
    // Quoted pattern characters are skipped, so "'#'0" has the prefix "#" and the pattern "0".
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (IsPatternChar(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    Pattern p;
    // A mask without pattern characters is prefix text as a whole.
    if (first < 0) {
        p.prefix = LiteralText(mask);
        return p;
    }
    p.prefix = LiteralText(mask.left(first));
    p.suffix = LiteralText(mask.mid(last + 1));

    bool afterPoint = false;
    bool forcing = false;
    for (QChar c : mask.mid(first, last - first + 1)) {
        // Only the first '.' counts; a later '.' and any ',' after the point are ignored.
        if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            p.grouping = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++p.decimals;
                if (c == QLatin1Char('0'))
                    p.minDecimals = p.decimals;
            } else {
                // From the first '0' on, every integer digit is forced: "#0#" forces two.
                forcing = forcing || c == QLatin1Char('0');
                if (forcing)
                    ++p.minIntegerDigits;
            }
        }
    }
    return p;
}

// Text built in place: one allocation for the finished string.
class Text {
public:
    void Put(char16_t c) { m_chars.append(c); }
    void Put(QStringView text) { m_chars.append(text.utf16(), text.size()); }
    // The integer part: at least minimum digits, grouped in threes when asked.
    void PutInteger(const Decimal& d, int minimum, const QString* thousands)
    {
        // k counts integer places from the highest, and a separator follows each place whose
        // remaining count is a multiple of three: 1234567 gives "1,234,567". A value below one
        // with minimum 0 writes no integer digit.
        for (int k = std::max({d.point, minimum, 0}); k >= 1; --k) {
            Put(char16_t(d.DigitAt(-k)));
            if (thousands && k > 1 && (k - 1) % 3 == 0)
                Put(*thousands);
        }
    }
    void PutFraction(const Decimal& d, int length, const QString& separator)
    {
        if (length <= 0)
            return;
        Put(separator);
        for (int i = 0; i < length; ++i)
            Put(char16_t(d.DigitAt(i)));
    }
    QString Finish() const { return QString(reinterpret_cast<const QChar*>(m_chars.data()), m_chars.size()); }

private:
    QVarLengthArray<char16_t, 64> m_chars;
};

// Masks come again and again from the same column or writer: the last one is kept parsed.
const Pattern& CachedPattern(QStringView mask)
{
    // Each thread has its own cache, so threads never see one another's pattern.
    thread_local QString lastMask;
    thread_local Pattern last;
    thread_local bool parsed = false;
    if (!parsed || mask != lastMask) {
        last = ParsePattern(mask);
        lastMask = mask.toString();
        parsed = true;
    }
    return last;
}

QString FormatWithPattern(const Pattern& p, double value, const NumberSeparators& separators)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    Decimal d = ToDecimal(value);
    // Rounded before the sign is decided: -0.004 with "0.00" writes "0.00", without a minus.
    d.RoundToDecimals(p.decimals);

    Text out;
    if (d.negative && !d.IsZero())
        out.Put(u'-');
    // The minus goes before the prefix: -5 with "$0" gives "-$5".
    out.Put(p.prefix);
    out.PutInteger(d, p.minIntegerDigits, p.grouping ? &separators.thousands : nullptr);
    int fraction = p.decimals;
    // Trailing zero decimals are dropped back to the last forced '0': with "0.0##", 1.5 writes
    // "1.5" and 1.25 writes "1.25".
    while (fraction > p.minDecimals && d.DigitAt(fraction - 1) == '0')
        --fraction;
    out.PutFraction(d, fraction, separators.decimal);
    out.Put(p.suffix);
    return out.Finish();
}

}  // namespace

QString FormatFloat(QStringView mask, double value, const NumberSeparators& separators)
{
    return FormatWithPattern(CachedPattern(mask), value, separators);
}

QString FormatMeasured(QStringView mask, double value, const NumberSeparators& separators)
{
    const Pattern& p = CachedPattern(mask);
    // MeasuredDecimals has already left out the zeros not worth writing, so widened decimals are
    // all forced: 0.425 with "0.00" gets three and writes "0.425".
    const int decimals = MeasuredDecimals(value, p.decimals);
    if (decimals == p.decimals)
        return FormatWithPattern(p, value, separators);
    Pattern more = p;
    more.decimals = more.minDecimals = decimals;
    return FormatWithPattern(more, value, separators);
}

QString FloatToText(double value, const NumberSeparators& separators)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    const Decimal d = ToDecimal(value);
    if (d.IsZero())
        return QStringLiteral("0");
    Text out;
    if (d.negative)
        out.Put(u'-');
    // The power of ten of the first digit: 123 has point 3, exponent 2.
    const int exponent = d.point - 1;
    // 1.5e-7 (exponent -7) and 1e15 take the E form; 0.00001 (exponent -5) stays plain.
    if (exponent >= kSignificantDigits || exponent < -5) {
        Decimal mantissa = d;
        // Point 1 leaves exactly one digit before the separator: 1.5e-7 (digits "15", point -6)
        // prints "1.5" and then "E-7".
        mantissa.point = 1;
        out.PutInteger(mantissa, 1, nullptr);
        out.PutFraction(mantissa, int(d.digits.size()) - 1, separators.decimal);
        out.Put(u'E');
        out.Put(QString::number(exponent));
        return out.Finish();
    }
    out.PutInteger(d, 1, nullptr);
    // The decimals are the digits past the point: 0.25 (digits "25", point 0) gives "0.25"; for
    // 1000 (digits "1", point 4) the length is -3 and no fraction is written.
    out.PutFraction(d, int(d.digits.size()) - d.point, separators.decimal);
    return out.Finish();
}

std::optional<double> ParseFloat(QStringView text, const NumberSeparators& separators)
{
    const QStringView trimmed = text.trimmed();
    // Translated to the one form the standard conversion reads, checking the
    // grammar on the way: [sign] digits [. digits] [e [sign] digits].
    std::string ascii;
    bool mantissaDigit = false, point = false, exponent = false, exponentDigit = false;
    // A sign is allowed only at the start and right after 'e', so "1-2" and "--1" fail.
    bool signAllowed = true;
    for (qsizetype i = 0; i < trimmed.size();) {
        const QChar c = trimmed[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ascii += char(c.unicode());
            (exponent ? exponentDigit : mantissaDigit) = true;
            signAllowed = false;
            ++i;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && signAllowed) {
            // from_chars takes no '+' before the mantissa.
            if (c == QLatin1Char('-') || exponent)
                ascii += char(c.unicode());
            signAllowed = false;
            ++i;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && mantissaDigit && !exponent) {
            ascii += 'e';
            exponent = true;
            signAllowed = true;
            ++i;
        } else if (!exponent && !point && !separators.decimal.isEmpty() && trimmed.mid(i).startsWith(separators.decimal)) {
            ascii += '.';
            point = true;
            signAllowed = false;
            i += separators.decimal.size();
        } else if (!exponent && !point && c == QLatin1Char('.')) {
            ascii += '.';
            point = true;
            signAllowed = false;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // A bare sign, a lone point or "1e" ends here; ".5" and "5." pass.
    if (!mantissaDigit || (exponent && !exponentDigit))
        return std::nullopt;
    double value = 0.0;
    const char* end = ascii.data() + ascii.size();
    // A value beyond the double range, such as 1e999, comes back as an error code and gives
    // nothing.
    const auto result = std::from_chars(ascii.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

double StrToFloat(const QString& text)
{
    return StrToFloat(text, NumberSeparators::Regional());
}

double StrToFloat(const QString& text, const NumberSeparators& separators)
{
    if (std::optional<double> value = ParseFloat(text, separators))
        return *value;
    throw NumberError(QStringLiteral("\"%1\" is not a valid number").arg(text));
}

QByteArray FixedPointText(double value, int precision, int width)
{
    // Enough for the widest double in fixed notation with a few decimals.
    char buffer[400];
    // Precision is clamped to 0..20; the largest double has 309 integer digits, so 400 bytes hold
    // any result.
    precision = std::clamp(precision, 0, 20);
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    const qsizetype length = result.ec == std::errc() ? qsizetype(result.ptr - buffer) : 0;
    QByteArray text;
    // Padding goes on the left only and a longer result is never cut: 3.14159 with precision 2 and
    // width 6 gives "  3.14".
    if (length < width)
        text.fill(' ', width - length);
    text.append(buffer, length);
    return text;
}

float NarrowToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    // Only finite values beyond the float range are mapped to infinities; infinities, NaN and
    // values inside the range are converted directly.
    if (std::fabs(value) > kMax && std::isfinite(value))
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(value);
}

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Truncated first, then clamped as a double, where both int limits are exact: 3e9 gives
    // 2147483647, -2.7 gives -2.
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

int SaturatingAbs(int value)
{
    // The smallest int has no positive counterpart, so it maps to the largest.
    return value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(value);
}
