// The one session state of the program.
#include "session/session_state.h"

namespace session {

SessionState gSession;

void ResetSessionState() {
  gSession = SessionState{};
}

}  // namespace session
