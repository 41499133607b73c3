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
#include "app/journal.h"
#include "app/pick_list.h"
#include "app/program.h"
#include "app/response_fields.h"
#include "app/shell_state.h"
#include "dialogs/dialogs.h"
#include "entry/get_field.h"
#include "forms/control_file.h"
#include "platform/pc.h"
#include "responses/import_record.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "screen/keyboard.h"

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
  const int count = responses::LoadIndex(gShell.indexFileName, &reason,
                                         responses::IndexLoad::ExistingFiles, kPickListRecords);
  ReportRefusedRecords();
  if (gIndex.cut) {
    Notify("Only the first " + std::to_string(kPickListRecords) + " records of " +
           gShell.indexFileName + " are listed");
  }
  if (count > 0) return true;
  if (!reason.empty()) {
    NotifyCannot("read", gShell.indexFileName, reason);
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

std::string Cannot(const char* what, const std::string& name, const std::string& reason) {
  return std::string("Unable to ") + what + " " + name + ": " + reason;
}

}  // namespace

std::string SaveNameProblem(const char* name) {
  if (!responses::IsResponseFileName(name))
    return Cannot("write", name, "not a name of a file in this directory");
  const struct {
    std::string file;
    const char* what;
  } own[] = {
      {gShell.indexFileName, "it is the response index"},
      {gShell.promptFileName, "it is the prompt file"},
      {gShell.formFileName, "it is the form file"},
      {gShell.formFileName.empty() ? "" : forms::ControlFileName(gShell.formFileName),
       "it is the control file"},
  };
  for (const auto& o : own) {
    if (!o.file.empty() && platform::DosSameFile(name, o.file))
      return Cannot("write", name, o.what);
  }
  const std::string why = platform::DosCannotReplace(name);
  return why.empty() ? "" : Cannot("write", name, why);
}

// Writes the response file and then its entry in the index, under the
// index's lock, and says what failed. The index is read again under the
// lock, so that whatever another instance saved meanwhile stays in it, and
// only this one entry changes. The response file goes first: a save killed
// between the two leaves a file the index does not list yet, never an entry
// whose file holds other answers. When the index cannot be written, the
// response file is put back as it was.
//
// Whether each indexed file is still there is looked at before the lock is
// taken, so that the lock is held only for the index itself.
std::string SaveUnderLock(const char* name) {
  const std::string& indexName = gShell.indexFileName;
  std::string reason;
  const responses::IndexSeen seen = responses::LoadIndexToChange(indexName, &reason);
  platform::DosLock lock;
  if (!responses::LockIndex(indexName, lock, reason)) {
    responses::ReleaseIndex();
    return Cannot("lock", indexName, reason);
  }
  // Left by a run that was killed in the middle of an import, then of a save.
  std::string note;
  responses::FinishInterruptedImport(indexName, note);
  const size_t slash = indexName.rfind('/');
  platform::DosRemoveStaleTemporaries(slash == std::string::npos ? ""
                                                                 : indexName.substr(0, slash + 1));
  if (slash != std::string::npos) platform::DosRemoveStaleTemporaries("");

  responses::LoadIndexUnderLock(indexName, seen, &reason);
  if (gIndex.incomplete) {
    // Writing it back would lose the records that were not read.
    responses::ReleaseIndex();
    return Cannot("read", indexName, reason);
  }
  const responses::FileBefore before = responses::KeepFileBefore(name);
  if (!WriteResponseFile(name, gShell.responseTitle, reason)) {
    responses::ReleaseIndex();
    return Cannot("write", name, reason);
  }
  if (responses::AddIndexEntry(name, gShell.responseTitle) != 0) {
    reason = "couldn't allocate an index entry";
  } else if (responses::WriteIndex(indexName, reason) == 0) {
    responses::ReleaseIndex();
    return "";
  }
  responses::ReleaseIndex();
  std::string problem = Cannot("write", indexName, reason);
  if (!responses::PutFileBack(name, before)) problem += "; " + std::string(name) + " was saved";
  return problem;
}

void FinishInterruptedImportAtStart() {
  const std::string& indexName = gShell.indexFileName;
  if (!platform::DosStamp(responses::ImportRecordName(indexName)).exists) return;
  platform::DosLock lock;
  std::string reason;
  // Held by the next Save or import otherwise, which finish it as well.
  if (!responses::LockIndex(indexName, lock, reason)) return;
  std::string note;
  responses::FinishInterruptedImport(indexName, note);
}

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
                      SaveNameProblem)) {
    return kCommandCancelled;
  }
  const std::string& indexName = gShell.indexFileName;
  // The title offered is the one recorded now.
  std::string reason;
  responses::LoadIndex(indexName, &reason);
  if (gIndex.incomplete) {
    responses::ReleaseIndex();
    NotifyCannot("read", indexName, reason);
    return kCommandCancelled;
  }
  responses::FindIndexTitle(gShell.responseTitle, name);
  // No index is held while the user types: another instance may save.
  responses::ReleaseIndex();

  screen::KeyCode key;
  {
    dialogs::DialogScope dialog;
    key = dialogs::AskTextPrefilled("Enter a title for these responses ", gShell.responseTitle,
                                    kTitlePicture);
  }
  if (key == screen::kKeyEsc) return kCommandCancelled;

  const std::string problem = SaveUnderLock(name);
  if (!problem.empty()) {
    Notify(problem);
    return kCommandCancelled;
  }
  JournalAnswerSet(name);
  return kCommandStays;
}

uint16_t RetrieveResponsesCommand() {
  char name[kIndexNameRoom] = {};
  if (!ChooseResponseFile(name)) return kCommandCancelled;

  std::string problem;
  if (!ReadResponseFile(name, /*toScreen=*/true, &problem) && !problem.empty()) {
    // Removed or made unreadable since the index was loaded.
    Notify(problem);
    return kCommandCancelled;
  }
  JournalAnswerSet(name);
  if (entry::GetList* list = entry::CurrentGetList()) list->current = list->first;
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

  // The index keeps the entry; LoadIndex passes over it from now on.
  std::string reason;
  if (!responses::DeleteFile(name, &reason)) {
    NotifyCannot("delete", name, reason);
    return kCommandCancelled;
  }
  return kCommandDone;
}

uint16_t ClearResponsesCommand() {
  dialogs::DialogScope dialog;
  if (!dialogs::AskDefaultNo("Erase the current responses? ")) return kCommandCancelled;
  entry::GetList* list = entry::CurrentGetList();
  for (entry::GetField* f = list ? list->first : nullptr; f; f = f->next) {
    if (!f->buffer) continue;
    size_t width = f->effectivePicture ? std::strlen(f->effectivePicture) : f->bufferLength;
    if (width > f->bufferLength) width = f->bufferLength;
    size_t old = std::strlen(f->buffer);
    std::memset(f->buffer, ' ', width);
    if (old <= width) f->buffer[width] = '\0';
    entry::ShowField(f, f->window, f->normalAttribute, 0);
  }
  if (list) list->current = list->first;
  RemoveJournal();
  return kCommandDone;
}

}  // namespace app
