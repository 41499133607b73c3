// The arithmetic done without the library where that gives the very same
// doubles: squares without pow, millions of values against pow bit for
// bit, with the cases nearest the rule's edges (errors close to 3/8 of an
// ulp, exact squares, powers of two and their neighbours, the ends of the
// range); whole parts without trunc.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

#include "formula/math_functions.h"

namespace {

// The library's pow itself: a compiler turns pow(x, 2.0) written out into
// x*x, which is the very thing under test.
double (*volatile gPow)(double, double) = ::pow;

struct Tally {
  long tried = 0;
  long taken = 0;     // squared without pow
  long nearEdge = 0;  // taken with an error of more than 0.35 ulp
};

// Where the square is taken without pow, it must be pow's; within the range
// the rule covers, every square whose error is below 3/8 ulp is taken.
void Check(double x, Tally& tally) {
  ++tally.tried;
  const double p = x * x;
  const double error = std::fabs(std::fma(x, x, -p));
  const double pUlp = std::nextafter(p, INFINITY) - p;
  int exponent = 0;
  const bool powerOfTwo = std::frexp(p, &exponent) == 0.5;
  const bool covered = p >= std::ldexp(1.0, -899) && p < std::ldexp(1.0, 1023) && !powerOfTwo &&
                       error < 0.375 * pUlp;
  double square = -1.0;
  if (!formula::SquareWithoutPower(x, square)) {
    EXPECT_EQ(square, -1.0) << "left untouched";
    EXPECT_FALSE(covered) << std::hexfloat << x << " refused";
    return;
  }
  ++tally.taken;
  const double want = gPow(x, 2.0);
  ASSERT_EQ(std::bit_cast<uint64_t>(square), std::bit_cast<uint64_t>(want))
      << std::hexfloat << x << ": " << square << " against pow's " << want;
  EXPECT_TRUE(covered) << std::hexfloat << x << " taken";
  if (error > 0.35 * pUlp) ++tally.nearEdge;
}

TEST(SquareWithoutPower, IsPowsSquareForMillionsOfValues) {
  std::mt19937_64 random(20261225);
  Tally everyDouble, ordinary;
  // Bit patterns over the whole range of doubles.
  for (int i = 0; i < 2'000'000; ++i) Check(std::bit_cast<double>(random()), everyDouble);
  // The numbers forms hold: a few digits either side of the point.
  std::uniform_real_distribution<double> magnitude(-8.0, 12.0);
  for (int i = 0; i < 3'000'000; ++i) {
    const double x = std::pow(10.0, magnitude(random)) * (random() & 1 ? 1 : -1);
    Check(x, ordinary);
  }
  // Amounts of cents, as typed.
  for (int cents = -200'000; cents <= 200'000; ++cents) Check(cents / 100.0, ordinary);
  EXPECT_GT(ordinary.taken, ordinary.tried / 3);
  EXPECT_GT(ordinary.nearEdge, 10'000) << "the values reach the 3/8-ulp edge";
  EXPECT_GT(everyDouble.taken, 0);
}

TEST(SquareWithoutPower, EdgesOfTheRule) {
  Tally tally;
  // Exact squares (no error at all); their powers of two go to pow.
  for (int64_t n = 1; n < (int64_t{1} << 26); n += 9973) Check(static_cast<double>(n), tally);
  for (int e = -1074; e <= 1023; ++e) {
    const double power = std::ldexp(1.0, e);
    for (const double x :
         {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY), power * M_SQRT2,
          std::nextafter(power * M_SQRT2, 0.0), std::nextafter(power * M_SQRT2, INFINITY)}) {
      Check(x, tally);
      Check(-x, tally);
    }
  }
  // Around the ends of the range the rule takes: 2^-450 and sqrt(DBL_MAX).
  for (double x : {std::ldexp(1.0, -450), std::sqrt(DBL_MAX), std::sqrt(DBL_MIN)}) {
    for (int i = 0; i < 2000; ++i, x = std::nextafter(x, INFINITY)) Check(x, tally);
  }
  double square = 0.0;
  EXPECT_FALSE(formula::SquareWithoutPower(1.0, square)) << "a power of two";
  EXPECT_FALSE(formula::SquareWithoutPower(0.0, square));
  EXPECT_FALSE(formula::SquareWithoutPower(1e200, square)) << "overflows";
  EXPECT_FALSE(formula::SquareWithoutPower(1e-200, square)) << "too small";
  EXPECT_FALSE(formula::SquareWithoutPower(NAN, square));
  EXPECT_FALSE(formula::SquareWithoutPower(INFINITY, square));
  EXPECT_TRUE(formula::SquareWithoutPower(3.0, square));
  EXPECT_EQ(square, 9.0);
}

// Power with the exponent 2 gives what it gave through pow alone.
TEST(SquareWithoutPower, PowerOfTwoIsUnchanged) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200'000; ++i) {
    const double x = std::bit_cast<double>(random());
    if (!std::isfinite(x)) continue;
    double want = gPow(x, 2.0);
    if (x == 0.0) {
      want = 0.0;  // zero to a power above zero
    } else if (!std::isfinite(want) || std::fabs(want) < DBL_MIN) {
      want = formula::kErrorValue;
    }
    ASSERT_EQ(std::bit_cast<uint64_t>(formula::Power(x, 2.0)), std::bit_cast<uint64_t>(want))
        << std::hexfloat << x;
  }
}

// WholePart is trunc(x) + 0.0 for every double.
TEST(WholePart, IsTruncWithoutANegativeZero) {
  auto expect = [](double x) {
    const double want = std::trunc(x) + 0.0;
    const double got = formula::WholePart(x);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << std::hexfloat << x;
    } else {
      ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << std::hexfloat << x;
    }
  };
  std::mt19937_64 random(52);
  for (int i = 0; i < 1'000'000; ++i) expect(std::bit_cast<double>(random()));
  std::uniform_real_distribution<double> ordinary(-70000.0, 70000.0);
  for (int i = 0; i < 1'000'000; ++i) expect(ordinary(random));
  const double k2p52 = 4503599627370496.0;
  const double kInfinity = INFINITY;
  for (const double edge : {0.0, 0.5, 0.999999, 1.0, 1.5, 32767.5, 32768.5, k2p52, k2p52 * 2,
                            9.2233720368547758e18, 1e300, DBL_MAX, 4.9e-324, kInfinity}) {
    for (const double x : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, INFINITY)}) {
      expect(x);
      expect(-x);
    }
  }
  expect(NAN);
}

}  // namespace
