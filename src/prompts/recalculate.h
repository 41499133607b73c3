// The number of every number and formula field brought up to date before the
// answers are merged into a form, and the field values formulas read.
#pragma once

#include "formula/formula.h"

namespace prompts {

// The values of the field table as formulas see them: 0 for a field that
// is not defined, the error value for a text field, else the record's
// numberValue (its address: a record stays where it is until released).
class TableValues final : public formula::FieldValues {
 public:
  const double* Cell(int letterIndex, int numberIndex) const override;
};
extern const TableValues kTableValues;

// The value a field gives a formula, by the rules of TableValues.
double FieldNumberValue(int letterIndex, int numberIndex);

// Makes what Recalculate walks from the field table as it stands: the
// number and formula fields in table order, every formula linked to the
// records it reads. A formula record never compiled (one not made by the
// loader) is compiled from its textValue first.
void LinkFormulas();

// Brings numberValue of every number field (from its text) and then of every
// formula field (by running its compiled formula) up to date, each pass in
// table order A1 ... A200, B1 ... Z200. Links first when the table changed.
void Recalculate();

}  // namespace prompts
