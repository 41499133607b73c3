// The program: command line, start-up in its fixed order, the data-entry
// run, and the ways the program ends.
#pragma once

namespace app {

// Runs the whole program on the command line `argv` and returns the exit
// status for the paths that end before the screen starts (usage errors,
// --help, --version). Once the screen has started the program ends through
// platform::ProcessExit.
int RunProgram(int argc, char** argv);

// Shuts the screen down with every window closed, writes `text` and a line
// end to standard output, and ends the program with status 1.
[[noreturn]] void ExitWithMessage(const char* text);

// Writes `text` (no line end) to standard output and ends the program with
// status 2, without touching the screen.
[[noreturn]] void AbortWithText(const char* text);

}  // namespace app
