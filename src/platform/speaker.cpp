// The PC speaker. The terminal backend rings the terminal's bell for a
// tone; either backend counts the tones, and snapshots show the count.
#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

using detail::State;

void SpeakerTone(int hz, int ms) {
  ++State().beeps;
  if (State().terminal) detail::TerminalBell();
}

int BeepCount() {
  return State().beeps;
}

}  // namespace platform
