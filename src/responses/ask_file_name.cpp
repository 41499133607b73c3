// Asking for the name of a file to read or to write (see ask_file_name.h).
#include "responses/ask_file_name.h"

#include <cstdio>
#include <cstring>

#include "app/dialogs.h"
#include "app/shell_state.h"
#include "platform/pc.h"
#include "responses/response_file.h"
#include "screen/keyboard.h"

namespace responses {

namespace {

constexpr const char* kNamePicture = "xxxxxxxxxxxx";

// A name typed with blanks in front is meant without them.
void TrimBlanks(char* name) {
  size_t len = std::strlen(name);
  while (len > 0 && name[len - 1] == ' ') name[--len] = '\0';
  size_t lead = std::strspn(name, " ");
  if (lead > 0) std::memmove(name, name + lead, len - lead + 1);
}

}  // namespace

bool AskExistingFileName(const char* question, char* name) {
  app::OpenDialog();
  for (;;) {
    if (app::AskText(question, name, kNamePicture) == screen::kKeyEsc) break;
    TrimBlanks(name);
    if (FileExists(name)) {
      app::CloseDialog();
      return true;
    }
    std::snprintf(app::gShell.messageText, app::kScratchRoom, "The file %s doesn't exist", name);
    app::ShowNotice(app::gShell.messageText);
  }
  app::CloseDialog();
  return false;
}

bool AskNewFileName(const char* question, char* name) {
  app::OpenDialog();
  for (;;) {
    if (app::AskText(question, name, kNamePicture) == screen::kKeyEsc) break;
    TrimBlanks(name);
    // A file that exists but cannot be read would still be replaced: it
    // gets the question too.
    if (!FileExists(name) && !platform::DosFileExists(name)) {
      app::CloseDialog();
      return true;
    }
    screen::Beep();
    std::snprintf(app::gShell.messageText, app::kScratchRoom,
                  "The file %s already exists.  Okay to delete it? ", name);
    if (app::AskDefaultNo(app::gShell.messageText)) {
      app::CloseDialog();
      return true;
    }
  }
  app::CloseDialog();
  return false;
}

}  // namespace responses
