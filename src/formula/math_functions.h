// The formula language's arithmetic and built-in functions, each giving the
// error value where the mathematics has no finite answer.
#pragma once

namespace formula {

// The eighteen functions by name (exact match); an unknown name gives the
// error value.
double ApplyFunction(const char* name, double argument);

// base ^ exponent.
double Power(double base, double exponent);

// Sum, difference, product and quotient; an overflow gives the error value,
// never an infinity, and so does a division by zero.
double Add(double left, double right);
double Subtract(double left, double right);
double Multiply(double left, double right);
double Divide(double left, double right);

}  // namespace formula
