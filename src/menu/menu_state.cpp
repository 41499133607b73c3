// The single instance of the menu engine's state, the hook slots and the
// reset used by tests.
#include "menu/menu_state.h"

#include "menu/menu.h"

namespace menu {

MenuStyle BuiltInDefaultStyle() {
  MenuStyle style;
  style.tag = kMenuStyleTag;
  style.name = "DEFAULT";
  style.flags = kMenuVertical;  // vertical, bordered, no title
  style.width = -1;
  style.normalAttr = 0x1B;
  style.highlightAttr = 0x71;
  style.inactiveAttr = 0x13;
  style.borderAttr = 0x09;
  style.spare = 0;
  return style;
}

MenuEngineState& Engine() {
  static MenuEngineState state{BuiltInDefaultStyle(), nullptr, {}};
  return state;
}

MenuHooks& GetMenuHooks() {
  return Engine().hooks;
}

MenuHooks SetMenuHooks(const MenuHooks& hooks) {
  MenuHooks previous = Engine().hooks;
  Engine().hooks = hooks;
  return previous;
}

void ResetMenuEngine() {
  MenuEngineState& state = Engine();
  // Walk by pointers only: a test may have damaged a tag on purpose.
  MenuStyle* style = state.defaultStyle.next;
  while (style != nullptr) {
    MenuStyle* next = style->next;
    delete style;
    style = next;
  }
  MenuRecord* menu = state.newestMenu;
  while (menu != nullptr) {
    MenuRecord* older = menu->next;
    MenuItem* item = menu->firstItem;
    while (item != nullptr) {
      MenuItem* next = item->next;
      delete item;
      item = next;
    }
    delete menu;
    menu = older;
  }
  state.defaultStyle = BuiltInDefaultStyle();
  state.newestMenu = nullptr;
  state.hooks = MenuHooks{};
}

}  // namespace menu
