// The screen library's way out when it cannot go on: no window for the
// screen the program needs, no memory for a field, an invalid video mode.
#pragma once

namespace screen {

// Writes "\nTERMINAL ERROR: <message>\n" to standard output and ends the
// process with status 1, leaving the screen as it is.
[[noreturn]] void FatalError(const char* message);

}  // namespace screen
