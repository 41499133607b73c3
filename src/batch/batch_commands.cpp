// The batch commands (see batch_commands.h). Each starts the program as its
// start-up does, on the headless PC, and then runs the command's work where
// the menus would have waited for keys.
#include "batch/batch_commands.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch/check_command.h"
#include "batch/export_command.h"
#include "batch/import_command.h"
#include "batch/print_command.h"
#include "entry/picture.h"
#include "platform/pc.h"
#include "platform/safe_text.h"
#include "screen/window_table.h"
#include "session/answer_fields.h"
#include "session/session_state.h"
#include "session/shell_windows.h"
#include "session/start_up.h"

namespace batch {

namespace {

constexpr int kFailureStatus = 1;

// The check's lines, each made safe for the terminal as every message is.
void WriteOut(const std::string& text) {
  std::string safe;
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

namespace {
std::FILE* gMessages = nullptr;
}  // namespace

std::FILE* BatchMessages() {
  return gMessages != nullptr ? gMessages : stderr;
}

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

namespace {

int RunCheckCommand(const session::CommandLine&, const char* programPath) {
  std::string out;
  const int status = RunCheck(programPath, out);
  WriteOut(out);
  return status;
}

// The commands after --check start the program's session first.
template <int (*Command)(const session::CommandLine&)>
int InSession(const session::CommandLine& line, const char*) {
  std::string error;
  if (!session::StartSession(line, error)) {
    BatchError(error);
    return kFailureStatus;
  }
  return Command(line);
}

constexpr BatchCommand kBatchCommands[] = {
    {"--check", [](const session::CommandLine& l) { return l.check; }, RunCheckCommand,
     "BATCH COMMANDS"},
    {"--print", [](const session::CommandLine& l) { return l.print; }, InSession<RunPrintCommand>,
     "BATCH COMMANDS"},
    {"--export", [](const session::CommandLine& l) { return !l.exportFile.empty(); },
     InSession<RunExportCommand>, "BATCH COMMANDS"},
    {"--import", [](const session::CommandLine& l) { return !l.importFile.empty(); },
     InSession<RunImportCommand>, "BATCH COMMANDS"},
};
const BatchCommand* AskedCommand(const session::CommandLine& line) {
  for (const BatchCommand& command : kBatchCommands) {
    if (command.asked(line)) return &command;
  }
  return nullptr;
}

}  // namespace

std::span<const BatchCommand> BatchCommands() {
  return kBatchCommands;
}

bool IsBatch(const session::CommandLine& line) {
  return AskedCommand(line) != nullptr;
}

int RunBatchCommand(const session::CommandLine& line, const char* programPath) {
  const BatchCommand* command = AskedCommand(line);
  if (command == nullptr) {
    BatchError("no batch command was given");
    return kFailureStatus;
  }
  // The headless PC: its screen is memory only, and the loaders and
  // commands run on it unchanged.
  platform::PlatformOptions options;
  options.backend = platform::Backend::Headless;
  std::string error;
  if (!platform::StartPlatform(options, error)) {
    BatchError(error);
    return kFailureStatus;
  }
  return command->run(line, programPath);
}

}  // namespace batch
