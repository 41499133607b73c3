// Arithmetic and the built-in functions. Every error a mathematical library
// would report (domain, overflow, underflow, total loss of precision) is
// checked here before or after the call, since the library itself answers
// some of them with an ordinary number (pow(0, 0) is 1, exp(-1000) is 0).
#include "formula/math_functions.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "formula/formula.h"

namespace formula {
namespace {

// From here on a double cannot hold every whole number, so the angle that
// a sine, cosine or tangent is taken of is no longer known.
constexpr double kTrigonometryLimit = 9007199254740992.0;  // 2^53

// The library's power function, through a pointer the compiler cannot see
// through: where it knows the exponent is 2 it turns pow into x*x, which is
// not always the double pow gives (the one is correctly rounded, the other
// is not), and squares the rule below cannot take must go to pow itself.
double (*volatile const gLibraryPow)(double, double) = ::pow;

// For results that are never exactly zero: below the smallest normal double
// the answer has been lost to underflow.
double NotUnderflowed(double value) {
  value = Finite(value);
  return std::fabs(value) < DBL_MIN ? kErrorValue : value;
}

double Trigonometric(double (*function)(double), double argument) {
  if (std::fabs(argument) >= kTrigonometryLimit) return kErrorValue;
  return Finite(function(argument));
}

struct Function {
  const char* name;
  MathFunction apply;
};

const Function kFunctions[] = {
    {"ABS", Abs},
    {"ACOS", [](double x) { return std::fabs(x) > 1.0 ? kErrorValue : std::acos(x); }},
    {"ASIN", [](double x) { return std::fabs(x) > 1.0 ? kErrorValue : std::asin(x); }},
    {"ATAN", [](double x) { return std::atan(x); }},
    {"COSH", [](double x) { return Finite(std::cosh(x)); }},
    {"COS", [](double x) { return Trigonometric(std::cos, x); }},
    {"EXP", [](double x) { return NotUnderflowed(std::exp(x)); }},
    {"LOG10", [](double x) { return x <= 0.0 ? kErrorValue : std::log10(x); }},
    {"LOG", [](double x) { return x <= 0.0 ? kErrorValue : std::log(x); }},
    {"ROUND", Round},
    {"POW10", [](double x) { return NotUnderflowed(std::pow(10.0, WholePart(x))); }},
    {"SINH", [](double x) { return Finite(std::sinh(x)); }},
    {"SIN", [](double x) { return Trigonometric(std::sin, x); }},
    {"SQRT", SquareRoot},
    {"SQR", Sqr},
    {"TANH", [](double x) { return std::tanh(x); }},
    {"TAN", [](double x) { return Trigonometric(std::tan, x); }},
    {"TRUNC", WholePart},
};

}  // namespace

double Overflowed() {
  return kErrorValue;
}

MathFunction FunctionNamed(const char* name) {
  for (const Function& function : kFunctions) {
    if (std::strcmp(function.name, name) == 0) return function.apply;
  }
  return nullptr;
}

double ApplyFunction(const char* name, double argument) {
  const MathFunction function = FunctionNamed(name);
  return function != nullptr ? function(argument) : kErrorValue;
}

double PowerByLibrary(double base, double exponent) {
  if (base == 0.0) return exponent > 0.0 ? 0.0 : kErrorValue;
  if (base < 0.0 && exponent != std::trunc(exponent)) return kErrorValue;
  return NotUnderflowed(gLibraryPow(base, exponent));
}

double Power(double base, double exponent) {
  // Squares are the common power, and the power function is slow.
  if (exponent == 2.0) return Square(base);
  return PowerByLibrary(base, exponent);
}

}  // namespace formula
