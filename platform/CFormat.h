#pragma once

#include "platform/MeasuredValue.h"

#include <QByteArray>
#include <initializer_list>
#include <variant>

// The C library's printf conversions that reports and export lines are
// written with, on 8-bit text and always with a point: printf itself follows
// the process locale, and no file text may. Understood: %d and %i (a double
// argument is truncated toward zero), %f, %g (precision 6 unless given, the
// shorter of fixed and exponent form without trailing zeros: "1.23457e+06",
// "0.2", "1e-05", as printf and the C++ stream write by default), %c (the
// argument's low byte), %s, %%, each with the flags '-' (pad on the right) and
// '0', a width and a precision. A missing argument reads as 0 or as empty
// text; any other conversion is written as it stands.
//
// Rounding, as printf rounds: %f and %g round from the value's exact binary
// value, and an exact tie goes to the even digit: "%.1f" of 0.25 gives "0.2",
// "%.2f" of 0.125 "0.12", "%.0f" of 2.5 "2" and of 3.5 "4". A negative value
// that rounds to zero keeps its sign: "%.2f" of -0.001 gives "-0.00".
//
// A MeasuredValue is a double whose %f conversion takes the decimals of
// MeasuredDecimals: "%.2f" writes 0.425 as "0.425", 5.5 as "5.50".
using CFormatArgument = std::variant<long long, double, QByteArray, MeasuredValue>;

QByteArray CFormat(const char* format, std::initializer_list<CFormatArgument> arguments);
// The same, appended to out (reports write many lines into one text).
void CFormatAppend(QByteArray& out, const char* format, std::initializer_list<CFormatArgument> arguments);
