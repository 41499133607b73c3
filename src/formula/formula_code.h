// The code a formula compiles to: the postfix order of the reductions the
// parser makes, one step per operand and operator. Shared by the parser,
// which writes it, and CompiledFormula, which links and runs it.
#pragma once

#include <cstdint>
#include <vector>

#include "formula/math_functions.h"

namespace formula {

enum class Op : uint8_t {
  Number,  // push value
  Field,   // push *cell
  Range,   // push the sum of the `count` Cell steps that follow
  Cell,    // one field of the range before it
  Add,     // the two values on top become one
  Subtract,
  Multiply,
  Divide,
  Power,
  Negate,  // the value on top changes
  Function,
};

struct Step {
  Op op = Op::Number;
  uint8_t letterIndex = 0;  // Field and Cell: the field the step reads
  uint8_t numberIndex = 0;
  uint16_t count = 0;  // Range: how many Cell steps follow
  union {
    double value = 0.0;     // Number
    const double* cell;     // Field and Cell, once linked
    MathFunction function;  // Function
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
