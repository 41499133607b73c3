// Reading the help index and finding a topic's message in the help text.
#include "help/help_index.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/file_names.h"

#ifndef VORN_DATADIR
#define VORN_DATADIR "/usr/local/share/vornforms"
#endif

namespace help {

HelpState gHelp;

namespace {

// The index is read strictly in order; one character can be put back.
struct IndexReader {
  platform::DosFile& file;
  int pending = -2;  // -2: nothing put back
  int Get() {
    if (pending != -2) {
      int c = pending;
      pending = -2;
      return c;
    }
    return file.GetChar();
  }
  void PutBack(int c) { pending = c; }
};

// Reads one record into entry. False at the end of the file, which ends the
// reading altogether (a record cut short there is not kept).
bool ReadRecord(IndexReader& file, HelpIndexEntry& entry) {
  int len = 0;
  int c;
  entry.usable = true;
  for (;;) {
    c = file.Get();
    if (c < 0) return false;
    if (len < kNameSize - 1) {
      entry.name[len++] = static_cast<char>(c);
    } else if (c != 0) {
      // A name over 39 characters can never be asked for; nor can one of 39
      // ended by a line feed, which belongs to the name.
      entry.usable = false;
    }
    if (c == 0 || c == '\n') break;
  }
  entry.name[len] = '\0';
  do {
    c = file.Get();
  } while (c >= 0 && !(c >= '0' && c <= '9'));
  // The number, saturated rather than wrapped so a huge value cannot turn
  // into a negative offset.
  int64_t value = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) value = INT32_MAX;
    c = file.Get();
  }
  entry.number = static_cast<int32_t>(value);
  while (c >= 0 && c < 32) c = file.Get();
  if (c >= 0) file.PutBack(c);
  return true;
}

}  // namespace

void ReadHelpIndex(platform::DosFile& file) {
  gHelp.entriesRead = 0;
  IndexReader reader{file};
  // Records past the 300 the index holds are never searched; they are not read.
  while (gHelp.entriesRead < kIndexEntries) {
    HelpIndexEntry entry;
    bool complete = ReadRecord(reader, entry);
    if (!complete) break;
    gHelp.index[gHelp.entriesRead++] = entry;
  }
}

int OpenHelpFiles(const std::string& textFileName, const std::string& indexFileName) {
  (void)gHelp.text.Close();  // a file only read: closing it loses nothing
  gHelp.entriesRead = 0;
  if (!gHelp.text.OpenRead(textFileName, platform::DosMode::Text)) return -1;
  platform::DosFile index;
  if (!index.OpenRead(indexFileName, platform::DosMode::Text)) return -2;
  ReadHelpIndex(index);
  if (!index.Close()) return -3;
  return 0;
}

void CloseHelpFiles() {
  (void)gHelp.text.Close();  // a file only read: closing it loses nothing
}

bool FindHelpTopic(char* topic) {
  for (char* p = topic; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  if (gHelp.entriesRead == 0 || !gHelp.text.IsOpen()) return false;
  int count = gHelp.index[0].number;
  if (count > gHelp.entriesRead - 1) count = gHelp.entriesRead - 1;
  for (int i = 1; i <= count; ++i) {
    const HelpIndexEntry& entry = gHelp.index[i];
    if (entry.usable && std::strcmp(entry.name, topic) == 0) {
      return gHelp.text.Seek(entry.number).ok();
    }
  }
  return false;
}

std::string LocateHelpFile(const std::string& name, const std::string& programPath) {
  // The running program's directory: from the kernel, since argv[0] is
  // only a bare name when the program was found on the PATH.
  std::string programDir;
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    programDir.assign(self, static_cast<size_t>(n));
  } else {
    programDir = programPath;
  }
  std::string::size_type slash = programDir.rfind('/');
  programDir = slash == std::string::npos ? std::string() : programDir.substr(0, slash + 1);

  std::vector<std::string> places = {name, std::string(VORN_DATADIR) + "/" + name};
  if (!programDir.empty()) {
    // An installed copy keeps its data in ../share/vornforms beside bin/,
    // whatever prefix it was installed under; a built copy has them beside it.
    places.push_back(programDir + "../share/vornforms/" + name);
    places.push_back(programDir + name);
  }
  for (const std::string& place : places) {
    if (platform::DosFileExists(place)) return platform::ResolveDosName(place);
  }
  return name;
}

void ResetHelpState() {
  (void)gHelp.text.Close();  // a file only read: closing it loses nothing
  for (HelpIndexEntry& e : gHelp.index) e = HelpIndexEntry{};
  gHelp.entriesRead = 0;
}

}  // namespace help
