// The batch commands of the command line (--check, ...): each runs on the
// in-memory PC, so that nothing reaches the terminal, through the same code
// as the menu command it stands for, and ends with a documented status.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "responses/response_index.h"
#include "session/command_line.h"

namespace batch {

// One batch command: the option that asks for it, whether a command line
// asks for it, what runs it, and the section of vornforms(1) that describes
// it. A command is added as a row of BatchCommands(); a row is made only
// with all four, so one left out does not compile.
struct BatchCommand {
  using Asked = bool (*)(const session::CommandLine& line);
  using Runner = int (*)(const session::CommandLine& line, const char* programPath);
  constexpr BatchCommand(const char* option, Asked asked, Runner run, const char* manualSection)
      : option(option), asked(asked), run(run), manualSection(manualSection) {}

  const char* option;  // "--check"
  Asked asked;
  Runner run;
  const char* manualSection;  // a .SH heading of doc/vornforms.1
};
std::span<const BatchCommand> BatchCommands();

// True when the command line asks for a batch command.
bool IsBatch(const session::CommandLine& line);

// Runs the batch command of `line` on the files session::gSession names (DeriveFileNames
// has run) and returns the exit status. `programPath` is argv[0], by which
// the help files are found.
int RunBatchCommand(const session::CommandLine& line, const char* programPath);

// Exit statuses of --print, --export and --import.
constexpr int kBatchDone = 0;
constexpr int kBatchFailed = 1;  // nothing done: the reason is on standard error
constexpr int kBatchPartly = 4;  // done, with some answer sets or rows passed over

// One line of a message on standard error. Every message of the batch
// commands goes out through here: the names, cells and lines of the files
// it quotes come from anybody, so their control characters and bytes that
// are not UTF-8 are written as \xHH (platform::SafeForTerminal).
void BatchMessage(const std::string& line);
// "vornforms: TEXT", through BatchMessage.
void BatchError(const std::string& text);
// Where the batch commands' messages go (standard error unless a test or
// fuzz target sends them elsewhere).
std::FILE* BatchMessages();
void SetBatchMessages(std::FILE* file);

}  // namespace batch
