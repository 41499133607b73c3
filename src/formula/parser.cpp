// The table-driven shift-reduce parser over the tokens of the upper-case
// copy of a formula. It is the one checker of the formula language; as it
// reduces it either computes each rule's value (EvaluateFormula) or writes
// the rule's step of code (CompileFormula).
#include <cstring>

#include "formula/formula.h"
#include "formula/formula_code.h"
#include "formula/lexer.h"
#include "formula/math_functions.h"
#include "formula/parser_tables.h"

namespace formula {
namespace {

constexpr int kStackSize = 20;
static_assert(kCodeStackSize >= kStackSize, "the code keeps as many values as the parser");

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

enum class RangeShape { Row, Column, Neither };

// Rule 11 takes a row (same number, letters in order) or a column (same
// letter, numbers in order); anything else is an invalid formula.
RangeShape ShapeOf(const StackEntry& first, const StackEntry& second) {
  if (first.numberIndex == second.numberIndex) {
    return second.letterIndex < first.letterIndex ? RangeShape::Neither : RangeShape::Row;
  }
  if (first.letterIndex == second.letterIndex) {
    return second.numberIndex < first.numberIndex ? RangeShape::Neither : RangeShape::Column;
  }
  return RangeShape::Neither;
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

// Writes the postfix steps of one formula, keeping count of the values
// they leave on the stack when they run.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<Step>& code) : code_(code) {}

  // A binary operator whose right operand was a plain number or field
  // takes that operand into its own step.
  void Operator(Op op) {
    if (op == Op::Negate) {
      Next(op);
      return;
    }
    --depth_;
    Step& last = code_.back();
    const int offset = OperatorOffset(op, Op::Add);
    if (last.op == Op::Number && op == Op::Power && last.value == 2.0) {
      last.op = Op::Square;
    } else if (last.op == Op::Number) {
      last.op = static_cast<Op>(static_cast<int>(Op::AddNumber) + offset);
    } else if (last.op == Op::Field) {
      last.op = static_cast<Op>(static_cast<int>(Op::AddField) + offset);
    } else {
      Next(op);
    }
  }
  void Number(double value) {
    Next(Op::Number).value = value;
    Pushed();
  }
  void Field(int letterIndex, int numberIndex) {
    Cell(Op::Field, letterIndex, numberIndex);
    Pushed();
  }
  void Range(int letterIndex, int numberIndex, int count, bool row) {
    Next(Op::Range).count = static_cast<uint16_t>(count);
    for (int i = 0; i < count; ++i) {
      if (row) {
        Cell(Op::Cell, letterIndex + i, numberIndex);
      } else {
        Cell(Op::Cell, letterIndex, numberIndex + i);
      }
    }
    Pushed();
  }
  void Function(const char* name) {
    // The cheap common functions run in place, without a call.
    static constexpr struct {
      const char* name;
      Op op;
    } kInPlace[] = {{"ABS", Op::Abs},
                    {"SQRT", Op::SquareRoot},
                    {"ROUND", Op::Round},
                    {"TRUNC", Op::Truncate},
                    {"SQR", Op::Sqr}};
    for (const auto& function : kInPlace) {
      if (std::strcmp(function.name, name) == 0) {
        Next(function.op);
        return;
      }
    }
    const MathFunction function = FunctionNamed(name);
    Next(Op::Function).function = function != nullptr ? function : ErrorValue;
  }
  // Whether the values on the stack never outnumbered its room.
  bool Fits() const { return mostDepth_ <= kCodeStackSize; }

 private:
  // The lexer gives only names that FunctionNamed knows; this stands for
  // any other, as ApplyFunction does.
  static double ErrorValue(double) { return kErrorValue; }
  Step& Next(Op op) {
    Step& step = code_.emplace_back();
    step.op = op;
    return step;
  }
  void Cell(Op op, int letterIndex, int numberIndex) {
    Step& step = Next(op);
    step.letterIndex = static_cast<uint8_t>(letterIndex);
    step.numberIndex = static_cast<uint8_t>(numberIndex);
    step.cell = nullptr;
  }
  void Pushed() {
    if (++depth_ > mostDepth_) mostDepth_ = depth_;
  }

  std::vector<Step>& code_;
  int depth_ = 0;
  int mostDepth_ = 0;
};

class Parser {
 public:
  // With `code` the parser writes the formula's steps and computes
  // nothing; otherwise it computes the value over `fields`.
  Parser(const char* text, const FieldValues* fields, CodeWriter* code)
      : point_(text), fields_(fields), code_(code) {}

  // kFormulaValid with the formula's value, or the reason it is not valid.
  int Run(double& result);

 private:
  StackEntry* PushState(uint8_t state);
  bool Push(uint8_t state, const TokenValue& value);
  void Advance() { lookahead_ = NextFormulaToken(point_, lookaheadValue_); }
  int ReduceBy(int rule);
  bool Compute(int rule, const StackEntry* right, double& v) const;
  bool Emit(int rule, const StackEntry* right);
  double FieldValue(int letterIndex, int numberIndex) const {
    return *fields_->Cell(letterIndex, numberIndex);
  }
  double RangeSum(const StackEntry& first, const StackEntry& second, RangeShape shape) const;

  const char* point_;
  const FieldValues* fields_;
  CodeWriter* code_;
  FormulaToken lookahead_ = kTokEnd;
  TokenValue lookaheadValue_;
  StackEntry stack_[kStackSize];
  int depth_ = 0;
};

// Null when the stack is full.
StackEntry* Parser::PushState(uint8_t state) {
  if (depth_ == kStackSize) return nullptr;
  StackEntry& entry = stack_[depth_++];
  entry.state = state;
  return &entry;
}

// Member by member: the lexer stored the value a moment ago field by field,
// and a copy in wider pieces would wait for those stores.
bool Parser::Push(uint8_t state, const TokenValue& value) {
  StackEntry* entry = PushState(state);
  if (entry == nullptr) return false;
  entry->number = value.number;
  entry->letterIndex = value.letterIndex;
  entry->numberIndex = value.numberIndex;
  std::memcpy(entry->name, value.name, sizeof entry->name);
  return true;
}

double Parser::RangeSum(const StackEntry& first, const StackEntry& second, RangeShape shape) const {
  double sum = 0.0;
  if (shape == RangeShape::Row) {
    for (int letter = first.letterIndex; letter <= second.letterIndex; ++letter) {
      sum = Add(sum, FieldValue(letter, first.numberIndex));
    }
  } else {
    for (int number = first.numberIndex; number <= second.numberIndex; ++number) {
      sum = Add(sum, FieldValue(first.letterIndex, number));
    }
  }
  return sum;
}

// The value of a reduction by `rule` over its right-hand side; false for a
// range that is neither a row nor a column.
bool Parser::Compute(int rule, const StackEntry* right, double& v) const {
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
    case 11: {
      const RangeShape range = ShapeOf(right[0], right[2]);
      if (range == RangeShape::Neither) return false;
      v = RangeSum(right[0], right[2], range);
      break;
    }
    case 13:
      v = FieldValue(right[0].letterIndex, right[0].numberIndex);
      break;
    case 14:
      v = right[1].number;
      break;
    case 16:
      v = ApplyFunction(right[0].name, right[2].number);
      break;
  }
  return true;
}

// The step of a reduction by `rule`, in the order the reductions come:
// postfix. Parentheses (rule 14) leave none. False as Compute.
bool Parser::Emit(int rule, const StackEntry* right) {
  switch (rule) {
    case 1:
      code_->Operator(Op::Add);
      break;
    case 2:
      code_->Operator(Op::Subtract);
      break;
    case 4:
      code_->Operator(Op::Multiply);
      break;
    case 5:
      code_->Operator(Op::Divide);
      break;
    case 7:
      code_->Operator(Op::Power);
      break;
    case 9:
      code_->Operator(Op::Negate);
      break;
    case 11: {
      const RangeShape range = ShapeOf(right[0], right[2]);
      if (range == RangeShape::Neither) return false;
      const bool row = range == RangeShape::Row;
      const int count = row ? right[2].letterIndex - right[0].letterIndex + 1
                            : right[2].numberIndex - right[0].numberIndex + 1;
      code_->Range(right[0].letterIndex, right[0].numberIndex, count, row);
      break;
    }
    case 13:
      code_->Field(right[0].letterIndex, right[0].numberIndex);
      break;
    case 16:
      code_->Function(right[0].name);
      break;
  }
  return true;
}

int Parser::ReduceBy(int rule) {
  const Rule& shape = kRules[rule];
  const StackEntry* right = &stack_[depth_ - shape.length];
  double v = 0.0;
  if (!(code_ != nullptr ? Emit(rule, right) : Compute(rule, right, v))) return kFormulaInvalid;
  depth_ -= shape.length;
  const int state = GotoState(stack_[depth_ - 1].state, shape.left);
  StackEntry* entry = PushState(static_cast<uint8_t>(state));
  if (entry == nullptr) return kFormulaTooDeep;
  // A computed value carries no field reference or function name.
  entry->number = v;
  entry->letterIndex = 0;
  entry->numberIndex = 0;
  std::memset(entry->name, 0, sizeof entry->name);
  return kFormulaValid;
}

int Parser::Run(double& result) {
  Push(0, TokenValue{});
  Advance();
  for (;;) {
    const Action action = ActionFor(stack_[depth_ - 1].state, lookahead_);
    switch (action.kind) {
      case Action::Shift:
        if (!Push(action.target, lookaheadValue_)) return kFormulaTooDeep;
        // A number is an operand the moment it is read: its reduction to
        // an atom follows the shift whatever comes next.
        if (code_ && lookahead_ == kTokNumber) code_->Number(lookaheadValue_.number);
        Advance();
        break;
      case Action::Reduce:
        if (PassesValueOn(action.target)) {
          StackEntry& top = stack_[depth_ - 1];
          top.state = static_cast<uint8_t>(
              Chains().TopAfter(stack_[depth_ - 2].state, top.state, lookahead_));
          break;
        }
        if (const int status = ReduceBy(action.target); status != kFormulaValid) return status;
        break;
      case Action::Accept:
        // A zero result is a plain zero: "-A1" of an empty A1 must not be
        // merged into a form as "-0.00".
        result = stack_[depth_ - 1].number + 0.0;
        return kFormulaValid;
      case Action::Error:
        return kFormulaInvalid;
    }
  }
}

// Runs the parser on the upper-case copy of `text`; a valid formula's text
// takes the copy.
int Parse(char* text, const FieldValues* fields, CodeWriter* code, double& result) {
  result = 0.0;
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(kMostFormulaChars)) return kFormulaInvalid;
  char upper[kMostFormulaChars + 1];
  for (size_t i = 0; i <= length; ++i) {
    const char c = text[i];
    upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  Parser parser(upper, fields, code);
  double value = 0.0;
  const int status = parser.Run(value);
  if (status != kFormulaValid) return status;
  if (code != nullptr && !code->Fits()) return kFormulaTooDeep;
  std::memcpy(text, upper, length + 1);
  result = value;
  return kFormulaValid;
}

}  // namespace

double EvaluateFormula(char* text, const FieldValues& fields, int& status) {
  double value = 0.0;
  status = Parse(text, &fields, nullptr, value);
  return value;
}

int CompileFormula(char* text, std::vector<Step>& code) {
  code.clear();
  // Most formulas need a handful of steps: one allocation for them.
  code.reserve(16);
  CodeWriter writer(code);
  double unused = 0.0;
  const int status = Parse(text, nullptr, &writer, unused);
  if (status != kFormulaValid) code.clear();
  return status;
}

}  // namespace formula
