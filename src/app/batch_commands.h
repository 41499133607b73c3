// The batch commands of the command line (--check, ...): each runs on the
// in-memory PC, so that nothing reaches the terminal, through the same code
// as the menu command it stands for, and ends with a documented status.
#pragma once

#include "app/command_line.h"

namespace app {

// Runs the batch command of `line` on the files gShell names (DeriveFileNames
// has run) and returns the exit status. `programPath` is argv[0], by which
// the help files are found.
int RunBatchCommand(const CommandLine& line, const char* programPath);

}  // namespace app
