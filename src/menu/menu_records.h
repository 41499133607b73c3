// The records of the menu engine: menu styles (named layouts), menus, their
// items, and the five hook slots through which the application watches and
// steers the menu driver. Every record carries a tag that each operation
// checks, so that a pointer to something else is refused instead of used.
#pragma once

#include <cstdint>

#include "screen/keyboard.h"
#include "screen/window_table.h"

namespace menu {

using screen::KeyCode;
using screen::WindowId;
using screen::WindowRecord;

struct MenuRecord;

// An item's action and a hook: called with the running menu; return a 16-bit
// result (action bits below; for a hook, non-zero means "step handled").
using MenuAction = uint16_t (*)(MenuRecord*);
using MenuHookFn = uint16_t (*)(MenuRecord*);

constexpr uint16_t kMenuStyleTag = 209;
constexpr uint16_t kMenuRecordTag = 619;
constexpr uint16_t kMenuItemTag = 6809;

// Menu flags.
constexpr uint16_t kMenuHorizontal = 0x0001;  // items side by side, Left/Right move
constexpr uint16_t kMenuVertical = 0x0002;    // one item per row, Up/Down move
constexpr uint16_t kMenuNoBorder = 0x0004;
constexpr uint16_t kMenuTitleLeft = 0x0008;    // title in the top border, at the left
constexpr uint16_t kMenuTitleRight = 0x0010;   // ... at the right
constexpr uint16_t kMenuTitleCentre = 0x0020;  // ... centred
constexpr uint16_t kMenuTitleFlags = kMenuTitleLeft | kMenuTitleRight | kMenuTitleCentre;
constexpr uint16_t kMenuRedrawAll = 0x0100;  // redraw every item after every action

// Item flags.
constexpr uint16_t kItemInactive = 0x0001;   // drawn in inactiveAttr, never current
constexpr uint16_t kItemSeparator = 0x0002;  // a line instead of a label, never current
constexpr uint16_t kItemCommand = 0x0004;    // marks action items; the driver ignores it
constexpr uint16_t kItemSubmenu = 0x0008;    // `submenu` is run when chosen
constexpr uint16_t kItemCloses = 0x0010;     // menu closes after the action unless kActionKeepOpen
constexpr uint16_t kItemHidden = 0x0020;     // not drawn, never current
constexpr uint16_t kItemHideMenu = 0x0040;   // menu window hidden while the action runs
constexpr uint16_t kItemRedrawAll = 0x0100;  // redraw every item after the action
constexpr uint16_t kItemToggle = 0x0200;     // `submenu` points to a 16-bit flag shown as a mark
constexpr uint16_t kItemNeverCurrent = kItemInactive | kItemSeparator | kItemHidden;

// Results of RunMenu.
constexpr uint16_t kMenuResultClosed = 0x0000;
constexpr uint16_t kMenuResultEscape = 0x0080;
constexpr uint16_t kMenuResultBadRecord = 0x0800;

// Bits of an action's (or a submenu's) result.
constexpr uint16_t kActionClose = 0x0010;
constexpr uint16_t kActionKeepOpen = 0x0080;
constexpr uint16_t kActionRedrawAll = 0x0100;

// A named layout. The list of styles starts with the built-in "DEFAULT".
struct MenuStyle {
  MenuStyle* next = nullptr;
  uint16_t tag = 0;
  const char* name = nullptr;  // not copied: the caller's string lives for the run
  uint16_t flags = 0;
  int16_t width = 0;  // fixed width in columns, or -1 for automatic
  uint16_t normalAttr = 0;
  uint16_t highlightAttr = 0;
  uint16_t inactiveAttr = 0;
  uint16_t borderAttr = 0;
  uint16_t spare = 0;
};

struct MenuItem {
  MenuItem* next = nullptr;
  MenuItem* previous = nullptr;
  uint16_t tag = 0;
  const char* label = nullptr;
  const char* hotText = nullptr;
  KeyCode hotKey = 0;
  MenuAction action = nullptr;
  // For a submenu item the MenuRecord to run; for a toggle item the 16-bit
  // flag whose value the mark shows.
  void* submenu = nullptr;
  const char* helpTopic = nullptr;
  const char* description = nullptr;
  uint16_t number = 0;
  uint16_t position = 0;  // horizontal menus: row * 256 + column inside the window
  uint16_t flags = 0;
};

struct MenuRecord {
  MenuRecord* next = nullptr;      // the menu created before this one
  MenuRecord* previous = nullptr;  // the menu created after this one
  MenuRecord* parent = nullptr;    // the opener while running as a submenu
  uint16_t tag = 0;
  const char* title = nullptr;
  uint16_t flags = 0;
  int16_t row = 0;
  int16_t column = 0;
  int16_t width = 0;
  MenuItem* firstItem = nullptr;
  MenuItem* lastItem = nullptr;
  MenuItem* currentItem = nullptr;
  uint16_t currentNumber = 0;
  uint16_t normalAttr = 0;
  uint16_t highlightAttr = 0;
  uint16_t inactiveAttr = 0;
  uint16_t borderAttr = 0;
  const char* helpTopic = nullptr;
  uint16_t itemCount = 0;
  uint16_t maxLabelLength = 0;
  uint16_t maxHotTextLength = 0;
  uint16_t hasToggles = 0;
  uint16_t layoutWidth = 0;
  uint16_t spare = 0;
  WindowRecord* windowRecord = nullptr;
  WindowId window = 0;
  uint16_t result = 0;
  uint16_t actionResult = 0;
  KeyCode key = 0;
};

// The driver's hook slots, each empty or a function of the running menu.
struct MenuHooks {
  MenuHookFn OpenHook = nullptr;          // before the menu is shown
  MenuHookFn BeforeKeyHook = nullptr;     // before each key is read
  MenuHookFn AfterKeyHook = nullptr;      // after each key is read; may change `key`
  MenuHookFn BeforeSelectHook = nullptr;  // when Enter is pressed
  MenuHookFn AfterSelectHook = nullptr;   // after an action or submenu returned
};

// The submenu of a submenu item, or the flag of a toggle item.
inline MenuRecord* SubmenuOf(const MenuItem* item) {
  return static_cast<MenuRecord*>(item->submenu);
}
inline uint16_t* ToggleFlagOf(const MenuItem* item) {
  return static_cast<uint16_t*>(item->submenu);
}
// An item may become current unless it is inactive, a separator or hidden.
inline bool MayBeCurrent(const MenuItem* item) {
  return (item->flags & kItemNeverCurrent) == 0;
}

}  // namespace menu
