// The menu engine: menu styles, menus and items built once at start-up, and
// the driver that runs a menu (and, through its submenu items, a tree of
// menus) with the keyboard. Failures return null, -1 or 2048 and set the
// shared screen::ErrorCode(); nothing here shows a message.
#pragma once

#include <cstdint>

#include "menu/menu_records.h"

namespace menu {

// ErrorCode values set by the menu operations.
constexpr uint16_t kErrNotFound = 4;       // no menu or item with that title or label
constexpr uint16_t kErrNotMenu = 9;        // the record given is not a menu record
constexpr uint16_t kErrBadItem = 10;       // an item record is damaged
constexpr uint16_t kErrBadStyleList = 11;  // the style list is damaged
constexpr uint16_t kErrOnlyDefault = 12;   // the style list holds only "DEFAULT"
constexpr uint16_t kErrNoSuchStyle = 13;   // no style of that name
constexpr uint16_t kErrNoOtherItem = 14;   // no other item may become current
constexpr uint16_t kErrStyleExists = 19;   // a style of that name exists already
constexpr uint16_t kErrTooTall = 20;       // a vertical menu would reach below row 24

// Styles.
int DefineMenuStyle(const char* name, uint16_t flags, int16_t width, uint16_t normalAttr,
                    uint16_t highlightAttr, uint16_t inactiveAttr, uint16_t borderAttr,
                    uint16_t spare);
MenuStyle* FindMenuStyle(const char* name);
int RemoveMenuStyle(const char* name);

// Menus and items. The records keep the string pointers they are given.
MenuRecord* CreateMenu(int row, int column, const char* title, const char* helpTopic,
                       const char* styleName);
MenuItem* AddMenuItem(MenuRecord* menu, const char* label, const char* hotText, KeyCode hotKey,
                      MenuAction action, void* submenu, const char* description,
                      const char* helpTopic, uint16_t flags);
MenuItem* AddSimpleMenuItem(MenuRecord* menu, const char* label, MenuAction action, void* submenu,
                            const char* description, uint16_t flags);
MenuRecord* FindMenu(const char* title);
MenuItem* FindMenuItem(MenuRecord* menu, const char* label);

// The driver: 0 (closed by an action, or not shown at all), 128 (Escape, or
// no items) or 2048 (a damaged record).
uint16_t RunMenu(MenuRecord* menu);

// The driver's steps on the menu's current item, for hooks that steer it.
void HighlightItem(MenuRecord* menu, bool on);
// Returns false when the item record is damaged.
bool DrawItem(MenuRecord* menu);
// Draws every item; false at the first damaged one.
bool DrawAllItems(MenuRecord* menu);
void PreviousItem(MenuRecord* menu);
void NextItem(MenuRecord* menu);
bool FirstSelectableItem(MenuRecord* menu);
// Moves to another item chosen by the menu's `key` (hot key, then first
// letter); true when one was found.
bool FindItemByKey(MenuRecord* menu);

// The hook slots (all empty at start).
MenuHooks& GetMenuHooks();
// Installs a whole set of hooks; returns the previous set.
MenuHooks SetMenuHooks(const MenuHooks& hooks);

// Frees every menu, item and defined style and empties the hooks, leaving
// "DEFAULT" alone in the style list (tests).
void ResetMenuEngine();

}  // namespace menu
