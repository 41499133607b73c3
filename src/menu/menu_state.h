// The menu engine's process-wide state: the style list with its built-in
// head, the list of menus (newest first) and the hook slots.
#pragma once

#include "menu/menu_records.h"

namespace menu {

struct MenuEngineState {
  MenuStyle defaultStyle;  // head of the style list; static, never freed
  MenuRecord* newestMenu = nullptr;
  MenuHooks hooks;
};

MenuEngineState& Engine();
// The built-in "DEFAULT" style as it is at start.
MenuStyle BuiltInDefaultStyle();

}  // namespace menu
