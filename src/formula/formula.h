// Computed fields: evaluating a formula text, the value a field gives a
// formula, and the recalculation of every number and formula field.
#pragma once

#include <cfloat>

namespace formula {

// Division by zero, every mathematical error and a text field used in a
// formula give this value; it is an ordinary number to what follows.
constexpr double kErrorValue = DBL_MAX;  // 1.7976931348623157e308

constexpr int kFormulaValid = 0;
constexpr int kFormulaInvalid = 1;
constexpr int kMostFormulaChars = 79;

// Parses and evaluates the formula `text`. A valid formula sets status to
// kFormulaValid, rewrites `text` in upper case and returns its value; an
// invalid one (a syntax error, a bad token, a bad range, or a text longer
// than kMostFormulaChars) sets kFormulaInvalid, leaves `text` alone and
// returns 0. A formula nested deeper than the parser stack holds writes
// "Parser stack overflow." to standard output and ends the program with
// status 2.
double EvaluateFormula(char* text, int& status);

// The value the field (letter index 0-25, number index 0-199) contributes
// to a formula: 0 when it is not defined, the error value for a text field,
// else its numberValue.
double FieldNumberValue(int letterIndex, int numberIndex);

// Brings numberValue of every number field (from its text) and then of every
// formula field (by evaluating it) up to date, each pass in table order
// A1 ... A200, B1 ... Z200.
void Recalculate();

// The number that the text begins with, after leading blanks: the longest
// beginning made of a sign, digits, a point and an exponent; 0 when there is
// none. A number beyond the range of a double gives the error value, one too
// small to hold gives what the conversion makes of it (0 or a tiny number).
double LeadingNumber(const char* text);

}  // namespace formula
