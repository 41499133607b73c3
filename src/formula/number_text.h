// Decimal numbers written as text, read the same way whatever locale the
// terminal library has switched the process to.
#pragma once

namespace formula {

// strtod in the "C" locale: "." is the decimal point. Sets errno to ERANGE
// when the value overflows or underflows a double; `end` (when given)
// receives the position after the characters used.
double CNumber(const char* text, const char** end = nullptr);

}  // namespace formula
