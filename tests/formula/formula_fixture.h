// Shared set-up of the formula tests: a fresh prompt state with fields made
// straight into the field table, and evaluation of a formula copy.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "formula/formula.h"
#include "prompts/prompt_record.h"

namespace formulatest {

class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override { prompts::ResetPromptState(); }
  void TearDown() override { prompts::ResetPromptState(); }

  // Defines field `name` ("A1") of `kind` with `text` as its textValue.
  static prompts::PromptRecord* Field(const char* name, uint8_t kind, const char* text = "",
                                      double number = 0.0) {
    prompts::PromptRecord* record = prompts::CreatePromptRecord();
    record->letterIndex = static_cast<int8_t>(name[0] - 'A');
    record->numberIndex = static_cast<uint8_t>(std::atoi(name + 1) - 1);
    record->kind = kind;
    record->numberValue = number;
    std::snprintf(record->textValue, sizeof record->textValue, "%s", text);
    prompts::EnterInFieldTable(record);
    return record;
  }

  // Evaluates a copy of `formula`; `stored` receives the text afterwards.
  static double Eval(const std::string& formula, int* status = nullptr,
                     std::string* stored = nullptr) {
    char text[256];
    std::snprintf(text, sizeof text, "%s", formula.c_str());
    int s = -1;
    const double value = formula::EvaluateFormula(text, s);
    if (status != nullptr) *status = s;
    if (stored != nullptr) *stored = text;
    return value;
  }
  static bool Valid(const std::string& formula) {
    int status = -1;
    Eval(formula, &status);
    return status == formula::kFormulaValid;
  }
};

}  // namespace formulatest
