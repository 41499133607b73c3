// The process-wide error word of the data-entry and menu engines.
#include "screen/error_code.h"

namespace screen {

uint16_t ErrorCode = 0;

}  // namespace screen
