// The process-wide error word shared by the data-entry and menu engines: an
// operation of theirs that fails sets it to a code that says why.
#pragma once

#include <cstdint>

namespace screen {

extern uint16_t ErrorCode;

}  // namespace screen
