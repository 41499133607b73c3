// The program's file names (see file_names.h).
#include "app/file_names.h"

#include "app/shell_state.h"
#include "platform/file_names.h"

namespace app {

// With "taxes.pro" alone the index is "taxes.ndx" and the form "taxes.frm"; a form argument
// changes only the last.
void DeriveFileNames(const char* promptArgument, const char* formArgument) {
  gShell.promptFileName = platform::AddDefaultExtension(promptArgument, ".pro");
  gShell.indexFileName = platform::ReplaceExtension(promptArgument, ".ndx");
  if (formArgument != nullptr)
    gShell.formFileName = platform::AddDefaultExtension(formArgument, ".frm");
  else
    gShell.formFileName = platform::ReplaceExtension(promptArgument, ".frm");
}

std::string ShownName(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  // No column is left for a character after the dots, so the bare end is shown.
  if (room <= 3) return name.substr(name.size() - room);
  // "ANSWERS.NDX" in 8 columns becomes "...S.NDX".
  return "..." + name.substr(name.size() - (room - 3));
}

}  // namespace app
