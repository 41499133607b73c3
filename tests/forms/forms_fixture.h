// Shared set-up of the form tests: fresh prompt and form state, fields made
// straight into the field table, and files written into a scratch directory.
#pragma once

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/form_template.h"
#include "prompts/prompt_record.h"
#include "support/files.h"

namespace formstest {

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prompts::ResetPromptState();
    forms::ResetFormsState();
    ASSERT_TRUE(scratch_.Make("forms-test"));
    dir_ = scratch_.path();
  }
  void TearDown() override {
    prompts::ResetPromptState();
    forms::ResetFormsState();
  }

  // Defines field `name` (such as "A1") of `kind`, holding `text` (padded
  // to 80 blanks as after loading) or, for numbers, `number`.
  prompts::PromptRecord* Field(const char* name, prompts::PromptKind kind, const char* text = "",
                               double number = 0.0, uint8_t decimals = 0) {
    prompts::PromptRecord* record = prompts::CreatePromptRecord();
    record->letterIndex = static_cast<int8_t>(name[0] - 'A');
    record->numberIndex = static_cast<uint8_t>(std::atoi(name + 1) - 1);
    record->kind = kind;
    std::snprintf(record->textValue, sizeof record->textValue, "%-80s", text);
    record->numberValue = number;
    record->decimals = decimals;
    if (kind == prompts::kFormula) record->decimals = 2;
    if (kind == prompts::kDate) record->picture = prompts::OwnText("99/99/99");
    prompts::EnterInFieldTable(record);
    return record;
  }

  // Gives a field the printer strings that turn emphasised print on (ESC E)
  // before it and off (ESC F) after it.
  static void Emphasised(prompts::PromptRecord* field) {
    field->printerPrefix = prompts::OwnText(
        "\x1b"
        "E");
    field->printerSuffix = prompts::OwnText(
        "\x1b"
        "F");
  }

  test::ScratchDir scratch_;
  std::string dir_;  // its path
};

}  // namespace formstest
