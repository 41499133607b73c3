// EvaluateFormula: which formulas are valid, the values of the rules, the
// functions and their errors, field values, ranges, the parser stack limit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "formula/formula.h"
#include "formula_fixture.h"
#include "support/cases.h"

namespace {

using formula::kErrorValue;
using formulatest::FormulaTest;

// Wraps the inner text in so many pairs of parentheses: Nest(2) gives ((1)).
std::string Nest(int pairs, const std::string& inner = "1") {
  return std::string(static_cast<size_t>(pairs), '(') + inner +
         std::string(static_cast<size_t>(pairs), ')');
}

// PowerChain(2) gives 1^1^1. Powers group from the right, so earlier operands have to wait until
// the last one is read.
std::string PowerChain(int operators) {
  std::string text = "1";
  for (int i = 0; i < operators; ++i) text += "^1";
  return text;
}

TEST_F(FormulaTest, TellsValidFromInvalid) {
  // A minus may open a formula or follow an operator, as in 2*-3 and 2--3. Leading zeros in a
  // field number are fine: A007 is A7.
  const char* valid[] = {
      "a1+b2", "2E5",       "2*E5",   "2*-3", "2^-3",   "2--3",           "-A1:A5",
      "A1:A5", "A3:A3",     "A1 + 2", "A007", "Z200",   "COSH(0)",        "sqrt(4)",
      ".5",    "5.",        "1E+3",   "-(1)", "((A1))", "A0000000000007", "ABS(-A1:B1)",
      "1-2-3", "LOG10(10)", "1E-300",
  };
  for (const char* text : valid) EXPECT_TRUE(Valid(text)) << text;

  // Among these are near misses of the valid forms: two signs in a row, numbers outside the range
  // of a double (1E400, 1E-400), field numbers outside 1 to 200, a tab where a blank would pass,
  // and ranges that run backwards or across both letters and numbers.
  const char* invalid[] = {
      "",         "   ",      "--3",    "+3",    "-+3",   "COSX(0)", ".",       "1.2.3",
      "1E1234",   "1E400",    "1E-400", "A0",    "A201",  "AB1",     "A",       "A99999999999",
      "A1\t+2",   "ABS(1,2)", "ABS()",  "ABS 1", "ABS(1", "A1:(A5)", "A1:5",    "1:A1",
      "A1:A5:A6", "A5:A1",    "B1:A1",  "A1:B2", "(1",    "1)",      "()",      "2 3",
      "3(2)",     "1 # 2",    "$1",     "1+",    "*1",    "2^",      "LOGX(1)", "1,5",
  };
  for (const char* text : invalid) EXPECT_FALSE(Valid(text)) << text;
}

TEST_F(FormulaTest, AValidFormulaIsStoredInCapitalsAnInvalidOneIsLeftAlone) {
  int status = -1;
  std::string stored;
  EXPECT_DOUBLE_EQ(Eval("a1+b2 * sqr(2)", &status, &stored), 0.0);
  EXPECT_EQ(status, formula::kFormulaValid);
  EXPECT_EQ(stored, "A1+B2 * SQR(2)");

  // The valid formula above gives 0 as well, since its fields are unset, so the status has to tell
  // a real zero from a failure.
  EXPECT_EQ(Eval("a1+", &status, &stored), 0.0);
  EXPECT_EQ(status, formula::kFormulaInvalid);
  EXPECT_EQ(stored, "a1+");
}

TEST_F(FormulaTest, SeventyNineCharactersAreReadAndNoMore) {
  // Both texts are 79 long. The first is invalid because the 2 in the last column is read; the
  // second needs that 2 to give 3. One more character, even a blank, makes it invalid.
  const std::string at79 = "1" + std::string(77, ' ') + "2";  // "1 ... 2": two numbers
  const std::string sum79 = "1" + std::string(76, ' ') + "+2";
  ASSERT_EQ(sum79.size(), 79u);
  EXPECT_FALSE(Valid(at79));
  EXPECT_EQ(Eval(sum79), 3.0);
  EXPECT_FALSE(Valid(sum79 + " "));
}

TEST_F(FormulaTest, OperatorsBindAsTheGrammarSays) {
  fields_["A1"] = 3.0;
  // With 7 in E5, the number 2E5 and the product 2*E5 give different values. The minus in front
  // binds tighter than the power, so -2^2 is 4. Powers group from the right, 2^3^2 = 2^9 = 512,
  // and subtraction from the left, 10-4-3 = 3.
  fields_["E5"] = 7.0;
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"2E5", 200000.0}, {"2*E5", 14.0},   {"2^3^2", 512.0},      {"-2^2", 4.0},
      {"2*-3", -6.0},    {"2--3", 5.0},    {"2^-2", 0.25},        {"1+2*3", 7.0},
      {"(1+2)*3", 9.0},  {"10-4-3", 3.0},  {"100/10/5", 2.0},     {"2*3^2", 18.0},
      {"-3-2", -5.0},    {"-(2+3)", -5.0}, {"-A1^2", 9.0},        {"2^-A1", 0.125},
      {"A1 + 2", 5.0},   {"8/2*2", 8.0},   {"(-2)^3", -8.0},      {"A007", 0.0},
      {"1E3", 1000.0},   {"1E+3", 1000.0}, {".5+5.", 5.5},        {"ABS(-2)-ABS(2)", 0.0},
      {"-ABS(2)", -2.0}, {"Z200+1", 1.0},  {"((A1))*((2))", 6.0}, {"12-A1-E5", 2.0},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    int status = -1;
    EXPECT_DOUBLE_EQ(Eval(c.text, &status), c.value) << c.text;
    EXPECT_EQ(status, formula::kFormulaValid) << c.text;
  });
}

TEST_F(FormulaTest, FunctionsAndTheirErrorsGiveNumbers) {
  const double pi = std::acos(-1.0);
  // The ROUND rows follow from adding 0.5 and cutting the fraction: -2.4 becomes -1.9, then -1.
  // POW10 cuts its exponent, so 2.7 gives 100. The error value is a finite number: 1/0-1/0 is 0,
  // while 1/0+1/0 overflows and gives the error value again.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"SQR(-3)", 9.0},
      {"TRUNC(-2.7)", -2.0},
      {"ROUND(-2.4)", -1.0},
      {"POW10(-1.5)", 0.1},
      {"ROUND(2.5)", 3.0},
      {"ROUND(2.4)", 2.0},
      {"ROUND(-2.5)", -2.0},
      {"ROUND(-2.6)", -2.0},
      {"POW10(2.7)", 100.0},
      {"TRUNC(50000)", 50000.0},
      {"TRUNC(32768.5)", 32768.0},
      {"ROUND(1E10)", 1e10},
      {"POW10(12)", 1e12},
      {"TRUNC(-1E15)", -1e15},
      {"ABS(-2.5)", 2.5},
      {"ATAN(1)", pi / 4},
      {"ACOS(1)", 0.0},
      {"ASIN(1)", pi / 2},
      {"ACOS(-1)", pi},
      {"COS(0)", 1.0},
      {"SIN(0)", 0.0},
      {"TAN(0)", 0.0},
      {"COSH(0)", 1.0},
      {"SINH(0)", 0.0},
      {"TANH(1000)", 1.0},
      {"EXP(1)", std::exp(1.0)},
      {"LOG(EXP(2))", 2.0},
      {"LOG10(1000)", 3.0},
      {"SQRT(16)", 4.0},
      {"SIN(1E15)", std::sin(1e15)},
      {"EXP(-708)", std::exp(-708.0)},
      {"0^2", 0.0},
      {"(-8)^(1/3)", kErrorValue},
      // The error value, with no message and the formula still valid.
      {"1/0", kErrorValue},
      {"0/0", kErrorValue},
      {"-1/0", kErrorValue},
      {"SQRT(-1)", kErrorValue},
      {"LOG(0)", kErrorValue},
      {"LOG(-1)", kErrorValue},
      {"LOG10(0)", kErrorValue},
      {"ACOS(2)", kErrorValue},
      {"ASIN(-1.5)", kErrorValue},
      {"EXP(1000)", kErrorValue},
      {"EXP(-1000)", kErrorValue},
      {"0^0", kErrorValue},
      {"0^-1", kErrorValue},
      {"(-8)^0.5", kErrorValue},
      {"10^400", kErrorValue},
      {"0.5^2000", kErrorValue},
      {"2^-1074", kErrorValue},
      {"COSH(1000)", kErrorValue},
      {"SINH(-1000)", kErrorValue},
      {"POW10(309)", kErrorValue},
      {"POW10(-400)", kErrorValue},
      {"SIN(1E16)", kErrorValue},
      {"COS(-1E300)", kErrorValue},
      {"TAN(1E20)", kErrorValue},
      // Overflow of the arithmetic is an error too, never an infinity.
      {"1E300*1E300", kErrorValue},
      {"1E308+1E308", kErrorValue},
      {"-1E308-1E308", kErrorValue},
      {"1E308/1E-10", kErrorValue},
      {"SQR(1E200)", kErrorValue},
      {"1/0+1/0", kErrorValue},
      {"1/0-1/0", 0.0},
      {"1/0*0", 0.0},
      {"-(1/0)", -kErrorValue},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    int status = -1;
    const double value = Eval(c.text, &status);
    EXPECT_EQ(status, formula::kFormulaValid) << c.text;
    // Zero and the error value must match exactly; at the error value the relative tolerance below
    // would allow a gap of about 1.8e294.
    if (c.value == 0.0 || std::fabs(c.value) == kErrorValue) {
      EXPECT_EQ(value, c.value) << c.text;
    } else {
      EXPECT_NEAR(value, c.value, std::fabs(c.value) * 1e-14) << c.text;
    }
  });
  // A zero never comes out as a negative zero.
  EXPECT_FALSE(std::signbit(Eval("TRUNC(-0.5)")));
  // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check. Here -0.7 plus 0.5 is
  // -0.2, which cuts to a negative zero in plain double arithmetic.
  EXPECT_FALSE(std::signbit(Eval("ROUND(-0.7)")));
  EXPECT_FALSE(std::signbit(Eval("-Z1")));
  EXPECT_FALSE(std::signbit(Eval("0*-1")));
}

TEST_F(FormulaTest, FieldsAreReadThroughTheirCells) {
  fields_["A1"] = kErrorValue;  // as a text field reads
  fields_["B1"] = 2.5;
  fields_["C1"] = -0.0;
  // The error value calculates like other numbers: adding 1 is lost in rounding, and times 0 gives
  // 0. Unset fields such as F1 read as 0.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"A1", kErrorValue}, {"A1+1", kErrorValue}, {"A1*0", 0.0},         {"B1", 2.5},
      {"F1", 0.0},         {"B1:E1", 2.5},        {"-A1", -kErrorValue},
  };
  test::ForEachCase(cases, &Case::text,
                    [&](const Case& c) { EXPECT_EQ(Eval(c.text), c.value) << c.text; });
  // A negative zero from a field is a plain zero once the formula ends.
  EXPECT_FALSE(std::signbit(Eval("C1")));
}

TEST_F(FormulaTest, RangesAddARowOrAColumn) {
  // A1 to A5 get 1 to 5, adding up to 15; A7 to E7 get 10 to 50, adding up to 150.
  for (int i = 1; i <= 5; ++i) {
    fields_[("A" + std::to_string(i)).c_str()] = i;
    fields_[(std::string(1, static_cast<char>('A' + i - 1)) + "7").c_str()] = 10.0 * i;
  }
  // Two error values add up past the largest double, and the range must give the error value, not
  // an infinity.
  fields_["C9"] = kErrorValue;
  fields_["D9"] = kErrorValue;
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"A1:A5", 15.0},        {"A2:A4", 9.0},    {"A3:A3", 3.0},   {"A7:E7", 150.0},
      {"-A1:A5", -15.0},      {"A1:A5*2", 30.0}, {"A8:A200", 0.0}, {"A1:A1+A7:A7", 11.0},
      {"C9:D9", kErrorValue}, {"A1:Z1", 1.0},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    int status = -1;
    EXPECT_EQ(Eval(c.text, &status), c.value) << c.text;
    EXPECT_EQ(status, formula::kFormulaValid) << c.text;
  });
  for (const char* text : {"A1:E7", "A5:A1", "E7:A7", "A1:B2"}) EXPECT_FALSE(Valid(text)) << text;
}

TEST_F(FormulaTest, SeventeenPairsOfParenthesesFitAndEighteenAreTooDeep) {
  EXPECT_EQ(Eval(Nest(17)), 1.0);
  EXPECT_EQ(Eval(PowerChain(9)), 1.0);
  EXPECT_EQ(Eval(Nest(8, "-" + Nest(8))), -1.0);
  // The last text has 17 pairs too, 16 around the one of ABS(1), but with the function name among
  // them it no longer fits, while Nest(17) does.
  for (const std::string& deep : {Nest(18), PowerChain(10), Nest(16, "ABS(1)") + "+0"}) {
    int status = -1;
    std::string stored;
    EXPECT_EQ(Eval(deep, &status, &stored), 0.0) << deep;
    EXPECT_EQ(status, formula::kFormulaTooDeep) << deep;
    EXPECT_EQ(stored, deep);
  }
  // Lower case stays: only a valid formula is rewritten.
  std::string stored;
  Eval("abs" + Nest(18), nullptr, &stored);
  EXPECT_EQ(stored, "abs" + Nest(18));
}

}  // namespace
