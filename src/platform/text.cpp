// Text edits of fixed buffers (see text.h).
#include "platform/text.h"

#include <cstring>

namespace platform {

void PadToWidth(char* text, int n) {
  if (n < 0) n = 0;
  const size_t length = std::strlen(text);
  for (size_t i = length; i < static_cast<size_t>(n); ++i) text[i] = ' ';
  text[n] = '\0';
}

}  // namespace platform
