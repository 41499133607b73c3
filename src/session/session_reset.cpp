// Every subsystem under a session back to its start (see session_reset.h).
#include "session/session_reset.h"

#include "entry/edit_loop.h"
#include "forms/form_template.h"
#include "help/help_index.h"
#include "prompts/prompt_record.h"
#include "responses/response_index.h"
#include "screen/window_table.h"
#include "session/print_job.h"
#include "session/session_state.h"

namespace session {

void ResetSessionSubsystems() {
  entry::ResetEntryState();
  screen::ResetScreenState();
  prompts::ResetPromptState();
  forms::ResetFormsState();
  responses::ResetResponseIndex();
  ResetSessionState();
  help::ResetHelpState();
  ResetPrintJobs();
}

}  // namespace session
