/*
 * Interprets a printf-style format in one pass. Literal runs are copied whole. Each conversion is
 * parsed into a Conversion and takes the next argument in order. It is turned into text by
 * std::to_chars in a stack buffer and appended, padded, by AppendPadded. AsDouble and AsInteger
 * coerce any variant alternative to the number a conversion wants, so a mismatched argument prints
 * a number rather than failing. Width and precision are capped, which keeps every number within
 * the buffer.
 */
#include "platform/CFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct Conversion {
    bool left = false;
    bool zero = false;
    int width = 0;
    // Below zero when no precision was given: %f and %g then use 6, and %s is not cut.
    int precision = -1;
};

constexpr int kMaxWidth = 512;
constexpr int kMaxPrecision = 60;

// A missing argument and text both read as 0.0.
double AsDouble(const CFormatArgument* argument)
{
    if (!argument)
        return 0.0;
    if (const double* value = std::get_if<double>(argument))
        return *value;
    if (const long long* value = std::get_if<long long>(argument))
        return double(*value);
    if (const MeasuredValue* measured = std::get_if<MeasuredValue>(argument))
        return measured->value;
    return 0.0;
}

long long AsInteger(const CFormatArgument* argument)
{
    if (!argument)
        return 0;
    if (const long long* value = std::get_if<long long>(argument))
        return *value;
    if (std::holds_alternative<QByteArray>(*argument))
        return 0;
    const double value = AsDouble(argument);
    if (std::isnan(value))
        return 0;
    // The maximum rounds up to 2^63 as a double, so every value below it casts without overflow:
    // 1e20 gives the maximum, -1e20 the minimum, and 2.9 gives 2.
    const double limit = double(std::numeric_limits<long long>::max());
    return value >= limit ? std::numeric_limits<long long>::max()
           : value <= -limit ? std::numeric_limits<long long>::min()
                             : (long long)(value);
}

// Numbers are written into a buffer on the stack: a report writes millions.
constexpr std::size_t kNumberBuffer = 400 + kMaxPrecision;

// The fixed form of 1.8e308 at precision 60 takes a sign, 309 digits, a point and 60 decimals, 371
// characters, within the buffer's 460; '?' is written if to_chars still fails.
QByteArrayView FixedText(char (&buffer)[kNumberBuffer], double value, int precision)
{
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return result.ec == std::errc() ? QByteArrayView(buffer, result.ptr - buffer) : QByteArrayView("?");
}

QByteArrayView GeneralText(char (&buffer)[kNumberBuffer], double value, int precision)
{
    // A precision of 0 counts as 1, as printf's %g does.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision == 0 ? 1 : precision);
    return result.ec == std::errc() ? QByteArrayView(buffer, result.ptr - buffer) : QByteArrayView("?");
}

QByteArrayView IntegerText(char (&buffer)[kNumberBuffer], long long value)
{
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArrayView(buffer, result.ptr - buffer);
}

// The text padded to the conversion's width, in one growth of out.
void AppendPadded(QByteArray& out, QByteArrayView text, const Conversion& c, bool numeric)
{
    // The width only pads; text longer than it is written whole.
    const qsizetype pad = std::max<qsizetype>(0, c.width - text.size());
    const qsizetype at = out.size();
    out.resize(at + pad + text.size());
    char* to = out.data() + at;
    const auto put = [&to](QByteArrayView part) {
        if (!part.isEmpty())
            std::memcpy(to, part.data(), std::size_t(part.size()));
        to += part.size();
    };
    const auto fill = [&to, pad](char c) {
        std::memset(to, c, std::size_t(pad));
        to += pad;
    };
    if (c.left) {
        put(text);
        fill(' ');
    } else if (c.zero && numeric && pad > 0) {
        const bool sign = !text.isEmpty() && (text[0] == '-' || text[0] == '+');
        put(text.first(sign ? 1 : 0));
        fill('0');
        put(text.sliced(sign ? 1 : 0));
    } else {
        fill(' ');
        put(text);
    }
}

// Reads a number of the format at p; stops at the bound.
int ReadNumber(const char*& p, int bound)
{
    int n = 0;
    while (*p >= '0' && *p <= '9') {
        // Capped at each digit, so n never exceeds the bound and n*10 cannot overflow: "%999d"
        // gets width 512.
        n = std::min(n * 10 + (*p - '0'), bound);
        ++p;
    }
    return n;
}

}  // namespace

QByteArray CFormat(const char* format, std::initializer_list<CFormatArgument> arguments)
{
    QByteArray out;
    out.reserve(qsizetype(std::strlen(format)) + 16);
    CFormatAppend(out, format, arguments);
    return out;
}

void CFormatAppend(QByteArray& out, const char* format, std::initializer_list<CFormatArgument> arguments)
{
    char number[kNumberBuffer];
    const CFormatArgument* next = arguments.begin();
    // Null once the list is used up, which the converters read as 0 or empty text.
    const auto take = [&]() -> const CFormatArgument* { return next != arguments.end() ? next++ : nullptr; };
    for (const char* p = format; *p;) {
        if (*p != '%') {
            // The text up to the next conversion in one piece (found by the
            // C library: a report formats millions of values).
            const char* conversion = std::strchr(p, '%');
            const qsizetype length = conversion ? conversion - p : qsizetype(std::strlen(p));
            out.append(p, length);
            p += length;
            continue;
        }
        const char* start = p++;
        Conversion c;
        // Flags may repeat in any order. A '+' or ' ' is not a flag, so "%+d" falls to the default
        // case, is copied as "%+" with its "d" as text, and takes no argument.
        for (;; ++p) {
            if (*p == '-')
                c.left = true;
            else if (*p == '0')
                c.zero = true;
            else
                break;
        }
        c.width = ReadNumber(p, kMaxWidth);
        if (*p == '.') {
            ++p;
            c.precision = ReadNumber(p, kMaxPrecision);
        }
        switch (*p) {
        case '%':
            out += '%';
            break;
        case 'd':
        case 'i':
            AppendPadded(out, IntegerText(number, AsInteger(take())), c, true);
            break;
        case 'f': {
            const CFormatArgument* argument = take();
            const int precision = c.precision < 0 ? 6 : c.precision;
            // Only a MeasuredValue lets MeasuredDecimals choose the decimals; any other argument
            // uses the precision as given.
            const MeasuredValue* measured = argument ? std::get_if<MeasuredValue>(argument) : nullptr;
            AppendPadded(out,
                         FixedText(number, AsDouble(argument),
                                   measured ? MeasuredDecimals(measured->value, precision) : precision),
                         c, true);
            break;
        }
        case 'g':
            AppendPadded(out, GeneralText(number, AsDouble(take()), c.precision < 0 ? 6 : c.precision), c, true);
            break;
        case 'c':
            number[0] = char(AsInteger(take()));
            AppendPadded(out, QByteArrayView(number, 1), c, false);
            break;
        case 's': {
            const CFormatArgument* argument = take();
            const QByteArray* text = argument ? std::get_if<QByteArray>(argument) : nullptr;
            const QByteArrayView value = text ? QByteArrayView(*text) : QByteArrayView();
            // Precision cuts the text: "%.3s" of "abcdef" writes "abc". A non-text argument writes
            // only padding.
            AppendPadded(out, c.precision >= 0 ? value.first(std::min<qsizetype>(c.precision, value.size())) : value, c,
                         false);
            break;
        }
        default:
            // Copies the conversion as written, without the terminator when the format ends inside
            // it: a trailing "50%" writes "50%". Not stepping past that terminator below ends the
            // loop there.
            out.append(start, p - start + (*p ? 1 : 0));
            break;
        }
        if (*p)
            ++p;
    }
}
