// The one shell state of the terminal front-end.
#include "app/shell_state.h"

namespace app {

ShellState gShell;

void ResetShellState() {
  gShell = ShellState{};
}

}  // namespace app
