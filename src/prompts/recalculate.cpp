// Recalculation over the field table: the links from compiled formulas to
// the records they read, and the two passes in table order.
#include "prompts/recalculate.h"

#include "formula/compiled_formula.h"
#include "prompts/prompt_record.h"

namespace prompts {
namespace {

// What a formula reads for a field that is not defined, and for a text field.
constexpr double kUndefinedValue = 0.0;
constexpr double kTextFieldValue = formula::kErrorValue;

}  // namespace

const TableValues kTableValues;

const double* TableValues::Cell(int letterIndex, int numberIndex) const {
  const PromptRecord* record = FindField(letterIndex, numberIndex);
  if (record == nullptr) return &kUndefinedValue;
  if (record->kind == kText) return &kTextFieldValue;
  return &record->numberValue;
}

double FieldNumberValue(int letterIndex, int numberIndex) {
  return *kTableValues.Cell(letterIndex, numberIndex);
}

void LinkFormulas() {
  gPrompts.numberFields.clear();
  gPrompts.formulaFields.clear();
  gPrompts.formulas.Clear();
  for (int letter = 0; letter < kLetters; ++letter) {
    for (int number = 0; number < kNumbers; ++number) {
      PromptRecord* record = gPrompts.fieldTable[letter][number];
      if (record == nullptr) continue;
      if (record->kind == kNumber) {
        gPrompts.numberFields.push_back(record);
      } else if (record->kind == kFormula) {
        // The loader refuses formulas that do not compile; one entered some
        // other way and invalid runs as 0.
        if (!record->compiled.IsCompiled()) record->compiled.Compile(record->textValue);
        record->compiled.Link(kTableValues);
        gPrompts.formulaFields.push_back(record);
        gPrompts.formulas.Append(record->compiled, &record->numberValue);
      }
    }
  }
  gPrompts.linked = true;
}

void Recalculate() {
  if (!gPrompts.linked) LinkFormulas();
  for (PromptRecord* record : gPrompts.numberFields) {
    record->numberValue = formula::LeadingNumber(record->textValue);
  }
  // No ordering by dependency: a formula sees the fields before it in table
  // order as computed now, the ones after it as computed last time.
  gPrompts.formulas.Run();
}

}  // namespace prompts
