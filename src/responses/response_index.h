// The response index of a prompt file: one 77-byte record per saved response
// file (its name, the date and time of its last save, its title), kept in a
// binary file beside the prompt file. Each command that needs it loads it,
// works on it in memory and releases it before it ends; only Save writes it.
//
// Nothing here touches the screen: failures come back as texts for the
// caller to show.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc.h"

namespace responses {

constexpr int kIndexNameRoom = 21;   // at most 20 characters and a zero
constexpr int kIndexDateRoom = 9;    // "MM/DD/YY"
constexpr int kIndexTimeRoom = 6;    // "HH:MM"
constexpr int kIndexTitleRoom = 41;  // the 40-character title field
constexpr int kTitleWidth = 40;

// One record, laid out in memory exactly as in the file. The field offsets
// (0, 21, 30, 36) are also the columns of the pick list.
struct IndexEntry {
  char fileName[kIndexNameRoom];
  char date[kIndexDateRoom];
  char time[kIndexTimeRoom];
  char title[kIndexTitleRoom];
};
static_assert(sizeof(IndexEntry) == 77, "an index record is 77 bytes");
constexpr size_t kIndexRecordSize = sizeof(IndexEntry);

struct ResponseIndex {
  std::vector<IndexEntry> entries;  // sorted by name after LoadIndex; new ones at the end
  // Records whose response file is there but cannot be read: not listed,
  // but kept in the file when the index is written back.
  std::vector<IndexEntry> unlisted;
  // Names of records passed over because they name no file of the index's
  // directory (IsResponseFileName), for the caller to report: the first
  // ten of them, and how many there were.
  std::vector<std::string> refused;
  size_t refusedCount = 0;
  // Set when the index file exists but could not be read whole: writing the
  // index back would then lose the records that were not read.
  bool incomplete = false;
  // Set when LoadIndex stopped at its limit with records left in the file.
  bool cut = false;
  // AsStored only: the records that are not well formed (RecordProblem), by
  // their number in the file from 1, and the bytes of a last record that
  // is not whole.
  std::vector<std::pair<size_t, std::string>> malformed;
  size_t partRecordBytes = 0;
};
extern ResponseIndex gIndex;

// Empties the index (tests; ReleaseIndex does the same between commands).
void ResetResponseIndex();

// Loads the index file: every record whose response file can be read, sorted
// by name (bytes compared, so upper case sorts before lower case), in
// `entries`; those whose file is there but cannot be read in `unlisted`; the
// names of records that name no file of this directory in `refused`.
// Returns the number of entries, 0 when the file does not exist. When the
// file exists but cannot be read, `message` (if given) receives the reason,
// the index is marked incomplete and the entries read so far are kept.
//
// AsStored (the batch check) keeps every record, in file order, whether its
// response file exists or not. Unchecked keeps in `entries` every record
// that names a file of this directory, sorted, without looking at the
// files: for a caller that looks at each as it comes to it (printing every
// set), and passes over those ExistingFiles would have left out.
//
// At most `maxRecords` records are read (the pick list's limit); the index
// is then marked cut, and incomplete when records were left unread.
enum class IndexLoad { ExistingFiles, AsStored, Unchecked };
constexpr size_t kEveryRecord = static_cast<size_t>(-1);
int LoadIndex(const std::string& fileName, std::string* message = nullptr,
              IndexLoad how = IndexLoad::ExistingFiles, size_t maxRecords = kEveryRecord);

// What is wrong with a record as it lies in the file, "" when it is as Save
// writes one: a name of 1 to 20 characters, the date as MM/DD/YY and the time
// as HH:MM in digits, a title of at most 40 characters, each ended by a zero
// within its field, and no control character in the name or the title.
std::string RecordProblem(const IndexEntry& record);

// For a change of the index under its lock (Save, the import): every look
// at the response files is done before the lock, and the lock is held only
// for reading the index again, changing it and writing it.
// LoadIndexToChange loads it as LoadIndex does (ExistingFiles) and notes
// which file it read; LoadIndexUnderLock, with the lock held, keeps that
// when the file is still the one read, and otherwise reads it again
// without looking at any response file (every record kept, so that the
// records another instance wrote meanwhile stay in it: those whose files
// are gone are left out by a later change).
struct IndexSeen {
  platform::DosFileStamp stamp;
  bool same = false;  // the file did not change while it was read
};
[[nodiscard]] IndexSeen LoadIndexToChange(const std::string& fileName,
                                          std::string* message = nullptr);
void LoadIndexUnderLock(const std::string& fileName, const IndexSeen& seen,
                        std::string* message = nullptr);

// Creates or replaces the index file with every entry in memory order (the
// unlisted ones after them). The
// file is written beside the old one and renamed over it, so a failure leaves
// the old index as it was. Returns 0, or -1 with the reason in `error`.
[[nodiscard]] int WriteIndex(const std::string& fileName, std::string& error);

// Finds the entry of `name` (letters compared without regard to case, listed
// or not) or appends a new one, and stamps it with `title` and the date and time of
// day. The entry keeps the spelling it was first saved with. Returns 0, or
// -1 when no memory is left for a new entry.
int AddIndexEntry(const char* name, const char* title);

// AddIndexEntry for every name (with its title), each name looked for once:
// for many names at a time.
struct NamedTitle {
  std::string name;
  std::string title;
};
int AddIndexEntries(const std::vector<NamedTitle>& sets);

// Copies the title of name's entry (case ignored) into titleOut, which holds
// at least 41 bytes; 40 blanks when the name has no entry. Returns titleOut.
char* FindIndexTitle(char* titleOut, const char* name);

// Frees every entry.
void ReleaseIndex();

// Every instance of the program that changes the index file does so under
// its lock, taken on the hidden file ".NAME.lock" beside it: read again,
// change one entry, write, let go. The lock is held for milliseconds; an
// instance that cannot have it within kIndexLockWaitMs gives up with the
// reason. Other bytes of the lock file belong to running instances (their
// journals' slots).
constexpr int kIndexLockWaitMs = 2000;
std::string IndexLockName(const std::string& indexFileName);
// The same for an index name already found with platform::ResolveDosName.
std::string LockNameBeside(const std::string& index);
[[nodiscard]] bool LockIndex(const std::string& indexFileName, platform::DosLock& lock,
                             std::string& error);

// The first entry from `start` on (wrapping round to the first) whose name
// begins with `prefix`, bytes compared exactly; -1 when none does.
int FindByPrefix(const char* prefix, int start);

int IndexCount();

}  // namespace responses
