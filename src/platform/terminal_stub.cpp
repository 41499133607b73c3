// Placeholder until the terminal backend lands.
#include "platform/state.h"
namespace platform::detail {
bool TerminalStart(bool& colour, std::string& error) {
  error = "the terminal backend is not built yet";
  return false;
}
void TerminalStop() {}
void TerminalPresent() {}
bool TerminalWaitKey(int) {
  return false;
}
Keystroke TerminalTakeKey() {
  return {};
}
void TerminalBell() {}
}  // namespace platform::detail
