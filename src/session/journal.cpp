// The crash journal (see journal.h).
//
// A journal file holds, one per line as DOS text: the name of the answer
// set the answers came from (empty for answers never saved), their title,
// then one line per field, as a response file has them.
#include "session/journal.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/file_names.h"
#include "platform/line_reader.h"
#include "platform/pc.h"
#include "responses/response_file.h"
#include "responses/response_index.h"
#include "session/response_fields.h"
#include "session/session_state.h"

namespace session {

namespace {

struct JournalState {
  platform::DosLock slot;
  platform::DosPrivateFile file;  // the journal as this instance last wrote it
  int slotNumber = 0;             // 0: no journal is kept
  // The lock file and the journals' names up to the slot number, as the
  // index was found at StartJournal: the start looks for the index once.
  std::string lockName, startPrefix;
  std::string startIndex;   // the index as StartJournal found it
  std::string setName;      // the answer set the answers came from
  std::string lastWritten;  // the answers as the journal last kept (or gave up) them
  bool ownLeft = false;     // this slot's journal was there at start: a killed session's
  // Told when a journal's name holds what this user's instances did not
  // write; set by the front-end, kept over ResetJournal.
  void (*notice)(const std::string& text) = nullptr;
};
JournalState gJournal;

std::string Contents() {
  std::string text = gJournal.setName + "\n" + gSession.responseTitle + "\n";
  for (const std::string& line : FieldLines()) text += line + "\n";
  return text;
}

// The journals' names up to the slot number: hidden, beside the index
// (found with ResolveDosName).
std::string JournalPrefix(const std::string& index) {
  const size_t slash = index.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  return index.substr(0, base) + "." + index.substr(base) + ".journal.";
}

// Takes the first slot that nobody holds and whose journal name (`prefix`
// and its number) is free; at the start also one whose name holds a
// journal a killed session left, which is then offered with the others.
// A journal another instance keeps (one that went on after the lock file
// was removed holds its slot on a file nobody else can open) or anything
// else under the name makes the slot another's. False, holding no slot,
// when none is left.
bool TakeSlot(const std::string& prefix, bool atStart) {
  const int taken = gJournal.slotNumber;
  gJournal.slotNumber = 0;
  gJournal.ownLeft = false;
  for (int n = 1; n <= kJournalSlots; ++n) {
    if (n == taken || !gJournal.slot.Acquire(gJournal.lockName, n, 0, gSession.indexFileName))
      continue;
    platform::DosFile probe;
    const platform::PrivateState there = probe.OpenPrivate(prefix + std::to_string(n));
    if (there == platform::PrivateState::Missing ||
        (atStart && there == platform::PrivateState::Opened)) {
      gJournal.slotNumber = n;
      gJournal.ownLeft = there == platform::PrivateState::Opened;
      return true;
    }
  }
  gJournal.slot.Release();
  return false;
}

// The index the journal's names are made from: the name as given when a
// file is there under it, else what StartJournal found. While no answer set
// has been saved there is no index, and looking for it without regard to
// case would read the whole directory at every write.
std::string JournalIndex() {
  struct stat st {};
  if (gJournal.startIndex.empty() || ::lstat(gSession.indexFileName.c_str(), &st) == 0)
    return platform::ResolveDosName(gSession.indexFileName);
  return gJournal.startIndex;
}

// True when the journal holds `text` now.
bool Write(const std::string& text) {
  // A name taken by what this instance did not write moves the journal to
  // another slot, once for each at most.
  for (int tries = 0; tries < kJournalSlots && gJournal.slotNumber != 0; ++tries) {
    const std::string name = JournalFileName(gJournal.slotNumber);
    std::string error;
    switch (gJournal.file.Write(name, text, error)) {
      case platform::DosPrivateFile::Result::Written:
        gJournal.lastWritten = text;
        return true;
      case platform::DosPrivateFile::Result::Failed:
        // A journal that could not be written is no worse than none; the
        // answers are still on the screen.
        return false;
      case platform::DosPrivateFile::Result::Refused:
        if (gJournal.notice != nullptr) gJournal.notice("Unable to write " + name + ": " + error);
        break;
      case platform::DosPrivateFile::Result::InUse:
        break;
    }
    TakeSlot(JournalPrefix(JournalIndex()), /*atStart=*/false);
  }
  return false;
}

// A journal left by a session that ended without Quit, read whole, with the
// lock of its slot held while it is dealt with (unless the slot is this
// instance's own).
struct Left {
  int slot;
  std::string file;
  int64_t modified;  // nanoseconds
  std::unique_ptr<platform::DosLock> lock;
  std::string setName, title;
  std::vector<std::string> lines;
};

// Reads a journal as this program writes it: the set's name, the title and
// at most one line per field, each ended and no longer than its room. False
// for anything else, which is read no further than that.
bool ReadJournal(platform::DosFile& file, Left& journal) {
  platform::LineReader reader(file);
  char line[responses::kLineRoom];
  auto next = [&](int room, std::string& into) {
    if (!reader.ReadLine(line, room) || !reader.LineEnded()) return false;
    into = line;
    return true;
  };
  if (!next(responses::kIndexNameRoom, journal.setName) || !next(kTitleRoom, journal.title))
    return false;
  const size_t fields = FieldCount();
  std::string field;
  while (next(responses::kLineRoom, field)) {
    if (journal.lines.size() == fields) return false;
    journal.lines.push_back(field);
  }
  // Stopped at the end of the file, and not at a line too long or unended.
  return !reader.ReadLine(line, 2) && file.Error().empty();
}

// The slots whose journal names are in the directory of `prefix`: one read
// of it rather than a look for each slot's name. Every slot when it cannot
// be read, so that each name is looked for after all.
std::vector<int> NamedSlots(const std::string& prefix) {
  std::vector<int> slots;
  std::string dir, base;
  platform::SplitPath(prefix, dir, base);
  std::vector<std::string> names;
  if (!platform::DosListDirectory(dir, names)) {
    for (int n = 1; n <= kJournalSlots; ++n) slots.push_back(n);
    return slots;
  }
  for (const std::string& name : names) {
    if (name.compare(0, base.size(), base) != 0) continue;
    const char* number = name.c_str() + base.size();
    // The slot's number as this program writes it: no sign, no leading 0.
    if (*number < '1' || *number > '9') continue;
    int n = 0;
    while (*number >= '0' && *number <= '9' && n <= kJournalSlots) n = n * 10 + (*number++ - '0');
    if (*number == '\0' && n <= kJournalSlots) slots.push_back(n);
  }
  std::sort(slots.begin(), slots.end());
  return slots;
}

// The journals to offer, newest first. What is under a journal's name but
// is not one of this user's journals goes to `passedOver`: a link, another
// user's file, one others may read, one not of the journal's form.
std::vector<Left> LeftJournals(std::vector<std::string>& passedOver) {
  std::vector<Left> found;
  for (int n : NamedSlots(gJournal.startPrefix)) {
    std::string file = gJournal.startPrefix + std::to_string(n);
    auto lock = std::make_unique<platform::DosLock>();
    if (n == gJournal.slotNumber ? !gJournal.ownLeft : !lock->Acquire(gJournal.lockName, n, 0))
      continue;
    platform::DosFile reader;
    int64_t modified = 0;
    const platform::PrivateState state = reader.OpenPrivate(file, &modified);
    // Gone meanwhile, or kept by an instance that is still at work.
    if (state == platform::PrivateState::Missing || state == platform::PrivateState::InUse)
      continue;
    Left journal{n, file, modified, std::move(lock), {}, {}, {}};
    if (state != platform::PrivateState::Opened || !ReadJournal(reader, journal)) {
      passedOver.push_back(file);
      continue;
    }
    found.push_back(std::move(journal));
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Left& a, const Left& b) { return a.modified > b.modified; });
  return found;
}

void BringBack(const Left& journal) {
  gJournal.setName = journal.setName;
  std::snprintf(gSession.responseTitle, kTitleRoom, "%s", journal.title.c_str());
  PutLinesInFields(journal.lines, 0, /*toScreen=*/true);
}

}  // namespace

std::string JournalFileName(int slot) {
  return JournalPrefix(JournalIndex()) + std::to_string(slot);
}

bool StartJournal() {
  ResetJournal();
  // While the index is missing, finding it means reading its whole
  // directory: once for the lock file and the journals of the start.
  const std::string index = platform::ResolveDosName(gSession.indexFileName);
  gJournal.startIndex = index;
  gJournal.lockName = responses::LockNameBeside(index);
  gJournal.startPrefix = JournalPrefix(index);
  // What a journal write killed half-way left.
  std::string dir, base;
  platform::SplitPath(gJournal.startPrefix, dir, base);
  platform::DosRemoveStaleTemporaries(dir, base);
  if (!TakeSlot(gJournal.startPrefix, /*atStart=*/true)) return false;
  // The answers the program starts with are nothing to keep.
  gJournal.lastWritten = Contents();
  return true;
}

bool OfferJournal(const JournalQuestions& ask) {
  if (gJournal.slotNumber == 0) return false;
  std::vector<std::string> passedOver;
  std::vector<Left> left = LeftJournals(passedOver);
  const std::string own = gJournal.startPrefix + std::to_string(gJournal.slotNumber);
  if (std::find(passedOver.begin(), passedOver.end(), own) != passedOver.end()) {
    // Left where it is, so this instance keeps its journal elsewhere.
    if (!TakeSlot(gJournal.startPrefix, /*atStart=*/false)) return false;
  }
  gJournal.ownLeft = false;
  // Every name is shown, as many to a notice as one line of the dialog
  // holds.
  for (size_t i = 0; i < passedOver.size();) {
    std::string text = kPassedOver + passedOver[i++];
    while (i < passedOver.size() && text.size() + 1 + passedOver[i].size() <= 76)
      text += " " + passedOver[i++];
    ask.tell(text);
  }
  for (Left& journal : left) {
    const bool yes = ask.bringBack();
    if (!yes) {
      // One that cannot be removed is offered again next time: nothing is lost.
      (void)platform::DosDeleteFile(journal.file);
      continue;
    }
    BringBack(journal);
    // This instance's journal from now on. One of another slot stays until
    // its answers are in this instance's journal, so that a crash meanwhile
    // loses nothing; one under this instance's own name makes way for it.
    const bool own = journal.slot == gJournal.slotNumber;
    // Either removal may fail and lose nothing: its own is written over, one
    // of another slot is offered again.
    if (own) (void)platform::DosDeleteFile(journal.file);
    if (Write(Contents()) && !own) (void)platform::DosDeleteFile(journal.file);
    return true;
  }
  return false;
}

int JournalSlot() {
  return gJournal.slotNumber;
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
  gJournal.file.Remove();
  // The answers as they are now are the ones saved or given up.
  gJournal.lastWritten = Contents();
}

void SetJournalNotice(void (*notice)(const std::string& text)) {
  gJournal.notice = notice;
}

void ResetJournal() {
  gJournal.file.Release();
  gJournal.slot.Release();
  gJournal.slotNumber = 0;
  gJournal.setName.clear();
  gJournal.lastWritten.clear();
  gJournal.ownLeft = false;
  gJournal.lockName.clear();
  gJournal.startPrefix.clear();
  gJournal.startIndex.clear();
}

}  // namespace session
