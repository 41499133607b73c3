// The formula language's arithmetic and built-in functions, each giving the
// error value where the mathematics has no finite answer. The arithmetic is
// inline: the parser and the compiled code both call it once per operator.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "formula/formula.h"

namespace formula {

using MathFunction = double (*)(double);

// The function of that name (exact match, upper case), or null.
MathFunction FunctionNamed(const char* name);

// The eighteen functions by name; an unknown name gives the error value.
double ApplyFunction(const char* name, double argument);

// base ^ exponent.
double Power(double base, double exponent);
// The same through the power function alone, whatever the exponent.
double PowerByLibrary(double base, double exponent);

// x^2 as x*x where that is provably the double the power function gives:
// false (square untouched) where it may not be, and Power calls it.
inline bool SquareWithoutPower(double x, double& square) {
  // p = x*x is the correctly rounded square; fma(x, x, -p) is its error,
  // exactly (no underflow above 2^-900). With that error below 3/8 of an
  // ulp of p, and p normal and no power of two (so that its neighbours lie
  // a whole ulp away on either side), every other double is at least 5/8
  // ulp from x^2. The power function's worst case is documented as 0.54
  // ulp (the implementation since glibc 2.28; correctly rounded before):
  // it returns p too.
  constexpr uint64_t kMantissa = (uint64_t{1} << 52) - 1;
  const double p = x * x;
  const auto pBits = std::bit_cast<uint64_t>(p);
  const auto pExponent = pBits >> 52;  // p >= 0: no sign bit
  if (pExponent <= 123 || pExponent >= 0x7fe || (pBits & kMantissa) == 0) return false;
  const double error = std::fma(x, x, -p);
  // ulp(p) is 2^(pExponent - 1075); 3/8 of it is exact, a normal double.
  const double ulp = std::bit_cast<double>((pExponent - 52) << 52);
  if (!(std::fabs(error) < 0.375 * ulp)) return false;
  square = p;
  return true;
}

// base ^ 2, as Power gives it.
inline double Square(double base) {
  double square;
  return SquareWithoutPower(base, square) ? square : PowerByLibrary(base, 2.0);
}

// An infinity (or the NaN that one would lead to) is an overflow. Written
// as a branch the processor predicts (it is almost never taken), so that
// the next operation need not wait for a select. Overflowed gives the error
// value, away from the code of the common path.
[[gnu::cold, gnu::noinline]] double Overflowed();
inline double Finite(double value) {
  if (__builtin_expect(!(std::fabs(value) <= kErrorValue), 0)) return Overflowed();
  return value;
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

// The argument cut toward zero to a whole number, never a negative zero
// (which would print as "-0" where the whole number is 0): trunc(x) + 0.0.
// Below 2^52 by a conversion to a whole number and back, which cuts toward
// zero too and gives +0.0 for a zero; from there on every double is whole.
inline double WholePart(double value) {
  constexpr double kAllWhole = 4503599627370496.0;  // 2^52
  if (std::fabs(value) < kAllWhole) {
    return static_cast<double>(static_cast<long long>(value));
  }
  return value + 0.0;
}

// The functions that compiled code runs in place of a call; the table of
// all eighteen uses the same ones.
inline double Abs(double x) {
  return std::fabs(x);
}
inline double SquareRoot(double x) {
  return x < 0.0 ? kErrorValue : std::sqrt(x);
}
inline double Round(double x) {
  return WholePart(x + 0.5);
}
inline double Sqr(double x) {
  return Multiply(x, x);
}

}  // namespace formula
