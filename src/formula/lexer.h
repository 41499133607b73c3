// The tokens of the formula language and the lexer that reads them from the
// upper-case copy of a formula.
#pragma once

#include <cstdint>

namespace formula {

enum FormulaToken : uint8_t {
  kTokPlus = 0,
  kTokMinus = 1,
  kTokTimes = 2,
  kTokDivide = 3,
  kTokPower = 4,
  kTokRange = 5,
  kTokOpen = 6,
  kTokClose = 7,
  kTokNumber = 8,
  kTokField = 9,
  kTokFunction = 10,
  kTokEnd = 11,
  kTokError = 12,
};
constexpr int kTokenCount = 13;

constexpr int kFunctionNameSize = 6;  // at most 5 characters and the zero

// What a token carries: a number, a field reference or a function name.
struct TokenValue {
  double number = 0.0;
  int letterIndex = 0;
  int numberIndex = 0;
  char name[kFunctionNameSize] = {};
};

// Reads the token at `point` (upper-case text) and moves `point` past it.
FormulaToken NextFormulaToken(const char*& point, TokenValue& value);

}  // namespace formula
