// The formula language's arithmetic and built-in functions, each giving the
// error value where the mathematics has no finite answer. The arithmetic is
// inline: the parser and the compiled code both call it once per operator.
#pragma once

#include <cmath>

#include "formula/formula.h"

namespace formula {

using MathFunction = double (*)(double);

// The function of that name (exact match, upper case), or null.
MathFunction FunctionNamed(const char* name);

// The eighteen functions by name; an unknown name gives the error value.
double ApplyFunction(const char* name, double argument);

// base ^ exponent.
double Power(double base, double exponent);

// An infinity (or the NaN that one would lead to) is an overflow.
inline double Finite(double value) {
  return std::isfinite(value) ? value : kErrorValue;
}

// Sum, difference, product and quotient; an overflow gives the error value,
// never an infinity, and so does a division by zero.
inline double Add(double left, double right) {
  return Finite(left + right);
}
inline double Subtract(double left, double right) {
  return Finite(left - right);
}
inline double Multiply(double left, double right) {
  return Finite(left * right);
}
inline double Divide(double left, double right) {
  if (right == 0.0) return kErrorValue;
  return Finite(left / right);
}

}  // namespace formula
