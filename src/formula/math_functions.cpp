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

// For results that are never exactly zero: below the smallest normal double
// the answer has been lost to underflow.
double NotUnderflowed(double value) {
  value = Finite(value);
  return std::fabs(value) < DBL_MIN ? kErrorValue : value;
}

// Cutting toward zero never leaves a negative zero, which would print as
// "-0" where the whole number is 0.
double WholePart(double value) {
  return std::trunc(value) + 0.0;
}

double Trigonometric(double (*function)(double), double argument) {
  if (std::fabs(argument) >= kTrigonometryLimit) return kErrorValue;
  return Finite(function(argument));
}

double Sqr(double x) {
  return Multiply(x, x);
}

struct Function {
  const char* name;
  MathFunction apply;
};

const Function kFunctions[] = {
    {"ABS", [](double x) { return std::fabs(x); }},
    {"ACOS", [](double x) { return std::fabs(x) > 1.0 ? kErrorValue : std::acos(x); }},
    {"ASIN", [](double x) { return std::fabs(x) > 1.0 ? kErrorValue : std::asin(x); }},
    {"ATAN", [](double x) { return std::atan(x); }},
    {"COSH", [](double x) { return Finite(std::cosh(x)); }},
    {"COS", [](double x) { return Trigonometric(std::cos, x); }},
    {"EXP", [](double x) { return NotUnderflowed(std::exp(x)); }},
    {"LOG10", [](double x) { return x <= 0.0 ? kErrorValue : std::log10(x); }},
    {"LOG", [](double x) { return x <= 0.0 ? kErrorValue : std::log(x); }},
    {"ROUND", [](double x) { return WholePart(x + 0.5); }},
    {"POW10", [](double x) { return NotUnderflowed(std::pow(10.0, WholePart(x))); }},
    {"SINH", [](double x) { return Finite(std::sinh(x)); }},
    {"SIN", [](double x) { return Trigonometric(std::sin, x); }},
    {"SQRT", [](double x) { return x < 0.0 ? kErrorValue : std::sqrt(x); }},
    {"SQR", Sqr},
    {"TANH", [](double x) { return std::tanh(x); }},
    {"TAN", [](double x) { return Trigonometric(std::tan, x); }},
    {"TRUNC", [](double x) { return WholePart(x); }},
};

}  // namespace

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

double Power(double base, double exponent) {
  if (base == 0.0) return exponent > 0.0 ? 0.0 : kErrorValue;
  if (base < 0.0 && exponent != std::trunc(exponent)) return kErrorValue;
  return NotUnderflowed(std::pow(base, exponent));
}

}  // namespace formula
