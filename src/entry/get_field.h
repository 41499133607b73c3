// Data-entry fields and the lists they are run on.
//
// A GetField puts one of the caller's variables (text, a 16-bit integer or a
// double) on the screen at a window position, shaped by a picture, and keeps
// the text being edited in its own edit buffer. atget makes a field and
// appends it to a GetList, the ordered list one run of the edit loop walks
// through. StoreGetList copies the edit buffers back into the variables;
// ClearGetList disposes of the fields.
#pragma once

#include <cstdint>

#include "entry/picture.h"
#include "screen/keyboard.h"
#include "screen/window_table.h"

namespace entry {

struct GetField;
struct GetList;
struct ChoiceItem;

constexpr uint16_t kGetFieldTag = 105;
constexpr uint16_t kGetListTag = 902;

// The engine's values of the shared ErrorCode.
enum EntryError : uint16_t {
  kErrNoMemory = 1,
  kErrNotList = 2,  // not a GetList, or not a GetField edited by itself
  kErrNoCurrentList = 3,
  kErrChoiceNotFound = 4,
  kErrNoAccess = 6,  // the field may be neither edited nor seen
  kErrBadField = 7,  // a field in the list has a wrong tag
  kErrEmptyList = 8,
  kErrNotChoiceList = 21,
  kErrNotChoiceItem = 22,
  kErrChoiceListEmpty = 23,
};

// FieldFlags, the bits of GetField::flags.
enum FieldFlags : uint16_t {
  LevelMask = 0x007F,  // two decimal digits: tens = level to edit, units = level to see
  ClearOnFirstKey = 0x0080,
  AutoSkip = 0x0100,
  ChoicesOnly = 0x0200,
  TextValue = 0x0800,
  IntValue = 0x1000,
  RealValue = 0x2000,
};
constexpr uint16_t kDefaultFieldFlags = TextValue;

// 0 accepts the edit buffer; anything else sends the user back into the field
// (for a text field, to that 1-based position). `list` is null for a field
// edited outside a list.
using ValidHook = int (*)(char* text, GetList* list);
using FieldHook = void (*)(GetList* list);  // enterHook, leaveHook

struct GetField {
  GetField* next = nullptr;       // creation order
  void* userData = nullptr;       // the caller's; never touched here
  GetField* prev = nullptr;       // editing order (LinkGetList)
  GetField* following = nullptr;  // editing order
  uint16_t tag = 0;               // kGetFieldTag while live
  int16_t row = 0;                // of the first character, in the window
  int16_t column = 0;
  void* value = nullptr;            // char[], int16_t or double, as flags say
  const char* picture = nullptr;    // the caller's (may be null)
  const char* message = nullptr;    // message line text while current
  const char* helpTopic = nullptr;  // help topic while edited
  ValidHook validHook = nullptr;
  uint16_t editAttribute = 0;
  uint16_t normalAttribute = 0;
  int16_t widthLimit = -1;  // most columns shown; -1 no limit
  uint16_t flags = 0;       // FieldFlags
  ChoiceItem* choices = nullptr;
  FieldHook enterHook = nullptr;
  FieldHook leaveHook = nullptr;
  // The caller's picture or one generated for the field (owned by the field
  // exactly when it differs from `picture`).
  const char* effectivePicture = nullptr;
  char* buffer = nullptr;  // edit buffer, owned
  uint16_t currentAttribute = 0;
  uint16_t numeric = 0;         // 1: effectivePicture has '#'
  uint16_t displayWidth = 0;    // columns the text editor shows
  screen::WindowId window = 0;  // 0 = plain screen positions
  // Characters the edit buffer holds (its fixed length; room for a NUL more).
  uint16_t bufferLength = 0;
};

struct GetList {
  GetField* first = nullptr;  // creation order
  GetField* last = nullptr;
  GetField* current = nullptr;  // the field being edited or next
  GetField* start = nullptr;    // when set, a run begins here
  char name[32] = {};
  uint16_t tag = 0;  // kGetListTag while live
  uint16_t runCount = 0;
  screen::KeyCode lastKey = 0;  // the key that ended the latest field / run
};

// ---------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------

// A new empty list (name: its first 31 characters; null for none), or
// nullptr with ErrorCode 1. The caller frees it with DeleteGetList.
GetList* CreateGetList(const char* name);
// Frees every field of the list: 0, or -1 with ErrorCode 2 (not a list) or
// 8 (no fields). The list record itself stays.
int ClearGetList(GetList* list);
// Clears the list (when it has fields) and frees the record.
void DeleteGetList(GetList* list);

// The process-wide current list (null until the first atget on no list).
GetList* CurrentGetList();

// Copies every field's edit buffer back into its variable.
void StoreGetList(GetList* list);

// ---------------------------------------------------------------------------
// atget and its short forms
// ---------------------------------------------------------------------------

// Makes a field and appends it to `list` (null: the current list, created on
// first use). window -1: the current window when one is open, else 0.
// Attributes -1: the window's defaults. Returns 0, or -1 with ErrorCode set.
int atget(GetList* list, int window, int row, int column, void* value, const char* picture,
          ValidHook validHook, const char* message, const char* helpTopic, int editAttribute,
          int normalAttribute, int widthLimit, unsigned flags, ChoiceItem* choices,
          FieldHook enterHook, FieldHook leaveHook);

int atgetSimple(int row, int column, void* value, const char* picture);
int atgetSized(int row, int column, void* value, const char* picture, int widthLimit,
               unsigned flags, ChoiceItem* choices);
int atgetChecked(int row, int column, void* value, const char* picture, ValidHook validHook,
                 const char* message, const char* helpTopic, int editAttribute,
                 int normalAttribute);
int atgetFull(int row, int column, void* value, const char* picture, ValidHook validHook,
              const char* message, const char* helpTopic, int editAttribute, int normalAttribute,
              int widthLimit, unsigned flags, ChoiceItem* choices);
int atgetIn(GetList* list, int window, int row, int column, void* value, const char* picture,
            ValidHook validHook, const char* message, const char* helpTopic, int editAttribute,
            int normalAttribute);
int atgetHere(void* value, const char* picture);

// ---------------------------------------------------------------------------
// Showing and access
// ---------------------------------------------------------------------------

// Draws the field from its buffer (a numeric one normalised first) with
// `attribute` in `window` (0: the current output context), the text
// starting at buffer index `firstColumn`. Returns 0 (ErrorCode 6 and nothing
// drawn for a field that may be neither edited nor seen), or -1 with
// ErrorCode 2 when `field` is not a GetField.
int ShowField(GetField* field, int window, int attribute, int firstColumn);
// What ShowField makes of the buffer (a number normalised, the picture's
// literals in their places), without drawing it: for a field filled where
// nobody looks.
void SettleFieldBuffer(GetField* field);

// The access level the fields are judged by (initially 0).
int AccessLevel();
int SetAccessLevel(int level);  // returns the previous one
bool FieldEditable(const GetField* field);
bool FieldVisible(const GetField* field);

}  // namespace entry
