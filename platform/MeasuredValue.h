#pragma once

// A measured value of a row (apparent resistivity, resistance,
// chargeability, voltage, current) as a file writes it in fixed notation.
// The files' decimals were chosen for ordinary ground: on a saline or marine
// line they cut a value to one or two digits (-2.67e-5 ohm as "-0.00003",
// 0.425 ohm.m as "0.43"), and the programs that read the file take that text
// as the measurement. Such a value gets as many more decimals as bring it to
// four significant digits; no exponent, since some of those readers parse
// none.
struct MeasuredValue {
    double value;
};

// The decimals to write a measured value with, given the decimals of its
// format: those decimals when they give it four significant digits, else as
// many more as do, less the trailing zeros of the added ones (5.5 keeps
// "5.50", 0.425 becomes "0.425", -2.67e-5 "-0.0000267"). Zero, NaN and the
// infinities keep the format's decimals.
int MeasuredDecimals(double value, int decimals);
