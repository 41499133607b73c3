// Field names in form slots and control-file lines.
#include "forms/slot_name.h"

namespace forms {

bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

SlotName ReadSlotName(std::string_view text) {
  SlotName name;
  if (text.empty() || !IsLetter(static_cast<unsigned char>(text[0]))) return name;
  char letter = text[0];
  if (letter >= 'a') letter = static_cast<char>(letter - 'a' + 'A');
  name.shown.assign(1, letter);
  size_t i = 1;
  // A second letter makes a two-letter name, which no field has.
  bool twoLetters = i < text.size() && IsLetter(static_cast<unsigned char>(text[i]));
  long number = 0;
  size_t digitsStart = i;
  if (!twoLetters) {
    while (i < text.size() && IsDigit(static_cast<unsigned char>(text[i]))) {
      if (number <= prompts::kNumbers) number = number * 10 + (text[i] - '0');
      ++i;
    }
  }
  name.end = i;
  if (i == digitsStart) {
    name.shown += '0';
    return name;
  }
  name.shown.append(text.substr(digitsStart, i - digitsStart));
  if (number >= 1 && number <= prompts::kNumbers) {
    name.valid = true;
    name.position.letter = letter - 'A';
    name.position.number = static_cast<int>(number) - 1;
  }
  return name;
}

}  // namespace forms
