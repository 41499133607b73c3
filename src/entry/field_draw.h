// Where a field's text and cursor go: its own window when windows are open
// and it has one, else the current output context (or the bare screen).
#pragma once

#include "entry/get_field.h"

namespace entry {

// The window to draw `field` in: its own, or 0 for the current context.
int FieldDrawWindow(const GetField* field);
// Draws the field with its currentAttribute from buffer index firstColumn.
void DrawField(GetField* field, int firstColumn);
// Writes text at (row, column) of the field's window (or current context).
void WriteInField(const GetField* field, int row, int column, const char* text, int attribute);
// Puts the cursor at (field row, column) of the field's window.
void PlaceFieldCursor(const GetField* field, int column);

}  // namespace entry
