#pragma once

#include "platform/AppError.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// Number text that never goes through the C library's printf/scanf, whose
// output follows the process locale. Every call names the separators it uses:
// Point() for files that must carry a point, Regional() where the user's
// regional settings decide.
struct NumberSeparators {
    QString decimal = QStringLiteral(".");
    QString thousands = QStringLiteral(",");

    static NumberSeparators Point() { return {}; }
    // The decimal and group separators of the user's regional settings.
    static NumberSeparators Regional();
};

// Mask formatting: the mask is optional leading text, a number pattern and
// optional trailing text. In the pattern '0' is a digit always written, '#' a
// digit written only when significant, the first '.' the decimal separator and
// a ',' before it asks for thousands separators. The value is taken to 15
// significant decimal digits and then rounded to the pattern's last digit with
// ties away from zero ("0" makes 2.5 into 3, "0.00" makes 0.125 into 0.13). A
// value that rounds to zero has no minus sign.
QString FormatFloat(QStringView mask, double value, const NumberSeparators& separators);
// The same for a measured value: its decimals are those of MeasuredDecimals
// (platform/MeasuredValue.h), so "0.00" writes 0.425 as "0.425".
QString FormatMeasured(QStringView mask, double value, const NumberSeparators& separators);

// The value as C's "%<width>.<precision>f" writes it (correctly rounded, padded
// with blanks on the left), always with a point: the layout of instrument
// printouts, which the user's regional settings must not change.
QByteArray FixedPointText(double value, int precision, int width = 0);

// General text with up to 15 significant digits and no trailing zeros; the
// exponent form (1.5E-7, 1E15) below 0.00001 and from 1E15 up.
QString FloatToText(double value, const NumberSeparators& separators);

// Decimal text to a double: blanks around it, an optional sign, digits with the
// given decimal separator or a point, an optional exponent. Nothing for any
// other text (empty, letters, thousands separators, out of range).
std::optional<double> ParseFloat(QStringView text, const NumberSeparators& separators);

// A double narrowed to float, beyond the float range to an infinity of its
// sign instead of an undefined conversion.
float NarrowToFloat(double value);

// A value truncated toward zero to an int without an undefined conversion:
// beyond the int range the nearest limit, NaN 0.
int TruncateToInt(double value);
// The absolute value of an int; that of the smallest int is the largest.
int SaturatingAbs(int value);

class NumberError : public AppError {
public:
    using AppError::AppError;
};

// ParseFloat under the regional settings; raises NumberError naming the text.
double StrToFloat(const QString& text);
// The same with the given separators.
double StrToFloat(const QString& text, const NumberSeparators& separators);
