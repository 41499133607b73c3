// The loaded form: its title and template lines, the field position that one
// pass over the template carries from slot to slot, and the walk through the
// field table that gives an unnamed slot its field.
#pragma once

#include <string>
#include <vector>

#include "prompts/prompt_record.h"

namespace forms {

constexpr int kFormTitleRoom = 81;    // 80 characters and the terminating zero
constexpr int kFormLineRoom = 133;    // a template line holds at most 132 characters
constexpr int kScreenLineWidth = 80;  // shown form lines are cut here
constexpr int kPrinterPageLines = 54;
constexpr int kScreenPageLines = 24;

// The field of the last slot during one pass: letter index 0-25 and number
// index 0-199, or -1 before the first number.
struct FieldPosition {
  int letter = 0;
  int number = -1;
};

// The one loaded form. The template lines are kept as read (each merge works
// on a copy); a failed load leaves both empty.
struct FormsState {
  char title[kFormTitleRoom] = {};
  std::vector<std::string> lines;
};
extern FormsState gForms;

// Forgets the loaded form (for tests).
void ResetFormsState();

// The record at a position, or null when it names no defined field.
prompts::PromptRecord* FieldAt(const FieldPosition& position);

// Moves the position to the next defined field in table order (A1 ... A200,
// B1 ... Z200). True when one was found; otherwise the position is unchanged.
bool NextDefinedField(FieldPosition& position);

}  // namespace forms
