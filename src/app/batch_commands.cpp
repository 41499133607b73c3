// The batch commands (see batch_commands.h). Each starts the program as its
// start-up does, on the headless PC, and then runs the command's work where
// the menus would have waited for keys.
#include "app/batch_commands.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/check_command.h"
#include "app/data_entry_screen.h"
#include "app/export_command.h"
#include "app/import_command.h"
#include "app/print_command.h"
#include "app/program.h"
#include "app/shell_state.h"
#include "app/shell_windows.h"
#include "entry/picture.h"
#include "platform/pc.h"
#include "platform/safe_text.h"
#include "screen/window_table.h"

namespace app {

namespace {

// Runs the one command the command line asks for, with no keys to wait for, and turns its outcome
// into an exit status. RunBatchCommand finds the command in a table, starts the headless platform
// and calls the table's function. The check runs directly, while the other commands pass through
// InSession, which first loads the prompt and form files and sets up the entry screen.
// SelectAnswerSets turns names into index entries, and messages go to a stream that can be
// replaced.
constexpr int kFailureStatus = 1;

// The check's lines, each made safe for the terminal as every message is.
void WriteOut(const std::string& text) {
  std::string safe;
  // Cut at newlines so that the line breaks are added here and never pass through SafeForTerminal.
  // For "a\nb" the pieces start at 0 and 2, and the last gets no newline because the text had
  // none.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    safe += platform::SafeForTerminal(std::string_view(text).substr(at, end - at));
    if (end < text.size()) safe += '\n';
    at = end + 1;
  }
  std::fwrite(safe.data(), 1, safe.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

bool StartBatchSession(const CommandLine& line, std::string& message) {
  ApplyPrintOptions(line);
  screen::InitScreen(0);
  entry::SetAccents(line.accents);
  bool tooDeep = false;
  if (!LoadPromptAndFormFiles(message, tooDeep)) {
    // Nesting too deep is reported through AbortWithText; other load failures reach the caller
    // through `message`.
    if (tooDeep) AbortWithText("Parser stack overflow.");
    return false;
  }
  OpenShellWindows();
  InstallDataEntryHooks();
  LayoutDataEntryScreen();
  return true;
}

namespace {
std::FILE* gMessages = nullptr;
}  // namespace

std::FILE* BatchMessages() {
  return gMessages != nullptr ? gMessages : stderr;
}

// Null brings back stderr. The stream is not closed here, so its owner must reset this before
// closing it.
void SetBatchMessages(std::FILE* file) {
  gMessages = file;
}

void BatchMessage(const std::string& line) {
  const std::string safe = platform::SafeForTerminal(line) + "\n";
  std::fwrite(safe.data(), 1, safe.size(), BatchMessages());
}

void BatchError(const std::string& text) {
  BatchMessage("vornforms: " + text);
}

// With no names, `sets` gets every entry in file name order, unlisted ones included. With names,
// it follows the order given, and a name given twice is taken twice. When some are missing the
// result is false, though `sets` already holds those found.
bool SelectAnswerSets(const std::vector<std::string>& names,
                      std::vector<responses::IndexEntry>& sets,
                      std::vector<std::string>& passedOver, std::string& error) {
  std::string reason;
  responses::LoadIndex(gShell.indexFileName, &reason);
  // A copy, because ReleaseIndex runs before the entries are used; `unreadable` only refers into
  // gIndex and must be read before then.
  std::vector<responses::IndexEntry> entries = responses::gIndex.entries;
  const std::vector<responses::IndexEntry>& unreadable = responses::gIndex.unlisted;
  entries.insert(entries.end(), unreadable.begin(), unreadable.end());
  // Stable, so entries of the same name keep their order, listed before unlisted, and the search
  // by name below takes the first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const responses::IndexEntry& a, const responses::IndexEntry& b) {
                     return std::strcmp(a.fileName, b.fileName) < 0;
                   });
  passedOver.clear();
  if (names.empty()) {
    for (const std::string& name : responses::gIndex.refused) {
      passedOver.push_back(gShell.indexFileName + " lists " + name +
                           ", which is not a file of this directory: it is left out");
    }
    // `refused` may hold fewer names than were counted: 25 counted and 20 held give "5 more". The
    // count must not be below the held number, or this unsigned difference wraps.
    const size_t more = responses::gIndex.refusedCount - responses::gIndex.refused.size();
    if (more > 0) {
      passedOver.push_back(gShell.indexFileName + " lists " + std::to_string(more) +
                           " more names of files elsewhere: they are left out");
    }
  }
  // Released ahead of the error test so that both outcomes free the index, but after `refused` has
  // been read.
  responses::ReleaseIndex();
  // The text in `reason` is what marks a failed load; LoadIndex's return value is not used.
  if (!reason.empty()) {
    error = "cannot read " + gShell.indexFileName + ": " + reason;
    return false;
  }
  if (names.empty()) {
    sets = std::move(entries);
    return true;
  }
  sets.clear();
  std::string missing;
  for (const std::string& name : names) {
    auto same = [&name](const responses::IndexEntry& e) {
      // Case is ignored, so "a.rsp" finds "A.RSP".
      return strcasecmp(e.fileName, name.c_str()) == 0;
    };
    auto it = std::find_if(entries.begin(), entries.end(), same);
    if (it == entries.end()) {
      // Gathers all the missing names, so that one message can report them together.
      missing += (missing.empty() ? "" : ", ") + name;
    } else {
      sets.push_back(*it);
    }
  }
  if (!missing.empty()) {
    error = "no answer set of " + gShell.indexFileName + " is named " + missing;
    return false;
  }
  return true;
}

namespace {

int RunCheckCommand(const CommandLine&, const char* programPath) {
  std::string out;
  const int status = RunCheck(programPath, out);
  WriteOut(out);
  return status;
}

// The commands after --check start the program's session first.
template <int (*Command)(const CommandLine&)>
int InSession(const CommandLine& line, const char*) {
  // Taking the command as a template argument gives each one a function of the shape the table
  // needs, without a wrapper written for each.
  std::string error;
  if (!StartBatchSession(line, error)) {
    BatchError(error);
    return kFailureStatus;
  }
  return Command(line);
}

// The order decides: AskedCommand takes the first row whose test holds, so --check wins over
// --print if both are set.
constexpr BatchCommand kBatchCommands[] = {
    {"--check", [](const CommandLine& l) { return l.check; }, RunCheckCommand, "BATCH COMMANDS"},
    {"--print", [](const CommandLine& l) { return l.print; }, InSession<RunPrintCommand>,
     "BATCH COMMANDS"},
    {"--export", [](const CommandLine& l) { return !l.exportFile.empty(); },
     InSession<RunExportCommand>, "BATCH COMMANDS"},
    {"--import", [](const CommandLine& l) { return !l.importFile.empty(); },
     InSession<RunImportCommand>, "BATCH COMMANDS"},
};
const BatchCommand* AskedCommand(const CommandLine& line) {
  for (const BatchCommand& command : kBatchCommands) {
    if (command.asked(line)) return &command;
  }
  return nullptr;
}

}  // namespace

std::span<const BatchCommand> BatchCommands() {
  return kBatchCommands;
}

bool IsBatch(const CommandLine& line) {
  return AskedCommand(line) != nullptr;
}

int RunBatchCommand(const CommandLine& line, const char* programPath) {
  const BatchCommand* command = AskedCommand(line);
  if (command == nullptr) {
    BatchError("no batch command was given");
    return kFailureStatus;
  }
  // The headless PC: its screen is memory only, and the loaders and
  // commands run on it unchanged.
  platform::PlatformOptions options;
  // The platform must be started before the command runs, since InSession initialises the screen.
  options.backend = platform::Backend::Headless;
  std::string error;
  if (!platform::StartPlatform(options, error)) {
    BatchError(error);
    return kFailureStatus;
  }
  return command->run(line, programPath);
}

}  // namespace app
