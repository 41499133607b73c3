// Shared set-up of the form tests: fresh prompt and form state, fields made
// straight into the field table, and files written into a scratch directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "forms/form_template.h"
#include "prompts/prompt_record.h"

namespace formstest {

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prompts::ResetPromptState();
    forms::ResetFormsState();
    char pattern[] = "/tmp/forms-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    prompts::ResetPromptState();
    forms::ResetFormsState();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Defines field `name` (such as "A1") of `kind`, holding `text` (padded
  // to 80 blanks as after loading) or, for numbers, `number`.
  prompts::PromptRecord* Field(const char* name, uint8_t kind, const char* text = "",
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

  // Writes `bytes` to the scratch file `name`; returns its path.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    return path;
  }

  std::string dir_;
};

}  // namespace formstest
