// The state of every subsystem a session uses, reset at once: for the tests
// and benchmarks that run sessions again and again in one process.
#pragma once

namespace session {

// Screen and windows, editors, help, prompts, forms, the response index,
// the session state and the print jobs back to their state before the
// program started.
void ResetSessionSubsystems();

}  // namespace session
