// A formula compiled once: checked by the parser, kept as postfix code whose
// field references point straight at the values they read, and run without
// reading its text again.
#pragma once

#include <vector>

#include "formula/formula.h"
#include "formula/formula_code.h"

namespace formula {

class CompiledFormula {
 public:
  // Checks `text` as EvaluateFormula does, with the same status and the same
  // upper-casing of a valid text, and keeps its code; an invalid formula
  // keeps none and runs as 0.
  int Compile(char* text);

  // Whether Compile has been called since the code was made or forgotten.
  bool IsCompiled() const { return compiled_; }
  void Forget();

  // Points every field the code names at its place in `fields`. Needed
  // after Compile and whenever those places move.
  void Link(const FieldValues& fields);

  // The formula's value from the current contents of the linked places:
  // bit for bit what EvaluateFormula gives for the same text and values.
  double Run() const;

 private:
  friend class FormulaSequence;
  std::vector<Step> code_;
  bool compiled_ = false;
};

// Formulas run one after another in one piece of code, each value stored
// where it belongs as soon as it is known, so that the formulas after it
// read it: a whole recalculation without a call per formula.
class FormulaSequence {
 public:
  void Clear() { code_.clear(); }
  // Appends the code of `formula` as it is linked now; Run stores its value
  // at `result`.
  void Append(const CompiledFormula& formula, double* result);
  void Run() const;

 private:
  std::vector<RunStep> code_;  // ends with End once anything was appended
};

}  // namespace formula
