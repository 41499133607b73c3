// Shared set-up of the formula tests: field values in a plain table, and
// evaluation of a formula copy over them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "formula/formula.h"

namespace formulatest {

// Every field holds 0 until set, as a field not defined reads.
class TableOfValues final : public formula::FieldValues {
 public:
  const double* Cell(int letterIndex, int numberIndex) const override {
    return &values_[letterIndex][numberIndex];
  }
  double& operator[](const char* name) { return values_[name[0] - 'A'][std::atoi(name + 1) - 1]; }

 private:
  double values_[formula::kFieldLetters][formula::kFieldNumbers] = {};
};

class FormulaTest : public ::testing::Test {
 protected:
  // Evaluates a copy of `formula`; `stored` receives the text afterwards.
  double Eval(const std::string& formula, int* status = nullptr,
              std::string* stored = nullptr) const {
    char text[256];
    std::snprintf(text, sizeof text, "%s", formula.c_str());
    int s = -1;
    const double value = formula::EvaluateFormula(text, fields_, s);
    if (status != nullptr) *status = s;
    if (stored != nullptr) *stored = text;
    return value;
  }
  bool Valid(const std::string& formula) const {
    int status = -1;
    Eval(formula, &status);
    return status == formula::kFormulaValid;
  }

  TableOfValues fields_;
};

}  // namespace formulatest
