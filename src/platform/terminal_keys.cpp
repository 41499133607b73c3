// The keys of the terminal's description, set up once at start: each key
// capability that sends an escape sequence and stands for a PC key becomes
// a sequence the decoder knows before its own forms. The Esc delay (how
// long an Esc waits for the rest of a sequence) is ESCDELAY in
// milliseconds when set, else 25.
#include <cstdlib>
#include <utility>

#include "platform/terminal.h"

namespace platform::detail {

void SetUpKeys(TerminalState& t) {
  t.decoder = KeyDecoder{};
  // Handed over rather than copied: nothing reads them from the
  // description after this.
  t.decoder.SetSequences(std::move(t.ti.keys));
  t.ti.keys.clear();
  const char* delay = std::getenv("ESCDELAY");
  t.escDelayMs = delay && *delay && std::atoi(delay) >= 0 ? std::atoi(delay) : 25;
}

}  // namespace platform::detail
