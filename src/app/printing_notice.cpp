// The printing notice and its Esc (see printing_notice.h).
#include "app/printing_notice.h"

#include <vector>

#include "dialogs/dialogs.h"
#include "platform/keycodes.h"
#include "platform/pc.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"

namespace app {

namespace {

bool gShown = false;
// As many keys as the program's own key queue holds.
constexpr size_t kTypedDuringPrint = 99;

}  // namespace

bool PrintingWait(long waitedMs) {
  if (waitedMs < 0) {
    if (gShown) dialogs::CloseDialog();
    gShown = false;
    return false;
  }
  if (waitedMs < kPrintingNoticeAfterMs) return false;
  if (!gShown) {
    gShown = true;
    if (dialogs::OpenDialog() >= 0) {
      screen::ClearCurrent();
      screen::WriteAt(0, 1, kPrintingText);
    }
  }
  // Straight from the BIOS: the key reader's hot keys (help, window move)
  // have no business inside a print job. What is typed stays in the BIOS's
  // type-ahead, behind the keys the program pushes itself when the job is
  // over (the menus close with pushed keys), and in its order.
  std::vector<platform::Keystroke> typed;
  bool cancel = false;
  while (!cancel && platform::BiosKeyWaiting()) {
    const platform::Keystroke key = platform::BiosReadKey();
    if (platform::KeyCodeOf(key) == screen::kKeyEsc) {
      cancel = true;
    } else if (typed.size() < kTypedDuringPrint) {
      typed.push_back(key);
    } else {
      screen::Beep();
    }
  }
  for (const platform::Keystroke& key : typed) platform::BiosKeepKey(key);
  if (cancel) return true;
  // With no key kept for after the job, the next key the program wants is
  // one that may never come: a headless run whose script is used up ends
  // here with the status of a key wait, rather than waiting for a command
  // that may never end.
  if (screen::KeyReady() == 0) platform::WaitForKeystroke(0);
  return false;
}

void InstallPrintingNotice() {
  platform::SetPrinterWaitHook(PrintingWait);
}

}  // namespace app
