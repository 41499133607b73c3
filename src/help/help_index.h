// The help files: the index of topics (read once at start-up) and the help
// text file, which stays open so that a topic's message can be found by its
// offset and shown.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc.h"

namespace help {

constexpr int kIndexEntries = 300;  // the header and up to 299 topics
constexpr int kNameSize = 40;       // 39 characters and the terminator

struct HelpIndexEntry {
  char name[kNameSize] = {};
  int32_t number = 0;
  bool usable = true;  // false when the name was longer than the field
};

struct HelpState {
  HelpIndexEntry index[kIndexEntries];
  int entriesRead = 0;
  platform::DosFile text;
};
extern HelpState gHelp;

// 0; -1 when the text file cannot be opened; -2 when the index file cannot be
// opened; -3 when closing the index file fails.
int OpenHelpFiles(const std::string& textFileName, const std::string& indexFileName);
void CloseHelpFiles();
// Upper-cases the topic in place and looks it up; on success the help text
// file is positioned at the topic's message.
bool FindHelpTopic(char* topic);
// Reads the index records from text (exposed for the fuzz target and tests).
void ReadHelpIndex(platform::DosFile& file);

// Where a help file is looked for: the current directory, then the installed
// data directory, then ../share/vornforms from the running program, then
// beside it. Returns the first path that exists, or the bare name.
std::string LocateHelpFile(const std::string& name, const std::string& programPath);

void ResetHelpState();

}  // namespace help
