#include "platform/NumberFormat.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>

NumberSeparators NumberSeparators::Regional()
{
    const QLocale locale = QLocale::system();
    return {locale.decimalPoint(), locale.groupSeparator()};
}

namespace {

constexpr int kSignificantDigits = 15;

// A finite value as decimal digits: value = 0.digits x 10^point, digits without
// leading or trailing zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }
    // The digit at position i counted from the decimal point (0 = first after
    // it, -1 = units, ...), zero outside the digits.
    char DigitAt(int index) const
    {
        const int i = point + index;
        return i >= 0 && i < int(digits.size()) ? digits[std::size_t(i)] : '0';
    }

    void TrimTrailingZeros()
    {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty())
            point = 0;
    }

    // Keeps the given number of decimals, rounding the digit after them half
    // away from zero.
    void RoundToDecimals(int decimals)
    {
        const int keep = point + decimals;
        if (keep >= int(digits.size()))
            return;
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        const bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        if (up) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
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
    d.negative = std::signbit(value);
    if (value == 0.0)
        return d;
    // d.dddddddddddddde+XX, correctly rounded whatever the locale.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                      kSignificantDigits - 1);
    const std::string s(text, result.ptr);
    const std::size_t e = s.find('e');
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.point = std::stoi(s.substr(e + 1)) + 1;
    d.TrimTrailingZeros();
    return d;
}

QString SpecialText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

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
    if (first < 0) {
        p.prefix = LiteralText(mask);
        return p;
    }
    p.prefix = LiteralText(mask.left(first));
    p.suffix = LiteralText(mask.mid(last + 1));

    bool afterPoint = false;
    bool forcing = false;
    for (QChar c : mask.mid(first, last - first + 1)) {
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
                forcing = forcing || c == QLatin1Char('0');
                if (forcing)
                    ++p.minIntegerDigits;
            }
        }
    }
    return p;
}

QString Grouped(const QString& digits, const QString& separator)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

QString IntegerDigits(const Decimal& d)
{
    QString out;
    for (int i = -d.point; i < 0; ++i)
        out += QLatin1Char(d.DigitAt(i));
    return out;
}

}  // namespace

QString FormatFloat(QStringView mask, double value, const NumberSeparators& separators)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    const Pattern p = ParsePattern(mask);
    Decimal d = ToDecimal(value);
    d.RoundToDecimals(p.decimals);

    QString integer = IntegerDigits(d);
    if (integer.size() < p.minIntegerDigits)
        integer.prepend(QString(p.minIntegerDigits - integer.size(), QLatin1Char('0')));
    if (p.grouping)
        integer = Grouped(integer, separators.thousands);

    QString fraction;
    for (int i = 0; i < p.decimals; ++i)
        fraction += QLatin1Char(d.DigitAt(i));
    while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString out;
    if (d.negative && !d.IsZero())
        out += QLatin1Char('-');
    out += p.prefix + integer;
    if (!fraction.isEmpty())
        out += separators.decimal + fraction;
    return out + p.suffix;
}

QString FloatToText(double value, const NumberSeparators& separators)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    const Decimal d = ToDecimal(value);
    if (d.IsZero())
        return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    const int exponent = d.point - 1;
    if (exponent >= kSignificantDigits || exponent < -5) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            out += separators.decimal + QString::fromLatin1(d.digits.data() + 1, qsizetype(d.digits.size() - 1));
        return out + QLatin1Char('E') + QString::number(exponent);
    }
    const QString integer = IntegerDigits(d);
    out += integer.isEmpty() ? QStringLiteral("0") : integer;
    QString fraction;
    for (int i = 0; i < int(d.digits.size()) - d.point; ++i)
        fraction += QLatin1Char(d.DigitAt(i));
    if (!fraction.isEmpty())
        out += separators.decimal + fraction;
    return out;
}

std::optional<double> ParseFloat(QStringView text, const NumberSeparators& separators)
{
    const QStringView trimmed = text.trimmed();
    // Translated to the one form the standard conversion reads, checking the
    // grammar on the way: [sign] digits [. digits] [e [sign] digits].
    std::string ascii;
    bool mantissaDigit = false, point = false, exponent = false, exponentDigit = false;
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
    if (!mantissaDigit || (exponent && !exponentDigit))
        return std::nullopt;
    double value = 0.0;
    const char* end = ascii.data() + ascii.size();
    const auto result = std::from_chars(ascii.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

double StrToFloat(const QString& text)
{
    if (std::optional<double> value = ParseFloat(text, NumberSeparators::Regional()))
        return *value;
    throw NumberError(QStringLiteral("\"%1\" is not a valid number").arg(text));
}
