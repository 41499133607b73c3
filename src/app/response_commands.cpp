// Save, Retrieve, Delete and Clear (see response_commands.h). The index is
// loaded at the start of each command and released before it returns.
//
// A write that fails never reports success: the user is told which file
// could not be written and why, the old files stay as they were, and the
// command returns cancel.
#include "app/response_commands.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/ask_file_name.h"
#include "app/pick_list.h"
#include "app/terminal_program.h"
#include "dialogs/dialogs.h"
#include "entry/get_field.h"
#include "forms/control_file.h"
#include "platform/pc.h"
#include "responses/import_record.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "screen/keyboard.h"
#include "session/current_answers.h"
#include "session/journal.h"
#include "session/response_fields.h"
#include "session/save_answers.h"
#include "session/session_state.h"

namespace app {

using responses::gIndex;
using responses::IndexEntry;
using responses::kIndexNameRoom;

namespace {

constexpr const char* kNoResponseFiles = "There are no  Response Files for the current Prompt File";
constexpr const char* kTitlePicture = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";

void Notify(const std::string& text) {
  dialogs::ShowErrorNotice(text.c_str());
}

void NotifyCannot(const char* what, const std::string& name, const std::string& reason) {
  Notify(std::string("Unable to ") + what + " " + name + ": " + reason);
}

// Loads the index for Retrieve and Delete, as much of it as the pick list
// shows; false (after telling the user why) when there is nothing to choose
// from.
bool LoadIndexToChoose() {
  std::string reason;
  const int count =
      responses::LoadIndex(session::gSession.indexFileName, &reason,
                           responses::IndexLoad::ExistingFiles, session::kPickListRecords);
  ReportRefusedRecords();
  if (gIndex.cut) {
    Notify("Only the first " + std::to_string(session::kPickListRecords) + " records of " +
           session::gSession.indexFileName + " are listed");
  }
  if (count > 0) return true;
  if (!reason.empty()) {
    NotifyCannot("read", session::gSession.indexFileName, reason);
  } else {
    dialogs::DialogScope dialog;
    dialogs::ShowNotice(kNoResponseFiles);
  }
  responses::ReleaseIndex();
  return false;
}

// Retrieve and Delete: the file chosen from the pick list into `name`
// (kIndexNameRoom bytes); the index is released again either way.
bool ChooseResponseFile(char* name) {
  if (!LoadIndexToChoose()) return false;
  const PickResult picked = PickResponseFile(name);
  responses::ReleaseIndex();
  if (picked == PickResult::NoWindow) ExitWithMessage("not enough memory to pick a file");
  return picked == PickResult::Chosen;
}

}  // namespace

void ReportRefusedRecords() {
  if (gIndex.refused.empty()) return;
  std::string names;
  for (const std::string& name : gIndex.refused) names += " " + name;
  std::string text = "Not files of this directory, left out of the index:" + names;
  // One line of the dialog.
  if (text.size() > 76) text = text.substr(0, 73) + "...";
  Notify(text);
}

uint16_t SaveResponsesCommand() {
  char name[kAskedNameRoom] = {};
  if (!AskNewFileName("Enter the name of the file in which to store responses ", name,
                      session::SaveNameProblem)) {
    return kCommandCancelled;
  }
  const std::string& indexName = session::gSession.indexFileName;
  // The title offered is the one recorded now.
  std::string reason;
  responses::LoadIndex(indexName, &reason);
  if (gIndex.incomplete) {
    responses::ReleaseIndex();
    NotifyCannot("read", indexName, reason);
    return kCommandCancelled;
  }
  responses::FindIndexTitle(session::gSession.responseTitle, name);
  // No index is held while the user types: another instance may save.
  responses::ReleaseIndex();

  screen::KeyCode key;
  {
    dialogs::DialogScope dialog;
    key = dialogs::AskTextPrefilled("Enter a title for these responses ",
                                    session::gSession.responseTitle, kTitlePicture);
  }
  if (key == screen::kKeyEsc) return kCommandCancelled;

  const std::string problem = session::SaveUnderLock(name);
  if (!problem.empty()) {
    Notify(problem);
    return kCommandCancelled;
  }
  session::JournalAnswerSet(name);
  return kCommandStays;
}

uint16_t RetrieveResponsesCommand() {
  char name[kIndexNameRoom] = {};
  if (!ChooseResponseFile(name)) return kCommandCancelled;

  const std::string problem = session::RetrieveAnswers(name);
  if (!problem.empty()) {
    // Removed or made unreadable since the index was loaded.
    Notify(problem);
    return kCommandCancelled;
  }
  screen::PushKey(screen::kKeyAltX);
  return kCommandDone;
}

uint16_t DeleteResponsesCommand() {
  char name[kIndexNameRoom] = {};
  if (!ChooseResponseFile(name)) return kCommandCancelled;

  const std::string question = std::string("Okay to delete ") + name + "? ";
  bool yes;
  {
    dialogs::DialogScope dialog;
    yes = dialogs::AskDefaultNo(question.c_str());
  }
  if (!yes) return kCommandCancelled;

  const std::string problem = session::DeleteAnswerSet(name);
  if (!problem.empty()) {
    Notify(problem);
    return kCommandCancelled;
  }
  return kCommandDone;
}

uint16_t ClearResponsesCommand() {
  dialogs::DialogScope dialog;
  if (!dialogs::AskDefaultNo("Erase the current responses? ")) return kCommandCancelled;
  session::ClearAnswers();
  return kCommandDone;
}

}  // namespace app
