// Computed fields: the formula language's checker and evaluator, the way a
// formula reaches the values of fields, and reading a number field's answer.
#pragma once

#include <cfloat>

namespace formula {

// Division by zero, every mathematical error and a text field used in a
// formula give this value; it is an ordinary number to what follows.
constexpr double kErrorValue = DBL_MAX;  // 1.7976931348623157e308

// The field names a formula may use: a letter A-Z and a number 1-200,
// addressed as a letter index 0-25 and a number index 0-199.
constexpr int kFieldLetters = 26;
constexpr int kFieldNumbers = 200;

// What checking a formula finds.
constexpr int kFormulaValid = 0;
constexpr int kFormulaInvalid = 1;
// Nested deeper than the parser's stack holds. The program ends on it with
// "Parser stack overflow." and status 2; the formula code only reports it.
constexpr int kFormulaTooDeep = 2;

constexpr int kMostFormulaChars = 79;

// Where a formula finds the value of each field it names.
class FieldValues {
 public:
  // The place holding the number that field (letterIndex, numberIndex)
  // gives a formula. Compiled formulas keep the address and read it at
  // every run, so it must stay valid, and current, for as long as they do.
  virtual const double* Cell(int letterIndex, int numberIndex) const = 0;

 protected:
  ~FieldValues() = default;
};

// Parses and evaluates the formula `text` over `fields`. A valid formula
// sets status to kFormulaValid, rewrites `text` in upper case and returns
// its value; an invalid one (a syntax error, a bad token, a bad range, or a
// text longer than kMostFormulaChars) sets kFormulaInvalid, one nested too
// deep kFormulaTooDeep; both leave `text` alone and return 0.
double EvaluateFormula(char* text, const FieldValues& fields, int& status);

// The number that the text begins with, after leading blanks: the longest
// beginning made of a sign, digits, a point and an exponent; 0 when there is
// none. A number beyond the range of a double gives the error value, one too
// small to hold gives what the conversion makes of it (0 or a tiny number).
double LeadingNumber(const char* text);

}  // namespace formula
