// Reading the field name at the start of a form slot or a control-file line:
// one letter (either case) and the field number 1-200 right after it. Keeps
// the name as it was written, so a message can show a name that denotes no
// field.
#pragma once

#include <string>
#include <string_view>

#include "forms/form_template.h"

namespace forms {

struct SlotName {
  bool valid = false;      // one letter and a number 1-200
  FieldPosition position;  // the field, when valid
  std::string shown;       // the letter in upper case and the digits as written ("0" when none)
  size_t end = 0;          // index just after the letter and its digits
};

// Reads the name at the start of `text`, which must begin with a letter.
SlotName ReadSlotName(std::string_view text);

}  // namespace forms
