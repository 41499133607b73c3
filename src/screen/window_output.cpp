// Window output: characters (with the optional control characters), the
// cursor, strings, clearing, recolouring runs of cells and line-drawing boxes.
// Output goes into a window's buffer first and reaches the screen through the
// screen image; with no window open it goes straight to the screen.
#include "screen/window_output.h"

#include <algorithm>
#include <cstring>

#include "screen/keyboard.h"
#include "screen/screen_state.h"

namespace screen {

namespace {

// Holds the hardware cursor where it is while a run of characters is
// written one by one; it follows the current window again at the end of the
// scope.
class CursorHeld {
 public:
  // PutWindowChar and SetAttrRun test this flag before they synchronise the cursor. The destructor
  // sets it to true whatever it was before, so these scopes should not be nested.
  CursorHeld() { State().cursorFollow = false; }
  ~CursorHeld() { State().cursorFollow = true; }
  // A copy would end the hold as soon as it was destroyed.
  CursorHeld(const CursorHeld&) = delete;
  CursorHeld& operator=(const CursorHeld&) = delete;
};

constexpr int kTabStops[20] = {0,  8,  16, 24,  32,  40,  48,  56,  64,  72,
                               80, 88, 96, 104, 112, 120, 128, 136, 144, 152};

// Without WIN_CONTROL these codes are stored and shown like other characters.
bool IsControl(WindowRecord& w, int ch) {
  if (!(w.flags & WIN_CONTROL)) return false;
  return ch == 9 || ch == 10 || ch == 13 || ch == KeyBackspace || ch == KeyCursorLeft ||
         ch == KeyCursorRight || ch == KeyCursorUp || ch == KeyCursorDown;
}

// The rows overlap as they move up, hence memmove. The freed last row gets the window's fill cell;
// a one-row buffer is simply cleared. The cursor is left to the caller.
void ScrollBufferUp(WindowRecord& w) {
  Cell* buf = w.buffer.get();
  size_t rowCells = static_cast<size_t>(w.cols);
  std::memmove(buf, buf + rowCells, (static_cast<size_t>(w.rows) - 1) * rowCells * 2);
  std::fill(buf + (static_cast<size_t>(w.rows) - 1) * rowCells, buf + w.rows * rowCells,
            Cell{w.fillChar, static_cast<uint8_t>(w.fillAttr)});
}

// Moves the cursor down one line; true when the buffer scrolled.
bool LineFeed(WindowRecord& w) {
  // On the last row the cursor either stays while the text scrolls, or returns to row 0 when the
  // window has no WIN_SCROLL. The column is kept in each case.
  if (w.cursorRow < w.rows - 1) {
    ++w.cursorRow;
  } else if (w.flags & WIN_SCROLL) {
    ScrollBufferUp(w);
    return true;
  } else {
    w.cursorRow = 0;
  }
  return false;
}

// Applies a control character to the cursor; true when a redraw is needed.
bool ControlChar(WindowRecord& w, int ch) {
  bool redraw = false;
  if (ch == 13) {
    // A carriage return also feeds a line, so a 13 followed by a 10 moves down two lines.
    w.cursorCol = 0;
    redraw = LineFeed(w);
  } else if (ch == 10) {
    redraw = LineFeed(w);
  } else if (ch == 9) {
    int next = 8;
    for (int i = 1; i < 20; ++i) {
      // Takes the first stop beyond the cursor: column 5 goes to 8, and 8 goes to 16. The stop may
      // lie past the buffer; in 80 columns, 75 goes to 80, and the next stored character wraps to
      // column 0 of the next row.
      if (kTabStops[i] > w.cursorCol) {
        next = kTabStops[i];
        break;
      }
    }
    w.cursorCol = static_cast<int16_t>(next);
  } else if (ch == KeyBackspace || ch == KeyCursorLeft) {
    // Moves without erasing. From column 0 this gives -1, which NormaliseCursor turns into the
    // last column of the row above before the next character is stored.
    --w.cursorCol;
  } else if (ch == KeyCursorRight) {
    ++w.cursorCol;
  } else if (ch == KeyCursorUp) {
    --w.cursorRow;
  } else if (ch == KeyCursorDown) {
    ++w.cursorRow;
  }
  if (ViewFollow(w)) redraw = true;
  return redraw;
}

uint8_t CurrentTextAttr() {
  const ScreenState& s = State();
  if (s.openCount > 0 && IsWindowOpen(s.current)) {
    return static_cast<uint8_t>(s.windows[s.current].textAttr);
  }
  return kNoWindowTextAttr;
}

// With no window open: one cell at the screen cursor, which then advances.
void PutScreenChar(int ch, int attr) {
  ScreenState& s = State();
  // SetCursor accepts positions off the screen, such as the one that hides the cursor, so each
  // coordinate is checked here and goes to 0 if it is out of range.
  if (s.cursorRow < 0 || s.cursorRow >= kScreenRows) s.cursorRow = 0;
  if (s.cursorCol < 0 || s.cursorCol >= kScreenCols) s.cursorCol = 0;
  Cell cell{static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)};
  WriteScreenCells(s.cursorRow, s.cursorCol, &cell, 1);
  if (++s.cursorCol >= kScreenCols) {
    s.cursorCol = 0;
    // Past the last row, output continues at the top; the screen is not scrolled.
    if (++s.cursorRow >= kScreenRows) s.cursorRow = 0;
  }
  SetHardwareCursor(s.cursorRow, s.cursorCol);
}

// WindowPutChar, with the view following the cursor or held where it is.
int PutWindowChar(WindowId id, int ch, int attr, bool followView) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  bool redraw = false;
  if (IsControl(w, ch)) {
    redraw = ControlChar(w, ch);
  } else {
    // A cursor placed outside the buffer (a tab past the last column, a
    // cursor moved without synchronisation) wraps before the cell is stored.
    NormaliseCursor(w);
    Cell cell{static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)};
    // The buffer takes the cell even if the window is hidden, covered or frozen, so a later
    // composition can show it.
    w.buffer[w.cursorRow * w.cols + w.cursorCol] = cell;
    int b = BorderWidth(w);
    int vh = InteriorRows(w);
    int vw = InteriorCols(w);
    bool inView = w.cursorRow >= w.viewRow && w.cursorRow < w.viewRow + vh &&
                  w.cursorCol >= w.viewCol && w.cursorCol < w.viewCol + vw;
    if ((w.flags & WIN_VISIBLE) && !s.frozen && vh > 0 && vw > 0 && inView) {
      int row = w.cursorRow - w.viewRow + w.top + b;
      int col = w.cursorCol - w.viewCol + w.left + b;
      // For a covered cell the image is left alone too, because it holds the cell of the window on
      // top.
      if (CellUncovered(id, row, col)) {
        s.screenImage[row][col] = cell;
        // A cell the screen already shows costs no write (a field redrawn
        // for one typed character changes one cell on the screen).
        if (!ScreenShows(row, col, cell)) WriteScreenCells(row, col, &cell, 1);
      }
    }
    if (w.cursorCol < w.cols - 1) {
      ++w.cursorCol;
    } else {
      w.cursorCol = 0;
      if (w.cursorRow < w.rows - 1) {
        ++w.cursorRow;
      } else if (w.flags & WIN_SCROLL) {
        // After the last cell of a scrolling buffer, the cursor stays on the last row at column 0
        // and the whole view must be redrawn, since its rows have shifted.
        ScrollBufferUp(w);
        redraw = true;
      } else {
        w.cursorRow = 0;
      }
    }
  }
  if (w.flags & WIN_VISIBLE) {
    bool moved = followView && ViewFollow(w);
    if (moved || redraw) {
      // Recomposing the whole stack before the flush keeps higher windows in front, as the flush
      // copies this window's full rectangle from the image.
      RecomposeAll();
      FlushWindow(id);
    }
  }
  // The hardware cursor belongs to the current window, so writing to another window synchronises
  // s.current and not id.
  if ((w.flags & WIN_CURSOR) && s.cursorFollow) SyncCursor(s.current);
  return 0;
}

}  // namespace

int WindowPutChar(WindowId id, int ch, int attr) {
  return PutWindowChar(id, ch, attr, true);
}

// With a window open, the screen layer's cursor mirrors the window's buffer position after each
// character. DrawBox relies on this when it sets the cursor at its end.
void PutChar(int ch, int attr) {
  ScreenState& s = State();
  if (s.openCount == 0) {
    PutScreenChar(ch, attr);
    return;
  }
  WindowPutChar(s.current, ch & 0xFF, attr);
  if (IsWindowOpen(s.current)) {
    s.cursorRow = s.windows[s.current].cursorRow;
    s.cursorCol = s.windows[s.current].cursorCol;
  }
}

// The position is stored without a range check. NormaliseCursor or PutScreenChar brings it into
// range when a character is written.
void SetCursor(int row, int col) {
  ScreenState& s = State();
  s.cursorRow = row;
  s.cursorCol = col;
  if (s.openCount > 0) {
    if (!IsWindowOpen(s.current)) return;
    WindowRecord& w = s.windows[s.current];
    w.cursorRow = static_cast<int16_t>(row);
    w.cursorCol = static_cast<int16_t>(col);
    SyncCursor(s.current);
  } else {
    SetHardwareCursor(row, col);
  }
}

// Unlike SetCursor, this leaves the screen layer's own cursorRow and cursorCol unchanged.
int SetWindowCursor(WindowId id, int row, int col) {
  if (!IsWindowOpen(id)) return -1;
  WindowRecord& w = State().windows[id];
  w.cursorRow = static_cast<int16_t>(row);
  w.cursorCol = static_cast<int16_t>(col);
  SyncCursor(id);
  return 0;
}

int WindowWrite(WindowId id, const char* text, int attr) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  // A negative attribute selects the window's text attribute. It is resolved once, before the
  // loop.
  if (attr < 0) attr = s.windows[id].textAttr;
  {
    // The inner block ends the hold before the one synchronisation that serves the whole string. A
    // null text writes nothing.
    CursorHeld held;
    for (const char* p = text ? text : ""; *p; ++p) {
      WindowPutChar(id, static_cast<uint8_t>(*p), attr);
    }
  }
  SyncCursor(s.current);
  return 0;
}

int WindowWriteAt(WindowId id, int row, int col, const char* text, int attr) {
  // This call is also the test that the window is open, so the write below needs no check of its
  // own.
  if (SetWindowCursor(id, row, col) < 0) return -1;
  WindowWrite(id, text, attr);
  SyncCursor(State().current);
  return 0;
}

// Redraws text in place: the view does not follow the cursor, and the cursor ends at (row, col),
// not after the text. Cells the screen already shows are not written again, so repeating a string
// with one changed character is cheap.
int WindowDrawAt(WindowId id, int row, int col, const char* text, int attr) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  if (attr < 0) attr = w.textAttr;
  w.cursorRow = static_cast<int16_t>(row);
  w.cursorCol = static_cast<int16_t>(col);
  {
    CursorHeld held;
    for (const char* p = text ? text : ""; *p; ++p) {
      PutWindowChar(id, static_cast<uint8_t>(*p), attr, false);
    }
  }
  w.cursorRow = static_cast<int16_t>(row);
  w.cursorCol = static_cast<int16_t>(col);
  return 0;
}

int WindowWriteText(WindowId id, int row, int col, const char* text) {
  if (!IsWindowOpen(id)) return -1;
  return WindowWriteAt(id, row, col, text, State().windows[id].textAttr);
}

void WriteAtAttr(int row, int col, const char* text, int attr) {
  ScreenState& s = State();
  // The cursor is set before the hold begins; the characters then go through PutChar, which serves
  // both the current window and the bare screen.
  SetCursor(row, col);
  if (attr == -1) attr = CurrentTextAttr();
  {
    CursorHeld held;
    for (const char* p = text ? text : ""; *p; ++p) PutChar(static_cast<uint8_t>(*p), attr);
  }
  if (s.openCount > 0) SyncCursor(s.current);
}

void WriteAt(int row, int col, const char* text) {
  WriteAtAttr(row, col, text, CurrentTextAttr());
}

// Returns the window used before, so that a caller can put it back.
WindowId SetMessageWindow(WindowId id) {
  ScreenState& s = State();
  WindowId previous = s.messageWindow;
  s.messageWindow = id;
  return previous;
}

WindowId MessageWindow() {
  return State().messageWindow;
}

int SetMessagePosition(int row, int col) {
  ScreenState& s = State();
  // Packs the old position into one number: row 24, column 5 gives 6149. Dividing by 256 recovers
  // the row and the remainder the column, for columns 0 to 255.
  int previous = s.messageRow * 256 + s.messageCol;
  s.messageRow = row;
  s.messageCol = col;
  return previous;
}

void ShowMessage(const char* text, int attr) {
  ScreenState& s = State();
  WindowId w = s.messageWindow;
  WindowRecord* rec = Window(w);
  uint8_t fillChar = rec ? rec->fillChar : ' ';
  uint8_t fillAttr = rec ? static_cast<uint8_t>(rec->fillAttr) : kScreenAttr;
  int length = 0;
  if (!text) {
    // With no text to write, the cursor must still be put at the message position, because the
    // blanking loop starts from it.
    SetWindowCursor(w, s.messageRow, s.messageCol);
  } else {
    length = static_cast<int>(std::strlen(text));
    if (attr == -1) {
      WindowWriteText(w, s.messageRow, s.messageCol, text);
    } else {
      WindowWriteAt(w, s.messageRow, s.messageCol, text, attr);
    }
  }
  // Blanks what is left of a longer earlier message, from where the new text ended: 20 characters
  // followed by 12 need 8 fill characters. A null text blanks all 20.
  for (int previous = s.messageLength; previous > length; --previous) {
    WindowPutChar(w, fillChar, fillAttr);
  }
  s.messageLength = length;
}

int ClearWindow(WindowId id, int attr) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  if (attr < 0) attr = w.fillAttr;
  std::fill(w.buffer.get(), w.buffer.get() + static_cast<long>(w.rows) * w.cols,
            Cell{w.fillChar, static_cast<uint8_t>(attr)});
  // Cursor and view go home before the composition, which reads the view position.
  w.cursorRow = w.cursorCol = 0;
  w.viewRow = w.viewCol = 0;
  if (w.flags & WIN_VISIBLE) {
    RecomposeAll();
    FlushWindow(id);
    SyncCursor(s.current);
  }
  return 0;
}

void ClearCurrent() {
  ScreenState& s = State();
  if (s.openCount > 0) {
    ClearWindow(s.current, -1);
  } else {
    // A BIOS scroll by zero lines blanks the whole rectangle with the given attribute.
    BiosScrollUp(0, 0, kScreenRows - 1, kScreenCols - 1, 0, kScreenAttr);
    SetCursor(0, 0);
  }
}

void ClearCurrentAttr(int attr) {
  ScreenState& s = State();
  if (s.openCount > 0) {
    ClearWindow(s.current, attr);
  } else {
    BiosScrollUp(0, 0, kScreenRows - 1, kScreenCols - 1, 0, static_cast<uint8_t>(attr));
  }
  SetCursor(0, 0);
}

int ClearWindowToEol(WindowId id, int attr) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  if (attr < 0) attr = w.fillAttr;
  // The cursor must be inside the buffer before it is used as an index. The fill runs to the
  // buffer's last column, even where that lies beyond the view, and the cursor does not advance.
  NormaliseCursor(w);
  Cell* row = &w.buffer[w.cursorRow * w.cols];
  std::fill(row + w.cursorCol, row + w.cols, Cell{w.fillChar, static_cast<uint8_t>(attr)});
  if (w.flags & WIN_VISIBLE) {
    RecomposeAll();
    FlushWindow(id);
    SyncCursor(s.current);
  }
  return 0;
}

void ClearToEol() {
  ScreenState& s = State();
  if (s.openCount > 0) {
    ClearWindowToEol(s.current, -1);
  } else if (s.cursorRow >= 0 && s.cursorRow < kScreenRows && s.cursorCol >= 0 &&
             s.cursorCol < kScreenCols) {
    BiosScrollUp(s.cursorRow, s.cursorCol, s.cursorRow, kScreenCols - 1, 0, kScreenAttr);
  }
}

// Changes attributes only, from the cursor on, and does not move past the run. In 80 columns, 20
// cells from row 2, column 70 cover ten cells there and ten in row 3. A negative n counts as 0,
// and the run stops at the buffer's end.
int SetAttrRun(WindowId id, int attr, int n) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  NormaliseCursor(w);
  long start = static_cast<long>(w.cursorRow) * w.cols + w.cursorCol;
  long end = std::min(start + std::max(n, 0), static_cast<long>(w.rows) * w.cols);
  for (long i = start; i < end; ++i) w.buffer[i].attr = static_cast<uint8_t>(attr);
  if ((w.flags & WIN_VISIBLE) && end > start) {
    // The copy below reads the image, so it must be composed first; higher windows then stay in
    // front of the recoloured cells.
    RecomposeAll();
    if (!s.frozen) {
      // Copy the recoloured cells that lie in the view, row by row; a run that
      // continues into the next buffer rows shows there too.
      int b = BorderWidth(w);
      int vh = InteriorRows(w);
      int vw = InteriorCols(w);
      for (long i = start; i < end;) {
        int row = static_cast<int>(i / w.cols);
        int col = static_cast<int>(i % w.cols);
        // The run's end within this row, exclusive. For a run ending at cell 250 in 80 columns,
        // row 2 gives 80 and row 3 gives 10.
        int rowEnd =
            static_cast<int>(std::min<long>(end - static_cast<long>(row) * w.cols, w.cols));
        if (row >= w.viewRow && row < w.viewRow + vh) {
          int from = std::max(col, static_cast<int>(w.viewCol));
          int to = std::min(rowEnd, w.viewCol + vw);
          if (to > from) {
            int sr = row - w.viewRow + w.top + b;
            int sc = from - w.viewCol + w.left + b;
            WriteScreenCells(sr, sc, &s.screenImage[sr][sc], to - from);
          }
        }
        // Every row after the first starts at column 0.
        i = static_cast<long>(row + 1) * w.cols;
      }
    }
  }
  if ((w.flags & WIN_CURSOR) && s.cursorFollow) SyncCursor(s.current);
  return 0;
}

// Both corners are part of the box. A single row or column becomes a plain line without corners.
// Drawing through PutChar makes it work in the current window or on the bare screen.
void DrawBox(int top, int left, int bottom, int right, int style, int attr) {
  ScreenState& s = State();
  const BorderSet& set = BorderSetFor(style);
  if (attr == -1) attr = CurrentTextAttr();
  {
    CursorHeld held;
    SetCursor(top, left);
    if (top == bottom) {
      for (int c = left; c <= right; ++c) PutChar(set.horizontal, attr);
    } else if (left == right) {
      for (int r = top; r <= bottom; ++r) {
        SetCursor(r, left);
        PutChar(set.vertical, attr);
      }
    } else {
      PutChar(set.topLeft, attr);
      for (int c = left + 1; c < right; ++c) PutChar(set.horizontal, attr);
      PutChar(set.topRight, attr);
      for (int r = top + 1; r < bottom; ++r) {
        // PutChar advances the cursor, so each side cell needs its own position.
        SetCursor(r, left);
        PutChar(set.vertical, attr);
        SetCursor(r, right);
        PutChar(set.vertical, attr);
      }
      SetCursor(bottom, left);
      PutChar(set.bottomLeft, attr);
      for (int c = left + 1; c < right; ++c) PutChar(set.horizontal, attr);
      PutChar(set.bottomRight, attr);
    }
  }
  // PutChar has kept these two up to date, so the cursor ends where the last character left it.
  SetCursor(s.cursorRow, s.cursorCol);
}

// len includes the terminator: 5 gives four spaces, and 1 gives an empty string.
void BlankString(char* buffer, int len) {
  if (!buffer || len <= 0) return;
  std::memset(buffer, ' ', static_cast<size_t>(len - 1));
  buffer[len - 1] = '\0';
}

}  // namespace screen
