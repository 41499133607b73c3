// Choice lists: a chain of items a field may carry, popped up when the field
// is entered so the user can pick a value instead of typing it. The first
// item of a list is its header; its text holds the popup's row, column,
// height and start choice, then the title ("2 10 5 1 State").
#pragma once

#include <cstdint>

#include "entry/get_field.h"

namespace entry {

constexpr uint16_t kChoiceItemTag = 4692;

struct ChoiceItem {
  uint16_t tag = 0;  // kChoiceItemTag while live
  ChoiceItem* next = nullptr;
  ChoiceItem* prev = nullptr;
  const char* text = nullptr;   // what the popup shows (the caller's)
  const char* value = nullptr;  // what goes into the field (the caller's)
};

struct ChoicePair {
  const char* text;
  const char* value;
};

// A zero-filled item with its tag, or nullptr with ErrorCode 1.
ChoiceItem* NewChoiceItem();
// A new item appended after the last item of `list` (when not null).
ChoiceItem* AddChoice(ChoiceItem* list, const char* text, const char* value);
// One item per text of a null-terminated array (text and value the same).
ChoiceItem* MakeChoiceList(const char* const* texts);
// One item per pair, up to the pair with a null text.
ChoiceItem* MakeChoicePairs(const ChoicePair* pairs);
// Unlinks `item`; returns the list's first item (null with ErrorCode 21, 22
// or 23 when the list is emptied).
ChoiceItem* RemoveChoice(ChoiceItem* list, ChoiceItem* item);
// The first item from `list` on whose text and value equal the given ones
// (null or empty: any); null with ErrorCode 4 or 21.
ChoiceItem* FindChoice(ChoiceItem* list, const char* text, const char* value);
// Writes every item as "\n'text'   'value'" on standard output.
void DumpChoices(ChoiceItem* list);
// The engine never frees items by itself; this frees a whole chain from
// `list` on (for callers that built one and are done with it).
void FreeChoiceList(ChoiceItem* list);

// Pops up the choices after `header`. Results: 1..n the chosen item's number
// (Enter), 0 Esc, -1 previous field, -2 next field, -3 a character was typed
// (pushed back into the key queue). `chosen` receives the item under the bar.
int ShowChoices(ChoiceItem* header, ChoiceItem** chosen);

}  // namespace entry
