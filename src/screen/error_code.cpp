// The process-wide error word of the data-entry and menu engines.
#include "screen/error_code.h"

namespace screen {
namespace {

uint16_t gErrorCode = 0;

}  // namespace

uint16_t ErrorCode() {
  return gErrorCode;
}

void SetErrorCode(uint16_t code) {
  gErrorCode = code;
}

}  // namespace screen
