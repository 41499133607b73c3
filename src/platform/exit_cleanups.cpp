// Work done on every way out of the program, whichever it is: StopPlatform
// (Quit, ProcessExit, a return from main) and the handlers of the signals
// that end the program. The list is a fixed array written before any signal
// can read it, so a handler never sees it half-built.
#include <signal.h>

#include "platform/state.h"

namespace platform::detail {
namespace {

constexpr int kMaxExitCleanups = 8;
ExitCleanup cleanups[kMaxExitCleanups] = {};
volatile sig_atomic_t cleanupCount = 0;

}  // namespace

bool AddExitCleanup(ExitCleanup cleanup) {
  for (int i = 0; i < cleanupCount; ++i)
    if (cleanups[i] == cleanup) return true;
  if (cleanup == nullptr || cleanupCount >= kMaxExitCleanups) return false;
  cleanups[cleanupCount] = cleanup;
  cleanupCount = cleanupCount + 1;  // only now can a handler see it
  return true;
}

void RunExitCleanups() {
  for (int i = 0; i < cleanupCount; ++i) cleanups[i]();
}

}  // namespace platform::detail
