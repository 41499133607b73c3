// Linking and running compiled formulas. Each step does what the parser
// does when it reduces by the step's rule, with the same arithmetic, so the
// values and the error values come out the same.
#include "formula/compiled_formula.h"

#include "formula/math_functions.h"

namespace formula {

int CompiledFormula::Compile(char* text) {
  compiled_ = true;
  return CompileFormula(text, code_);
}

void CompiledFormula::Forget() {
  code_.clear();
  compiled_ = false;
}

void CompiledFormula::Link(const FieldValues& fields) {
  for (Step& step : code_) {
    if (step.op == Op::Field || step.op == Op::Cell) {
      step.cell = fields.Cell(step.letterIndex, step.numberIndex);
    }
  }
}

double CompiledFormula::Run() const {
  if (code_.empty()) return 0.0;
  double stack[kCodeStackSize];
  int top = -1;  // the index of the value on top
  const Step* step = code_.data();
  const Step* const end = step + code_.size();
  for (; step < end; ++step) {
    switch (step->op) {
      case Op::Number:
        stack[++top] = step->value;
        break;
      case Op::Field:
        stack[++top] = *step->cell;
        break;
      case Op::Range: {
        double sum = 0.0;
        const Step* const last = step + step->count;
        while (step < last) {
          ++step;
          sum = Add(sum, *step->cell);
        }
        stack[++top] = sum;
        break;
      }
      case Op::Cell:  // read by the range before it
        break;
      case Op::Add:
        --top;
        stack[top] = Add(stack[top], stack[top + 1]);
        break;
      case Op::Subtract:
        --top;
        stack[top] = Subtract(stack[top], stack[top + 1]);
        break;
      case Op::Multiply:
        --top;
        stack[top] = Multiply(stack[top], stack[top + 1]);
        break;
      case Op::Divide:
        --top;
        stack[top] = Divide(stack[top], stack[top + 1]);
        break;
      case Op::Power:
        --top;
        stack[top] = Power(stack[top], stack[top + 1]);
        break;
      case Op::Negate:
        stack[top] = -stack[top];
        break;
      case Op::Function:
        stack[top] = step->function(stack[top]);
        break;
    }
  }
  // As the parser's accept: never a negative zero.
  return stack[0] + 0.0;
}

}  // namespace formula
