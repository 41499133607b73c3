// Choosing a response file from the index (see pick_list.h).
#include "app/pick_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "responses/response_index.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"

namespace app {

using responses::gIndex;
using responses::IndexEntry;
using responses::kIndexNameRoom;

namespace {

constexpr const char* kPickTitle = "Pick a response file from the following list";
constexpr uint16_t kPickFlags = screen::WIN_BORDER | screen::WIN_VISIBLE | screen::WIN_CURSOR;
constexpr int kHighlightCells = 78;
constexpr size_t kPrefixRoom = kIndexNameRoom;  // no name is longer

// Recolours one row of the list, leaving the cursor in that row where it is
// asked to be.
void PaintRow(screen::WindowId w, int row, int attr, int cursorCol) {
  // SetAttrRun takes no position, so the cursor goes to column 0 first and only afterwards to
  // cursorCol.
  screen::SetWindowCursor(w, row, 0);
  screen::SetAttrRun(w, attr, kHighlightCells);
  screen::SetWindowCursor(w, row, cursorCol);
}

}  // namespace

// Keeps one highlighted row, current, and repaints only the rows a move touches. The typed prefix
// and matched grow and reset together, so matched is both the prefix length and the cursor column.
int RunPickList(screen::WindowId window) {
  const screen::WindowRecord* rec = screen::Window(window);
  // A window that is not open gives the same -1 as Esc, so PickResponseFile reports it as
  // Cancelled.
  if (!rec || !screen::IsWindowOpen(window)) return -1;
  const int textAttr = rec->textAttr;
  const int highlightAttr = rec->editAttr;
  const int count = responses::IndexCount();

  int current = 0;
  int matched = 0;
  std::string prefix;
  PaintRow(window, current, highlightAttr, 0);

  auto moveTo = [&](int index, int cursorCol) {
    // The old row gets its normal colour back before current is overwritten. When a longer prefix
    // still matches the same row, only the cursor moves on.
    if (index != current) {
      PaintRow(window, current, textAttr, 0);
      current = index;
    }
    PaintRow(window, current, highlightAttr, cursorCol);
  };

  for (;;) {
    screen::ThawScreen();
    const screen::KeyCode key = screen::GetKey();
    if (key == screen::kKeyEsc) return -1;
    if (key == screen::kKeyEnter) return current;
    if (key == screen::KeyPrevField || key == screen::kKeyShiftTab) {
      if (current == 0) {
        screen::Beep();
      } else {
        moveTo(current - 1, 0);
      }
      matched = 0;
      prefix.clear();
    } else if (key == screen::KeyNextField || key == screen::kKeyTab) {
      // With 5 entries, row 4 beeps; with none the limit is -1, so row 0 beeps too.
      if (current >= count - 1) {
        screen::Beep();
      } else {
        moveTo(current + 1, 0);
      }
      matched = 0;
      prefix.clear();
    } else if (key >= 128) {
      screen::Beep();
    } else {
      prefix.push_back(static_cast<char>(key & 0x7F));
      // A prefix that reaches kPrefixRoom characters is not looked up and counts as a miss.
      int found =
          prefix.size() < kPrefixRoom ? responses::FindByPrefix(prefix.c_str(), current) : -1;
      if (found >= 0) {
        // Typing two characters that both match puts the cursor in column 1, then 2.
        ++matched;
        moveTo(found, matched);
      } else {
        // A miss drops the whole prefix, the failing character included; the highlight stays, and
        // the next key starts a new prefix.
        matched = 0;
        prefix.clear();
        screen::SetWindowCursor(window, current, 0);
        screen::Beep();
      }
    }
  }
}

PickResult PickResponseFile(char* nameOut) {
  // Row i shows entry i, and Enter on it chooses entry i: never more
  // entries than the window has rows.
  const int count = std::min(responses::IndexCount(), static_cast<int>(kPickListRecords));
  screen::WindowId w = screen::OpenWindow(4, 0, 23, 79, kPickTitle, kPickFlags, count, 0);
  if (w < 0) return PickResult::NoWindow;

  for (int i = 0; i < count; ++i) {
    const IndexEntry& e = gIndex.entries[i];
    screen::WriteAt(i, 0, e.fileName);
    screen::WriteAt(i, 21, e.date);
    screen::WriteAt(i, 30, e.time);
    screen::WriteAt(i, 36, e.title);
  }
  screen::SetCursor(0, 0);

  int chosen = RunPickList(w);
  // Closed before the result is examined, so a cancelled pick leaves no window open either.
  screen::CloseWindow(w);
  if (chosen < 0) return PickResult::Cancelled;
  // Copies the full field whatever the name's length; nameOut is written only when an entry was
  // chosen.
  std::memcpy(nameOut, gIndex.entries[chosen].fileName, kIndexNameRoom);
  nameOut[kIndexNameRoom - 1] = '\0';
  return PickResult::Chosen;
}

}  // namespace app
