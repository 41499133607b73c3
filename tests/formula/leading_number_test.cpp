// LeadingNumber: the number a number field's answer gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "formula/formula.h"
#include "support/cases.h"

namespace {

using formula::kErrorValue;

// Checks LeadingNumber in two ways: a table of texts with the number expected from each, and
// 100000 random decimals compared with strtod. The table holds the odd endings, where the longest
// usable beginning counts: "1e+" gives 1 because no digit follows the exponent's sign.
TEST(LeadingNumber, TakesTheLongestDecimalBeginning) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12abc", 12.0},
      {"   ", 0.0},
      {"", 0.0},
      {"  -1.5e2x", -150.0},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"2E3", 2000.0},
      {"abc", 0.0},
      {"-", 0.0},
      {"inf", 0.0},
      {"nan", 0.0},
      {"0x10", 0.0},
      {"1,5", 1.0},
      {"1e999", kErrorValue},
      {"-1e999", kErrorValue},
      {"\t5", 0.0},
      {"  42   ", 42.0},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    EXPECT_EQ(formula::LeadingNumber(c.text), c.value) << c.text;
  });
}

// Plain decimals are read without strtod: every one, of any length, sign
// and placing of the point, must give strtod's double, bit for bit.
TEST(LeadingNumber, GivesStrtodsDoubleForEveryDecimal) {
  std::mt19937_64 random(99);
  for (int i = 0; i < 100000; ++i) {
    std::string number;
    const int sign = static_cast<int>(random() % 3);
    if (sign == 1) number += '-';
    if (sign == 2) number += '+';
    const int digits = 1 + static_cast<int>(random() % 24);
    // Runs from -1 to digits: with 3 digits, random() % 5 - 1 gives -1 to 3. A 0 puts the point
    // before the first digit, and 3 puts it after the last, which the loop never reaches, so it is
    // added below.
    const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: none
    for (int d = 0; d < digits; ++d) {
      if (d == point) number += '.';
      // About half the numbers are made to begin with 0, so leading zeros are well covered.
      number += static_cast<char>('0' + (d == 0 && random() % 2 ? 0 : random() % 10));
    }
    if (point == digits) number += '.';
    if (random() % 8 == 0) number += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
    const double want = std::strtod(number.c_str(), nullptr);
    const double got = formula::LeadingNumber(("  " + number + " x").c_str());
    // Comparing bytes also tells -0.0 from 0.0, which == would take as equal.
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << number;
  }
}

}  // namespace
