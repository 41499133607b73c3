// The fatal-error exit (see fatal_error.h).
#include "screen/fatal_error.h"

#include <string>

#include "platform/pc.h"

namespace screen {

void FatalError(const char* message) {
  std::string text = "\nTERMINAL ERROR: ";
  text += message ? message : "";
  text += "\n";
  platform::StdoutWrite(text);
  platform::ProcessExit(1);
}

}  // namespace screen
