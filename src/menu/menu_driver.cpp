// The menu driver: opens a menu's window, lays out and draws its items, and
// runs the key loop in which the user moves among them and chooses one. A
// chosen item runs its action or its submenu (through RunMenu itself, so a
// tree of menus is a nest of calls); the action's result decides whether the
// menu closes. While the menu runs, the help topic follows the current item
// and its description stands on the message line of the menu window.
#include <algorithm>
#include <string>

#include "menu/menu.h"
#include "menu/menu_text.h"
#include "screen/error_code.h"
#include "screen/key_table.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"
#include "screen/window_table.h"

namespace menu {

namespace {

constexpr uint16_t kMenuWindowFlags = screen::WIN_FIXED | screen::WIN_CURSOR;  // 0x1008
constexpr uint16_t kResultEnding = 0xFFFF;  // the loop ends; returned as 0
constexpr int kSingleLineBox = 1;
constexpr int kDoubleLineBox = 0;

bool TitleInBorder(const MenuRecord* menu) {
  return menu->title != nullptr && (menu->flags & kMenuNoBorder) == 0 &&
         (menu->flags & kMenuTitleFlags) != 0;
}

struct Rect {
  int top, left, bottom, right;
};

// Vertical layout; false (with ErrorCode 20) when the menu would reach below
// the last screen row.
bool LayOutVertical(MenuRecord* menu, int b, Rect& rect) {
  const int hot = menu->maxHotTextLength > 0 ? menu->maxHotTextLength + 1 : 0;
  const int needed = hot + menu->maxLabelLength + menu->hasToggles + b - 1;
  int layoutWidth;
  // A fixed width counts the window's columns, one more than layoutWidth: a
  // width equal to `needed` would still put the longest hot text on the
  // right border, so it is treated like a width that is too small.
  if (menu->width <= 0 || menu->width - 1 < needed) {
    layoutWidth = needed;
    // One column more than the title so that the whole title fits between
    // the corners of the top border.
    if (TitleInBorder(menu)) layoutWidth = std::max(layoutWidth, TextLength(menu->title) + 1);
  } else {
    layoutWidth = menu->width - 1;
  }
  menu->layoutWidth = static_cast<uint16_t>(layoutWidth);
  int left = menu->column;
  if (left + layoutWidth > 79) left = 79 - layoutWidth;  // right edge on column 79
  const int bottom = menu->row + menu->itemCount + b - 1;
  if (bottom > 24) {
    screen::SetErrorCode(kErrTooTall);
    return false;
  }
  rect = {menu->row, left, bottom, left + layoutWidth};
  return true;
}

// Horizontal layout: labels two blanks apart, a new row when a label would
// pass the line limit; the window has one spare row for the description.
// False (with ErrorCode 10) at a damaged item.
bool LayOutHorizontal(MenuRecord* menu, int b, Rect& rect) {
  const bool bordered = b != 0;
  const bool widthSet = menu->width > 0;
  const int limit = (widthSet && menu->width - 1 < 80) ? menu->width - 1 : 79;
  const int startX = bordered ? 1 : 0;
  int y = startX;
  int x = startX;
  int rightmost = 0;
  for (MenuItem* item = menu->firstItem; item != nullptr; item = item->next) {
    if (item->tag != kMenuItemTag) {
      screen::SetErrorCode(kErrBadItem);
      return false;
    }
    const int n = TextLength(item->label);
    if (x + n > limit - b) {
      y = y + 1;
      x = startX;
    }
    item->position = static_cast<uint16_t>(y * 256 + x);
    x += n;
    rightmost = std::max(rightmost, x);
    x += 2;
  }
  const int layoutWidth = widthSet ? menu->width - 1 : rightmost + b;
  menu->layoutWidth = static_cast<uint16_t>(layoutWidth);
  rect = {menu->row, menu->column, menu->row + y + 1 + (bordered ? 1 : 0),
          menu->column + layoutWidth};
  return true;
}

void WriteTitle(const MenuRecord* menu) {
  if (!TitleInBorder(menu)) return;
  const int w = menu->layoutWidth + 1;
  const int n = TextLength(menu->title);
  if (w - 2 <= 0) return;
  int col;
  std::string text(menu->title);
  if (n >= w - 2) {
    text.resize(static_cast<size_t>(w - 2));
    col = 1;
  } else if (menu->flags & kMenuTitleCentre) {
    col = (w - n - 2) / 2 + 1;
  } else if (menu->flags & kMenuTitleRight) {
    col = w - n - 1;
  } else {
    col = 1;
  }
  screen::WindowWriteAt(menu->window, 0, col, text.c_str(), menu->borderAttr);
}

void CloseMenuWindow(MenuRecord* menu) {
  screen::CloseWindow(menu->window);
  menu->window = 0;
  menu->windowRecord = nullptr;
}

// Enter: run the current item and decide whether the menu closes.
void ChooseItem(MenuRecord* menu) {
  HighlightItem(menu, false);
  MenuHookFn beforeSelect = GetMenuHooks().BeforeSelectHook;
  if (beforeSelect != nullptr && beforeSelect(menu) != 0) return;

  MenuItem* item = menu->currentItem;
  const WindowId id = menu->window;
  const bool hideMenu = (item->flags & kItemHideMenu) != 0;
  MenuRecord* submenu = (item->flags & kItemSubmenu) ? SubmenuOf(item) : nullptr;
  // Only a valid menu record is written to; RunMenu refuses anything else.
  const bool linkParent = submenu != nullptr && submenu->tag == kMenuRecordTag;

  if (!MayBeCurrent(item)) {
    // A menu in which no item may be chosen: Enter runs nothing.
  } else if (item->action != nullptr) {
    if (hideMenu) screen::HideWindow(id);
    if (linkParent) submenu->parent = menu;
    menu->actionResult = item->action(menu);
    if (linkParent) submenu->parent = nullptr;
  } else if (item->flags & kItemSubmenu) {
    if (submenu == nullptr) {
      menu->actionResult = kMenuResultBadRecord;
    } else {
      if (hideMenu) screen::HideWindow(id);
      if (linkParent) submenu->parent = menu;
      menu->actionResult = RunMenu(submenu);
      if (linkParent) submenu->parent = nullptr;
    }
  } else if ((item->flags & kItemToggle) && ToggleFlagOf(item) != nullptr) {
    uint16_t* flag = ToggleFlagOf(item);
    *flag = *flag != 0 ? 0 : 1;
  }

  screen::SelectWindow(id);
  MenuHookFn afterSelect = GetMenuHooks().AfterSelectHook;
  if (afterSelect != nullptr && afterSelect(menu) != 0) return;

  const uint16_t result = menu->actionResult;
  if ((result & kActionClose) || ((item->flags & kItemCloses) && !(result & kActionKeepOpen))) {
    menu->result = kResultEnding;
    return;
  }
  if ((menu->flags & kMenuRedrawAll) || (result & kActionRedrawAll) ||
      (item->flags & kItemRedrawAll)) {
    DrawAllItems(menu);
  } else {
    DrawItem(menu);
  }
  if (hideMenu) screen::ShowWindow(id);
  HighlightItem(menu, true);
}

// Lays the menu out and opens, draws and shows its window with the first
// item that may be chosen highlighted; otherwise the result to return.
bool OpenMenu(MenuRecord* menu, uint16_t& failure) {
  const bool bordered = (menu->flags & kMenuNoBorder) == 0;
  const int b = bordered ? 2 : 0;
  // Horizontal wins when a menu has both layout flags; neither means vertical.
  const bool horizontal = (menu->flags & kMenuHorizontal) != 0;
  Rect rect{};
  if (horizontal) {
    if (!LayOutHorizontal(menu, b, rect)) {
      menu->result = kMenuResultBadRecord;
      failure = kMenuResultBadRecord;
      return false;
    }
  } else if (!LayOutVertical(menu, b, rect)) {
    failure = kMenuResultClosed;
    return false;
  }

  const WindowId id = screen::OpenWindow(rect.top, rect.left, rect.bottom, rect.right, menu->title,
                                         kMenuWindowFlags, 0, 0);
  if (id < 0) {
    failure = kMenuResultClosed;
    return false;
  }
  menu->window = id;
  menu->windowRecord = screen::Window(id);
  screen::ClearWindow(id, menu->normalAttr);
  if (bordered) {
    // The new window is the current one, which is where DrawBox draws.
    screen::DrawBox(0, 0, rect.bottom - rect.top, menu->layoutWidth,
                    horizontal ? kDoubleLineBox : kSingleLineBox, menu->borderAttr);
  }

  if (!DrawAllItems(menu)) {
    CloseMenuWindow(menu);
    menu->result = kMenuResultBadRecord;
    failure = kMenuResultBadRecord;
    return false;
  }
  WriteTitle(menu);

  menu->currentItem = menu->firstItem;
  menu->currentNumber = 1;
  if (!FirstSelectableItem(menu)) {
    CloseMenuWindow(menu);
    menu->result = kMenuResultEscape;
    failure = kMenuResultEscape;
    return false;
  }
  screen::ShowWindow(id);
  HighlightItem(menu, true);
  return true;
}

// What a key does in a menu; a key of no row chooses the item it is the
// hot key or first letter of.
using MenuKey = void (*)(MenuRecord* menu);

void EscapeMenu(MenuRecord* menu) {
  menu->result = kMenuResultEscape;
}
void ToPreviousItem(MenuRecord* menu) {
  HighlightItem(menu, false);
  PreviousItem(menu);
  HighlightItem(menu, true);
}
void ToNextItem(MenuRecord* menu) {
  HighlightItem(menu, false);
  NextItem(menu);
  HighlightItem(menu, true);
}
void ToItemOfKey(MenuRecord* menu) {
  HighlightItem(menu, false);
  FindItemByKey(menu);
  HighlightItem(menu, true);
}

// A vertical menu moves with Up and Down, a menu bar with Left and Right.
constexpr screen::KeyAction<MenuKey> kVerticalMenuKeys[] = {
    {screen::KeyEscape, EscapeMenu},
    {screen::KeyMenuUp, ToPreviousItem},
    {screen::KeyMenuDown, ToNextItem},
    {screen::kKeyEnter, ChooseItem},
};
constexpr screen::KeyAction<MenuKey> kHorizontalMenuKeys[] = {
    {screen::KeyEscape, EscapeMenu},
    {screen::KeyMenuLeft, ToPreviousItem},
    {screen::KeyMenuRight, ToNextItem},
    {screen::kKeyEnter, ChooseItem},
};
static_assert(screen::KeysDistinct(kVerticalMenuKeys));
static_assert(screen::KeysDistinct(kHorizontalMenuKeys));

}  // namespace

uint16_t RunMenu(MenuRecord* menu) {
  screen::SetErrorCode(0);
  if (menu == nullptr || menu->tag != kMenuRecordTag) {
    screen::SetErrorCode(kErrNotMenu);
    return kMenuResultBadRecord;
  }
  menu->result = 0;
  menu->actionResult = 0;
  menu->key = 0;

  MenuHookFn openHook = GetMenuHooks().OpenHook;
  if (openHook != nullptr && openHook(menu) != 0) return menu->result;

  uint16_t failure = 0;
  if (!OpenMenu(menu, failure)) return failure;

  const char* outerTopic = screen::HelpTopic();
  const WindowId outerMessageWindow = screen::SetMessageWindow(menu->window);

  const bool horizontal = (menu->flags & kMenuHorizontal) != 0;
  while (menu->result == 0) {
    const MenuItem* item = menu->currentItem;
    const char* topic = item->helpTopic != nullptr   ? item->helpTopic
                        : menu->helpTopic != nullptr ? menu->helpTopic
                                                     : outerTopic;
    screen::SetHelpTopic(topic);
    if (screen::IsWindowOpen(screen::MessageWindow())) screen::ShowMessage(item->description, -1);

    MenuHookFn beforeKey = GetMenuHooks().BeforeKeyHook;
    if (beforeKey != nullptr && beforeKey(menu) != 0) continue;
    menu->key = screen::GetKey();
    MenuHookFn afterKey = GetMenuHooks().AfterKeyHook;
    if (afterKey != nullptr && afterKey(menu) != 0) continue;

    const MenuKey action = horizontal
                               ? screen::ActionForKey(kHorizontalMenuKeys, menu->key, &ToItemOfKey)
                               : screen::ActionForKey(kVerticalMenuKeys, menu->key, &ToItemOfKey);
    action(menu);
  }

  CloseMenuWindow(menu);
  screen::SetMessageWindow(outerMessageWindow);
  screen::SetHelpTopic(outerTopic);
  if (menu->result == kResultEnding) menu->result = kMenuResultClosed;
  return menu->result;
}

}  // namespace menu
