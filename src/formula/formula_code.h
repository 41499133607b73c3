// The code a formula compiles to: the postfix order of the reductions the
// parser makes, a step per operand and operator, where an operator takes a
// plain number or field operand into its own step. Shared by the parser,
// which writes it, and CompiledFormula and FormulaSequence, which link and
// run it.
#pragma once

#include <cstdint>
#include <vector>

#include "formula/math_functions.h"

namespace formula {

// The value on top of the stack is the one the next step works on.
enum class Op : uint8_t {
  // A new value goes on top: value, *cell, or the sum of the `count` Cell
  // steps that follow.
  Number,
  Field,
  Range,
  Cell,  // one field of the range before it
  // The value below the top and the top become one: below OP top.
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  // An operator whose right operand is a number or a field of its own
  // instead of a value pushed for it: top OP value, top OP *cell.
  AddNumber,
  SubtractNumber,
  MultiplyNumber,
  DivideNumber,
  PowerNumber,
  AddField,
  SubtractField,
  MultiplyField,
  DivideField,
  PowerField,
  // The top changes: negated, or a function applied to it, through a call
  // or (the cheap common ones) in place.
  Negate,
  Function,
  Abs,
  SquareRoot,
  Round,
  Truncate,
  Sqr,
  Square,  // ^2
  // The formula ends: its value is stored at `result` and the stack is
  // left empty for the next one.
  Store,
  // The code ends; every piece of code that runs ends with it.
  End,
  // Only in code as it runs: the first operand of a formula, which has
  // nothing under it to keep.
  FirstNumber,
  FirstField,
  FirstRange,
};

// The three forms of each binary operator lie in the same order.
constexpr int OperatorOffset(Op op, Op first) {
  return static_cast<int>(op) - static_cast<int>(first);
}
static_assert(OperatorOffset(Op::Power, Op::Add) == 4 &&
              OperatorOffset(Op::PowerNumber, Op::AddNumber) == 4 &&
              OperatorOffset(Op::PowerField, Op::AddField) == 4 &&
              OperatorOffset(Op::AddNumber, Op::Add) == 5 &&
              OperatorOffset(Op::AddField, Op::Add) == 10);

struct Step {
  Op op = Op::Number;
  uint8_t letterIndex = 0;  // a step that reads a field: that field
  uint8_t numberIndex = 0;
  uint16_t count = 0;  // Range: how many Cell steps follow
  union {
    double value = 0.0;     // Number and the ...Number operators
    const double* cell;     // Field, Cell and the ...Field operators, once linked
    MathFunction function;  // Function
    double* result;         // Store
  };
};

// A step as it runs: the address of the code that does it, and its
// operand (a Range its count, each Cell after it a field).
struct RunStep {
  const void* code = nullptr;
  union {
    double value = 0.0;
    const double* cell;
    MathFunction function;
    double* result;
    size_t count;
  };
};

// Values the code keeps at once: no more than the parser keeps entries on
// its stack while it reads the formula, since each of them is one of those.
constexpr int kCodeStackSize = 20;

// Checks `text` exactly as EvaluateFormula does (the same status, and a
// valid text rewritten in upper case) and, when it is valid, replaces
// `code` with the formula's steps, field steps not yet linked. Invalid
// formulas leave `code` empty.
int CompileFormula(char* text, std::vector<Step>& code);

}  // namespace formula
