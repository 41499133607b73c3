// Loading, changing and writing the response index (see response_index.h).
#include "responses/response_index.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/date_text.h"
#include "platform/file_names.h"
#include "platform/pc.h"
#include "platform/text.h"
#include "responses/response_file.h"

namespace responses {

ResponseIndex gIndex;

namespace {

constexpr const char* kNoMemoryText = "couldn't allocate an index entry\n";

// A record read from a file may lack its terminators; the last byte of each
// field is made a zero so that no field runs into the next one.
void TerminateFields(IndexEntry& e) {
  e.fileName[kIndexNameRoom - 1] = '\0';
  e.date[kIndexDateRoom - 1] = '\0';
  e.time[kIndexTimeRoom - 1] = '\0';
  e.title[kIndexTitleRoom - 1] = '\0';
}

// Copies text into a field, cut to fit; the rest of the field is zeros so
// that the bytes written for an entry never depend on what was there before.
void SetField(char* field, size_t room, const char* text) {
  std::memset(field, 0, room);
  std::strncpy(field, text, room - 1);
}

IndexEntry* FindEntry(const char* name) {
  for (std::vector<IndexEntry>* list : {&gIndex.entries, &gIndex.unlisted}) {
    for (IndexEntry& e : *list) {
      if (platform::EqualsNoCase(e.fileName, name)) return &e;
    }
  }
  return nullptr;
}

// Every record is kept in memory until the end of the command.
bool Keep(std::vector<IndexEntry>& list, const IndexEntry& record, std::string* message) {
  try {
    list.push_back(record);
    return true;
  } catch (const std::bad_alloc&) {
    platform::StdoutWrite(kNoMemoryText);
    gIndex.incomplete = true;
    if (message) *message = "couldn't allocate an index entry";
    return false;
  }
}

}  // namespace

void ResetResponseIndex() {
  gIndex = ResponseIndex{};
}

void ReleaseIndex() {
  ResetResponseIndex();
}

int IndexCount() {
  return static_cast<int>(gIndex.entries.size());
}

int LoadIndex(const std::string& fileName, std::string* message, IndexLoad how, size_t maxRecords) {
  ResetResponseIndex();
  // Found once: an index named in another case than it was saved under
  // would otherwise be searched for in the directory at each look below.
  const std::string path = platform::ResolveDosName(fileName);
  // An index that exists but cannot be read is not the same as no index:
  // Save must not replace it with one that lists only the new entry.
  if (!platform::DosFileExists(path) && !FileExists(path)) return 0;

  // Binary: a record is 77 bytes whatever they hold. Read as text, a byte 26
  // in a title would end the file there, and the next Save would write back
  // only the records before it.
  platform::DosFile file;
  if (!file.OpenRead(path, platform::DosMode::Binary)) {
    gIndex.incomplete = true;
    if (message) *message = file.Error();
    return 0;
  }
  // Every record is read (up to the caller's limit): the file holds as many
  // as have been saved.
  for (size_t read = 0;; ++read) {
    IndexEntry record;
    if (read == maxRecords) {
      gIndex.cut = file.GetChar() >= 0;
      gIndex.incomplete = gIndex.incomplete || gIndex.cut;
      break;
    }
    size_t got = file.Read(reinterpret_cast<char*>(&record), kIndexRecordSize);
    if (got < kIndexRecordSize) {
      if (!file.Error().empty()) {
        gIndex.incomplete = true;
        if (message) *message = file.Error();
      } else if (how == IndexLoad::AsStored) {
        gIndex.partRecordBytes = got;
      }
      break;
    }
    if (how == IndexLoad::AsStored) {
      if (std::string problem = RecordProblem(record); !problem.empty())
        gIndex.malformed.emplace_back(read + 1, std::move(problem));
    }
    TerminateFields(record);
    if (how == IndexLoad::AsStored) {
      if (!Keep(gIndex.entries, record, message)) break;
      continue;
    }
    if (!IsResponseFileName(record.fileName)) {
      if (gIndex.refused.size() < 10) gIndex.refused.push_back(record.fileName);
      ++gIndex.refusedCount;
      continue;
    }
    if (how == IndexLoad::Unchecked) {
      if (!Keep(gIndex.entries, record, message)) break;
      continue;
    }
    // Looked at below, all together.
    if (!Keep(gIndex.entries, record, message)) break;
  }
  (void)file.Close();  // read to its end: closing it loses nothing

  if (how == IndexLoad::ExistingFiles) {
    std::vector<std::string> names;
    names.reserve(gIndex.entries.size());
    for (const IndexEntry& e : gIndex.entries) names.emplace_back(e.fileName);
    const std::vector<FileState> states = ResponseFileStates(names);
    std::vector<IndexEntry> read;
    read.swap(gIndex.entries);
    for (size_t i = 0; i < read.size(); ++i) {
      if (states[i] == FileState::Missing) continue;
      if (!Keep(states[i] == FileState::Readable ? gIndex.entries : gIndex.unlisted, read[i],
                message))
        break;
    }
  }

  if (how == IndexLoad::AsStored) return IndexCount();
  std::stable_sort(gIndex.entries.begin(), gIndex.entries.end(),
                   [](const IndexEntry& a, const IndexEntry& b) {
                     return std::strcmp(a.fileName, b.fileName) < 0;
                   });
  return IndexCount();
}

namespace {

// The length of a field's text, or -1 when no zero ends it within its room.
int FieldLength(const char* field, size_t room) {
  const void* zero = std::memchr(field, '\0', room);
  return zero ? static_cast<int>(static_cast<const char*>(zero) - field) : -1;
}

bool HasControlCharacter(const char* text) {
  for (; *text != '\0'; ++text) {
    const unsigned char c = static_cast<unsigned char>(*text);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// "DD?DD?DD" with `separator` for each ?, as the stamps write dates and times.
bool IsStamp(const char* field, size_t digitPairs, char separator) {
  for (size_t i = 0; i < digitPairs * 3 - 1; ++i) {
    const bool digitPlace = i % 3 != 2;
    if (digitPlace ? !platform::IsDigit(field[i]) : field[i] != separator) return false;
  }
  return field[digitPairs * 3 - 1] == '\0';
}

}  // namespace

std::string RecordProblem(const IndexEntry& record) {
  const int name = FieldLength(record.fileName, kIndexNameRoom);
  if (name < 0) return "its name has no end within its 21 bytes";
  if (name == 0) return "it has no name";
  if (HasControlCharacter(record.fileName)) return "its name holds a control character";
  if (!IsStamp(record.date, 3, '/')) return "its date is not MM/DD/YY";
  if (!IsStamp(record.time, 2, ':')) return "its time is not HH:MM";
  if (FieldLength(record.title, kIndexTitleRoom) < 0)
    return "its title has no end within its 41 bytes";
  if (HasControlCharacter(record.title)) return "its title holds a control character";
  return "";
}

IndexSeen LoadIndexToChange(const std::string& fileName, std::string* message) {
  IndexSeen seen;
  const std::string path = platform::ResolveDosName(fileName);
  seen.stamp = platform::DosStamp(path);
  LoadIndex(path, message);
  seen.same = !gIndex.incomplete && platform::DosStamp(path) == seen.stamp;
  return seen;
}

void LoadIndexUnderLock(const std::string& fileName, const IndexSeen& seen, std::string* message) {
  const std::string path = platform::ResolveDosName(fileName);
  if (seen.same && platform::DosStamp(path) == seen.stamp) return;
  LoadIndex(path, message, IndexLoad::Unchecked);
}

int WriteIndex(const std::string& fileName, std::string& error) {
  if (gIndex.incomplete) {
    error = "the index was not read whole";
    return -1;
  }
  platform::DosFile file;
  if (!file.OpenWrite(fileName, platform::DosMode::Binary, /*atomic=*/true)) {
    error = file.Error();
    return -1;
  }
  for (const std::vector<IndexEntry>* list : {&gIndex.entries, &gIndex.unlisted}) {
    for (const IndexEntry& e : *list) {
      if (!file.Write(std::string_view(reinterpret_cast<const char*>(&e), kIndexRecordSize))) {
        error = file.Error();
        file.Abandon();
        return -1;
      }
    }
  }
  if (!file.Close()) {
    error = file.Error();
    return -1;
  }
  return 0;
}

int AddIndexEntry(const char* name, const char* title) {
  IndexEntry* entry = FindEntry(name);
  if (!entry) {
    try {
      gIndex.entries.emplace_back();
    } catch (const std::bad_alloc&) {
      platform::StdoutWrite(kNoMemoryText);
      return -1;
    }
    entry = &gIndex.entries.back();
    std::memset(entry, 0, sizeof *entry);
    SetField(entry->fileName, kIndexNameRoom, name);
  }
  SetField(entry->title, kIndexTitleRoom, title);

  char date[kIndexDateRoom + 8] = {};
  platform::DateText(date);
  SetField(entry->date, kIndexDateRoom, date);
  char time[16] = {};
  platform::TimeText(time);
  time[kIndexTimeRoom - 1] = '\0';
  SetField(entry->time, kIndexTimeRoom, time);
  return 0;
}

int AddIndexEntries(const std::vector<NamedTitle>& sets) {
  // Each entry found by its name in letters of one case, once.
  std::unordered_map<std::string, IndexEntry*> byName;
  const auto key = [](const char* name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
  };
  try {
    gIndex.entries.reserve(gIndex.entries.size() + sets.size());
    for (std::vector<IndexEntry>* list : {&gIndex.unlisted, &gIndex.entries}) {
      for (IndexEntry& e : *list) byName[key(e.fileName)] = &e;
    }
  } catch (const std::bad_alloc&) {
    platform::StdoutWrite(kNoMemoryText);
    return -1;
  }
  char date[kIndexDateRoom + 8] = {};
  platform::DateText(date);
  char time[16] = {};
  platform::TimeText(time);
  time[kIndexTimeRoom - 1] = '\0';
  for (const NamedTitle& set : sets) {
    IndexEntry*& entry = byName[key(set.name.c_str())];
    if (entry == nullptr) {
      // Room was made above: the entries found so far stay where they are.
      IndexEntry& added = gIndex.entries.emplace_back();
      std::memset(&added, 0, sizeof added);
      SetField(added.fileName, kIndexNameRoom, set.name.c_str());
      entry = &added;
    }
    SetField(entry->title, kIndexTitleRoom, set.title.c_str());
    SetField(entry->date, kIndexDateRoom, date);
    SetField(entry->time, kIndexTimeRoom, time);
  }
  return 0;
}

char* FindIndexTitle(char* titleOut, const char* name) {
  if (const IndexEntry* e = FindEntry(name)) {
    // Padded to the full width: the title field of the Save dialog takes its
    // length from the text it is offered.
    size_t n = strnlen(e->title, kTitleWidth);
    std::memcpy(titleOut, e->title, n);
    std::memset(titleOut + n, ' ', kTitleWidth - n);
    titleOut[kTitleWidth] = '\0';
  } else {
    std::memset(titleOut, ' ', kTitleWidth);
    titleOut[kTitleWidth] = '\0';
  }
  return titleOut;
}

std::string IndexLockName(const std::string& indexFileName) {
  return LockNameBeside(platform::ResolveDosName(indexFileName));
}

std::string LockNameBeside(const std::string& index) {
  const size_t slash = index.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  return index.substr(0, base) + "." + index.substr(base) + ".lock";
}

bool LockIndex(const std::string& indexFileName, platform::DosLock& lock, std::string& error) {
  const platform::Status locked =
      lock.Acquire(IndexLockName(indexFileName), 0, kIndexLockWaitMs, indexFileName);
  if (!locked) error = locked.message();
  return locked.ok();
}

int FindByPrefix(const char* prefix, int start) {
  const int count = IndexCount();
  const size_t n = std::strlen(prefix);
  auto matches = [&](int i) { return std::strncmp(gIndex.entries[i].fileName, prefix, n) == 0; };
  if (start < 0) start = 0;
  for (int i = start; i < count; ++i) {
    if (matches(i)) return i;
  }
  for (int i = 0; i < count; ++i) {
    if (matches(i)) return i;
  }
  return -1;
}

}  // namespace responses
