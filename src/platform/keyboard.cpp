// The BIOS keyboard service: keys come from the key script first, then (in
// the terminal backend) from the terminal. Snapshots asked for in the script
// are taken when the program next waits for a key; every key given is
// written to the record file, in the script notation, so a session replays.
#include "platform/keycodes.h"
#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

using detail::State;

namespace {

// Takes the snapshots due before the next key of the script.
void RunDueSnapshots() {
  detail::PlatformState& s = State();
  while (s.scriptPos < s.script.size() && s.script[s.scriptPos].kind == ScriptItem::Snap) {
    ++s.scriptPos;
    WriteSnapshot();
  }
}

bool ScriptKeyPending() {
  const detail::PlatformState& s = State();
  for (size_t i = s.scriptPos; i < s.script.size(); ++i)
    if (s.script[i].kind == ScriptItem::Key) return true;
  return false;
}

void Record(uint16_t keyCode) {
  detail::PlatformState& s = State();
  if (!s.record) return;
  const std::string text = KeyNotation(keyCode);
  std::fputs(text.c_str(), s.record);
  s.recordColumn += static_cast<int>(text.size());
  // Line ends are ignored by the parser, so they only keep the file readable.
  if (keyCode == 13 || s.recordColumn >= 72) {
    std::fputc('\n', s.record);
    s.recordColumn = 0;
  }
  std::fflush(s.record);
}

// Once the first frame is out (or, in a script, before its first key).
void RunAfterFirstFrame() {
  detail::PlatformState& s = State();
  if (s.afterFirstFrame == nullptr) return;
  void (*task)() = s.afterFirstFrame;
  s.afterFirstFrame = nullptr;
  task();
}

}  // namespace

void AfterFirstFrame(void (*task)()) {
  State().afterFirstFrame = task;
}

void SetKeyScript(std::vector<ScriptItem> items) {
  State().script = std::move(items);
  State().scriptPos = 0;
}

Keystroke BiosReadKey() {
  detail::PlatformState& s = State();
  if (!s.kept.empty()) {
    // Recorded when it was first read.
    const Keystroke k = s.kept.front();
    s.kept.erase(s.kept.begin());
    return k;
  }
  RunDueSnapshots();
  if (s.scriptPos < s.script.size()) {
    RunAfterFirstFrame();
    const uint16_t code = s.script[s.scriptPos++].keyCode;
    Record(code);
    return KeystrokeFor(code);
  }
  if (!s.terminal) ProcessExit(3);
  detail::TerminalPresent();
  RunAfterFirstFrame();
  if (!detail::TerminalWaitKey(-1)) ProcessExit(3);  // the terminal is gone
  const Keystroke k = detail::TerminalTakeKey();
  Record(KeyCodeOf(k));
  return k;
}

void BiosKeepKey(Keystroke key) {
  State().kept.push_back(key);
}

bool BiosKeyWaiting() {
  if (!State().kept.empty() || ScriptKeyPending()) return true;
  if (!State().terminal) return false;
  detail::TerminalPresent();
  RunAfterFirstFrame();
  return detail::TerminalWaitKey(0);
}

bool WaitForKeystroke(int timeoutMs) {
  if (!State().kept.empty() || ScriptKeyPending()) return true;
  if (!State().terminal) {
    // Nothing will ever come: a wait in headless mode ends the run, as the
    // read would, rather than letting a key loop spin.
    RunDueSnapshots();
    ProcessExit(3);
  }
  detail::TerminalPresent();
  RunAfterFirstFrame();
  return detail::TerminalWaitKey(timeoutMs);
}

}  // namespace platform
