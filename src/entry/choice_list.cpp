// Building and searching choice lists.
#include <cstring>
#include <new>
#include <string>

#include "entry/choice_list.h"
#include "platform/pc.h"
#include "screen/error_code.h"

namespace entry {
namespace {

// Reads the tag through the pointer, so a non-null pointer must still refer to readable memory.
bool IsItem(const ChoiceItem* item) {
  return item != nullptr && item->tag == kChoiceItemTag;
}

// An absent or empty `want` accepts anything, even a null `have`; otherwise the whole strings must
// be equal, case included.
bool Matches(const char* have, const char* want) {
  if (want == nullptr || want[0] == '\0') return true;
  return have != nullptr && std::strcmp(have, want) == 0;
}

}  // namespace

ChoiceItem* NewChoiceItem() {
  ChoiceItem* item = new (std::nothrow) ChoiceItem{};
  if (item == nullptr) {
    screen::SetErrorCode(kErrNoMemory);
    return nullptr;
  }
  item->tag = kChoiceItemTag;
  return item;
}

// Returns the new item, not the head of the chain, so a caller starting from null must keep the
// first result. Only the pointers are stored: both strings must outlive the item.
ChoiceItem* AddChoice(ChoiceItem* list, const char* text, const char* value) {
  ChoiceItem* item = NewChoiceItem();
  if (item == nullptr) return nullptr;
  item->text = text;
  item->value = value;
  if (list != nullptr) {
    ChoiceItem* last = list;
    while (last->next != nullptr) last = last->next;
    last->next = item;
    item->prev = last;
  }
  return item;
}

ChoiceItem* MakeChoicePairs(const ChoicePair* pairs) {
  // Cleared first so that afterwards a null result with code 0 means an empty array, and a nonzero
  // code means memory ran out.
  screen::SetErrorCode(0);
  ChoiceItem* first = nullptr;
  ChoiceItem* last = nullptr;
  for (const ChoicePair* pair = pairs; pair->text != nullptr; ++pair) {
    // Passing the last item instead of the first spares AddChoice the walk along the chain.
    ChoiceItem* item = AddChoice(last, pair->text, pair->value);
    // The items built so far are still returned, and the caller has to free them.
    if (item == nullptr) return first;
    if (first == nullptr) first = item;
    last = item;
  }
  return first;
}

ChoiceItem* MakeChoiceList(const char* const* texts) {
  screen::SetErrorCode(0);
  ChoiceItem* first = nullptr;
  ChoiceItem* last = nullptr;
  for (const char* const* text = texts; *text != nullptr; ++text) {
    ChoiceItem* item = AddChoice(last, *text, *text);
    if (item == nullptr) return first;
    if (first == nullptr) first = item;
    last = item;
  }
  return first;
}

// The removed item is not freed and keeps its own links. Removing A from A, B, C returns B, which
// the caller must use as the new head.
ChoiceItem* RemoveChoice(ChoiceItem* list, ChoiceItem* item) {
  if (!IsItem(list)) {
    screen::SetErrorCode(kErrNotChoiceList);
    return nullptr;
  }
  if (!IsItem(item)) {
    screen::SetErrorCode(kErrNotChoiceItem);
    return nullptr;
  }
  if (item->prev != nullptr) item->prev->next = item->next;
  if (item->next != nullptr) item->next->prev = item->prev;
  ChoiceItem* first = item == list ? item->next : list;
  if (first == nullptr) {
    screen::SetErrorCode(kErrChoiceListEmpty);
    return nullptr;
  }
  return first;
}

// The search includes `list` itself, so a header can match. To find further matches, pass the
// found item's `next`; past the end that is null and gives kErrNotChoiceList.
ChoiceItem* FindChoice(ChoiceItem* list, const char* text, const char* value) {
  if (!IsItem(list)) {
    screen::SetErrorCode(kErrNotChoiceList);
    return nullptr;
  }
  for (ChoiceItem* item = list; item != nullptr; item = item->next) {
    if (Matches(item->text, text) && Matches(item->value, value)) return item;
  }
  screen::SetErrorCode(kErrChoiceNotFound);
  return nullptr;
}

void DumpChoices(ChoiceItem* list) {
  std::string out;
  for (ChoiceItem* item = list; item != nullptr; item = item->next) {
    out += "\n'";
    out += item->text != nullptr ? item->text : "";
    out += "'   '";
    out += item->value != nullptr ? item->value : "";
    out += "'";
  }
  platform::StdoutWrite(out);
}

void FreeChoiceList(ChoiceItem* list) {
  while (list != nullptr) {
    // The link must be read before the item is deleted. The strings are left alone, as they belong
    // to the caller.
    ChoiceItem* next = list->next;
    list->tag = 0;
    delete list;
    list = next;
  }
}

}  // namespace entry
