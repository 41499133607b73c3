// Shared set-up of the prompt tests: a fresh prompt state and a scratch
// directory for prompt files written by the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"

namespace promptstest {

class PromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prompts::ResetPromptState();
    char pattern[] = "/tmp/prompts-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    prompts::ResetPromptState();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    return path;
  }

  // Writes `bytes` as T.pro and loads it; the file is named "T.pro" in
  // messages because the test works in the scratch directory.
  bool Load(const std::string& bytes) {
    WriteFile("T.pro", bytes);
    const std::string old = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    const bool ok = prompts::LoadPromptFile("T.pro", message_);
    std::filesystem::current_path(old);
    return ok;
  }

  static std::string Fixture(const std::string& name) {
    return std::string(VORN_SOURCE_DIR) + "/tests/fixtures/prompts/" + name;
  }

  static prompts::PromptRecord* Field(char letter, int number) {
    return prompts::gPrompts.fieldTable[letter - 'A'][number - 1];
  }

  std::string dir_;
  std::string message_;
};

}  // namespace promptstest
