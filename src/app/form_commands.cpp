// The print and display commands: the question, the answers they take, and
// the printer job or the full-screen window they fill.
#include "app/form_commands.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/response_commands.h"
#include "dialogs/dialogs.h"
#include "entry/get_field.h"
#include "forms/form_output.h"
#include "platform/pc.h"
#include "prompts/recalculate.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
#include "session/print_in_parts.h"
#include "session/print_job.h"
#include "session/response_fields.h"
#include "session/session_state.h"

namespace app {
namespace {

constexpr uint16_t kFormWindowFlags = screen::WIN_VISIBLE | screen::WIN_CURSOR;  // 0x000C

bool AskResponsesOnly() {
  dialogs::DialogScope dialog;
  return dialogs::AskDefaultYes(session::kResponsesOnlyQuestion);
}

void Notice(const std::string& text) {
  dialogs::DialogScope dialog;
  dialogs::ShowNotice(text.c_str());
}

// The current answers as the user sees them, with every number and formula
// brought up to date.
void TakeCurrentAnswers() {
  if (entry::GetList* list = entry::CurrentGetList()) entry::StoreGetList(list);
  prompts::Recalculate();
}

// Loads the index of the prompt file; false (the user told, when the index
// could not be read) when there is nothing to output.
bool LoadAnswerSets(responses::IndexLoad how = responses::IndexLoad::ExistingFiles) {
  std::string reason;
  responses::LoadIndex(session::gSession.indexFileName, &reason, how);
  ReportRefusedRecords();
  if (!reason.empty()) {
    responses::ReleaseIndex();
    Notice(reason);
    return false;
  }
  if (responses::IndexCount() == 0) {
    responses::ReleaseIndex();
    return false;
  }
  return true;
}

// Reads the answers of one index entry into the fields. A file that reads
// as nothing is passed over, so that no form goes out with the answers of
// the file before it; one that cannot be opened is also reported.
bool TakeAnswerSetOrTell(const responses::IndexEntry& entry) {
  std::string message;
  if (!session::TakeAnswerSet(entry, message)) {
    if (!message.empty()) Notice(message);
    return false;
  }
  return true;
}

screen::WindowId OpenFormWindow() {
  screen::WindowId id = screen::OpenWindow(0, 0, 24, 79, nullptr, kFormWindowFlags, 0, 0);
  if (id <= 0) Notice("The form cannot be shown: no window could be opened");
  return id;
}

screen::KeyCode WaitAtPrompt(const char* prompt) {
  screen::WriteAt(kPromptRow, kPromptColumn, prompt);
  return screen::GetKey();
}

}  // namespace

void ShowForm(bool responsesOnly) {
  const std::vector<std::vector<std::string>> pages = forms::ScreenPages(responsesOnly);
  for (size_t page = 0; page < pages.size(); ++page) {
    if (page > 0) {
      // Any key only goes on, Esc included.
      WaitAtPrompt(kSeeMorePrompt);
      screen::ClearCurrent();
    }
    for (size_t row = 0; row < pages[page].size(); ++row) {
      screen::WriteAt(static_cast<int>(row), 0, pages[page][row].c_str());
    }
  }
}

uint16_t PrintCurrentForm(menu::MenuRecord*) {
  const bool only = AskResponsesOnly();
  std::string error;
  if (!session::OpenPrintJob(session::gSession.formTitle, error)) {
    Notice(error);
    return kCommandStays;
  }
  TakeCurrentAnswers();
  session::PrintForm(only);
  if (!session::ClosePrintJob(error)) Notice(error);
  return kCommandStays;
}

uint16_t PrintAllForms(menu::MenuRecord*) {
  const bool only = AskResponsesOnly();
  // Each file is looked at when its set is printed, by the worker that
  // prints it, instead of all of them one after another at the load.
  if (!LoadAnswerSets(responses::IndexLoad::Unchecked)) return kCommandStays;
  // A copy: a notice shown on the way must not see the index change.
  std::vector<responses::IndexEntry> entries = responses::gIndex.entries;
  responses::ReleaseIndex();
  // As after a checked load, no job is opened when no set can be printed.
  auto readable = [](const responses::IndexEntry& entry) {
    return responses::ResponseFileState(entry.fileName) == responses::FileState::Readable;
  };
  entries.erase(entries.begin(), std::find_if(entries.begin(), entries.end(), readable));
  if (entries.empty()) return kCommandStays;
  session::PrintAnswerSets(entries, only, Notice, session::SetFiles::Unchecked);
  return kCommandStays;
}

uint16_t ShowCurrentForm(menu::MenuRecord*) {
  const bool only = AskResponsesOnly();
  TakeCurrentAnswers();
  screen::WindowId window = OpenFormWindow();
  if (window <= 0) return kCommandStays;
  ShowForm(only);
  WaitAtPrompt(kContinuePrompt);
  screen::CloseWindow(window);
  return kCommandStays;
}

uint16_t ShowAllForms(menu::MenuRecord*) {
  const bool only = AskResponsesOnly();
  screen::WindowId window = OpenFormWindow();
  if (window <= 0) return kCommandStays;
  if (LoadAnswerSets()) {
    const std::vector<responses::IndexEntry> entries = responses::gIndex.entries;
    bool shownOne = false;
    for (const responses::IndexEntry& entry : entries) {
      if (!TakeAnswerSetOrTell(entry)) continue;
      // Written over the last page of the form before, a first page would
      // keep whatever of that page its own lines do not cover.
      if (shownOne) screen::ClearCurrent();
      shownOne = true;
      ShowForm(only);
      if (WaitAtPrompt(kContinuePrompt) == screen::KeyEscape) break;
    }
    responses::ReleaseIndex();
  }
  screen::CloseWindow(window);
  return kCommandStays;
}

}  // namespace app
