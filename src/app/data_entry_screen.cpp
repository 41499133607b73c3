// The data-entry screen and its navigation.
#include "app/data_entry_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/main_menu.h"
#include "app/shell_state.h"
#include "entry/edit_loop.h"
#include "entry/picture.h"
#include "prompts/prompt_kind.h"
#include "prompts/prompt_record.h"
#include "screen/fatal_error.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
#include "session/journal.h"
#include "session/prompt_active.h"
#include "session/session_state.h"
#include "session/shell_windows.h"

namespace app {

namespace {

// The cast is unchecked: userData must point to a PromptRecord for each field that reaches this
// screen, since the status line and the navigation all go through here.
prompts::PromptRecord* PromptOf(const entry::GetField* field) {
  return static_cast<prompts::PromptRecord*>(field->userData);
}

int LetterOf(const entry::GetField* field) {
  return PromptOf(field)->letterIndex;
}

// The mode line's field text takes the columns before "Data Entry mode ";
// blanks after it remove what a longer name left there.
constexpr int kModeFieldRoom = 15;

void WriteModeLine(int col, const char* text) {
  screen::WindowWriteText(session::gSession.modeWindow, 0, col, text);
}

}  // namespace

int ShowFieldStatus(entry::GetList* list) {
  char text[kModeFieldRoom + 1];
  const prompts::PromptRecord* prompt = PromptOf(list->current);
  // 65 is 'A' and both indexes count from 0: letterIndex 2 with numberIndex 11 gives "Field C12:".
  std::snprintf(text, sizeof text, "Field %c%d:", prompt->letterIndex + 65,
                prompt->numberIndex + 1);
  size_t n = std::strlen(text);
  // snprintf cuts the text to at most 15 characters, so the count cannot go below zero. "Field
  // A1:" has 9 and gets 6 blanks.
  std::memset(text + n, ' ', kModeFieldRoom - n);
  text[kModeFieldRoom] = '\0';
  // Only the first field after the menu redraws the whole line; later calls rewrite just the first
  // 15 columns and leave the mode text standing.
  if (gShell.menuMode == 1) {
    gShell.menuMode = 0;
    screen::ClearWindow(session::gSession.modeWindow, -1);
    WriteModeLine(15, "Data Entry mode ");
  }
  WriteModeLine(0, text);
  return 0;
}

void ShowMenuStatus() {
  // This flag makes ShowFieldStatus or RunDataEntry replace the menu's text once the menu is left.
  gShell.menuMode = 1;
  screen::ClearWindow(session::gSession.modeWindow, -1);
  WriteModeLine(0, "Menu:");
  WriteModeLine(15, "Make a selection from the menu at the top of the screen");
}

// The test starts with `field` itself, so a caller that wants to move away passes the neighbour. A
// null start gives null, which lets callers pass `prev` or `following` unchecked at either end of
// the list.
entry::GetField* FindActivePrompt(entry::GetField* field, int direction) {
  while (field != nullptr && !session::IsPromptActive(PromptOf(field)))
    field = direction < 0 ? field->prev : field->following;
  return field;
}

// When the next letter has no active prompt the search runs on into later letters. With none left,
// the result is `field` itself, so the cursor stays.
entry::GetField* NextLetterGroup(entry::GetField* field) {
  entry::GetField* f = field;
  while (f != nullptr && LetterOf(f) == LetterOf(field)) f = f->following;
  if (f == nullptr) return field;
  entry::GetField* found = FindActivePrompt(f, +1);
  return found != nullptr ? found : field;
}

entry::GetField* PreviousLetterGroup(entry::GetField* field) {
  entry::GetField* f = field;
  while (f != nullptr && LetterOf(f) == LetterOf(field)) f = f->prev;
  if (f == nullptr) return field;
  // The first loop stopped on the last field of the earlier group. From B2 in A1, A2, B1, B2 that
  // is A2, and this walk goes on to A1.
  int group = LetterOf(f);
  while (f->prev != nullptr && LetterOf(f->prev) == group) f = f->prev;
  // Searching backwards from the group's first field: when it is inactive
  // the answer lies in an earlier group.
  entry::GetField* found = FindActivePrompt(f, -1);
  return found != nullptr ? found : field;
}

entry::GetField* LetterGroupFirst(entry::GetField* field) {
  entry::GetField* f = field;
  while (f->prev != nullptr && LetterOf(f->prev) == LetterOf(field)) f = f->prev;
  // While `field` is active, this search ends at `field` at the latest and so stays within the
  // letter.
  entry::GetField* found = FindActivePrompt(f, +1);
  return found != nullptr ? found : field;
}

entry::GetField* LetterGroupLast(entry::GetField* field) {
  entry::GetField* f = field;
  while (f->following != nullptr && LetterOf(f->following) == LetterOf(field)) f = f->following;
  entry::GetField* found = FindActivePrompt(f, -1);
  return found != nullptr ? found : field;
}

int DataEntryKeys(entry::GetList* list) {
  // Comes before the switch, while `current` is still the field being left.
  session::JournalFieldLeft();
  entry::GetField* field = list->current;
  entry::GetField* found = nullptr;
  screen::KeyCode key = list->lastKey;
  // A lastKey of 0 moves on as Enter does instead of ending in the beep.
  if (key == 0) key = screen::kKeyEnter;
  switch (key) {
    case screen::KeyEscape:
    case screen::KeyAcceptAll:
      break;
    case screen::KeyPrevField:
    case screen::kKeyShiftTab:
      found = FindActivePrompt(field->prev, -1);
      if (found != nullptr) list->current = found;
      break;
    case screen::kKeyEnter:
      found = FindActivePrompt(field->following, +1);
      // Past the last active prompt Enter wraps to the start of the list, whereas Tab stays where
      // it is.
      list->current = found != nullptr ? found : list->first;
      break;
    case screen::KeyNextField:
    case screen::kKeyTab:
      found = FindActivePrompt(field->following, +1);
      if (found != nullptr) list->current = found;
      break;
    case screen::kKeyCtrlPgUp:
      list->current = list->first;
      break;
    case screen::kKeyCtrlPgDn:
      found = FindActivePrompt(list->last, -1);
      if (found != nullptr) list->current = found;
      break;
    case screen::kKeyPgUp:
      list->current = PreviousLetterGroup(field);
      break;
    case screen::kKeyPgDn:
      list->current = NextLetterGroup(field);
      break;
    case screen::kKeyHome:
      list->current = LetterGroupFirst(field);
      break;
    case screen::kKeyEnd:
      list->current = LetterGroupLast(field);
      break;
    // The mode line is written before the menu runs; the menu may change `current`, so `field` is
    // not used after it.
    case '/':
      // Goto, Retrieve and Clear move `current` while the menu is up.
      ShowMenuStatus();
      RunMainMenu();
      break;
    default:
      screen::Beep();
      break;
  }
  return 1;
}

void InstallDataEntryHooks() {
  entry::SetBeforeFieldHook(ShowFieldStatus);
  entry::SetAfterFieldHook(DataEntryKeys);
}

void RunDataEntry() {
  // A missing list and an empty one are treated alike, as neither has a current field for the
  // hooks to work on.
  if (entry::CurrentGetList() != nullptr && entry::CurrentGetList()->first != nullptr) {
    entry::RunCurrentGetList();
    return;
  }
  // No prompt has a screen line: nothing to edit, but the menu (and with it
  // Quit) must still be reachable.
  for (;;) {
    // Repeats the redraw of ShowFieldStatus, which cannot be called here because it reads the
    // current field's prompt.
    if (gShell.menuMode == 1) {
      gShell.menuMode = 0;
      screen::ClearWindow(session::gSession.modeWindow, -1);
      WriteModeLine(15, "Data Entry mode ");
    }
    // Nothing in this loop breaks or returns, so ending it is left to what the menu runs.
    screen::KeyCode key = screen::GetKey();
    if (key == '/') {
      ShowMenuStatus();
      RunMainMenu();
    } else {
      screen::Beep();
    }
  }
}

}  // namespace app
