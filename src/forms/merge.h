// The merge of the current field values into one template line: each slot
// is replaced by its field's value formatted to the slot's width, with the
// field's printer strings around it on the way to the printer, and in
// responses-only mode everything outside the slots turned into blanks.
#pragma once

#include <string>

#include "forms/form_layout.h"
#include "forms/form_template.h"
#include "prompts/prompt_record.h"

namespace forms {

// The text of a slot `width` characters wide showing `field`: number and
// formula fields as "%-*.*f" of numberValue with the field's decimals, the
// other kinds textValue cut or padded to the width. A number too long for
// its slot shows as `width` asterisks, so the rest of the line stays put.
std::string FormatSlotValue(const prompts::PromptRecord& field, int width);
// The same at the field's own width (that of the last slot loaded).
std::string FormatSlotValue(const prompts::PromptRecord& field);
// FormatSlotValue appended to `out`.
void AppendSlotValue(const prompts::PromptRecord& field, size_t width, std::string& out);
// FormatSlotValue written over the `width` bytes at `p`.
void WriteSlotValue(const prompts::PromptRecord& field, size_t width, char* p);
// WriteSlotValue over `width` bytes that are blanks already: the blanks
// after the value are left as they are.
void WriteSlotValueOnBlanks(const prompts::PromptRecord& field, size_t width, char* p);

// Appends the output form of the template line `line`, laid out as
// `layout`, to `out`.
void AppendLaidOutLine(const std::string& line, const LineLayout& layout, bool toPrinter,
                       bool responsesOnly, std::string& out);

// Appends the output form of the template line `line` to `out`.
// `position` carries the field of the last slot from line to line; reset it
// to FieldPosition{} at the start of every form.
void AppendMergedLine(const std::string& line, FieldPosition& position, bool toPrinter,
                      bool responsesOnly, std::string& out);

// Rewrites `line`, a copy of one template line, into its output form.
void MergeFormLine(std::string& line, FieldPosition& position, bool toPrinter, bool responsesOnly);

}  // namespace forms
