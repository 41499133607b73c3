// The formula lexer: numbers, field references, function names, operators.
#include "formula/lexer.h"

#include <cerrno>
#include <cstring>

#include "formula/formula.h"
#include "formula/number_text.h"
#include "prompts/prompt_record.h"

namespace formula {
namespace {

// A name that begins another one comes after it, so the longer one wins.
constexpr const char* kFunctionNames[] = {
    "ABS",   "ACOS",  "ASIN", "ATAN", "COSH", "COS", "EXP",  "LOG10", "LOG",
    "POW10", "ROUND", "SINH", "SIN",  "SQRT", "SQR", "TANH", "TAN",   "TRUNC",
};

struct OperatorToken {
  char character;
  FormulaToken token;
};
constexpr OperatorToken kOperatorTokens[] = {
    {'+', kTokPlus},  {'-', kTokMinus}, {'*', kTokTimes}, {'/', kTokDivide},
    {'^', kTokPower}, {':', kTokRange}, {'(', kTokOpen},  {')', kTokClose},
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

FormulaToken NextFormulaToken(const char*& point, TokenValue& value) {
  value = TokenValue{};
  while (*point == ' ') ++point;
  const char c = *point;
  if (c == '\0') return kTokEnd;

  if (IsDigit(c) || c == '.') {
    const char* start = point;
    bool sawPoint = false;
    bool sawDigit = false;
    while (IsDigit(*point) || (*point == '.' && !sawPoint)) {
      if (*point == '.') {
        sawPoint = true;
      } else {
        sawDigit = true;
      }
      ++point;
    }
    if (!sawDigit) return kTokError;  // a point alone
    if (*point == 'E') {
      ++point;
      if (*point == '+' || *point == '-') ++point;
      for (int i = 0; i < 3 && IsDigit(*point); ++i) ++point;  // a fourth digit is a new token
    }
    // A fixed buffer: the parser allocates nothing. No formula the parser
    // reads holds a longer number.
    char digits[kMostFormulaChars + 1];
    const size_t length = static_cast<size_t>(point - start);
    if (length >= sizeof digits) return kTokError;
    std::memcpy(digits, start, length);
    digits[length] = '\0';
    errno = 0;
    value.number = CNumber(digits);
    if (errno == ERANGE) return kTokError;
    return kTokNumber;
  }

  if (c >= 'A' && c <= 'Z') {
    for (const char* name : kFunctionNames) {
      const size_t length = std::strlen(name);
      if (std::strncmp(point, name, length) == 0) {
        std::memcpy(value.name, name, length + 1);
        point += length;
        return kTokFunction;
      }
    }
    ++point;
    if (!IsDigit(*point)) return kTokError;
    long number = 0;
    while (IsDigit(*point)) {
      if (number <= prompts::kNumbers) number = number * 10 + (*point - '0');
      ++point;
    }
    if (number < 1 || number > prompts::kNumbers) return kTokError;
    value.letterIndex = c - 'A';
    value.numberIndex = static_cast<int>(number - 1);
    return kTokField;
  }

  ++point;
  for (const OperatorToken& op : kOperatorTokens) {
    if (op.character == c) return op.token;
  }
  return kTokError;
}

}  // namespace formula
