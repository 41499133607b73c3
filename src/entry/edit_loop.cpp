// The edit loop: runs a GetList field by field, and the field driver that
// edits one field (enter and leave hooks, the choice popup, the text or
// number editor, and the valid hook that may send the user back in).
#include "entry/edit_loop.h"

#include <cstring>
#include <utility>

#include "entry/choice_list.h"
#include "entry/entry_state.h"
#include "entry/field_draw.h"
#include "entry/number_editor.h"
#include "screen/error_code.h"
#include "screen/key_table.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"

namespace entry {
namespace {

// The first field of the next window after `from` in editing order, or
// null when every following field is in from's window.
GetField* NextWindowField(GetField* from) {
  GetField* field = from;
  while (field->following != nullptr) {
    field = field->following;
    if (field->window != from->window) return field;
  }
  return nullptr;
}

// The first field of the window before `from`, or null when there is none.
GetField* PreviousWindowField(GetField* from) {
  GetField* field = from;
  while (field->prev != nullptr) {
    field = field->prev;
    if (field->window != from->window) break;
  }
  if (field->window == from->window) return nullptr;
  while (field->prev != nullptr && field->prev->window == field->window) field = field->prev;
  return field;
}

// A chosen item's value goes into the buffer as typed text would.
void PutChoiceValue(GetField* field, const char* value) {
  if (value == nullptr) value = "";
  if (field->numeric) {
    PutNumberText(field->buffer, value);
    return;
  }
  size_t k = 0;
  for (; field->buffer[k] != '\0' && value[k] != '\0'; ++k) field->buffer[k] = value[k];
  for (; field->buffer[k] != '\0'; ++k) field->buffer[k] = ' ';
}

// Shows the field's message and help topic, runs the before-field hook and
// edits the field that is current after it, then takes the message and topic
// down again. False when the hook passed the field over.
bool EditWithNotes(GetList* list, GetField* field, const EntryState& state) {
  const char* rememberedTopic = nullptr;
  if (field->message != nullptr) screen::ShowMessage(field->message, -1);
  if (field->helpTopic != nullptr) rememberedTopic = screen::SetHelpTopic(field->helpTopic);
  const auto restore = [field, rememberedTopic] {
    if (field->message != nullptr) screen::ShowMessage(" ", -1);
    if (field->helpTopic != nullptr) screen::SetHelpTopic(rememberedTopic);
  };

  if (state.beforeFieldHook != nullptr && state.beforeFieldHook(list) != 0) {
    // The field was not edited: its message and topic do not stay behind.
    restore();
    return false;
  }
  // Hooks may move `current`; it is read afresh after each of them. The
  // message and topic put up above are taken down whichever field is edited.
  GetField* edited = list->current;
  if (edited == nullptr || edited->tag != kGetFieldTag) {
    restore();
    return false;
  }
  if (edited != field && screen::OpenWindowCount() > 0 && edited->window > 0) {
    screen::SelectWindow(edited->window);
  }
  list->lastKey = static_cast<screen::KeyCode>(EditField(list, edited));
  restore();
  return true;
}

// Where the key that ended a field's edit takes the list from `field`;
// `direction` keeps the way of travel, for passing over fields that may not
// be touched. A key of no row edits the same field again.
using ListMove = void (*)(GetList* list, GetField* field, int& direction);

void LeaveList(GetList* list, GetField*, int&) {
  list->current = nullptr;
}
void PreviousField(GetList* list, GetField* field, int& direction) {
  if (field->prev != nullptr) list->current = field->prev;
  direction = -1;
}
void FollowingOrEnd(GetList* list, GetField* field, int& direction) {
  list->current = field->following;
  direction = +1;
}
void NextField(GetList* list, GetField* field, int& direction) {
  if (field->following != nullptr) list->current = field->following;
  direction = +1;
}
void ToWindowField(GetList* list, GetField* target, int& direction) {
  if (target == nullptr) {
    screen::Beep();
  } else {
    list->current = target;
  }
  direction = +1;
}
void NextWindow(GetList* list, GetField* field, int& direction) {
  ToWindowField(list, NextWindowField(field), direction);
}
void PreviousWindow(GetList* list, GetField* field, int& direction) {
  ToWindowField(list, PreviousWindowField(field), direction);
}
void SameField(GetList*, GetField*, int&) {}

constexpr screen::KeyAction<ListMove> kListMoves[] = {
    {screen::KeyEscape, LeaveList},        {screen::KeyAcceptAll, LeaveList},
    {screen::KeyPrevField, PreviousField}, {screen::kKeyEnter, FollowingOrEnd},
    {screen::KeyNextField, NextField},     {screen::KeyPageDown, NextWindow},
    {screen::KeyPageUp, PreviousWindow},
};
static_assert(screen::KeysDistinct(kListMoves));

}  // namespace

ListHook SetBeforeFieldHook(ListHook hook) {
  return std::exchange(Entry().beforeFieldHook, hook);
}
ListHook SetAfterFieldHook(ListHook hook) {
  return std::exchange(Entry().afterFieldHook, hook);
}
ListHook SetEndOfListHook(ListHook hook) {
  return std::exchange(Entry().endOfListHook, hook);
}

bool InsertMode() {
  return Entry().insertMode;
}

bool SetInsertMode(bool on) {
  return std::exchange(Entry().insertMode, on);
}

void ResetEntryState() {
  EntryState& state = Entry();
  if (state.currentList != nullptr) DeleteGetList(state.currentList);
  state = EntryState{};
}

int LinkGetList(GetList* list) {
  if (!UsableList(list, /*needsFields=*/false)) return -1;
  GetField* previous = nullptr;
  for (GetField* field = list->first; field != nullptr; field = field->next) {
    field->prev = previous;
    field->following = nullptr;
    if (previous != nullptr) previous->following = field;
    previous = field;
  }
  list->current = list->first;
  return 0;
}

int RunGetList(GetList* list) {
  if (!UsableList(list, /*needsFields=*/true)) return -1;
  LinkGetList(list);
  if (list->start != nullptr) list->current = list->start;
  const screen::WindowId rememberedWindow = screen::CurrentWindow();
  int direction = +1;
  EntryState& state = Entry();

  for (;;) {
    GetField* field = list->current;
    if (field == nullptr) {
      if (state.endOfListHook != nullptr && state.endOfListHook(list) != 0) continue;
      break;
    }
    if (field->tag != kGetFieldTag) {
      screen::SetErrorCode(kErrBadField);
      return -1;
    }
    if (screen::OpenWindowCount() > 0 && field->window > 0) screen::SelectWindow(field->window);

    if (!EditWithNotes(list, field, state)) continue;

    if (state.afterFieldHook != nullptr && state.afterFieldHook(list) != 0) continue;
    field = list->current;
    if (field == nullptr || field->tag != kGetFieldTag) continue;

    if (list->lastKey == 0) {
      // A field that may not be touched is passed over in the direction of
      // travel; going back from the first field turns forward again, so a
      // list that begins with such fields cannot hold the loop.
      const bool back = direction < 0 && field->prev != nullptr;
      list->lastKey = back ? screen::KeyPrevField : screen::kKeyEnter;
      if (!back) direction = +1;
    }

    screen::ActionForKey(kListMoves, list->lastKey, &SameField)(list, field, direction);
  }

  list->runCount++;
  if (list->lastKey != screen::KeyEscape) StoreGetList(list);
  if (rememberedWindow > 0) screen::SelectWindow(rememberedWindow);
  return list->lastKey;
}

int RunCurrentGetList() {
  GetList* list = Entry().currentList;
  if (list == nullptr) {
    screen::SetErrorCode(kErrNoCurrentList);
    return -1;
  }
  const int result = RunGetList(list);
  if (list->first != nullptr) ClearGetList(list);
  return result;
}

namespace {

// The popup's answers that end the field, and the key each stands for.
struct ChoiceExit {
  int result;
  int key;
};
constexpr ChoiceExit kChoiceExits[] = {
    {0, screen::KeyEscape},
    {-1, screen::KeyPrevField},
    {-2, screen::KeyNextField},
};

// Runs the field's choice popup until it is answered: the key that ends the
// field, or 0 when the user began to type instead and edits the field.
int ChooseValue(GetField* field) {
  for (;;) {
    ChoiceItem* chosen = nullptr;
    const int result = ShowChoices(field->choices, &chosen);
    if (result > 0) {
      PutChoiceValue(field, chosen != nullptr ? chosen->value : "");
      return screen::kKeyEnter;
    }
    for (const ChoiceExit& exit : kChoiceExits) {
      if (result == exit.result) return exit.key;
    }
    if (result == -3) {
      if (!(field->flags & ChoicesOnly)) return 0;
      // Only a choice may be made: what was typed is thrown away.
      while (screen::KeyReady()) screen::GetKey();
    }
  }
}

// The text or number editor, run again for as long as the valid hook sends
// the user back into the field.
int EditFreely(GetList* list, GetField* field) {
  int hint = -1;
  for (;;) {
    const int key = field->numeric ? EditNumber(list, field) : EditText(list, field, hint);
    if (field->validHook == nullptr || key == screen::KeyEscape || key == screen::KeyAcceptAll) {
      return key;
    }
    hint = field->validHook(field->buffer, list);
    if (hint == 0) return key;
  }
}

}  // namespace

int EditField(GetList* list, GetField* field) {
  if (field == nullptr || field->tag != kGetFieldTag) {
    screen::SetErrorCode(kErrNotList);
    return 0;
  }
  if (!FieldEditable(field) && !FieldVisible(field)) {
    screen::SetErrorCode(kErrNoAccess);
    return 0;
  }
  if (field->enterHook != nullptr) field->enterHook(list);
  field->currentAttribute = field->editAttribute;
  DrawField(field, 0);

  int key = field->choices != nullptr ? ChooseValue(field) : 0;
  if (key == 0) key = EditFreely(list, field);

  field->currentAttribute = field->normalAttribute;
  if (field->leaveHook != nullptr) field->leaveHook(list);
  DrawField(field, 0);
  if (Entry().noteOnScreen) {
    // The note on an untypeable character goes with the field it was typed in.
    Entry().noteOnScreen = false;
    screen::ShowMessage(" ", -1);
  }
  return key;
}

int ReadValue(char* text, const char* picture) {
  GetList* list = CreateGetList(nullptr);
  if (list == nullptr) return -1;
  int row = 0;
  int column = 0;
  CursorPlace(row, column);
  if (atget(list, -1, row, column, text, picture, nullptr, nullptr, nullptr, -1, -1, -1,
            kDefaultFieldFlags, nullptr, nullptr, nullptr) != 0) {
    DeleteGetList(list);
    return -1;
  }
  LinkGetList(list);
  GetField* field = list->first;
  const int key = EditField(nullptr, field);
  std::memcpy(text, field->buffer, field->bufferLength);
  text[field->bufferLength] = '\0';
  DeleteGetList(list);
  return key;
}

}  // namespace entry
