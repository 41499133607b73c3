// The crash journal (see journal.h).
//
// A journal file holds, one per line as DOS text: the name of the answer
// set the answers came from (empty for answers never saved), their title,
// then one line per field, as a response file has them.
#include "app/journal.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/response_fields.h"
#include "app/shell_state.h"
#include "dialogs/dialogs.h"
#include "platform/file_names.h"
#include "platform/pc.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "screen/keyboard.h"

namespace app {

namespace {

struct JournalState {
  platform::DosLock slot;
  int slotNumber = 0;  // 0: no journal is kept
  // The lock file and the journals' names up to the slot number, as the
  // index was found at StartJournal: the start looks for the index once.
  std::string lockName, startPrefix;
  std::string setName;      // the answer set the answers came from
  std::string lastWritten;  // the answers as the journal last kept (or gave up) them
  bool ownLeft = false;     // this slot's journal was there at start: a killed session's
};
JournalState gJournal;

std::string Contents() {
  std::string text = gJournal.setName + "\n" + gShell.responseTitle + "\n";
  for (const std::string& line : FieldLines()) text += line + "\n";
  return text;
}

void Write(const std::string& text) {
  platform::DosFile file;
  // The answers are nobody else's business, whatever the umask says.
  if (!file.OpenWrite(JournalFileName(gJournal.slotNumber), platform::DosMode::Text,
                      /*atomic=*/true, 0600))
    return;
  if (!file.Write(text)) {
    file.Abandon();
    return;
  }
  // A journal that could not be written is no worse than none; the answers
  // are still on the screen.
  if (file.Close()) gJournal.lastWritten = text;
}

long ModifiedAt(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 ? static_cast<long>(st.st_mtime) : 0;
}

// A journal left by a session that ended without Quit, with the lock of its
// slot held while it is dealt with (unless the slot is this instance's own).
struct Left {
  int slot;
  std::string file;
  long modified;
  std::unique_ptr<platform::DosLock> lock;
};

// The journals' names up to the slot number: hidden, beside the index
// (found with ResolveDosName).
std::string JournalPrefix(const std::string& index) {
  const size_t slash = index.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  return index.substr(0, base) + "." + index.substr(base) + ".journal.";
}

// A journal has exactly the name this program gave it: looking for it in
// another case would read the whole directory, once per slot.
bool JournalExists(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The slots whose journal names are in the directory of `prefix`: one read
// of it rather than a look for each slot's name. Every slot when it cannot
// be read, so that each name is looked for after all.
std::vector<int> NamedSlots(const std::string& prefix) {
  std::vector<int> slots;
  std::string dir, base;
  platform::SplitPath(prefix, dir, base);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) {
    for (int n = 1; n <= kJournalSlots; ++n) slots.push_back(n);
    return slots;
  }
  while (const dirent* e = ::readdir(d)) {
    if (std::strncmp(e->d_name, base.c_str(), base.size()) != 0) continue;
    const char* number = e->d_name + base.size();
    // The slot's number as this program writes it: no sign, no leading 0.
    if (*number < '1' || *number > '9') continue;
    int n = 0;
    while (*number >= '0' && *number <= '9' && n <= kJournalSlots) n = n * 10 + (*number++ - '0');
    if (*number == '\0' && n <= kJournalSlots) slots.push_back(n);
  }
  ::closedir(d);
  std::sort(slots.begin(), slots.end());
  return slots;
}

std::vector<Left> LeftJournals() {
  std::vector<Left> found;
  for (int n : NamedSlots(gJournal.startPrefix)) {
    std::string file = gJournal.startPrefix + std::to_string(n);
    if (!JournalExists(file)) continue;
    auto lock = std::make_unique<platform::DosLock>();
    std::string ignored;
    if (n == gJournal.slotNumber ? !gJournal.ownLeft
                                 : !lock->Acquire(gJournal.lockName, n, 0, ignored))
      continue;
    found.push_back({n, file, ModifiedAt(file), std::move(lock)});
  }
  std::sort(found.begin(), found.end(),
            [](const Left& a, const Left& b) { return a.modified > b.modified; });
  return found;
}

bool BringBack(const std::string& file) {
  std::string first, error;
  std::vector<std::string> lines;
  if (responses::ReadResponseLines(file, FieldCount() + 1, first, lines, error) !=
          responses::ResponseRead::Read ||
      lines.empty())
    return false;
  gJournal.setName = first;
  std::snprintf(gShell.responseTitle, kTitleRoom, "%s", lines[0].c_str());
  PutLinesInFields(lines, 1, /*toScreen=*/true);
  return true;
}

}  // namespace

std::string JournalFileName(int slot) {
  return JournalPrefix(platform::ResolveDosName(gShell.indexFileName)) + std::to_string(slot);
}

bool StartJournal() {
  ResetJournal();
  // While the index is missing, finding it means reading its whole
  // directory: once for the lock file and the journals of the start.
  const std::string index = platform::ResolveDosName(gShell.indexFileName);
  gJournal.lockName = responses::LockNameBeside(index);
  gJournal.startPrefix = JournalPrefix(index);
  for (int n = 1; n <= kJournalSlots; ++n) {
    std::string ignored;
    if (gJournal.slot.Acquire(gJournal.lockName, n, 0, ignored, gShell.indexFileName)) {
      gJournal.slotNumber = n;
      gJournal.ownLeft = JournalExists(gJournal.startPrefix + std::to_string(n));
      // The answers the program starts with are nothing to keep.
      gJournal.lastWritten = Contents();
      return true;
    }
  }
  return false;
}

bool OfferJournal() {
  if (gJournal.slotNumber == 0) return false;
  std::vector<Left> left = LeftJournals();
  gJournal.ownLeft = false;
  for (Left& journal : left) {
    bool yes;
    {
      const char* topic = screen::SetHelpTopic(kJournalHelpTopic);
      dialogs::DialogScope dialog;
      yes = dialogs::AskDefaultYes(kJournalQuestion);
      screen::SetHelpTopic(topic);
    }
    const bool back = yes && BringBack(journal.file);
    std::string ignored;
    platform::DosDeleteFile(journal.file, ignored);
    if (back) {
      // This instance's journal from now on.
      Write(Contents());
      return true;
    }
  }
  return false;
}

void JournalFieldLeft() {
  if (gJournal.slotNumber == 0) return;
  const std::string text = Contents();
  if (text != gJournal.lastWritten) Write(text);
}

void JournalAnswerSet(const char* setName) {
  gJournal.setName = setName;
  RemoveJournal();
}

void RemoveJournal() {
  if (gJournal.slotNumber == 0) return;
  std::string ignored;
  platform::DosDeleteFile(JournalFileName(gJournal.slotNumber), ignored);
  // The answers as they are now are the ones saved or given up.
  gJournal.lastWritten = Contents();
}

void ResetJournal() {
  gJournal.slot.Release();
  gJournal.slotNumber = 0;
  gJournal.setName.clear();
  gJournal.lastWritten.clear();
  gJournal.ownLeft = false;
  gJournal.lockName.clear();
  gJournal.startPrefix.clear();
}

}  // namespace app
