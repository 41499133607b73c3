// The one instance of the screen layer's state, and its reset for tests.
#include "screen/screen_state.h"

#include <memory>

namespace screen {

namespace {

std::unique_ptr<ScreenState> NewState() {
  auto s = std::make_unique<ScreenState>();
  for (int i = 0; i < kSchemeCount; ++i) s->video.active[i] = kColorSchemes[i];
  return s;
}

std::unique_ptr<ScreenState>& Instance() {
  static std::unique_ptr<ScreenState> state = NewState();
  return state;
}

}  // namespace

ScreenState& State() {
  return *Instance();
}

void ResetScreenState() {
  Instance() = NewState();
}

}  // namespace screen
