// The process-wide state of the data-entry engine, in one place.
#pragma once

#include "entry/edit_loop.h"
#include "entry/get_field.h"

namespace entry {

struct EntryState {
  GetList* currentList = nullptr;  // made by the first atget on no list
  int accessLevel = 0;             // nothing in this system changes it
  bool insertMode = false;         // shared by every field and run
  ListHook beforeFieldHook = nullptr;
  ListHook afterFieldHook = nullptr;
  ListHook endOfListHook = nullptr;
  bool accents = false;         // letters above 127 typed into text fields
  bool noSuchCharTold = false;  // the note on an untypeable character was shown
  bool accentsTold = false;     // the note naming --accents was shown
  bool noteOnScreen = false;    // ... and stands on the message line now
};

EntryState& Entry();

// The check that opens the list operations: false, with ErrorCode set, for a
// pointer that is not a GetList (kErrNotList) or, when the operation needs
// fields, for a list without any (kErrEmptyList).
bool UsableList(const GetList* list, bool needsFields);

// Where a field asked for "here" goes: the current window's cursor, or the
// screen's when no window is open.
void CursorPlace(int& row, int& column);

// Attributes of the window a field stands in (its own when open, else the
// current one), or null when no window is open.
const screen::WindowRecord* FieldWindowRecord(screen::WindowId window);

}  // namespace entry
