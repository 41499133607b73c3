// Making, storing and disposing of data-entry fields and their lists.
#include "entry/get_field.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "entry/entry_state.h"
#include "screen/error_code.h"
#include "screen/window_output.h"
#include "screen/window_table.h"

namespace entry {

// Turns a caller's variable into a field on the screen and, on request, writes the edited text
// back. atget does the central work: it settles on a list, has BuildBuffer copy the value into an
// edit buffer, appends the field, resolves its attributes and draws it; the short forms all lead
// to it. The code here writes to the variable only in StoreGetList, and value and picture are kept
// as plain pointers, so both must outlive the field. A null list means the shared one held in
// Entry(), which DeleteGetList forgets when it frees that record.
EntryState& Entry() {
  static EntryState state;
  return state;
}

// A field whose window is 0 or no longer open falls back to the current window's record.
const screen::WindowRecord* FieldWindowRecord(screen::WindowId window) {
  if (screen::OpenWindowCount() == 0) return nullptr;
  if (window > 0 && screen::IsWindowOpen(window)) return screen::Window(window);
  return screen::Window(screen::CurrentWindow());
}

int AccessLevel() {
  return Entry().accessLevel;
}

int SetAccessLevel(int level) {
  return std::exchange(Entry().accessLevel, level);
}

// Compares the tens digits, while FieldVisible compares the units, so the two rights are
// independent. With access level 20 and a field level of 21, editing is allowed (2 >= 2) but
// seeing is not (0 >= 1).
bool FieldEditable(const GetField* field) {
  return AccessLevel() / 10 >= (field->flags & LevelMask) / 10;
}

bool FieldVisible(const GetField* field) {
  return AccessLevel() % 10 >= (field->flags & LevelMask) % 10;
}

GetList* CreateGetList(const char* name) {
  GetList* list = new (std::nothrow) GetList{};
  if (list == nullptr) {
    screen::SetErrorCode(kErrNoMemory);
    return nullptr;
  }
  // The record starts zeroed and at most 31 characters are copied, so a longer name still ends in
  // a NUL.
  if (name != nullptr) std::strncpy(list->name, name, sizeof list->name - 1);
  list->tag = kGetListTag;
  return list;
}

static void FreeField(GetField* field) {
  // Comparing the pointers tells a generated picture, which the field owns, from the caller's. A
  // half-built field may come here too: delete[] does nothing for a null effectivePicture or
  // buffer.
  if (field->effectivePicture != field->picture) delete[] field->effectivePicture;
  delete[] field->buffer;
  field->tag = 0;
  delete field;
}

bool UsableList(const GetList* list, bool needsFields) {
  if (list == nullptr || list->tag != kGetListTag) {
    screen::SetErrorCode(kErrNotList);
    return false;
  }
  if (needsFields && list->first == nullptr) {
    screen::SetErrorCode(kErrEmptyList);
    return false;
  }
  return true;
}

int ClearGetList(GetList* list) {
  if (!UsableList(list, /*needsFields=*/true)) return -1;
  for (GetField* field = list->first; field != nullptr;) {
    // The link has to be read before FreeField releases the record that holds it.
    GetField* next = field->next;
    FreeField(field);
    field = next;
  }
  list->first = list->last = list->current = nullptr;
  list->start = nullptr;  // it pointed into the fields just freed
  return 0;
}

void DeleteGetList(GetList* list) {
  if (list == nullptr || list->tag != kGetListTag) return;
  // An empty list bypasses ClearGetList, which would report kErrEmptyList although deleting such a
  // list is no error.
  if (list->first != nullptr) ClearGetList(list);
  list->tag = 0;
  // Without this, the next atget with a null list would append to the freed record.
  if (Entry().currentList == list) Entry().currentList = nullptr;
  delete list;
}

GetList* CurrentGetList() {
  return Entry().currentList;
}

void StoreGetList(GetList* list) {
  if (!UsableList(list, /*needsFields=*/false)) return;
  for (GetField* field = list->first; field != nullptr; field = field->next) {
    if (field->tag != kGetFieldTag || field->value == nullptr) continue;
    if (field->flags & TextValue) {
      // The variable had room for exactly this many characters.
      const size_t n = strnlen(field->buffer, field->bufferLength);
      std::memcpy(field->value, field->buffer, n);
      static_cast<char*>(field->value)[n] = '\0';
    } else if (field->flags & IntValue) {
      int number = 0;
      // The conversion skips the blanks that right-align the number. A buffer holding only blanks
      // or asterisks converts nothing, and the variable keeps its old value.
      if (std::sscanf(field->buffer, "%d", &number) == 1) {
        *static_cast<int16_t*>(field->value) = static_cast<int16_t>(number);
      }
    } else if (field->flags & RealValue) {
      double number = 0;
      if (std::sscanf(field->buffer, "%lf", &number) == 1)
        *static_cast<double*>(field->value) = number;
    }
  }
}

// The edit buffer and effective picture of a new field; false when they
// cannot be made (ErrorCode 1 for memory, untouched for a field without a
// type and a picture).
static bool BuildBuffer(GetField* field) {
  if (field->flags & TextValue) {
    const char* text = static_cast<const char*>(field->value);
    // The variable's present text fixes the size of the field: 20 blanks give 20 positions to type
    // in, an empty string gives none. The text must therefore be padded to the wanted length
    // before atget.
    const size_t length = std::strlen(text);
    field->buffer = new (std::nothrow) char[length + 1]();
    if (field->buffer == nullptr) {
      screen::SetErrorCode(kErrNoMemory);
      return false;
    }
    std::memcpy(field->buffer, text, length);
    if (field->picture != nullptr && field->picture[0] != '\0') {
      field->effectivePicture = field->picture;
    } else {
      field->effectivePicture = MakePicture(field->buffer, 'x');
      if (field->effectivePicture == nullptr) return false;
    }
    // The narrowest of text, picture and limit wins. A text of 20 characters with a picture of 30
    // and a widthLimit of 12 shows 12 columns; with a widthLimit of -1 it shows 20.
    size_t width = std::min(length, std::strlen(field->effectivePicture));
    if (field->widthLimit >= 0) width = std::min(width, static_cast<size_t>(field->widthLimit));
    field->displayWidth = static_cast<uint16_t>(width);
    field->bufferLength = static_cast<uint16_t>(length);
  } else {
    if (MakeNumberBuffer(field->value, field->picture, field->flags, &field->buffer,
                         &field->effectivePicture) != 0) {
      return false;
    }
    field->displayWidth = 99;
    field->bufferLength = static_cast<uint16_t>(std::strlen(field->buffer));
  }
  // The picture decides this, not the type of the value, so a text variable with a '#' picture
  // counts as numeric too.
  field->numeric = std::strchr(field->effectivePicture, '#') != nullptr ? 1 : 0;
  return true;
}

int atget(GetList* list, int window, int row, int column, void* value, const char* picture,
          ValidHook validHook, const char* message, const char* helpTopic, int editAttribute,
          int normalAttribute, int widthLimit, unsigned flags, ChoiceItem* choices,
          FieldHook enterHook, FieldHook leaveHook) {
  if (list == nullptr) {
    if (Entry().currentList == nullptr) {
      // The list made here stays the current one even when the field itself then cannot be made.
      Entry().currentList = CreateGetList(nullptr);
      if (Entry().currentList == nullptr) return -1;
    }
    list = Entry().currentList;
  }
  if (list->tag != kGetListTag) {
    screen::SetErrorCode(kErrNotList);
    return -1;
  }

  GetField* field = new (std::nothrow) GetField{};
  if (field == nullptr) {
    screen::SetErrorCode(kErrNoMemory);
    return -1;
  }
  field->tag = kGetFieldTag;
  // The -1 is resolved once, so a later change of the current window does not move the field.
  if (window == -1) window = screen::OpenWindowCount() > 0 ? screen::CurrentWindow() : 0;
  field->window = static_cast<screen::WindowId>(window);
  field->row = static_cast<int16_t>(row);
  field->column = static_cast<int16_t>(column);
  field->value = value;
  field->picture = picture;
  field->flags = static_cast<uint16_t>(flags);
  field->widthLimit = static_cast<int16_t>(widthLimit);
  field->validHook = validHook;
  field->enterHook = enterHook;
  field->leaveHook = leaveHook;
  field->message = message;
  field->helpTopic = helpTopic;
  field->choices = choices;

  // A field that cannot be made is not left half-made in the list.
  if (value == nullptr || !BuildBuffer(field)) {
    FreeField(field);
    return -1;
  }

  // Appending at the tail keeps creation order along next, the chain that StoreGetList and
  // ClearGetList walk.
  if (list->first == nullptr) {
    list->first = list->last = field;
  } else {
    list->last->next = field;
    list->last = field;
  }

  // Defaults are copied into the field now, so later changes to the window's attributes do not
  // reach it.
  const screen::WindowRecord* record = FieldWindowRecord(field->window);
  field->normalAttribute = static_cast<uint16_t>(
      normalAttribute != -1 ? normalAttribute
                            : (record != nullptr ? record->fieldAttr : screen::kNoWindowFieldAttr));
  field->editAttribute = static_cast<uint16_t>(
      editAttribute != -1 ? editAttribute
                          : (record != nullptr ? record->editAttr : screen::kNoWindowEditAttr));
  field->currentAttribute = field->normalAttribute;

  // The result is ignored on purpose of the return value below: a field that the access level
  // shuts out is not drawn, yet it stays in the list and atget still returns 0.
  ShowField(field, screen::OpenWindowCount() > 0 ? field->window : 0, field->normalAttribute, 0);
  return 0;
}

// The default flags say TextValue, so value must point to a NUL-terminated text. An int16_t or a
// double needs a form that takes flags, such as atgetSized.
int atgetSimple(int row, int column, void* value, const char* picture) {
  return atget(nullptr, -1, row, column, value, picture, nullptr, nullptr, nullptr, -1, -1, -1,
               kDefaultFieldFlags, nullptr, nullptr, nullptr);
}

int atgetSized(int row, int column, void* value, const char* picture, int widthLimit,
               unsigned flags, ChoiceItem* choices) {
  return atget(nullptr, -1, row, column, value, picture, nullptr, nullptr, nullptr, -1, -1,
               widthLimit, flags, choices, nullptr, nullptr);
}

int atgetChecked(int row, int column, void* value, const char* picture, ValidHook validHook,
                 const char* message, const char* helpTopic, int editAttribute,
                 int normalAttribute) {
  return atget(nullptr, -1, row, column, value, picture, validHook, message, helpTopic,
               editAttribute, normalAttribute, -1, kDefaultFieldFlags, nullptr, nullptr, nullptr);
}

int atgetFull(int row, int column, void* value, const char* picture, ValidHook validHook,
              const char* message, const char* helpTopic, int editAttribute, int normalAttribute,
              int widthLimit, unsigned flags, ChoiceItem* choices) {
  return atget(nullptr, -1, row, column, value, picture, validHook, message, helpTopic,
               editAttribute, normalAttribute, widthLimit, flags, choices, nullptr, nullptr);
}

int atgetIn(GetList* list, int window, int row, int column, void* value, const char* picture,
            ValidHook validHook, const char* message, const char* helpTopic, int editAttribute,
            int normalAttribute) {
  return atget(list, window, row, column, value, picture, validHook, message, helpTopic,
               editAttribute, normalAttribute, -1, kDefaultFieldFlags, nullptr, nullptr, nullptr);
}

void CursorPlace(int& row, int& column) {
  row = screen::ScreenCursorRow();
  column = screen::ScreenCursorCol();
  // Field positions count from the window, so an open window's own cursor replaces the screen
  // position.
  if (screen::OpenWindowCount() > 0) {
    const screen::WindowRecord* record = screen::Window(screen::CurrentWindow());
    row = record->cursorRow;
    column = record->cursorCol;
  }
}

int atgetHere(void* value, const char* picture) {
  int row = 0;
  int column = 0;
  CursorPlace(row, column);
  return atgetChecked(row, column, value, picture, nullptr, nullptr, nullptr, -1, -1);
}

}  // namespace entry
