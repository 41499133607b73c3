// Every subsystem reset at once (see program_state.h).
#include "app/program_state.h"

#include "app/main_menu.h"
#include "app/print_job.h"
#include "app/shell_state.h"
#include "dialogs/dialogs.h"
#include "entry/edit_loop.h"
#include "forms/form_template.h"
#include "help/help_index.h"
#include "menu/menu.h"
#include "prompts/prompt_record.h"
#include "responses/response_index.h"
#include "screen/window_table.h"

namespace app {

// Hands the reset to each subsystem in turn and keeps no state of its own. The dialog and shell
// resets only forget their window handles, without closing a window; the screen has its own reset.
void ResetProgramState() {
  entry::ResetEntryState();
  screen::ResetScreenState();
  prompts::ResetPromptState();
  forms::ResetFormsState();
  responses::ResetResponseIndex();
  dialogs::ResetDialogs();
  ResetShellState();
  ResetMenuTree();
  menu::ResetMenuEngine();
  help::ResetHelpState();
  ResetPrintJobs();
}

}  // namespace app
