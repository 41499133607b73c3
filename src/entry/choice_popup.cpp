// The choice popup: a small window listing a field's choices, with a
// selection bar moved by the list keys. A one-line popup has no border and
// its keys wrap around.
#include <algorithm>
#include <cstring>
#include <vector>

#include "entry/choice_list.h"
#include "platform/text.h"
#include "screen/key_table.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"

namespace entry {
namespace {

// These defaults stand for numbers the header leaves out; the height of 999 is later cut down to
// the number of choices.
struct PopupOptions {
  int row = 0;
  int column = 0;
  int height = 999;
  int start = 1;
  const char* title = "";
};

// "row column height start title": up to four numbers, then the title from
// the first letter of the text on.
PopupOptions ReadHeader(const char* text) {
  PopupOptions options;
  if (text == nullptr) return options;
  int numbers[4] = {};
  int count = 0;
  const char* p = text;
  while (count < 4) {
    while (*p == ' ') ++p;
    // A non-digit ends the numbers early: "2 10 State" sets row 2 and column 10 and leaves height
    // and start at their defaults.
    if (!platform::IsDigit(*p)) break;
    long value = 0;
    while (platform::IsDigit(*p)) {
      // Digits past the sixth significant one are skipped but still consumed, so 12345678 reads as
      // 123456 and the result fits an int.
      if (value < 100000) value = value * 10 + (*p - '0');
      ++p;
    }
    numbers[count++] = static_cast<int>(value);
  }
  if (count > 0) options.row = numbers[0];
  if (count > 1) options.column = numbers[1];
  if (count > 2) options.height = numbers[2];
  if (count > 3) options.start = numbers[3];
  // The scan restarts at the beginning of the text, so digits and signs before the first letter
  // never reach the title. The title points into the header's text.
  const char* title = text;
  while (*title != '\0' && !platform::IsLetter(*title)) ++title;
  options.title = title;
  return options;
}

// The popup's window, placed where the header asks but inside the screen
// and wide enough for the title and the longest choice; negative when it
// cannot be opened.
screen::WindowId OpenPopup(const PopupOptions& options, const std::vector<ChoiceItem*>& items,
                           int& width) {
  const int count = static_cast<int>(items.size());
  const int border = options.height == 1 ? 0 : 1;
  width = static_cast<int>(std::strlen(options.title));
  for (ChoiceItem* item : items) {
    if (item->text != nullptr) width = std::max(width, static_cast<int>(std::strlen(item->text)));
  }
  width = std::clamp(width, 1, 80 - 2 * border);
  const int lines = std::clamp(std::min(options.height, count), 1, 25 - 2 * border);

  int row = options.row;
  int column = options.column;
  if (column + width + 2 * border - 1 > 79) column = 80 - width - 2 * border;
  if (row + lines + 2 * border - 1 > 24) row = 25 - lines - 2 * border;

  const int b = border ? 1 : -1;
  const uint16_t flags =
      border ? (screen::WIN_BORDER | screen::WIN_INDICATORS) : screen::WIN_INDICATORS;
  return screen::OpenWindow(row, column, row + lines + b, column + width + b,
                            border ? options.title : nullptr, flags, count, 0);
}

// The selection bar and the popup's answer (see ShowChoices).
struct Selection {
  int count = 0;
  bool wraps = false;  // a one-line popup
  int page = 1;
  int selected = 0;
  int result = 0;
};

// What a key does to the selection; true when it answers the popup.
using SelectionKey = bool (*)(Selection& s, screen::KeyCode key);

bool PreviousChoice(Selection& s, screen::KeyCode) {
  if (s.selected > 0) {
    --s.selected;
  } else if (s.wraps) {
    s.selected = s.count - 1;
  } else {
    screen::Beep();
  }
  return false;
}
bool NextChoice(Selection& s, screen::KeyCode) {
  if (s.selected < s.count - 1) {
    ++s.selected;
  } else if (s.wraps) {
    s.selected = 0;
  } else {
    screen::Beep();
  }
  return false;
}
bool PageDown(Selection& s, screen::KeyCode) {
  if (s.selected == s.count - 1) {
    screen::Beep();
  } else {
    s.selected = std::min(s.count - 1, s.selected + s.page);
  }
  return false;
}
bool PageUp(Selection& s, screen::KeyCode) {
  if (s.selected == 0) {
    screen::Beep();
  } else {
    s.selected = std::max(0, s.selected - s.page);
  }
  return false;
}
bool Choose(Selection& s, screen::KeyCode) {
  s.result = s.selected + 1;
  return true;
}
bool FieldBefore(Selection& s, screen::KeyCode) {
  s.result = -1;
  return true;
}
bool FieldAfter(Selection& s, screen::KeyCode) {
  s.result = -2;
  return true;
}
bool LeavePopup(Selection& s, screen::KeyCode) {
  s.result = 0;
  return true;
}
// A character goes back to the key queue for the field's editor; other
// extended keys are ignored.
bool TypeInstead(Selection& s, screen::KeyCode key) {
  if (screen::LastKeyExtended()) return false;
  screen::PushKey(key);
  s.result = -3;
  return true;
}

constexpr screen::KeyAction<SelectionKey> kSelectionKeys[] = {
    {screen::KeyListPrev, PreviousChoice}, {screen::KeyListNext, NextChoice},
    {screen::KeyListPageDown, PageDown},   {screen::KeyListPageUp, PageUp},
    {screen::kKeyEnter, Choose},           {screen::KeyPrevField, FieldBefore},
    {screen::KeyNextField, FieldAfter},    {screen::KeyEscape, LeavePopup},
};
static_assert(screen::KeysDistinct(kSelectionKeys));

}  // namespace

int ShowChoices(ChoiceItem* header, ChoiceItem** chosen) {
  std::vector<ChoiceItem*> items;
  for (ChoiceItem* item = header->next; item != nullptr; item = item->next) items.push_back(item);
  if (chosen != nullptr) *chosen = nullptr;
  const int count = static_cast<int>(items.size());
  if (count == 0) return 0;  // nothing to choose: as if left with Esc

  const PopupOptions options = ReadHeader(header->text);
  int width = 1;
  const screen::WindowId window = OpenPopup(options, items, width);
  if (window < 0) return 0;
  const screen::WindowRecord* record = screen::Window(window);
  const int textAttr = record->textAttr;
  const int barAttr = record->editAttr;

  for (int k = 0; k < count; ++k) {
    screen::WriteAt(k, 0, items[k]->text != nullptr ? items[k]->text : "");
  }
  Selection s;
  s.count = count;
  s.wraps = options.height == 1;
  s.page = std::max(1, screen::WindowInteriorRows(window));
  // A start outside the choices would leave no line selected.
  s.selected = std::clamp(options.start, 1, count) - 1;
  screen::SetCursor(s.selected, 0);
  screen::ShowWindow(window);

  const auto paint = [&](int attr) {
    screen::SetWindowCursor(window, s.selected, 0);
    screen::SetAttrRun(window, attr, width);
  };
  for (bool done = false; !done;) {
    paint(barAttr);
    const screen::KeyCode key = screen::GetKey();
    paint(textAttr);
    done = screen::ActionForKey(kSelectionKeys, key, &TypeInstead)(s, key);
  }

  screen::CloseWindow(window);
  if (chosen != nullptr) *chosen = items[s.selected];
  return s.result;
}

}  // namespace entry
