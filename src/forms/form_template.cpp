// The loaded form and the table walk shared by the load check and the merge.
#include "forms/form_template.h"

namespace forms {

FormsState gForms;

void ResetFormsState() {
  gForms = FormsState{};
}

prompts::PromptRecord* FieldAt(const FieldPosition& position) {
  return prompts::FindField(position.letter, position.number);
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
    if (prompts::FindField(letter, number) != nullptr) {
      position.letter = letter;
      position.number = number;
      return true;
    }
  }
}

}  // namespace forms
