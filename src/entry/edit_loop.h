// The interactive half of the data-entry engine: the loop that runs a
// GetList field by field, the driver that edits one field (hooks, choice
// popup, editor, validation), the picture-driven text editor and ReadValue
// for a single question. Navigation between fields can be taken over by the
// application through the three list hooks.
#pragma once

#include "entry/get_field.h"

namespace entry {

// A list hook: see SetBeforeFieldHook and friends.
using ListHook = int (*)(GetList* list);

// Called before a field is edited; non-zero skips the edit and the loop
// looks at `current` again. Returns the previous hook.
ListHook SetBeforeFieldHook(ListHook hook);
// Called after a field is edited, with lastKey set; non-zero means the hook
// moved `current` itself and the built-in key handling is skipped.
ListHook SetAfterFieldHook(ListHook hook);
// Called when there is no current field; non-zero goes on with the `current`
// the hook set, zero ends the run.
ListHook SetEndOfListHook(ListHook hook);

// Runs the list; returns the key that ended the run (27 Esc, 10 Ctrl-Enter,
// 13 Enter in the built-in handling), or -1 with ErrorCode 2, 7 or 8.
// Unless the run ended with Esc every variable receives its field's value.
int RunGetList(GetList* list);
// Runs the current list and clears it; -1 with ErrorCode 3 when none.
int RunCurrentGetList();
// Editing order = creation order; current = first. 0, or -1 (ErrorCode 2).
int LinkGetList(GetList* list);

// Edits one field; the key that ended it, or 0 (ErrorCode 2: not a field,
// 6: may be neither edited nor seen). `list` may be null.
int EditField(GetList* list, GetField* field);
// The text editor; hint -1 or a 1-based cursor position. Returns the exit key.
int EditText(GetList* list, GetField* field, int hint);

// Reads one text value into `text` at the cursor of the current window,
// shaped by `picture`. The buffer is copied back whatever the exit key
// (also after Esc). Returns the exit key, or -1 when the field cannot be made.
int ReadValue(char* text, const char* picture);

// The process-wide insert mode (shared by all fields; initially off).
bool InsertMode();
bool SetInsertMode(bool on);  // returns the previous setting

// Everything process-wide in the engine back to its start: the current list
// freed, hooks unset, insert mode off, access level 0.
void ResetEntryState();

}  // namespace entry
