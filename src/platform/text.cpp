// Text edits of fixed buffers (see text.h).
#include "platform/text.h"

#include <cstring>

namespace platform {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToUpper(a[i]) != ToUpper(b[i])) return false;
  }
  return true;
}

// Only the blank character is dropped; tabs and line ends stay. A null pointer comes back
// unchanged.
char* TrimRight(char* text) {
  if (text == nullptr) return text;
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') --n;
  text[n] = '\0';
  return text;
}

// The final zero does the cutting: with n = 4, "abcdef" skips the loop and becomes "abcd".
void PadToWidth(char* text, int n) {
  if (n < 0) n = 0;
  const size_t length = std::strlen(text);
  for (size_t i = length; i < static_cast<size_t>(n); ++i) text[i] = ' ';
  text[n] = '\0';
}

}  // namespace platform
