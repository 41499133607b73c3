// The two questions for a file name, shared by the response commands and the
// Form files command: one for a file that must exist, one for a file that
// may be written (asking before an existing one is replaced).
#pragma once

#include <string>

namespace app {

constexpr int kAskedNameRoom = 13;  // twelve characters and a zero

// Both ask in the dialog window until the answer will do or the user
// cancels (Esc or an empty answer). `name` has room for kAskedNameRoom
// bytes and receives the name typed, its leading and trailing blanks
// removed. True when a name was chosen.
bool AskExistingFileName(const char* question, char* name);
// `refuse`, when given, says why a name may not be written (a notice, and
// the question again) or gives "" for a name that will do.
using NameCheck = std::string (*)(const char* name);
bool AskNewFileName(const char* question, char* name, NameCheck refuse = nullptr);

}  // namespace app
