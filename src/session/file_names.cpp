// The program's file names (see file_names.h).
#include "session/file_names.h"

#include "platform/file_names.h"
#include "session/session_state.h"

namespace session {

void DeriveFileNames(const char* promptArgument, const char* formArgument) {
  gSession.promptFileName = platform::AddDefaultExtension(promptArgument, ".pro");
  gSession.indexFileName = platform::ReplaceExtension(promptArgument, ".ndx");
  // Without a form argument, the form name comes from the prompt argument, as the index name does.
  if (formArgument != nullptr)
    gSession.formFileName = platform::AddDefaultExtension(formArgument, ".frm");
  else
    gSession.formFileName = platform::ReplaceExtension(promptArgument, ".frm");
}

std::string ShownName(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  // No room for dots and a character; below 3, the unsigned room - 3 would wrap.
  if (room <= 3) return name.substr(name.size() - room);
  // With room 10, "/data/tax.pro" keeps its last 7 characters: "...tax.pro".
  return "..." + name.substr(name.size() - (room - 3));
}

}  // namespace session
