// The Goto command.
#include "app/goto_command.h"

#include <cstring>

#include "app/data_entry_screen.h"
#include "dialogs/dialogs.h"
#include "entry/get_field.h"
#include "prompts/field_name.h"
#include "prompts/prompt_record.h"
#include "session/answer_fields.h"

namespace app {

int GotoCommand() {
  dialogs::DialogScope dialog;
  entry::GetField* found = nullptr;
  for (;;) {
    char name[4] = "   ";
    // "X99": any character (upper-cased) and two digits.
    if (dialogs::AskText("Enter field to go to ", name, "X99") == dialogs::kDialogEsc) {
      return kCommandCancelled;
    }
    // A letter alone names the first field of its letter.
    if (name[1] == ' ') std::strcpy(name + 1, "1");
    int letter = -1;
    int number = -1;
    prompts::ScanFieldName(name, letter, number);
    prompts::PromptRecord* prompt =
        letter >= 0 && number >= 0 ? prompts::FindField(letter, number) : nullptr;
    if (entry::GetField* field = session::FieldOfPrompt(prompt))
      found = FindActivePrompt(field, +1);
    if (found != nullptr) break;
    dialogs::ShowNotice("Invalid field number");
  }
  entry::CurrentGetList()->current = found;
  return kCommandDone;
}

}  // namespace app
