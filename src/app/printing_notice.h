// What the user sees while a print job keeps the program waiting (a printer
// command that is slow, stuck or never ends): after a moment the dialog
// window says it is printing, and Esc cancels the job. Other keys typed
// meanwhile are kept for after the job.
#pragma once

namespace app {

// Waits shorter than this show nothing.
constexpr long kPrintingNoticeAfterMs = 500;
constexpr const char* kPrintingText = "Printing ...  Press Esc to cancel";

// Installs the platform printer's wait hook (once, at start-up).
void InstallPrintingNotice();

// The hook itself: true (cancel) when Esc was pressed; -1 takes the notice
// down.
bool PrintingWait(long waitedMs);

}  // namespace app
