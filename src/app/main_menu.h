// The slash key's menu tree and the help key's command, as the rest of the
// shell reaches them.
#pragma once

namespace app {

// Builds the menu tree once at start-up and installs the menu hooks.
void BuildMenuTree();
// Runs the main menu with the menu driver and returns when the tree is left.
void RunMainMenu();
// Installs the help command as the key reader's help hook.
void InstallHelpHook();

}  // namespace app
