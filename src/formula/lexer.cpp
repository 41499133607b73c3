// The formula lexer: numbers, field references, function names, operators.
#include "formula/lexer.h"

#include <cerrno>
#include <cstring>

#include "formula/formula.h"
#include "formula/number_text.h"
#include "platform/text.h"

namespace formula {
namespace {

// A name that begins another one comes after it, so the longer one wins.
constexpr const char* kFunctionNames[] = {
    "ABS",   "ACOS",  "ASIN", "ATAN", "COSH", "COS", "EXP",  "LOG10", "LOG",
    "POW10", "ROUND", "SINH", "SIN",  "SQRT", "SQR", "TANH", "TAN",   "TRUNC",
};
constexpr int kFunctionCount = sizeof kFunctionNames / sizeof kFunctionNames[0];

constexpr size_t NameLength(const char* name) {
  size_t n = 0;
  while (name[n] != '\0') ++n;
  return n;
}

// Every letter and the function names that begin with it, in the order of
// the list above: a field reference (a letter and a digit) is told from a
// name without comparing it to all of them. Every name has a letter second.
struct NamesByLetter {
  uint8_t first[26] = {};
  uint8_t count[26] = {};
  uint8_t length[kFunctionCount] = {};
  constexpr NamesByLetter() {
    for (int i = kFunctionCount - 1; i >= 0; --i) {
      const int letter = kFunctionNames[i][0] - 'A';
      first[letter] = static_cast<uint8_t>(i);
      ++count[letter];
      length[i] = static_cast<uint8_t>(NameLength(kFunctionNames[i]));
    }
  }
};
constexpr NamesByLetter kNamesByLetter;

constexpr bool NamesGroupedByLetter() {
  for (int i = 0; i < kFunctionCount; ++i) {
    const int letter = kFunctionNames[i][0] - 'A';
    if (i < kNamesByLetter.first[letter] ||
        i >= kNamesByLetter.first[letter] + kNamesByLetter.count[letter])
      return false;
  }
  return true;
}
static_assert(NamesGroupedByLetter(), "names with the same first letter must stand together");

// The function name `point` begins with, as the first of the list that
// matches, or -1.
int FunctionNameAt(const char* point) {
  const int letter = point[0] - 'A';
  if (point[1] < 'A' || point[1] > 'Z') return -1;
  const int end = kNamesByLetter.first[letter] + kNamesByLetter.count[letter];
  for (int i = kNamesByLetter.first[letter]; i < end; ++i) {
    const char* name = kFunctionNames[i];
    size_t k = 1;
    while (name[k] != '\0' && point[k] == name[k]) ++k;
    if (name[k] == '\0') return i;
  }
  return -1;
}

struct OperatorToken {
  char character;
  FormulaToken token;
};
constexpr OperatorToken kOperatorTokens[] = {
    {'+', kTokPlus},  {'-', kTokMinus}, {'*', kTokTimes}, {'/', kTokDivide},
    {'^', kTokPower}, {':', kTokRange}, {'(', kTokOpen},  {')', kTokClose},
};

using platform::IsDigit;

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
    if (ExactDecimal(start, point, value.number)) {
      errno = 0;  // as after a conversion that succeeded
      return kTokNumber;
    }
    std::memcpy(digits, start, length);
    digits[length] = '\0';
    errno = 0;
    value.number = CNumber(digits);
    if (errno == ERANGE) return kTokError;
    return kTokNumber;
  }

  if (c >= 'A' && c <= 'Z') {
    const int function = FunctionNameAt(point);
    if (function >= 0) {
      const size_t length = kNamesByLetter.length[function];
      std::memcpy(value.name, kFunctionNames[function], length + 1);
      point += length;
      return kTokFunction;
    }
    ++point;
    if (!IsDigit(*point)) return kTokError;
    long number = 0;
    while (IsDigit(*point)) {
      if (number <= kFieldNumbers) number = number * 10 + (*point - '0');
      ++point;
    }
    if (number < 1 || number > kFieldNumbers) return kTokError;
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
