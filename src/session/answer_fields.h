// The fields of the answer set: one label and one data-entry field per
// prompt of the screen order in the main window. Answers are typed into
// these fields, by a person or by the commands, and read back from them.
#pragma once

#include "entry/get_field.h"
#include "prompts/prompt_record.h"

namespace session {

// Columns a field gets when its prompt has no picture (a text prompt
// declared without one, or a number prompt no form slot shows): what is left
// of the main window's 78 columns after the field's start at column 16.
constexpr int kFieldColumn = 16;
constexpr int kOpenFieldLength = 78 - kFieldColumn;

// Writes the status lines, then lays out one label and one field per prompt
// of the screen order on the current GetList. A field that cannot be made is
// fatal ("out of memory doing atget").
void LayoutDataEntryScreen();

// The data-entry field of `prompt`; null for one without a screen line (a
// formula field) or before the screen is laid out.
entry::GetField* FieldOfPrompt(const prompts::PromptRecord* prompt);

}  // namespace session
