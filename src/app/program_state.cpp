// Every subsystem back to its start (see program_state.h).
#include "app/program_state.h"

#include "app/main_menu.h"
#include "app/shell_state.h"
#include "dialogs/dialogs.h"
#include "menu/menu.h"
#include "session/session_reset.h"

namespace app {

void ResetProgramState() {
  session::ResetSessionSubsystems();
  dialogs::ResetDialogs();
  ResetShellState();
  ResetMenuTree();
  menu::ResetMenuEngine();
}

}  // namespace app
