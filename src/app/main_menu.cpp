// The menu tree and the help command, as the data-entry screen reaches them.
//
// NOT BUILT YET: the menus, their items and commands, and the help command
// are still to come. Until they are, no tree is built, the slash key is
// refused with a beep, and F1 does nothing.
#include "app/main_menu.h"

#include "screen/keyboard.h"

namespace app {

void BuildMenuTree() {}

void RunMainMenu() {
  screen::Beep();
}

void InstallHelpHook() {}

}  // namespace app
