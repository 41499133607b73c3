// The slash key's menu tree, its two hooks, the commands that live with it
// (Form files, Quit) and the help key's command.
#pragma once

#include <cstdint>

namespace menu {
struct MenuRecord;
}

namespace app {

// Builds the menu tree once at start-up and installs the menu hooks.
void BuildMenuTree();
// Runs the main menu with the menu driver and returns when the tree is left.
void RunMainMenu();
// Installs the help command as the key reader's help hook.
void InstallHelpHook();

// The driver's before-key hook: the cursor rests on the current item. 0.
uint16_t MenuCursorHook(menu::MenuRecord* m);
// The driver's after-key hook: 1 when the key was handled, 0 when the driver
// acts on the (possibly changed) key.
uint16_t MenuKeyFilter(menu::MenuRecord* m);

// 16 loaded; 128 cancelled or failed (the previous form file is loaded again).
uint16_t RetrieveFormCommand(menu::MenuRecord* m);
// Ends the program after "Exit to DOS? " is answered Y; else 0.
uint16_t QuitCommand(menu::MenuRecord* m);
// The help hook: the current topic's message, else "menu help" or "general
// help", in a window over rows 3-21.
void HelpCommand();

// Forgets the tree (tests; the menu engine is reset separately).
void ResetMenuTree();

}  // namespace app
