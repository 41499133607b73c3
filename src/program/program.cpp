// The program's start: the command line, then the front-end it asks for.
#include "program/program.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app/terminal_program.h"
#include "batch/batch_commands.h"
#include "platform/pc.h"
#include "platform/safe_text.h"
#include "program/command_line.h"
#include "program/completion.h"
#include "session/command_line.h"
#include "session/file_names.h"

#ifndef VORN_VERSION
#define VORN_VERSION "0"
#endif

namespace program {
namespace {

constexpr int kUsageStatus = 1;

// The error may quote a file's bytes (a --keys token): it goes to the
// terminal safe, as every message does.
void WriteUsageError(const std::string& error) {
  std::string text = "vornforms: " + platform::SafeForTerminal(error) + "\n";
  text += UsageLine();
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

int RunProgram(int argc, char** argv) {
  session::CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, line, error)) {
    WriteUsageError(error);
    return kUsageStatus;
  }
  if (line.help) {
    platform::StdoutWrite(HelpText());
    return 0;
  }
  if (line.version) {
    platform::StdoutWrite("vornforms " VORN_VERSION "\n");
    return 0;
  }
  if (!line.completion.empty()) {
    std::string script;
    if (!CompletionScript(line.completion, script, error)) {
      WriteUsageError(error);
      return kUsageStatus;
    }
    platform::StdoutWrite(script);
    return 0;
  }
  if (line.promptFile.empty()) {
    platform::StdoutWrite("You must specify the name of the Prompt file to be loaded.\n");
    return kUsageStatus;
  }
  // 1. File names.
  session::DeriveFileNames(line.promptFile.c_str(),
                           line.formFile.empty() ? nullptr : line.formFile.c_str());
  if (batch::IsBatch(line)) return batch::RunBatchCommand(line, argv[0]);
  return app::RunTerminal(std::move(line), argv[0]);
}

}  // namespace program
