// Template lines cut into what a merge writes: the plain text between the
// slots, and each slot with its field and width. A line's layout depends on
// the template and the field table only, never on the answers, so the
// loaded form is laid out once and printed for every answer set from that.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "forms/form_template.h"
#include "prompts/prompt_record.h"

namespace forms {

struct SlotLayout {
  size_t plainStart = 0;  // the plain text before the slot, in the line
  size_t plainLength = 0;
  const prompts::PromptRecord* field = nullptr;  // null: the slot stays blank
  size_t width = 0;                              // both "^" included
};

struct LineLayout {
  std::vector<SlotLayout> slots;
  size_t tailStart = 0;  // the plain text after the last slot
};

// Cuts `line` into plain text and slots. `position` carries the field of
// the last slot from line to line, as one pass over the form does.
LineLayout LayOutLine(const std::string& line, FieldPosition& position);

// The layouts of the loaded form's lines, one pass from FieldPosition{}.
// Made again only when the template lines or the field table have changed
// since the last call.
const std::vector<LineLayout>& LoadedFormLayout();

}  // namespace forms
