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
    int precision = -1;
};

constexpr int kMaxWidth = 512;
constexpr int kMaxPrecision = 60;

long long AsInteger(const CFormatArgument* argument)
{
    if (!argument)
        return 0;
    if (const long long* value = std::get_if<long long>(argument))
        return *value;
    if (const double* value = std::get_if<double>(argument)) {
        if (std::isnan(*value))
            return 0;
        const double limit = double(std::numeric_limits<long long>::max());
        return *value >= limit ? std::numeric_limits<long long>::max()
               : *value <= -limit ? std::numeric_limits<long long>::min()
                                  : (long long)(*value);
    }
    return 0;
}

double AsDouble(const CFormatArgument* argument)
{
    if (!argument)
        return 0.0;
    if (const double* value = std::get_if<double>(argument))
        return *value;
    if (const long long* value = std::get_if<long long>(argument))
        return double(*value);
    return 0.0;
}

QByteArray FixedText(double value, int precision)
{
    char buffer[400 + kMaxPrecision];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return result.ec == std::errc() ? QByteArray(buffer, result.ptr - buffer) : QByteArray("?");
}

void AppendPadded(QByteArray& out, const QByteArray& text, const Conversion& c, bool numeric)
{
    const qsizetype pad = std::max<qsizetype>(0, c.width - text.size());
    if (c.left) {
        out += text;
        out.append(pad, ' ');
    } else if (c.zero && numeric && pad > 0) {
        const bool sign = !text.isEmpty() && (text[0] == '-' || text[0] == '+');
        if (sign)
            out += text[0];
        out.append(pad, '0');
        out += text.mid(sign ? 1 : 0);
    } else {
        out.append(pad, ' ');
        out += text;
    }
}

// Reads a number of the format at p; stops at the bound.
int ReadNumber(const char*& p, int bound)
{
    int n = 0;
    while (*p >= '0' && *p <= '9') {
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
    const CFormatArgument* next = arguments.begin();
    const auto take = [&]() -> const CFormatArgument* { return next != arguments.end() ? next++ : nullptr; };
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        Conversion c;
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
            AppendPadded(out, QByteArray::number(AsInteger(take())), c, true);
            break;
        case 'f':
            AppendPadded(out, FixedText(AsDouble(take()), c.precision < 0 ? 6 : c.precision), c, true);
            break;
        case 's': {
            const CFormatArgument* argument = take();
            const QByteArray* text = argument ? std::get_if<QByteArray>(argument) : nullptr;
            const QByteArray value = text ? (c.precision >= 0 ? text->left(c.precision) : *text) : QByteArray();
            AppendPadded(out, value, c, false);
            break;
        }
        default:
            out.append(start, p - start + (*p ? 1 : 0));
            break;
        }
        if (*p)
            ++p;
    }
    return out;
}
