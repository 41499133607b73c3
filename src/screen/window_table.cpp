// The window table: opening, closing, hiding, showing, selecting and moving
// windows, freezing updates, cursor synchronisation, and the start-up and
// shut-down of the screen layer.
#include "screen/window_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "screen/screen_state.h"

namespace screen {

namespace {

// Keeps a table of window slots, a stacking order and one current window, and turns changes to
// them into screen updates. Opening builds a record with its own cell buffer, stores it in a free
// slot and makes it current. The other operations alter the composed screen image first and flush
// the affected area afterwards, so the screen receives finished cells. SyncCursor usually comes
// last, since it places the hardware cursor from the current window's record. Hiding leaves the
// buffer and the stacking position intact, which is what lets moving be a hide, a change of
// coordinates and a show.
constexpr int kHiddenCursorRow = 25;
constexpr int kHiddenCursorCol = 81;

// Corners are inclusive, and a border (b = 1) must leave at least one interior cell each way: with
// top 5 the bottom must be 7 or more, leaving row 6 inside.
bool ValidRectangle(int top, int left, int bottom, int right, int b) {
  return bottom >= top + 2 * b && right >= left + 2 * b && right <= kScreenCols - 1 &&
         bottom <= kScreenRows - 1 && top >= 0 && left >= 0;
}

void HideHardwareCursor() {
  SetHardwareCursor(kHiddenCursorRow, kHiddenCursorCol);
}

void FillBuffer(WindowRecord& w, uint8_t attr) {
  Cell fill{w.fillChar, attr};
  std::fill(w.buffer.get(), w.buffer.get() + static_cast<long>(w.rows) * w.cols, fill);
}

}  // namespace

// A non-null result only means the id is in range; callers that need a live window test WIN_OPEN
// as well.
WindowRecord* Window(WindowId id) {
  if (id < 0 || id >= kWindowSlots) return nullptr;
  return &State().windows[id];
}

bool IsWindowOpen(WindowId id) {
  const WindowRecord* w = Window(id);
  return w && (w->flags & WIN_OPEN);
}

WindowId CurrentWindow() {
  return State().current;
}
int OpenWindowCount() {
  return State().openCount;
}
int ScreenCursorRow() {
  return State().cursorRow;
}
int ScreenCursorCol() {
  return State().cursorCol;
}
int StackDepth() {
  return State().stackDepth;
}
WindowId StackEntry(int index) {
  const ScreenState& s = State();
  return (index >= 0 && index < s.stackDepth) ? s.stack[index] : -1;
}

int WindowInteriorRows(WindowId id) {
  return IsWindowOpen(id) ? InteriorRows(*Window(id)) : -1;
}
int WindowInteriorCols(WindowId id) {
  return IsWindowOpen(id) ? InteriorCols(*Window(id)) : -1;
}

WindowId OpenWindowEx(int top, int left, int bottom, int right, const char* title, uint16_t flags,
                      int minRows, int minCols, int scheme, uint8_t fillChar) {
  ScreenState& s = State();
  // The screen is captured before the first window draws over it.
  if (s.openCount == 0) CaptureScreen();

  int b = (flags & WIN_BORDER) ? 1 : 0;
  if (!ValidRectangle(top, left, bottom, right, b)) return -1;
  WindowId id = -1;
  // The lowest free slot wins, so the id of a closed window is handed out again.
  for (int i = 1; i < kWindowSlots; ++i) {
    if (!(s.windows[i].flags & WIN_OPEN)) {
      id = static_cast<WindowId>(i);
      break;
    }
  }
  if (id < 0) return -1;  // all 50 windows in use
  if (scheme == -1) scheme = id % kSchemeCount;

  // The record is built in a local, so a failed allocation below returns with the slot still free
  // and the current window unchanged.
  WindowRecord w;
  w.flags = static_cast<uint16_t>(flags & ~WIN_OPEN);
  w.top = static_cast<int16_t>(top);
  w.left = static_cast<int16_t>(left);
  w.bottom = static_cast<int16_t>(bottom);
  w.right = static_cast<int16_t>(right);
  int vh = bottom - top + 1 - 2 * b;
  int vw = right - left + 1 - 2 * b;
  // The buffer is never smaller than the interior: a bordered window on rows 5 to 10 has vh = 4,
  // so minRows 0 gives 4 rows and minRows 20 gives 20, seen four at a time.
  w.rows = static_cast<int16_t>(std::clamp(minRows, vh, 0x7FFF));
  w.cols = static_cast<int16_t>(std::clamp(minCols, vw, 0x7FFF));
  w.leftMargin = 0;
  w.rightMargin = static_cast<int16_t>(w.cols - 1);
  const ColorScheme& row = ActiveScheme(scheme);
  w.borderAttr = row.border;
  w.fillAttr = row.fill;
  w.textAttr = row.text;
  w.fieldAttr = row.field;
  w.editAttr = row.edit;
  w.titleAttr = row.title;
  w.fillChar = fillChar;

  w.buffer.reset(new (std::nothrow) Cell[static_cast<size_t>(w.rows) * w.cols]());
  if (!w.buffer) return -1;
  if (title && title[0]) {
    size_t n = std::strlen(title);
    w.title.reset(new (std::nothrow) char[n + 1]);
    if (!w.title) return -1;  // the buffer goes with w
    std::memcpy(w.title.get(), title, n + 1);
  }

  w.flags |= WIN_OPEN;
  FillBuffer(w, static_cast<uint8_t>(w.fillAttr));
  // The record must be in its slot before the drawing calls, which find it by id. The new window
  // becomes current even when it is opened hidden.
  s.windows[id] = std::move(w);
  s.current = id;

  if (s.windows[id].flags & WIN_VISIBLE) {
    DrawWindowBorder(id);
    ComposeWindow(id);
    StackToTop(id);
    FlushWindow(id);
    SyncCursor(id);
  }
  ++s.openCount;
  return id;
}

WindowId OpenWindow(int top, int left, int bottom, int right, const char* title, uint16_t flags,
                    int minRows, int minCols) {
  return OpenWindowEx(top, left, bottom, right, title, flags, minRows, minCols, -1, ' ');
}

WindowId OpenSimpleWindow(int top, int left, int bottom, int right, const char* title) {
  return OpenWindow(top, left, bottom, right, title, kDefaultWindowFlags, 0, 0);
}

// Takes the window off the screen image, then out of the stack, then flushes. If it was current
// and others remain in the stack, the topmost of those is selected; otherwise the current window
// keeps its role and only the cursor is synchronised.
int CloseWindow(WindowId id) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  w.flags &= static_cast<uint16_t>(~WIN_OPEN);
  if (w.flags & WIN_VISIBLE) {
    RestoreUnder(id);
    if (s.stackDepth > 1) {
      RecomposeAllBut(id);
      StackRemove(id);
      FlushWindowDown(id);
      if (id == s.current) {
        SelectWindow(s.stack[s.stackDepth - 1]);
      } else {
        SyncCursor(s.current);
      }
    } else {
      StackRemove(id);
      FlushWindow(id);
    }
  } else {
    StackRemove(id);
  }
  --s.openCount;
  // The record is cleared last because the calls above still work from the id; assigning an empty
  // one frees the buffer and title.
  s.windows[id] = WindowRecord{};
  return 0;
}

// The window stays in the stacking order, so ShowWindow can bring it back at the same depth.
// Hiding a hidden window succeeds without drawing.
int HideWindow(WindowId id) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  if (!(w.flags & WIN_VISIBLE)) return 0;
  w.flags &= static_cast<uint16_t>(~WIN_VISIBLE);
  RestoreUnder(id);
  if (s.stackDepth > 1) RecomposeAllBut(id);
  if (id == s.current) HideHardwareCursor();
  RecomposeAll();
  FlushWindowDown(id);
  return 0;
}

int ShowWindow(WindowId id) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  if (w.flags & WIN_VISIBLE) return 0;
  w.flags |= WIN_VISIBLE;
  // The cursor may have moved while the window was hidden: bring the view to
  // it before the window reappears.
  ViewFollow(w);
  // A window already in the stack returns at its old depth, so everything is recomposed in order;
  // one that was never shown is drawn on top. Neither case changes which window is current.
  if (StackIndex(id) >= 0) {
    RecomposeAll();
  } else {
    DrawWindowBorder(id);
    ComposeWindow(id);
    StackToTop(id);
  }
  FlushWindow(id);
  SyncCursor(s.current);
  return 0;
}

// Returns the previously current id, so a caller can select it again later, or -1 when id is not
// open.
WindowId SelectWindow(WindowId id) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  WindowId previous = s.current;
  WindowRecord& w = s.windows[id];
  if ((w.flags & WIN_VISIBLE) && id != s.current) {
    RestoreUnder(id);
    RecomposeAllBut(id);
    DrawWindowBorder(id);
    ComposeWindow(id);
    StackToTop(id);
    FlushWindow(id);
    // This has to precede SyncCursor, which reads the current window to place the hardware cursor.
    s.current = id;
    SyncCursor(id);
  } else {
    // A hidden or already current window is not redrawn. It moves to the top only if it is in the
    // stack, so one that was never shown stays out.
    s.current = id;
    if (StackIndex(id) >= 0) StackToTop(id);
  }
  s.cursorRow = w.cursorRow;
  s.cursorCol = w.cursorCol;
  return previous;
}

// Returns -1 for a window that is closed or hidden and -2 for a bad rectangle; both are checked
// before anything changes on the screen.
int MoveWindow(WindowId id, int top, int left, int bottom, int right) {
  if (!IsWindowOpen(id)) return -1;
  WindowRecord& w = State().windows[id];
  if (!(w.flags & WIN_VISIBLE)) return -1;
  int b = BorderWidth(w);
  if (!ValidRectangle(top, left, bottom, right, b)) return -2;
  // Hiding must come while the record still holds the old rectangle, since that is the area to
  // restore.
  HideWindow(id);
  // The rectangle shrinks to what the buffer can fill: with 4 rows, a border, top 2 and bottom 12,
  // the bottom becomes 2 + 4 + 2 - 1 = 7.
  if (bottom - top + 1 - 2 * b >= w.rows) bottom = top + w.rows + 2 * b - 1;
  if (right - left + 1 - 2 * b >= w.cols) right = left + w.cols + 2 * b - 1;
  w.top = static_cast<int16_t>(top);
  w.left = static_cast<int16_t>(left);
  w.bottom = static_cast<int16_t>(bottom);
  w.right = static_cast<int16_t>(right);
  w.viewRow = 0;
  w.viewCol = 0;
  ViewFollow(w);
  ShowWindow(id);
  return 0;
}

void FreezeScreen() {
  State().frozen = true;
}

void ThawScreen() {
  ScreenState& s = State();
  // The flag is cleared first because SyncCursor returns early while it is set.
  s.frozen = false;
  WindowId id = s.current;
  if (!IsWindowOpen(id) || !IsVisible(s.windows[id])) return;
  RecomposeAllBut(id);
  ViewFollow(s.windows[id]);
  DrawWindowBorder(id);
  ComposeWindow(id);
  FlushWindow(id);
  SyncCursor(id);
}

// The view that follows its cursor is that of id, but the hardware cursor is placed from the
// current window, which may be another one. While frozen or hidden, only the cursor normalisation
// takes place.
void SyncCursor(WindowId id) {
  if (!IsWindowOpen(id)) return;
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  NormaliseCursor(w);
  if (s.frozen || !(w.flags & WIN_VISIBLE)) return;
  if (ViewFollow(w)) {
    RecomposeAll();
    FlushWindow(id);
  }
  const WindowRecord* c = Window(s.current);
  if (c && (c->flags & WIN_OPEN) && (c->flags & WIN_CURSOR)) {
    int b = BorderWidth(*c);
    // Buffer position to screen position: cursor row 3, view row 1, top 5 and a border give 3 - 1
    // + 5 + 1 = 8.
    SetHardwareCursor(c->cursorRow - c->viewRow + c->top + b,
                      c->cursorCol - c->viewCol + c->left + b);
  } else {
    HideHardwareCursor();
  }
}

void ShowCursor(int on) {
  ScreenState& s = State();
  if (on <= 0) {
    HideHardwareCursor();
  } else if (s.openCount > 0) {
    SyncCursor(s.current);
  } else {
    SetHardwareCursor(s.cursorRow, s.cursorCol);
  }
}

// A nonzero capture leaves the screen contents and the recorded cursor alone.
void InitScreen(int capture) {
  DetectVideo();
  if (capture) {
    CaptureScreen();
    return;
  }
  ScreenState& s = State();
  BiosScrollUp(0, 0, kScreenRows - 1, kScreenCols, 0, kScreenAttr);
  s.cursorRow = 0;
  s.cursorCol = 0;
  SetHardwareCursor(0, 0);
}

void ShutdownScreen(int closeAll) {
  ScreenState& s = State();
  if (closeAll == 1) {
    WindowId order[kMaxWindows];
    int depth = s.stackDepth;
    // CloseWindow edits the stack as it goes, so the loop walks a copy, topmost window first.
    std::copy(s.stack, s.stack + depth, order);
    for (int i = depth - 1; i >= 0; --i) CloseWindow(order[i]);
    // Windows never shown are not in the stacking order; closing them changes
    // nothing on the screen and frees their buffers.
    for (int i = 1; i < kWindowSlots; ++i) CloseWindow(static_cast<WindowId>(i));
  }
  ShowCursor(1);
  SetHardwareCursor(23, 0);
}

}  // namespace screen
