// The terminal front-end's run: start-up in its fixed order on the
// terminal (or the headless PC), the data-entry run, and the ways it ends.
#pragma once

#include "session/command_line.h"

namespace app {

// Starts the PC and the screen, loads the files, lays out the data-entry
// screen with its menus and help, and runs data entry until Quit. Returns
// only the status of a PC that could not be started; every other way out
// ends through platform::ProcessExit. `programPath` is argv[0], by which the
// help files are found.
int RunTerminal(session::CommandLine line, const char* programPath);

// Shuts the screen down with every window closed, writes `text` and a line
// end to standard output, and ends the program with status 1.
[[noreturn]] void ExitWithMessage(const char* text);

}  // namespace app
