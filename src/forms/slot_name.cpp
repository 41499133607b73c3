// Field names in form slots and control-file lines.
#include "forms/slot_name.h"

#include "platform/text.h"
#include "prompts/field_name.h"

namespace forms {

using platform::IsDigit;
using platform::IsLetter;

SlotName ReadSlotName(std::string_view text) {
  SlotName name;
  if (text.empty() || !IsLetter(text[0])) return name;

  // The shared reader decides what is a name; the text around it only
  // serves the message and the control line.
  const std::string copy(text);
  int letter = -1;
  int number = -1;
  prompts::ScanFieldName(copy.c_str(), letter, number);
  if (letter >= 0 && number >= 0) {
    name.valid = true;
    name.position.letter = letter;
    name.position.number = number;
  }

  char first = text[0];
  if (first >= 'a') first = static_cast<char>(first - 'a' + 'A');
  name.shown.assign(1, first);
  size_t end = 1;
  // After a second letter no digits belong to the name.
  if (end < text.size() && !IsLetter(text[end])) {
    while (end < text.size() && IsDigit(text[end])) ++end;
  }
  name.end = end;
  if (end == 1) {
    name.shown += '0';
  } else {
    name.shown.append(text.substr(1, end - 1));
  }
  return name;
}

}  // namespace forms
