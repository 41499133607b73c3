// Asking for the name of a file to read or to write (see ask_file_name.h).
#include "app/ask_file_name.h"

#include <cstring>
#include <string>

#include "dialogs/dialogs.h"
#include "platform/pc.h"
#include "responses/response_file.h"
#include "screen/keyboard.h"

namespace app {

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
  dialogs::DialogScope dialog;
  for (;;) {
    if (dialogs::AskText(question, name, kNamePicture) == screen::kKeyEsc) return false;
    TrimBlanks(name);
    platform::DosFile file;
    if (file.OpenRead(name, platform::DosMode::Binary)) return true;
    // Only what is missing "doesn't exist": a directory or a file of another
    // user's is there, and the notice says why it cannot be read.
    const std::string notice =
        platform::DosNameExists(name)
            ? std::string("The file ") + name + " cannot be read: " + file.Error()
            : std::string("The file ") + name + " doesn't exist";
    dialogs::ShowNotice(notice.c_str());
  }
}

bool AskNewFileName(const char* question, char* name, NameCheck refuse) {
  dialogs::DialogScope dialog;
  for (;;) {
    if (dialogs::AskText(question, name, kNamePicture) == screen::kKeyEsc) return false;
    TrimBlanks(name);
    if (refuse) {
      const std::string why = refuse(name);
      if (!why.empty()) {
        dialogs::ShowNotice(why.c_str());
        continue;
      }
    }
    // A file that exists but cannot be read would still be replaced: it
    // gets the question too.
    if (!responses::FileExists(name) && !platform::DosFileExists(name)) return true;
    screen::Beep();
    const std::string replace =
        std::string("The file ") + name + " already exists.  Okay to delete it? ";
    if (dialogs::AskDefaultNo(replace.c_str())) return true;
  }
}

}  // namespace app
