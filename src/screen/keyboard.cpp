// The key reader: pushed keys before BIOS keys, the key filter, the help and
// window-move hot keys, the hooks and the beep.
#include "screen/keyboard.h"

#include <utility>

#include "screen/screen_state.h"
#include "screen/window_move.h"
#include "screen/window_output.h"

namespace screen {

namespace {

// How long the reader sleeps between calls of the idle hook.
constexpr int kIdleWaitMs = 50;

void WaitWithIdleHook() {
  ScreenState& s = State();
  while (!KeyReady()) {
    if (!s.idleHook) return;  // uninstalled by the hook itself: block in the BIOS read
    s.idleHook();
    if (!KeyReady()) platform::WaitForKeystroke(kIdleWaitMs);
  }
}

// Help opens, selects and closes windows of its own. Afterwards the window
// that was current is current again with its cursor where it was, so the
// cursor stands on the same screen cell; with no window open, the screen
// cursor is put back. (The screen cursor alone is not enough: a window's
// cursor moved by SetWindowCursor leaves it behind.)
void RunHelpHook() {
  ScreenState& s = State();
  const WindowId window = s.current;
  const bool inWindow = s.openCount > 0 && IsWindowOpen(window);
  const int row = inWindow ? s.windows[window].cursorRow : s.cursorRow;
  const int col = inWindow ? s.windows[window].cursorCol : s.cursorCol;
  s.helpActive = 1;
  s.helpHook();
  s.helpActive = 0;
  if (inWindow ? !IsWindowOpen(window) : s.openCount > 0) return;
  s.current = window;
  SetCursor(row, col);
}

}  // namespace

int KeyReady() {
  if (State().queueCount > 0) return 1;
  return BiosKeyWaiting() ? 1 : 0;
}

int PushKey(KeyCode key) {
  ScreenState& s = State();
  if (s.queueCount >= kKeyQueueSize) return -1;
  s.queue[s.queueCount++] = key;
  return 0;
}

KeyCode GetKey() {
  ScreenState& s = State();
  for (;;) {
    if (s.idleHook) WaitWithIdleHook();
    KeyCode key;
    int extended;
    if (s.queueCount > 0) {
      key = s.queue[0];
      for (int i = 1; i < s.queueCount; ++i) s.queue[i - 1] = s.queue[i];
      --s.queueCount;
      extended = (key >> 8) & 1;
    } else {
      // Without an idle hook the BIOS read blocks: the reader never spins.
      platform::Keystroke k = BiosReadKey();
      if (k.ch != 0) {
        key = k.ch;
        extended = 0;
      } else {
        key = k.scan;
        extended = 1;
      }
    }
    s.lastExtended = extended;
    key = extended ? static_cast<KeyCode>((key & 0xFF) | 0x100) : static_cast<KeyCode>(key & 0xFF);

    if (s.keyFilter) {
      key = s.keyFilter(key);
      if (key == 0) continue;
    }
    if (s.helpTopic && s.helpHook && !s.helpActive && key == s.helpKey) {
      RunHelpHook();
      continue;
    }
    if (s.openCount > 0 && !s.moveActive && key == KeyMoveWindow) {
      DragWindow(s.current);
      if (IsWindowOpen(s.current)) {
        SetCursor(s.windows[s.current].cursorRow, s.windows[s.current].cursorCol);
      }
      continue;
    }
    return key;
  }
}

int LastKeyExtended() {
  return State().lastExtended;
}

const char* SetHelpTopic(const char* topic) {
  return std::exchange(State().helpTopic, topic);
}

const char* HelpTopic() {
  return State().helpTopic;
}

HelpHookFn SetHelpHook(HelpHookFn fn) {
  return std::exchange(State().helpHook, fn);
}

IdleHookFn SetIdleHook(IdleHookFn fn) {
  return std::exchange(State().idleHook, fn);
}

KeyFilterFn SetKeyFilter(KeyFilterFn fn) {
  return std::exchange(State().keyFilter, fn);
}

KeyCode SetHelpKey(KeyCode key) {
  return std::exchange(State().helpKey, key);
}

KeyCode HelpKey() {
  return State().helpKey;
}

void Beep() {
  platform::SpeakerTone(100, 100);
}

}  // namespace screen
