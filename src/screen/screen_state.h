// The process-wide state of the screen layer, shared by its source files
// (not for use outside src/screen/), and the composition helpers of the
// window manager.
#pragma once

#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/window_table.h"

namespace screen {

struct ScreenState {
  VideoSettings video;

  // Window manager.
  WindowRecord windows[kWindowSlots];
  WindowId current = 0;
  int openCount = 0;
  WindowId stack[kMaxWindows] = {};  // bottom first
  int stackDepth = 0;
  Cell screenImage[kScreenRows][kScreenCols] = {};
  Cell background[kScreenRows][kScreenCols] = {};
  int cursorRow = 0;  // the screen cursor
  int cursorCol = 0;
  bool frozen = false;
  bool cursorFollow = true;

  // What video memory shows, as far as the screen layer knows: every cell
  // stored or read through the cell copy is recorded here; the BIOS scroll,
  // which changes video memory behind the copy, makes every cell unknown.
  // The screen image is what the screen must show, which is not always what
  // it shows (the move frame, a thaw that copies only the current window).
  Cell shown[kScreenRows][kScreenCols] = {};
  bool shownKnown[kScreenRows][kScreenCols] = {};

  // Message line.
  WindowId messageWindow = 0;
  int messageRow = 0;
  int messageCol = 0;
  int messageLength = 0;

  // Key reader.
  KeyCode queue[kKeyQueueSize] = {};
  int queueCount = 0;
  int lastExtended = 0;
  const char* helpTopic = nullptr;
  HelpHookFn helpHook = nullptr;
  IdleHookFn idleHook = nullptr;
  KeyFilterFn keyFilter = nullptr;
  KeyCode helpKey = KeyHelp;
  int helpActive = 0;
  int moveActive = 0;
};

ScreenState& State();

inline int BorderWidth(const WindowRecord& w) {
  return (w.flags & WIN_BORDER) ? 1 : 0;
}
inline int InteriorRows(const WindowRecord& w) {
  return w.bottom - w.top + 1 - 2 * BorderWidth(w);
}
inline int InteriorCols(const WindowRecord& w) {
  return w.right - w.left + 1 - 2 * BorderWidth(w);
}
inline bool IsVisible(const WindowRecord& w) {
  return (w.flags & (WIN_OPEN | WIN_VISIBLE)) == (WIN_OPEN | WIN_VISIBLE);
}

// Composition into the screen image and copies to the screen.
void ComposeWindow(WindowId id);
void DrawWindowBorder(WindowId id);
void RecomposeAll();
void RecomposeAllBut(WindowId skip);
void RestoreUnder(WindowId id);
void FlushWindow(WindowId id);      // top row first
void FlushWindowDown(WindowId id);  // bottom row first (a window disappearing)
// True when no visible window above id in the stacking order covers the cell.
bool CellUncovered(WindowId id, int row, int col);
// Keeps the window's cursor inside its view; true when the view moved.
bool ViewFollow(WindowRecord& w);
// Wraps the cursor around the buffer in both directions.
void NormaliseCursor(WindowRecord& w);
// True when the screen is known to show exactly this cell at (row, col).
bool ScreenShows(int row, int col, Cell cell);
// Reads the whole screen into the screen image and the background image.
void CaptureScreen();
// The scroll-marker position for an interior of `visible` cells showing
// `total` cells from `first`.
int IndicatorPosition(int visible, int total, int first);

int StackIndex(WindowId id);  // -1 when not in the stacking order
void StackRemove(WindowId id);
void StackToTop(WindowId id);

}  // namespace screen
