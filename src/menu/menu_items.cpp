// The menu driver's steps on the current item: drawing it, recolouring it as
// highlighted or not, and moving to the previous, next, first selectable or
// key-chosen item. Vertical menus put item n on row n (n - 1 without a
// border); horizontal menus put each label at the position the driver laid
// out when it opened the window.
#include <string>

#include "menu/menu.h"
#include "menu/menu_text.h"
#include "screen/error_code.h"
#include "screen/window_output.h"

namespace menu {

namespace {

// These codes lie above 127, so they travel as int to WindowPutChar; DrawSeparator narrows one to
// char because it builds a whole line as a string.
constexpr int kToggleMark = 175;  // »
constexpr int kHorizontalLine = 196;
constexpr int kVerticalLine = 179;
constexpr int kLeftTee = 195;
constexpr int kRightTee = 180;
constexpr int kTopTee = 194;
constexpr int kBottomTee = 193;

bool Bordered(const MenuRecord* menu) {
  return (menu->flags & kMenuNoBorder) == 0;
}
bool Horizontal(const MenuRecord* menu) {
  return (menu->flags & kMenuHorizontal) != 0;
}

// The row comes from the item's number, not from a count of what is drawn, so a hidden item still
// keeps its row, which stays blank.
int VerticalRow(const MenuRecord* menu, const MenuItem* item) {
  return item->number - (Bordered(menu) ? 0 : 1);
}

void PutCharAt(WindowId id, int row, int col, int ch, int attr) {
  screen::SetWindowCursor(id, row, col);
  screen::WindowPutChar(id, ch, attr);
}

void DrawSeparator(const MenuRecord* menu, const MenuItem* item) {
  const WindowId id = menu->window;
  // The line takes its background from the items and its foreground from the border: with the
  // default style, 0x1B and 0x09 give 0x19.
  const int mixed = (menu->normalAttr & 0xF0) | (menu->borderAttr & 0x0F);
  if (!Horizontal(menu)) {
    const int row = VerticalRow(menu, item);
    const int c0 = Bordered(menu) ? 1 : 0;
    // layoutWidth is the number of the window's last column, not a count. With 18, a bordered menu
    // gets 17 characters in columns 1 to 17, a borderless one 19 in columns 0 to 18.
    const int length = menu->layoutWidth - c0 - c0 + 1;
    if (length > 0) {
      const std::string line(static_cast<size_t>(length), static_cast<char>(kHorizontalLine));
      screen::WindowWriteAt(id, row, c0, line.c_str(), mixed);
    }
    // The line stops short of the side borders, so the tees replace the border characters at both
    // its ends and join it to the box.
    if (Bordered(menu)) {
      PutCharAt(id, row, 0, kLeftTee, menu->borderAttr);
      PutCharAt(id, row, menu->layoutWidth, kRightTee, menu->borderAttr);
    }
    return;
  }
  // Undoes the driver's row * 256 + column: 261 is row 1, column 5.
  const int row = item->position >> 8;
  const int col = item->position & 0xFF;
  PutCharAt(id, row, col, kVerticalLine, mixed);
  const WindowRecord* window = screen::Window(id);
  if (Bordered(menu) && window != nullptr && window->bottom - window->top + 1 == 3) {
    PutCharAt(id, 0, col, kTopTee, menu->borderAttr);
    PutCharAt(id, 2, col, kBottomTee, menu->borderAttr);
  }
}

// Draws in the normal or inactive colour, never the highlight, so a caller that redraws the
// current item must call HighlightItem afterwards, as ChooseItem does. The tag is checked before
// any other field is used.
bool DrawOne(MenuRecord* menu, MenuItem* item) {
  if (item->tag != kMenuItemTag) {
    screen::SetErrorCode(kErrBadItem);
    return false;
  }
  const int attr = (item->flags & kItemInactive) ? menu->inactiveAttr : menu->normalAttr;
  if (item->flags & kItemSeparator) {
    DrawSeparator(menu, item);
    return true;
  }
  if (item->flags & kItemHidden) return true;

  const WindowId id = menu->window;
  if (Horizontal(menu)) {
    if (item->label != nullptr) {
      screen::WindowWriteAt(id, item->position >> 8, item->position & 0xFF, item->label, attr);
    }
    return true;
  }
  const int row = VerticalRow(menu, item);
  const int c0 = Bordered(menu) ? 1 : 0;
  if (menu->hasToggles && (item->flags & kItemToggle)) {
    const uint16_t* flag = ToggleFlagOf(item);
    // A cleared flag writes a blank, which wipes the mark left by an earlier drawing.
    PutCharAt(id, row, c0, (flag != nullptr && *flag != 0) ? kToggleMark : ' ', attr);
  }
  // hasToggles serves as a column count here: it shifts every label, also those of items without a
  // toggle, so that the labels stay in line.
  if (item->label != nullptr)
    screen::WindowWriteAt(id, row, c0 + menu->hasToggles, item->label, attr);
  const int hotLength = TextLength(item->hotText);
  if (hotLength > 0) {
    // Hot texts end in one common column. With a border, hasToggles 1, labels up to 10 and hot
    // texts up to 5 long, end is 17: a text of 3 starts at 15, the longest at 13, which leaves
    // column 12 blank after the longest label.
    const int end = c0 + menu->hasToggles + menu->maxLabelLength + menu->maxHotTextLength;
    screen::WindowWriteAt(id, row, end - hotLength + 1, item->hotText, attr);
  }
  return true;
}

// Together with Before this turns the null-ended list into a ring. The search loops below stop
// only on meeting their starting item again, so that item must belong to this menu's list.
MenuItem* After(const MenuRecord* menu, const MenuItem* item) {
  return item->next != nullptr ? item->next : menu->firstItem;
}
MenuItem* Before(const MenuRecord* menu, const MenuItem* item) {
  return item->previous != nullptr ? item->previous : menu->lastItem;
}

void MakeCurrent(MenuRecord* menu, MenuItem* item) {
  menu->currentItem = item;
  menu->currentNumber = item->number;
}

// Walks from the current item in one direction to the first item that may
// become current; coming back to the start leaves it current (ErrorCode 14).
void Step(MenuRecord* menu, MenuItem* (*advance)(const MenuRecord*, const MenuItem*)) {
  MenuItem* start = menu->currentItem;
  if (start == nullptr) return;
  MenuItem* item = advance(menu, start);
  while (item != start && !MayBeCurrent(item)) item = advance(menu, item);
  // A menu with a single item gets here at once, since advance returns the start itself.
  if (item == start) screen::SetErrorCode(kErrNoOtherItem);
  MakeCurrent(menu, item);
}

KeyCode UpperLetter(KeyCode key) {
  return (key >= 'a' && key <= 'z') ? static_cast<KeyCode>(key - 'a' + 'A') : key;
}

}  // namespace

bool DrawItem(MenuRecord* menu) {
  if (menu->currentItem == nullptr) return true;
  return DrawOne(menu, menu->currentItem);
}

// Draws every item (the current one stays current); false at a damaged one.
bool DrawAllItems(MenuRecord* menu) {
  for (MenuItem* item = menu->firstItem; item != nullptr; item = item->next) {
    if (!DrawOne(menu, item)) return false;
  }
  return true;
}

// Changes only the colours of text already in the window, so the item must have been drawn before.
// Switching off can use normalAttr without a check, because an inactive item never gets past the
// test below.
void HighlightItem(MenuRecord* menu, bool on) {
  const MenuItem* item = menu->currentItem;
  // Only a menu with nothing to choose has such an item current; marking it
  // would offer the user a choice that does not exist.
  if (item == nullptr || !MayBeCurrent(item)) return;
  const int attr = on ? menu->highlightAttr : menu->normalAttr;
  if (Horizontal(menu)) {
    screen::SetWindowCursor(menu->window, item->position >> 8, item->position & 0xFF);
    screen::SetAttrRun(menu->window, attr, TextLength(item->label));
    return;
  }
  const int width = menu->layoutWidth + 1;
  const bool bordered = Bordered(menu);
  screen::SetWindowCursor(menu->window, VerticalRow(menu, item), bordered ? 1 : 0);
  // A bordered bar leaves out both border columns; a horizontal item is coloured for the length of
  // its label only.
  screen::SetAttrRun(menu->window, attr, bordered ? width - 2 : width);
}

void PreviousItem(MenuRecord* menu) {
  Step(menu, Before);
}

void NextItem(MenuRecord* menu) {
  Step(menu, After);
}

// The search begins at the current item, which OpenMenu sets to the first one beforehand.
bool FirstSelectableItem(MenuRecord* menu) {
  MenuItem* first = menu->currentItem;
  if (first == nullptr) {
    screen::SetErrorCode(kErrBadItem);
    return false;
  }
  if (first->tag != kMenuItemTag) {
    screen::SetErrorCode(kErrBadItem);
    return false;
  }
  if (MayBeCurrent(first)) return true;
  for (MenuItem* item = After(menu, first); item != first; item = After(menu, item)) {
    if (item->tag != kMenuItemTag) {
      screen::SetErrorCode(kErrBadItem);
      return false;
    }
    if (MayBeCurrent(item)) {
      MakeCurrent(menu, item);
      return true;
    }
  }
  // Still a success: the menu opens with an item that can't be chosen as current, HighlightItem
  // leaves it unmarked and Enter runs nothing.
  screen::SetErrorCode(kErrNoOtherItem);
  return true;
}

// A hot key anywhere in the menu wins over a first letter, hence two passes. Both start after the
// current item and leave it out, so repeating a letter cycles: with Open, Options and Save, O
// moves from Open to Options and then back to Open.
bool FindItemByKey(MenuRecord* menu) {
  MenuItem* current = menu->currentItem;
  if (current == nullptr) return false;
  const KeyCode key = menu->key;
  for (MenuItem* item = After(menu, current); item != current; item = After(menu, item)) {
    // Zero means no hot key. The comparison is exact, so case counts here, unlike in the second
    // pass.
    if (item->hotKey != 0 && item->hotKey == key && MayBeCurrent(item)) {
      MakeCurrent(menu, item);
      return true;
    }
  }
  const KeyCode wanted = UpperLetter(key);
  for (MenuItem* item = After(menu, current); item != current; item = After(menu, item)) {
    if (item->label == nullptr || item->label[0] == '\0' || !MayBeCurrent(item)) continue;
    // Without the cast, a character above 127 would turn negative where char is signed and miss
    // its key code.
    if (UpperLetter(static_cast<unsigned char>(item->label[0])) == wanted) {
      MakeCurrent(menu, item);
      return true;
    }
  }
  return false;
}

}  // namespace menu
