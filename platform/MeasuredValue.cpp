#include "platform/MeasuredValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr int kSignificantDigits = 4;
// The smallest single-precision value needs 48; a double beyond that is no
// measurement and keeps this many.
constexpr int kMaxDecimals = 50;

// 10^(3 - decimals): from this magnitude up, the format's decimals give four
// significant digits by themselves.
double FourDigitsFrom(int decimals)
{
    static const auto powers = [] {
        std::array<double, kMaxDecimals + 1> p{};
        for (int d = 0; d <= kMaxDecimals; ++d)
            p[std::size_t(d)] = std::pow(10.0, kSignificantDigits - 1 - d);
        return p;
    }();
    return powers[std::size_t(std::clamp(decimals, 0, kMaxDecimals))];
}

}  // namespace

int MeasuredDecimals(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude > 0.0) || std::isinf(magnitude) || decimals >= kMaxDecimals || magnitude >= FourDigitsFrom(decimals))
        return decimals;
    // The value rounded to four significant digits, "d.ddde-XX": its exponent
    // places the last digit, its trailing zeros are decimals not worth writing.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                                   kSignificantDigits - 1).ptr;
    const char* e = std::find(text, end, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    int zeros = 0;
    for (const char* digit = e - 1; digit > text && *digit == '0'; --digit)
        ++zeros;
    const int needed = kSignificantDigits - 1 - exponent - zeros;
    return std::clamp(needed, decimals, kMaxDecimals);
}
