// The choice popup: a small window listing a field's choices, with a
// selection bar moved by the list keys. A one-line popup has no border and
// its keys wrap around.
#include <algorithm>
#include <cstring>
#include <vector>

#include "entry/choice_list.h"
#include "platform/text.h"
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

}  // namespace

int ShowChoices(ChoiceItem* header, ChoiceItem** chosen) {
  std::vector<ChoiceItem*> items;
  for (ChoiceItem* item = header->next; item != nullptr; item = item->next) items.push_back(item);
  // Cleared before the early returns, so a popup that never opened leaves no item behind.
  if (chosen != nullptr) *chosen = nullptr;
  const int count = static_cast<int>(items.size());
  if (count == 0) return 0;  // nothing to choose: as if left with Esc

  const PopupOptions options = ReadHeader(header->text);
  const bool oneLine = options.height == 1;
  const int border = oneLine ? 0 : 1;
  int width = static_cast<int>(std::strlen(options.title));
  for (ChoiceItem* item : items) {
    if (item->text != nullptr) width = std::max(width, static_cast<int>(std::strlen(item->text)));
  }
  width = std::clamp(width, 1, 80 - 2 * border);
  const int lines = std::clamp(std::min(options.height, count), 1, 25 - 2 * border);

  int row = options.row;
  int column = options.column;
  // Moves the popup left until its last column is 79: column 75 with width 10 and a border would
  // end at 86, so it starts at 68.
  if (column + width + 2 * border - 1 > 79) column = 80 - width - 2 * border;
  if (row + lines + 2 * border - 1 > 24) row = 25 - lines - 2 * border;

  // The bottom and right edges are inclusive. Five bordered lines from row 2 end at row 8 (2 + 5 +
  // 1); a single borderless line at row 2 ends at row 2.
  const int b = border ? 1 : -1;
  const uint16_t flags =
      border ? (screen::WIN_BORDER | screen::WIN_INDICATORS) : screen::WIN_INDICATORS;
  const screen::WindowId window =
      screen::OpenWindow(row, column, row + lines + b, column + width + b,
                         border ? options.title : nullptr, flags, count, 0);
  // Failure to open looks like Esc to the caller, and EditField then ends the field with the Esc
  // key.
  if (window < 0) return 0;
  const screen::WindowRecord* record = screen::Window(window);
  const int textAttr = record->textAttr;
  const int barAttr = record->editAttr;

  for (int k = 0; k < count; ++k) {
    screen::WriteAt(k, 0, items[k]->text != nullptr ? items[k]->text : "");
  }
  // At least 1, so the page keys always move the bar.
  const int page = std::max(1, screen::WindowInteriorRows(window));
  // A start outside the choices would leave no line selected.
  int selected = std::clamp(options.start, 1, count) - 1;
  screen::SetCursor(selected, 0);
  screen::ShowWindow(window);

  const auto paint = [&](int attr) {
    screen::SetWindowCursor(window, selected, 0);
    screen::SetAttrRun(window, attr, width);
  };

  int result = 0;
  for (bool done = false; !done;) {
    paint(barAttr);
    const screen::KeyCode key = screen::GetKey();
    // The bar is taken off the old line before `selected` changes; painting later would leave that
    // line highlighted.
    paint(textAttr);
    if (key == screen::KeyListPrev) {
      if (selected > 0) {
        --selected;
      } else if (oneLine) {
        selected = count - 1;
      } else {
        screen::Beep();
      }
    } else if (key == screen::KeyListNext) {
      if (selected < count - 1) {
        ++selected;
      } else if (oneLine) {
        selected = 0;
      } else {
        screen::Beep();
      }
    } else if (key == screen::KeyListPageDown) {
      if (selected == count - 1) {
        screen::Beep();
      } else {
        // Stops at the last choice instead of beeping: with 12 choices and a page of 5, index 9
        // goes to 11.
        selected = std::min(count - 1, selected + page);
      }
    } else if (key == screen::KeyListPageUp) {
      if (selected == 0) {
        screen::Beep();
      } else {
        selected = std::max(0, selected - page);
      }
    } else if (key == screen::kKeyEnter) {
      // Counted from 1, which keeps 0 free for Esc.
      result = selected + 1;
      done = true;
    } else if (key == screen::KeyPrevField) {
      result = -1;
      done = true;
    } else if (key == screen::KeyNextField) {
      result = -2;
      done = true;
    } else if (key == screen::KeyEscape) {
      result = 0;
      done = true;
    } else if (!screen::LastKeyExtended()) {
      // The key goes back into the queue so that the field's editor reads it as its first input.
      // For a ChoicesOnly field EditField drains the queue and shows the popup again.
      screen::PushKey(key);
      result = -3;
      done = true;
    }
    // Other extended keys are ignored.
  }

  screen::CloseWindow(window);
  // Set on every exit from the key loop, Esc included, so callers must go by the result and not by
  // this pointer.
  if (chosen != nullptr) *chosen = items[selected];
  return result;
}

}  // namespace entry
