// Shared set-up of the prompt tests: a fresh prompt state and a scratch
// directory for prompt files written by the test.
#pragma once

#include <gtest/gtest.h>
#include <filesystem>
#include <string>

#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"
#include "support/files.h"

namespace promptstest {

class PromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prompts::ResetPromptState();
    ASSERT_TRUE(scratch_.Make("prompts-test"));
    dir_ = scratch_.path();
  }
  void TearDown() override { prompts::ResetPromptState(); }

  // Writes `bytes` as T.pro and loads it; the file is named "T.pro" in
  // messages because the test works in the scratch directory.
  bool Load(const std::string& bytes) {
    scratch_.Write("T.pro", bytes);
    const std::string old = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    const bool ok = LoadFile("T.pro");
    std::filesystem::current_path(old);
    return ok;
  }
  // Loads `name`, keeping the failure and its message.
  bool LoadFile(const std::string& name) {
    status_ = prompts::LoadPromptFile(name.c_str());
    message_ = status_.message();
    return status_.ok();
  }

  static std::string Fixture(const std::string& name) {
    return std::string(VORN_SOURCE_DIR) + "/tests/fixtures/prompts/" + name;
  }

  static prompts::PromptRecord* Field(char letter, int number) {
    return prompts::gPrompts.fieldTable[letter - 'A'][number - 1];
  }

  test::ScratchDir scratch_;
  std::string dir_;  // its path
  platform::Status status_;
  std::string message_;
};

}  // namespace promptstest
