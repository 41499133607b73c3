// A headless screen with the shell's windows and the data-entry screen laid
// out from a prompt file of tests/fixtures/app/.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/data_entry_screen.h"
#include "app/program_state.h"
#include "dialogs/dialogs.h"
#include "entry/edit_loop.h"
#include "entry/get_field.h"
#include "forms/form_loader.h"
#include "prompts/field_name.h"
#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"
#include "screen/window_table.h"
#include "session/answer_fields.h"
#include "session/session_state.h"
#include "session/shell_windows.h"
#include "support/headless.h"

namespace apptest {

inline std::string Fixture(const char* name) {
  return std::string(VORN_SOURCE_DIR) + "/tests/fixtures/app/" + name;
}

// n screen cells from (row, col) as their character bytes.
inline std::string Cells(int row, int col, int n) {
  std::string text;
  for (int c = col; c < col + n && c < 80; ++c) text += static_cast<char>(test::CellChar(row, c));
  return text;
}

// Loads a prompt file and a form file (names as given, from the current
// directory) and lays out the shell's windows and the data-entry screen as
// start-up does, on the headless PC already started.
inline void LayOutShell(const char* promptFile, const char* formFile) {
  session::gSession.promptFileName = promptFile;
  session::gSession.formFileName = formFile;
  const platform::Status loaded = prompts::LoadPromptFile(promptFile);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  std::string message;
  ASSERT_TRUE(forms::LoadFormFile(formFile, message)) << message;
  session::OpenShellWindows();
  app::InstallDataEntryHooks();
  session::LayoutDataEntryScreen();
  ASSERT_NE(entry::CurrentGetList(), nullptr);
}

class ShellScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    app::ResetProgramState();
    screen::InitScreen(0);
  }
  void TearDown() override { app::ResetProgramState(); }

  // Loads the fixture and lays out the screen as start-up does.
  void Layout(const char* fixture) {
    session::gSession.promptFileName = Fixture(fixture);
    const platform::Status loaded =
        prompts::LoadPromptFile(session::gSession.promptFileName.c_str());
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    std::strcpy(session::gSession.promptTitle, prompts::gPrompts.promptTitle);
    session::OpenShellWindows();
    app::InstallDataEntryHooks();
    session::LayoutDataEntryScreen();
    list_ = entry::CurrentGetList();
    ASSERT_NE(list_, nullptr);
    entry::LinkGetList(list_);
  }

  entry::GetField* Field(const char* name) {
    int letter = -1;
    int number = -1;
    prompts::ScanFieldName(name, letter, number);
    prompts::PromptRecord* prompt = prompts::FindField(letter, number);
    EXPECT_NE(prompt, nullptr) << name;
    return session::FieldOfPrompt(prompt);
  }

  static std::string NameOf(const entry::GetField* field) {
    if (field == nullptr) return "none";
    auto* prompt = static_cast<const prompts::PromptRecord*>(field->userData);
    return std::string(1, static_cast<char>('A' + prompt->letterIndex)) +
           std::to_string(prompt->numberIndex + 1);
  }

  // Types an answer straight into a field's edit buffer.
  void Answer(const char* name, const char* text) {
    entry::GetField* field = Field(name);
    std::memcpy(field->buffer, text, std::strlen(text));
  }

  entry::GetList* list_ = nullptr;
};

}  // namespace apptest
