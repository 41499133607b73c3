// The program: command line, start-up in its fixed order, the data-entry
// run, and the ways the program ends.
#pragma once

#include <string>

namespace app {

struct CommandLine;

// Runs the whole program on the command line `argv` and returns the exit
// status for the paths that end before the screen starts (usage errors,
// --help, --version). Once the screen has started the program ends through
// platform::ProcessExit.
int RunProgram(int argc, char** argv);

// Start-up's printer: the destination and print settings of the command
// line (or their defaults).
void ApplyPrintOptions(const CommandLine& line);
// Start-up's steps 4 and 5: the prompt file, then the form file with its
// control file, each title kept in gShell. False with the loader's message;
// `tooDeep` tells a formula nested deeper than the parser takes (the program
// then ends with "Parser stack overflow." and status 2).
bool LoadPromptAndFormFiles(std::string& message, bool& tooDeep);

// Shuts the screen down with every window closed, writes `text` and a line
// end to standard output, and ends the program with status 1.
[[noreturn]] void ExitWithMessage(const char* text);

// Writes `text` (no line end) to standard output and ends the program with
// status 2, without touching the screen.
[[noreturn]] void AbortWithText(const char* text);

}  // namespace app
