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
    if (step.op == Op::Field || step.op == Op::Cell ||
        (step.op >= Op::AddField && step.op <= Op::PowerField)) {
      step.cell = fields.Cell(step.letterIndex, step.numberIndex);
    }
  }
}

namespace {

// Runs the steps from `step` to `end`; the value left on top.
double RunSteps(const Step* step, const Step* const end) {
  // The top of the stack lives in `top`; the values under it in `below`,
  // which the first push fills with a value nothing reads.
  double top = 0.0;
  double below[kCodeStackSize];
  int n = 0;
  for (; step < end; ++step) {
    switch (step->op) {
      case Op::Number:
        below[n++] = top;
        top = step->value;
        break;
      case Op::Field:
        below[n++] = top;
        top = *step->cell;
        break;
      case Op::Range: {
        double sum = 0.0;
        const Step* const last = step + step->count;
        while (step < last) {
          ++step;
          sum = Add(sum, *step->cell);
        }
        below[n++] = top;
        top = sum;
        break;
      }
      case Op::Cell:  // read by the range before it
        break;
      case Op::Add:
        top = Add(below[--n], top);
        break;
      case Op::Subtract:
        top = Subtract(below[--n], top);
        break;
      case Op::Multiply:
        top = Multiply(below[--n], top);
        break;
      case Op::Divide:
        top = Divide(below[--n], top);
        break;
      case Op::Power:
        top = Power(below[--n], top);
        break;
      case Op::AddNumber:
        top = Add(top, step->value);
        break;
      case Op::SubtractNumber:
        top = Subtract(top, step->value);
        break;
      case Op::MultiplyNumber:
        top = Multiply(top, step->value);
        break;
      case Op::DivideNumber:
        top = Divide(top, step->value);
        break;
      case Op::PowerNumber:
        top = Power(top, step->value);
        break;
      case Op::AddField:
        top = Add(top, *step->cell);
        break;
      case Op::SubtractField:
        top = Subtract(top, *step->cell);
        break;
      case Op::MultiplyField:
        top = Multiply(top, *step->cell);
        break;
      case Op::DivideField:
        top = Divide(top, *step->cell);
        break;
      case Op::PowerField:
        top = Power(top, *step->cell);
        break;
      case Op::Negate:
        top = -top;
        break;
      case Op::Function:
        top = step->function(top);
        break;
      case Op::Store:
        // As the parser's accept: never a negative zero.
        *step->result = top + 0.0;
        n = 0;
        break;
      default:
        // Every step is one of the above: no range check in the dispatch.
        __builtin_unreachable();
    }
  }
  return top;
}

}  // namespace

double CompiledFormula::Run() const {
  if (code_.empty()) return 0.0;
  // As the parser's accept: never a negative zero.
  return RunSteps(code_.data(), code_.data() + code_.size()) + 0.0;
}

void FormulaSequence::Append(const CompiledFormula& formula, double* result) {
  if (formula.code_.empty()) {
    code_.emplace_back().op = Op::Number;  // an invalid formula gives 0
  } else {
    code_.insert(code_.end(), formula.code_.begin(), formula.code_.end());
  }
  Step& store = code_.emplace_back();
  store.op = Op::Store;
  store.result = result;
}

void FormulaSequence::Run() const {
  RunSteps(code_.data(), code_.data() + code_.size());
}

}  // namespace formula
