// EvaluateFormula: the table-driven shift-reduce parser over the tokens of
// the upper-case copy of a formula, computing each rule's value as it
// reduces.
#include <cstring>

#include "formula/formula.h"
#include "formula/lexer.h"
#include "formula/math_functions.h"
#include "formula/parser_tables.h"
#include "platform/pc.h"

namespace formula {
namespace {

constexpr int kStackSize = 20;

// A symbol's state and value. Left uninitialised: only entries below the
// top are read, and each was written when it was pushed, so a parse does
// not clear the whole stack first.
struct StackEntry {
  uint8_t state;
  double number;
  int letterIndex;
  int numberIndex;
  char name[kFunctionNameSize];
};

// Rule 11: the sum over a row (same number, letters in order) or a column
// (same letter, numbers in order). False for a range that is neither.
bool RangeSum(const StackEntry& first, const StackEntry& second, double& sum) {
  sum = 0.0;
  if (first.numberIndex == second.numberIndex) {
    if (second.letterIndex < first.letterIndex) return false;
    for (int letter = first.letterIndex; letter <= second.letterIndex; ++letter) {
      sum = Add(sum, FieldNumberValue(letter, first.numberIndex));
    }
    return true;
  }
  if (first.letterIndex == second.letterIndex) {
    if (second.numberIndex < first.numberIndex) return false;
    for (int number = first.numberIndex; number <= second.numberIndex; ++number) {
      sum = Add(sum, FieldNumberValue(first.letterIndex, number));
    }
    return true;
  }
  return false;
}

// Rules whose one symbol passes its value on: reducing by them changes only
// the state on top of the stack.
constexpr bool PassesValueOn(int rule) {
  return rule == 3 || rule == 6 || rule == 8 || rule == 10 || rule == 12 || rule == 15;
}

// Every operand climbs a chain of such reductions (A to P to U to F to T to
// E) before an operator or the end can be shifted. Where a chain ends
// depends only on the state below the top, the state on top and the
// lookahead, so each chain is followed through the tables once and kept.
class PassOnChains {
 public:
  int TopAfter(int below, int top, FormulaToken lookahead) {
    uint8_t& known = end_[below][top][lookahead];
    if (known == 0) {
      int state = top;
      for (;;) {
        const Action action = ActionFor(state, lookahead);
        if (action.kind != Action::Reduce || !PassesValueOn(action.target)) break;
        state = GotoState(below, kRules[action.target].left);
      }
      known = static_cast<uint8_t>(state + 1);
    }
    return known - 1;
  }

 private:
  uint8_t end_[kParserStates][kParserStates][kTokenCount] = {};  // state + 1, 0 for not yet known
};

PassOnChains& Chains() {
  static PassOnChains chains;
  return chains;
}

class Parser {
 public:
  explicit Parser(const char* text) : point_(text) {}

  // True with the formula's value, false for an invalid formula.
  bool Run(double& result);

 private:
  StackEntry& PushState(uint8_t state);
  void Push(uint8_t state, const TokenValue& value);
  void Advance() { lookahead_ = NextFormulaToken(point_, lookaheadValue_); }
  bool ReduceBy(int rule);

  const char* point_;
  FormulaToken lookahead_ = kTokEnd;
  TokenValue lookaheadValue_;
  StackEntry stack_[kStackSize];
  int depth_ = 0;
};

StackEntry& Parser::PushState(uint8_t state) {
  if (depth_ == kStackSize) {
    platform::StdoutWrite("Parser stack overflow.");
    platform::ProcessExit(2);
  }
  StackEntry& entry = stack_[depth_++];
  entry.state = state;
  return entry;
}

// Member by member: the lexer stored the value a moment ago field by field,
// and a copy in wider pieces would wait for those stores.
void Parser::Push(uint8_t state, const TokenValue& value) {
  StackEntry& entry = PushState(state);
  entry.number = value.number;
  entry.letterIndex = value.letterIndex;
  entry.numberIndex = value.numberIndex;
  std::memcpy(entry.name, value.name, sizeof entry.name);
}

bool Parser::ReduceBy(int rule) {
  const Rule& shape = kRules[rule];
  const StackEntry* right = &stack_[depth_ - shape.length];
  double v = 0.0;
  switch (rule) {
    case 1:
      v = Add(right[0].number, right[2].number);
      break;
    case 2:
      v = Subtract(right[0].number, right[2].number);
      break;
    case 4:
      v = Multiply(right[0].number, right[2].number);
      break;
    case 5:
      v = Divide(right[0].number, right[2].number);
      break;
    case 7:
      v = Power(right[0].number, right[2].number);
      break;
    case 9:
      v = -right[1].number;
      break;
    case 11:
      if (!RangeSum(right[0], right[2], v)) return false;
      break;
    case 13:
      v = FieldNumberValue(right[0].letterIndex, right[0].numberIndex);
      break;
    case 14:
      v = right[1].number;
      break;
    case 16:
      v = ApplyFunction(right[0].name, right[2].number);
      break;
    default: {
      // A single symbol passes its value on: the entry it leaves is the
      // one the result takes, so only the state changes.
      depth_ -= shape.length;
      const int state = GotoState(stack_[depth_ - 1].state, shape.left);
      PushState(static_cast<uint8_t>(state));
      return true;
    }
  }
  depth_ -= shape.length;
  const int state = GotoState(stack_[depth_ - 1].state, shape.left);
  StackEntry& entry = PushState(static_cast<uint8_t>(state));
  // A computed value carries no field reference or function name.
  entry.number = v;
  entry.letterIndex = 0;
  entry.numberIndex = 0;
  std::memset(entry.name, 0, sizeof entry.name);
  return true;
}

bool Parser::Run(double& result) {
  Push(0, TokenValue{});
  Advance();
  for (;;) {
    const Action action = ActionFor(stack_[depth_ - 1].state, lookahead_);
    switch (action.kind) {
      case Action::Shift:
        Push(action.target, lookaheadValue_);
        Advance();
        break;
      case Action::Reduce:
        if (PassesValueOn(action.target)) {
          StackEntry& top = stack_[depth_ - 1];
          top.state = static_cast<uint8_t>(
              Chains().TopAfter(stack_[depth_ - 2].state, top.state, lookahead_));
          break;
        }
        if (!ReduceBy(action.target)) return false;
        break;
      case Action::Accept:
        // A zero result is a plain zero: "-A1" of an empty A1 must not be
        // merged into a form as "-0.00".
        result = stack_[depth_ - 1].number + 0.0;
        return true;
      case Action::Error:
        return false;
    }
  }
}

}  // namespace

double EvaluateFormula(char* text, int& status) {
  status = kFormulaInvalid;
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(kMostFormulaChars)) return 0.0;
  char upper[kMostFormulaChars + 1];
  for (size_t i = 0; i <= length; ++i) {
    const char c = text[i];
    upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  Parser parser(upper);
  double result = 0.0;
  if (!parser.Run(result)) return 0.0;
  std::memcpy(text, upper, length + 1);
  status = kFormulaValid;
  return result;
}

}  // namespace formula
