// The values of fields in formulas, and the recalculation of every number
// and formula field before the answers are merged into a form.
#include "formula/formula.h"
#include "prompts/prompt_record.h"

namespace formula {

double FieldNumberValue(int letterIndex, int numberIndex) {
  const prompts::PromptRecord* record = prompts::FindField(letterIndex, numberIndex);
  if (record == nullptr) return 0.0;
  if (record->kind == prompts::kText) return kErrorValue;
  return record->numberValue;
}

void Recalculate() {
  auto& table = prompts::gPrompts.fieldTable;
  for (int letter = 0; letter < prompts::kLetters; ++letter) {
    for (int number = 0; number < prompts::kNumbers; ++number) {
      prompts::PromptRecord* record = table[letter][number];
      if (record != nullptr && record->kind == prompts::kNumber) {
        record->numberValue = LeadingNumber(record->textValue);
      }
    }
  }
  // No ordering by dependency: a formula sees the fields before it in table
  // order as computed now, the ones after it as computed last time.
  for (int letter = 0; letter < prompts::kLetters; ++letter) {
    for (int number = 0; number < prompts::kNumbers; ++number) {
      prompts::PromptRecord* record = table[letter][number];
      if (record != nullptr && record->kind == prompts::kFormula) {
        int status = kFormulaInvalid;
        record->numberValue = EvaluateFormula(record->textValue, status);
      }
    }
  }
}

}  // namespace formula
