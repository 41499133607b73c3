// Drawing helpers shared by the field driver and the editors.
#include "entry/field_draw.h"

#include "screen/window_output.h"
#include "screen/window_table.h"

namespace entry {

// Picks the output route for a field: a window number above zero, with windows open, leads to the
// window calls, and 0 leads to the plain screen calls, so text and cursor follow the same rule.
int FieldDrawWindow(const GetField* field) {
  return screen::OpenWindowCount() > 0 ? field->window : 0;
}

void DrawField(GetField* field, int firstColumn) {
  ShowField(field, FieldDrawWindow(field), field->currentAttribute, firstColumn);
}

void WriteInField(const GetField* field, int row, int column, const char* text, int attribute) {
  const int window = FieldDrawWindow(field);
  if (window > 0) {
    screen::WindowWriteAt(static_cast<screen::WindowId>(window), row, column, text, attribute);
  } else {
    screen::WriteAtAttr(row, column, text, attribute);
  }
}

// The row comes from the field itself, so an editor moves the cursor along its line by column
// alone.
void PlaceFieldCursor(const GetField* field, int column) {
  const int window = FieldDrawWindow(field);
  if (window > 0) {
    screen::SetWindowCursor(static_cast<screen::WindowId>(window), field->row, column);
  } else {
    screen::SetCursor(field->row, column);
  }
}

}  // namespace entry
