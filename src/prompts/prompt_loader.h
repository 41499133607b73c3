// The prompt file loader: reads the title line and the three-line groups
// (name line, type line, message line) of a prompt file into prompt records,
// the field table and the screen order.
#pragma once

#include <string>

#include "prompts/load_report.h"

namespace prompts {

// Loads the prompt file `fileName` (the shell's promptFileName, which also
// names the file in messages). Sets gPrompts.promptTitle from the title line.
//
// On failure it returns false with the message, formatted as the shell's
// 133-byte message buffer holds it, in `message`. By then the file is closed
// and every record built so far (the one being built included) has been
// released with ReleasePrompts; nothing of that is visible, so the caller
// keeps the order the user sees: show the message with a beep and "Press
// any key to continue ", wait for the key, end the program. promptTitle
// keeps the title when it was read.
//
// With a `report`, every error goes into it and the load goes on with the
// next prompt (a file that cannot be opened, an empty file and too many
// prompts still end it); what was loaded is kept for the checks that follow,
// and `message` is the first error. The result is false when there was any.
//
// Without a report, a formula nested deeper than the parser can check stops
// the load the same way but with no message and `*tooDeep` (when given)
// set: the program then writes "Parser stack overflow." and ends with status
// 2, without the dialog; a report takes it as an error with that text. On
// success every formula is compiled and linked for Recalculate.
bool LoadPromptFile(const char* fileName, std::string& message, LoadReport* report = nullptr,
                    bool* tooDeep = nullptr);

}  // namespace prompts
