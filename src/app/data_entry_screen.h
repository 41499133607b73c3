// The data-entry screen: one label and one field per prompt in the main
// window, the mode line that names the current field, and the after-field
// hook that does all navigation (cursor keys, Enter, letter groups, the menu
// key), skipping prompts whose condition is not met.
#pragma once

#include "entry/get_field.h"
#include "prompts/prompt_record.h"

namespace app {

// The before-field hook: writes "Field A1:" on the mode line (and, when
// coming back from the menu, "Data Entry mode "). Returns 0.
int ShowFieldStatus(entry::GetList* list);
// Writes the menu's mode line and sets menuMode.
void ShowMenuStatus();
// The after-field hook: chooses the next current field from the list's
// lastKey. Returns 1 (it always sets `current` itself).
int DataEntryKeys(entry::GetList* list);

// From `field`, the first field whose prompt is active, moving by `prev`
// (direction -1) or `following` (+1); null when none.
entry::GetField* FindActivePrompt(entry::GetField* field, int direction);
entry::GetField* NextLetterGroup(entry::GetField* field);
entry::GetField* PreviousLetterGroup(entry::GetField* field);
entry::GetField* LetterGroupFirst(entry::GetField* field);
entry::GetField* LetterGroupLast(entry::GetField* field);

// Installs ShowFieldStatus and DataEntryKeys as the data-entry loop's hooks.
void InstallDataEntryHooks();

// The data-entry loop over the current list. With no prompt on the screen
// there is no field to edit; the menu key still works then, and every other
// key beeps.
void RunDataEntry();

}  // namespace app
