// Recalculation over the field table: the links from compiled formulas to
// the records they read, and the two passes in table order.
#include "prompts/recalculate.h"

#include <algorithm>
#include <memory>
#include <vector>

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
  // The records in the table, in table order (by letter, then number):
  // found from the records rather than by reading the whole table, most of
  // which is empty and would otherwise be touched for nothing.
  std::vector<PromptRecord*> inTable;
  inTable.reserve(gPrompts.records.size());
  for (const std::unique_ptr<PromptRecord>& record : gPrompts.records) {
    if (FindField(record->letterIndex, record->numberIndex) == record.get()) {
      inTable.push_back(record.get());
    }
  }
  std::sort(inTable.begin(), inTable.end(), [](const PromptRecord* a, const PromptRecord* b) {
    return a->letterIndex != b->letterIndex ? a->letterIndex < b->letterIndex
                                            : a->numberIndex < b->numberIndex;
  });
  for (PromptRecord* record : inTable) {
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
