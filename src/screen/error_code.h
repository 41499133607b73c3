// The process-wide error word shared by the data-entry and menu engines: an
// operation of theirs that fails sets it to a code that says why. It is kept
// here and changed only through SetErrorCode.
#pragma once

#include <cstdint>

namespace screen {

// The code the last failing operation set (0 at start, or where one cleared it).
uint16_t ErrorCode();

// Sets the code: an engine's operation that fails, or one that clears it.
void SetErrorCode(uint16_t code);

}  // namespace screen
