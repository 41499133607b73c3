// Start-up of a session on the PC already started: the printer, the screen,
// the prompt and form files, the fixed windows and the answer set's fields.
// Each front-end starts its session through here, then adds what it needs
// of its own (the terminal its hooks, menus and help).
#pragma once

#include <string>

#include "platform/status.h"
#include "session/command_line.h"

namespace session {

// The printer: the destination and print settings of the command line (or
// their defaults).
void ApplyPrintOptions(const CommandLine& line);
// At the end of the program, on standard error, where the printed forms
// went when the program chose the destination itself (the user named none):
// a line for each destination used.
void SayWherePrintsWent();

// The prompt file, then the form file with its control file, each title kept
// in gSession. Fails with the loader's message; prompts::IsTooDeep tells a
// formula nested deeper than the parser takes (the program then ends with
// "Parser stack overflow." and status 2).
[[nodiscard]] platform::Status LoadPromptAndFormFiles();

// Everything up to the data-entry run without a person at the screen: the
// printer, the screen, the files, the windows and the fields. False with the
// loader's message.
bool StartSession(const CommandLine& line, std::string& message);

// Writes `text` (no line end) to standard output and ends the program with
// status 2, without touching the screen.
[[noreturn]] void AbortWithText(const char* text);

}  // namespace session
