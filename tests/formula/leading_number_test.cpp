// LeadingNumber: the number a number field's answer gives.
#include <gtest/gtest.h>

#include "formula/formula.h"

namespace {

using formula::kErrorValue;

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
  for (const Case& c : cases) EXPECT_EQ(formula::LeadingNumber(c.text), c.value) << c.text;
}

}  // namespace
