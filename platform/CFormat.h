#pragma once

#include <QByteArray>
#include <initializer_list>
#include <variant>

// The C library's printf conversions that reports and export lines are
// written with, on 8-bit text and always with a point: printf itself follows
// the process locale. Understood: %d and %i (a double argument is truncated
// toward zero), %f (rounded from the exact binary value, as printf does), %s,
// %%, each with the flags '-' (pad on the right) and '0', a width and a
// precision. A missing argument reads as 0 or as empty text; any other
// conversion is written as it stands.
using CFormatArgument = std::variant<long long, double, QByteArray>;

QByteArray CFormat(const char* format, std::initializer_list<CFormatArgument> arguments);
// The same, appended to out (reports write many lines into one text).
void CFormatAppend(QByteArray& out, const char* format, std::initializer_list<CFormatArgument> arguments);
