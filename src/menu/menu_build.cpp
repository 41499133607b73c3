// Building menus: creating a menu from a style, adding items in order, and
// finding menus and items again by title and label. Menus and items live
// until the program ends; the menu list (newest first) serves FindMenu only.
#include <algorithm>
#include <new>

#include "menu/menu.h"
#include "menu/menu_state.h"
#include "menu/menu_text.h"
#include "screen/error_code.h"

namespace menu {

// Builds menu records and their items on the heap and links them into two kinds of list: one
// engine-wide list of menus with the newest at its head, and in each menu a list of items in the
// order added. A menu takes its look from a named style, so that style must exist first, and items
// can only be added to a menu already created. The find functions walk the same lists and check
// each record's tag before comparing its text.
MenuRecord* CreateMenu(int row, int column, const char* title, const char* helpTopic,
                       const char* styleName) {
  MenuStyle* style = FindMenuStyle(styleName);
  if (style == nullptr) return nullptr;
  MenuRecord* menu = new (std::nothrow) MenuRecord{};
  if (menu == nullptr) return nullptr;
  menu->tag = kMenuRecordTag;
  menu->row = static_cast<int16_t>(row);
  menu->column = static_cast<int16_t>(column);
  menu->title = title;
  menu->helpTopic = helpTopic;
  // The style's values are copied, not referenced, so a later change to the style leaves this menu
  // as it is.
  menu->flags = style->flags;
  menu->width = style->width;
  menu->normalAttr = style->normalAttr;
  menu->highlightAttr = style->highlightAttr;
  menu->inactiveAttr = style->inactiveAttr;
  menu->borderAttr = style->borderAttr;
  menu->spare = style->spare;

  MenuEngineState& state = Engine();
  // The old head must be linked before newestMenu is overwritten. After creating A then B,
  // newestMenu is B, B's next is A and A's previous is B.
  menu->next = state.newestMenu;
  if (state.newestMenu != nullptr) state.newestMenu->previous = menu;
  state.newestMenu = menu;
  return menu;
}

MenuItem* AddMenuItem(MenuRecord* menu, const char* label, const char* hotText, KeyCode hotKey,
                      MenuAction action, void* submenu, const char* description,
                      const char* helpTopic, uint16_t flags) {
  if (menu == nullptr || menu->tag != kMenuRecordTag) {
    screen::SetErrorCode(kErrNotMenu);
    return nullptr;
  }
  MenuItem* item = new (std::nothrow) MenuItem{};
  if (item == nullptr) return nullptr;
  item->label = label;
  item->hotText = hotText;
  item->hotKey = hotKey;
  item->action = action;
  item->submenu = submenu;
  item->description = description;
  item->helpTopic = helpTopic;
  item->flags = flags;

  // Appends at the tail; in an empty menu the item becomes both first and last.
  item->previous = menu->lastItem;
  if (menu->lastItem != nullptr) {
    menu->lastItem->next = item;
  } else {
    menu->firstItem = item;
  }
  menu->lastItem = item;
  // Numbers start at 1, so the newest item's number equals itemCount.
  item->number = ++menu->itemCount;
  // The two maxima only grow: labels of 4, 9 and 6 characters leave maxLabelLength at 9.
  menu->maxHotTextLength = std::max(menu->maxHotTextLength, TextLength(hotText));
  menu->maxLabelLength = std::max(menu->maxLabelLength, TextLength(label));
  if (flags & kItemToggle) menu->hasToggles = 1;
  item->tag = kMenuItemTag;
  return item;
}

MenuItem* AddSimpleMenuItem(MenuRecord* menu, const char* label, MenuAction action, void* submenu,
                            const char* description, uint16_t flags) {
  return AddMenuItem(menu, label, nullptr, 0, action, submenu, description, nullptr, flags);
}

MenuRecord* FindMenu(const char* title) {
  for (MenuRecord* menu = Engine().newestMenu; menu != nullptr; menu = menu->next) {
    if (menu->tag != kMenuRecordTag) {
      screen::SetErrorCode(kErrNotMenu);
      return nullptr;
    }
    // With repeated titles the newest menu wins, as the walk starts there.
    if (SameText(menu->title, title)) return menu;
  }
  screen::SetErrorCode(kErrNotFound);
  return nullptr;
}

MenuItem* FindMenuItem(MenuRecord* menu, const char* label) {
  if (menu == nullptr || menu->tag != kMenuRecordTag) {
    screen::SetErrorCode(kErrNotMenu);
    return nullptr;
  }
  for (MenuItem* item = menu->firstItem; item != nullptr; item = item->next) {
    if (item->tag != kMenuItemTag) {
      screen::SetErrorCode(kErrBadItem);
      return nullptr;
    }
    // With repeated labels the item added first wins, the reverse of FindMenu.
    if (SameText(item->label, label)) return item;
  }
  screen::SetErrorCode(kErrNotFound);
  return nullptr;
}

}  // namespace menu
