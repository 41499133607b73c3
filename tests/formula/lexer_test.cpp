// The formula lexer: numbers, field references, function-name prefixes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/lexer.h"
#include "support/cases.h"

namespace {

using formula::FormulaToken;

// Runs the lexer over whole texts and over single tokens. Tokens() calls NextFormulaToken until
// the end or an error and returns the kinds it met, which the first test compares as a sequence.
// The second test makes one call per text and looks at what the token carries: a number, a field's
// two indexes or a function name.
std::vector<FormulaToken> Tokens(const char* text) {
  std::vector<FormulaToken> tokens;
  const char* point = text;
  formula::TokenValue value;
  for (;;) {
    // The call itself moves `point` past the token, so the loop has no step of its own.
    const FormulaToken token = formula::NextFormulaToken(point, value);
    tokens.push_back(token);
    // The token is stored before this check, so each list ends with its kTokEnd or kTokError. The
    // limit stops a lexer that no longer advances after 21 tokens, and the comparison then fails
    // instead of the test hanging.
    if (token == formula::kTokEnd || token == formula::kTokError || tokens.size() > 20) break;
  }
  return tokens;
}

TEST(FormulaLexer, SplitsTheTextIntoTokens) {
  using formula::kTokClose, formula::kTokDivide, formula::kTokEnd, formula::kTokError;
  using formula::kTokField, formula::kTokFunction, formula::kTokMinus, formula::kTokNumber;
  using formula::kTokOpen, formula::kTokPlus, formula::kTokPower, formula::kTokRange;
  using formula::kTokTimes;
  using V = std::vector<FormulaToken>;
  // An E belongs to a number only straight after its digits: "2E5" is one number, while in "2*E5"
  // it is the field E5. Names need no separator, so "ABSA1" is a function and a field; in "COSX"
  // the X left over has no field number and is an error. Field numbers run from 1 to 200, hence
  // the errors for A0 and A201.
  struct Case {
    const char* text;
    V tokens;
  } cases[] = {
      {"+-*/^:()", V{kTokPlus, kTokMinus, kTokTimes, kTokDivide, kTokPower, kTokRange, kTokOpen,
                     kTokClose, kTokEnd}},
      {"  A1 :  B7  ", V{kTokField, kTokRange, kTokField, kTokEnd}},
      {"2E5", V{kTokNumber, kTokEnd}},
      {"2*E5", V{kTokNumber, kTokTimes, kTokField, kTokEnd}},
      {"1E1234", V{kTokNumber, kTokNumber, kTokEnd}},  // the fourth digit starts anew
      {"1.2.3", V{kTokNumber, kTokNumber, kTokEnd}},
      {"COSH(", V{kTokFunction, kTokOpen, kTokEnd}},
      {"COSX", V{kTokFunction, kTokError}},
      {"LOG10LOG", V{kTokFunction, kTokFunction, kTokEnd}},
      {"ABSA1", V{kTokFunction, kTokField, kTokEnd}},
      {".", V{kTokError}},
      {"1E400", V{kTokError}},
      {"1E-400", V{kTokError}},
      {"A", V{kTokError}},
      {"AB1", V{kTokError}},
      {"A0", V{kTokError}},
      {"A201", V{kTokError}},
      {"\t1", V{kTokError}},
      {"1 # 2", V{kTokNumber, kTokError}},
      {"\xC4", V{kTokError}},
      {"", V{kTokEnd}},
  };
  test::ForEachCase(cases, &Case::text,
                    [&](const Case& c) { EXPECT_EQ(Tokens(c.text), c.tokens) << c.text; });
}

TEST(FormulaLexer, TokensCarryTheirValues) {
  // The indexes count from 0: "Z200" gives letter 25 and index 199, and "A007" gives index 6, as
  // leading zeros add nothing.
  struct Case {
    const char* text;
    double number;
    int letter;
    int index;
    const char* name;
  } cases[] = {
      {"2E5", 2e5, 0, 0, ""},      {".5", 0.5, 0, 0, ""},      {"5.", 5.0, 0, 0, ""},
      {"1E3", 1000.0, 0, 0, ""},   {"1E+3", 1000.0, 0, 0, ""}, {"25E-1", 2.5, 0, 0, ""},
      {"1E", 1.0, 0, 0, ""},       {"1E123", 1e123, 0, 0, ""}, {"A007", 0, 0, 6, ""},
      {"Z200", 0, 25, 199, ""},    {"E5", 0, 4, 4, ""},        {"A0000000000001", 0, 0, 0, ""},
      {"SQRT", 0, 0, 0, "SQRT"},   {"SQR", 0, 0, 0, "SQR"},    {"TRUNC", 0, 0, 0, "TRUNC"},
      {"POW10", 0, 0, 0, "POW10"}, {"TANH", 0, 0, 0, "TANH"},  {"ROUND", 0, 0, 0, "ROUND"},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    const char* point = c.text;
    formula::TokenValue value;
    const FormulaToken token = formula::NextFormulaToken(point, value);
    EXPECT_NE(token, formula::kTokError) << c.text;
    // The one token must use up the whole text: "1E" swallows its E and still gives 1, and "POW10"
    // must not stop after POW.
    EXPECT_EQ(*point, '\0') << c.text;
    EXPECT_DOUBLE_EQ(value.number, c.number) << c.text;
    // All members are compared for each token, so those that do not belong to its kind must read 0
    // or empty.
    EXPECT_EQ(value.letterIndex, c.letter) << c.text;
    EXPECT_EQ(value.numberIndex, c.index) << c.text;
    EXPECT_STREQ(value.name, c.name) << c.text;
  });
}

}  // namespace
