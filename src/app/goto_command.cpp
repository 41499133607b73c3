// The Goto command.
#include "app/goto_command.h"

#include <cstring>

#include "app/data_entry_screen.h"
#include "app/dialogs.h"
#include "app/shell_state.h"
#include "entry/get_field.h"
#include "prompts/field_name.h"
#include "prompts/prompt_record.h"

namespace app {

int GotoCommand() {
  OpenDialog();
  entry::GetField* found = nullptr;
  for (;;) {
    std::strcpy(gShell.lineBuffer, "   ");
    // "X99": any character (upper-cased) and two digits.
    if (AskText("Enter field to go to ", gShell.lineBuffer, "X99") == kDialogEsc) {
      CloseDialog();
      return kCommandCancelled;
    }
    // A letter alone names the first field of its letter.
    if (gShell.lineBuffer[1] == ' ') std::strcpy(gShell.lineBuffer + 1, "1");
    int letter = -1;
    int number = -1;
    prompts::ScanFieldName(gShell.lineBuffer, letter, number);
    prompts::PromptRecord* prompt =
        letter >= 0 && number >= 0 ? prompts::FindField(letter, number) : nullptr;
    if (prompt != nullptr && prompt->getField != nullptr)
      found = FindActivePrompt(prompt->getField, +1);
    if (found != nullptr) break;
    ShowNotice("Invalid field number");
  }
  entry::CurrentGetList()->current = found;
  CloseDialog();
  return kCommandDone;
}

}  // namespace app
