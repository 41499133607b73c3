// The codes ncurses gave the keys of the terminal's description that it
// knows only by name (kLFT5, kcbt2 ...). Asking keyname() about every code
// above KEY_MAX costs milliseconds at start-up; the codes that can have such
// a name are the ones the description's own extended strings are bound to.
#include <algorithm>

#include "platform/terminal.h"

// Last: its capability macros (lines, columns ...) would clash with names
// in the headers above.
#include <term.h>

namespace platform::detail {

bool ExtendedStringKeyCodes(int first, int last, std::vector<int>& codes) {
  codes.clear();
  const TERMTYPE* type = reinterpret_cast<const TERMTYPE*>(cur_term);
  if (type == nullptr) return false;
  const int start = type->num_Strings - type->ext_Strings;
  if (start < 0) return false;
  for (int i = start; i < type->num_Strings; ++i) {
    const char* value = type->Strings[i];
    if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') continue;
    const int code = key_defined(value);
    // The string is a prefix of a longer key: its own code cannot be read
    // back this way.
    if (code < 0) return false;
    if (code >= first && code <= last) codes.push_back(code);
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return true;
}

}  // namespace platform::detail
