// The editors of numeric fields (pictures with '#'): the integer part is
// typed calculator-fashion, each digit coming in at the right; the decimal
// places are typed left to right in their own small editor, reached with the
// decimal point key or the decimal switch key.
#pragma once

#include "entry/get_field.h"

namespace entry {

// Edits a numeric field's buffer; returns the exit key (0 with ErrorCode 7
// for a field with a wrong tag).
int EditNumber(GetList* list, GetField* field);

// Edits the decimal places `digits` (the part of a number buffer after the
// point) shown at (row, column) of the current window with `attribute`;
// only AutoSkip of `flags` matters. Returns the exit key.
int EditDecimals(int row, int column, char* digits, int attribute, unsigned flags);

}  // namespace entry
