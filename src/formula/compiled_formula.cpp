// Linking and running compiled formulas. Each step does what the parser
// does when it reduces by the step's rule, with the same arithmetic, so the
// values and the error values come out the same.
#include "formula/compiled_formula.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "formula/math_functions.h"

namespace formula {

int CompiledFormula::Compile(char* text) {
  compiled_ = true;
  const int status = CompileFormula(text, code_);
  if (!code_.empty()) code_.emplace_back().op = Op::End;
  return status;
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

// Runs the steps from `step` to the End step; the value left on top. Each
// step holds the address of its code, which jumps straight to the code of
// the next one (a jump the processor predicts from the step before, unlike
// that of one shared switch); the common functions run in place. Called
// with `labels`, it only gives the addresses of its code, by Op.
double RunSteps(const RunStep* step, const void* const** labels = nullptr) {
  static const void* const kCode[] = {
      &&number,        &&field,       &&range,          &&cell,
      &&add,           &&subtract,    &&multiply,       &&divide,
      &&power,         &&addNumber,   &&subtractNumber, &&multiplyNumber,
      &&divideNumber,  &&powerNumber, &&addField,       &&subtractField,
      &&multiplyField, &&divideField, &&powerField,     &&negate,
      &&function,      &&abs,         &&squareRoot,     &&round,
      &&truncate,      &&sqr,         &&square,         &&store,
      &&end,           &&firstNumber, &&firstField,     &&firstRange,
  };
  static_assert(std::size(kCode) == static_cast<size_t>(Op::FirstRange) + 1,
                "a label for every step");
  if (labels != nullptr) {
    *labels = kCode;
    return 0.0;
  }
#define VORN_NEXT_STEP goto*(++step)->code

  // The top of the stack lives in `top`; the values under it in `below`
  // up to `under`. A formula's first operand keeps nothing under it.
  double top = 0.0;
  double below[kCodeStackSize];
  double* under = below;
  const RunStep* last = nullptr;  // of a range
  double sum = 0.0;
  goto * step->code;

number:
  *under++ = top;
firstNumber:
  top = step->value;
  VORN_NEXT_STEP;
field:
  *under++ = top;
firstField:
  top = *step->cell;
  VORN_NEXT_STEP;
range:
  *under++ = top;
firstRange:
  // Added as they come, the sums are the parser's as long as every one of
  // them is finite; the first that is not leaves the last sum infinite or
  // not a number, since adding finite values to either keeps it so. Then
  // the sums are made again as the parser makes them, each kept finite.
  last = step + step->count;
  sum = 0.0;
  {
    const RunStep* cell = step + 1;
    for (; cell < last; cell += 2) {
      sum += *cell[0].cell;
      sum += *cell[1].cell;
    }
    if (cell == last) sum += *cell->cell;
  }
  if (!std::isfinite(sum)) {
    sum = 0.0;
    for (const RunStep* cell = step + 1; cell <= last; ++cell) sum = Add(sum, *cell->cell);
  }
  top = sum;
  step = last;
  VORN_NEXT_STEP;
cell:  // read by the range before it
  VORN_NEXT_STEP;
add:
  top = Add(*--under, top);
  VORN_NEXT_STEP;
subtract:
  top = Subtract(*--under, top);
  VORN_NEXT_STEP;
multiply:
  top = Multiply(*--under, top);
  VORN_NEXT_STEP;
divide:
  top = Divide(*--under, top);
  VORN_NEXT_STEP;
power:
  top = Power(*--under, top);
  VORN_NEXT_STEP;
addNumber:
  top = Add(top, step->value);
  VORN_NEXT_STEP;
subtractNumber:
  top = Subtract(top, step->value);
  VORN_NEXT_STEP;
multiplyNumber:
  top = Multiply(top, step->value);
  VORN_NEXT_STEP;
divideNumber:
  top = Divide(top, step->value);
  VORN_NEXT_STEP;
powerNumber:
  top = Power(top, step->value);
  VORN_NEXT_STEP;
addField:
  top = Add(top, *step->cell);
  VORN_NEXT_STEP;
subtractField:
  top = Subtract(top, *step->cell);
  VORN_NEXT_STEP;
multiplyField:
  top = Multiply(top, *step->cell);
  VORN_NEXT_STEP;
divideField:
  top = Divide(top, *step->cell);
  VORN_NEXT_STEP;
powerField:
  top = Power(top, *step->cell);
  VORN_NEXT_STEP;
negate:
  top = -top;
  VORN_NEXT_STEP;
function:
  top = step->function(top);
  VORN_NEXT_STEP;
abs:
  top = Abs(top);
  VORN_NEXT_STEP;
squareRoot:
  top = SquareRoot(top);
  VORN_NEXT_STEP;
round:
  top = Round(top);
  VORN_NEXT_STEP;
truncate:
  top = WholePart(top);
  VORN_NEXT_STEP;
sqr:
  top = Sqr(top);
  VORN_NEXT_STEP;
square:
  top = Square(top);
  VORN_NEXT_STEP;
store:
  // As the parser's accept: never a negative zero.
  *step->result = top + 0.0;
  under = below;
  VORN_NEXT_STEP;
end:
  return top;
#undef VORN_NEXT_STEP
}

const void* const* Labels() {
  static const void* const* const labels = [] {
    const void* const* code = nullptr;
    RunSteps(nullptr, &code);
    return code;
  }();
  return labels;
}

RunStep Running(Op op) {
  RunStep step;
  step.code = Labels()[static_cast<int>(op)];
  return step;
}

// Appends the linked `code` of one formula as it runs, its first operand
// one that keeps nothing under it.
void AppendRunning(const std::vector<Step>& code, std::vector<RunStep>& run) {
  for (size_t i = 0; i < code.size(); ++i) {
    const Step& step = code[i];
    Op op = step.op;
    if (i == 0) {
      if (op == Op::Number) op = Op::FirstNumber;
      if (op == Op::Field) op = Op::FirstField;
      if (op == Op::Range) op = Op::FirstRange;
    }
    if (op == Op::End) break;
    RunStep& running = run.emplace_back(Running(op));
    if (op == Op::Range || op == Op::FirstRange) {
      running.count = step.count;
    } else {
      // The whole operand, whichever member it is.
      static_assert(sizeof running.value == sizeof step.value);
      std::memcpy(&running.value, &step.value, sizeof running.value);
    }
  }
}

}  // namespace

double CompiledFormula::Run() const {
  if (code_.empty()) return 0.0;
  std::vector<RunStep> run;
  AppendRunning(code_, run);
  run.push_back(Running(Op::End));
  // As the parser's accept: never a negative zero.
  return RunSteps(run.data()) + 0.0;
}

void FormulaSequence::Append(const CompiledFormula& formula, double* result) {
  if (!code_.empty()) code_.pop_back();  // its End
  if (formula.code_.empty()) {
    code_.push_back(Running(Op::FirstNumber));  // an invalid formula gives 0
  } else {
    AppendRunning(formula.code_, code_);
  }
  code_.emplace_back(Running(Op::Store)).result = result;
  code_.push_back(Running(Op::End));
}

void FormulaSequence::Run() const {
  if (!code_.empty()) RunSteps(code_.data());
}

}  // namespace formula
