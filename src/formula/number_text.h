// Decimal numbers written as text, read the same way whatever locale the
// terminal library has switched the process to.
#pragma once

namespace formula {

// strtod in the "C" locale: "." is the decimal point. Sets errno to ERANGE
// when the value overflows or underflows a double; `end` (when given)
// receives the position after the characters used.
double CNumber(const char* text, const char** end = nullptr);

// Digits with at most one point between `start` and `end`, and no sign or
// exponent, read without strtod where that is exact: true with `number`
// for a whole number of digits below 2^53 with at most 22 of them after the
// point, false for any other text.
bool ExactDecimal(const char* start, const char* end, double& number);

}  // namespace formula
