#pragma once

// Number texts that KVR writes into files, the results grid and its windows, and the reading
// of numbers typed into boxes. Everything here uses "." as the decimal point, whatever the
// process locale (Qt sets the C locale from the environment, so printf and strtod cannot be
// used for these).
//
// "Exact half" is decided on the value's decimal text of 15 significant digits, which is what
// a person sees: 0.0005 counts as a half although its binary value lies a hair above it.

#include <cstdint>
#include <string>
#include <string_view>

namespace kvr {

// General form: at most 15 significant digits, no trailing zeros, no point when whole
// (18, 17.5, 0.333333333333333, -3). Never an exponent; NaN and infinities read "0".
std::string GeneralForm(double value);

// Pattern "0.0##": one to three decimals, an exact half away from zero
// (25.0, 2.5, 1.235 for 1.23456, 2.063 for 2.0625).
std::string PatternOneToThreeDecimals(double value);

// Rounds to `decimals` places (0 to 15), an exact half to the even digit
// (17.12 for 17.125, 17.38 for 17.375).
double RoundHalfEven(double value, int decimals);

// The whole number of a value: rounded down, toward minus infinity.
double WholePart(double value);

// Whole numbers for integer fields. Both saturate at the 32-bit range and read NaN as 0,
// so that a typed "9e9" never becomes undefined behaviour.
std::int32_t ToWholeHalfEven(double value);
std::int32_t ToWholeFloor(double value);

// The number a text begins with: blanks (space, TAB, line feed) are ignored wherever they
// stand, an optional sign, digits, an optional "." with digits and an optional exponent
// (E or D); reading stops at the first character that cannot continue the number. Empty or
// non-numeric text reads 0; a value beyond the double range saturates.
double LeadingNumber(std::string_view text);

// True when the text begins with a number in the sense of LeadingNumber.
bool BeginsWithNumber(std::string_view text);

}  // namespace kvr
