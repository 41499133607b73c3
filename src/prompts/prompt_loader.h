// The prompt file loader: reads the title line and the three-line groups
// (name line, type line, message line) of a prompt file into prompt records,
// the field table and the screen order.
#pragma once

#include "platform/status.h"
#include "prompts/load_report.h"

namespace prompts {

// What the program writes, and ends with status 2, when a formula is nested
// deeper than the parser can check.
constexpr const char* kParserStackOverflow = "Parser stack overflow.";

// Loads the prompt file `fileName` (the shell's promptFileName, which also
// names the file in messages). Sets gPrompts.promptTitle from the title line.
// On success every formula is compiled and linked for Recalculate.
//
// It stops at the first error and fails with the message, formatted as the
// shell's 133-byte message buffer holds it, the file, and the line (0: the
// file as a whole). By then the file is closed and every record built so far
// (the one being built included) has been released with ReleasePrompts;
// nothing of that is visible, so the caller keeps the order the user sees:
// show the message with a beep and "Press any key to continue ", wait for the
// key, end the program. promptTitle keeps the title when it was read.
//
// A formula nested deeper than the parser can check stops the load the same
// way with kParserStackOverflow for its message (IsTooDeep): the program then
// writes it and ends with status 2, without the dialog.
[[nodiscard]] platform::Status LoadPromptFile(const char* fileName);
bool IsTooDeep(const platform::Status& status);

// Loads as LoadPromptFile does but goes on past errors, as the batch check
// does: every error goes into the report and the load goes on with the next
// prompt (a file that cannot be opened, an empty file and too many prompts
// still end it); what was loaded is kept for the checks that follow.
LoadReport CheckPromptFile(const char* fileName);

}  // namespace prompts
