// The terminal shell's own state: whether the menu tree or data entry has
// the screen. Everything else the commands work on is the session's
// (session/session_state.h).
#pragma once

#include <cstdint>

namespace app {

struct ShellState {
  // 1 while the menu tree is up, 0 during data entry. Starts at 1 so that
  // the first field entered rewrites the mode line.
  uint16_t menuMode = 1;
};

extern ShellState gShell;

// Puts gShell back to its state at program start (for tests).
void ResetShellState();

}  // namespace app
