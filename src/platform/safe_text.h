// Text from files anybody may have written, made safe to put on a terminal.
// A message quotes names, cells and lines of the files it is about, and a
// terminal takes control characters in what a program writes to it (ESC
// and its sequences, C1 controls, BEL ...) as commands: a crafted file could
// retitle the window, move the cursor over earlier lines, or worse.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` with every control character (C0, DEL, and the C1 controls of
// UTF-8) and every byte that is not part of UTF-8 text written as \xHH; the
// rest, UTF-8 text, as it is.
std::string SafeForTerminal(std::string_view text);

}  // namespace platform
