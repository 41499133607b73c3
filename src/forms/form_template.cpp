// The loaded form and the table walk shared by the load check and the merge.
#include "forms/form_template.h"

namespace forms {

FormsState gForms;

void ResetFormsState() {
  gForms = FormsState{};
}

prompts::PromptRecord* FieldAt(const FieldPosition& position) {
  if (position.letter < 0 || position.letter >= prompts::kLetters) return nullptr;
  if (position.number < 0 || position.number >= prompts::kNumbers) return nullptr;
  return prompts::gPrompts.fieldTable[position.letter][position.number];
}

bool NextDefinedField(FieldPosition& position) {
  int letter = position.letter < 0 ? 0 : position.letter;
  int number = position.number;
  for (;;) {
    ++number;
    if (number >= prompts::kNumbers) {
      number = 0;
      ++letter;
    }
    if (letter >= prompts::kLetters) return false;
    if (prompts::gPrompts.fieldTable[letter][number] != nullptr) {
      position.letter = letter;
      position.number = number;
      return true;
    }
  }
}

}  // namespace forms
