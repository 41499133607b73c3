// Composition of windows into the screen image: interiors through their
// views, borders with titles and scroll markers, restoring the background,
// copying rectangles to the screen, the cell visibility test, view follow and
// the stacking order.
#include <algorithm>
#include <cstring>

#include "screen/screen_state.h"

namespace screen {

// The values are code page 437 line-drawing characters, so they fit the one-byte character of a
// Cell when cast. DrawFrame takes row 1 directly; window borders and DrawBox pick a row through
// BorderSetFor.
const BorderSet kBorderSets[3] = {
    // vert horiz  TL   TR   BL   BR  ltee rtee btee ttee cross
    {186, 205, 201, 187, 200, 188, 204, 185, 202, 203, 206},  // double
    {179, 196, 218, 191, 192, 217, 195, 180, 193, 194, 197},  // single
    {179, 205, 213, 184, 212, 190, 198, 181, 207, 209, 216},  // single vertical, double horizontal
};

// A style outside 0 to 2 gets the double border, so a style number taken from window flags or from
// a caller cannot index past the table.
const BorderSet& BorderSetFor(int style) {
  return (style >= 0 && style < 3) ? kBorderSets[style] : kBorderSets[0];
}

int StackIndex(WindowId id) {
  const ScreenState& s = State();
  for (int i = 0; i < s.stackDepth; ++i) {
    if (s.stack[i] == id) return i;
  }
  return -1;
}

// Windows above the removed one move down a place and keep their relative order. An id that is not
// in the stack changes nothing, which lets StackToTop call this without a check.
void StackRemove(WindowId id) {
  ScreenState& s = State();
  int at = StackIndex(id);
  if (at < 0) return;
  for (int i = at; i + 1 < s.stackDepth; ++i) s.stack[i] = s.stack[i + 1];
  --s.stackDepth;
}

// Removing first keeps an id from standing in the stack twice and frees its slot, so a window
// already in a full stack can still be raised. A new id is dropped when the stack is full.
void StackToTop(WindowId id) {
  ScreenState& s = State();
  StackRemove(id);
  if (s.stackDepth < kMaxWindows) s.stack[s.stackDepth++] = id;
}

// Copies the part of the buffer seen through the view into the screen image, over whatever is
// there. Video memory changes only when a flush follows.
void ComposeWindow(WindowId id) {
  ScreenState& s = State();
  WindowRecord& w = s.windows[id];
  int b = BorderWidth(w);
  int vh = InteriorRows(w);
  int vw = InteriorCols(w);
  // Keeps the view's right edge inside the buffer: 100 columns, 78 visible and viewCol 30 give 22.
  // The subtraction can go negative, so the tests against zero must follow it.
  if (w.viewCol + vw > w.cols) w.viewCol = static_cast<int16_t>(w.cols - vw);
  if (w.viewRow + vh > w.rows) w.viewRow = static_cast<int16_t>(w.rows - vh);
  // A cursor-up at row 0 leaves cursorRow at -1, and ViewFollow copies that into viewRow. It has
  // to be raised to 0 before it is used as a buffer index.
  if (w.viewRow < 0) w.viewRow = 0;
  if (w.viewCol < 0) w.viewCol = 0;
  if (!w.buffer || vh <= 0 || vw <= 0) return;
  for (int i = 0; i < vh; ++i) {
    const Cell* from = &w.buffer[(w.viewRow + i) * w.cols + w.viewCol];
    std::memcpy(&s.screenImage[w.top + b + i][w.left + b], from, static_cast<size_t>(vw) * 2);
  }
}

// The result counts cells from the border's corner, so 1 is the first interior cell; 0 means that
// everything fits and no marker is drawn. Scaling is in whole percent: 10 visible of 50 from 20
// gives 20 * 100 / 40 = 50, hence position 5.
int IndicatorPosition(int visible, int total, int first) {
  int d = total - visible;
  if (d <= 0) return 0;
  int p = (visible * ((first * 100) / d)) / 100;
  if (p == 0) p = 1;
  // Position 1 is reserved for a view at the very start. With 10 of 50 shown from 1, rounding
  // gives 0, which becomes 1 and then 2 here, showing that something lies before the view.
  if (p == 1 && first != 0) {
    p = 2;
  } else if (p == visible && first != d) {
    p = visible - 1;
  }
  return p;
}

void DrawWindowBorder(WindowId id) {
  ScreenState& s = State();
  const WindowRecord& w = s.windows[id];
  if (!(w.flags & WIN_BORDER)) return;
  const BorderSet& set = BorderSetFor((w.flags & WIN_STYLE) >> WIN_STYLE_SHIFT);
  uint8_t attr = static_cast<uint8_t>(w.borderAttr);
  auto put = [&](int row, int col, uint16_t ch) {
    s.screenImage[row][col] = Cell{static_cast<uint8_t>(ch), attr};
  };
  bool markers = (w.flags & WIN_INDICATORS) != 0;
  int vpos = markers ? IndicatorPosition(InteriorRows(w), w.rows, w.viewRow) : 0;
  int hpos = markers ? IndicatorPosition(InteriorCols(w), w.cols, w.viewCol) : 0;

  put(w.top, w.left, set.topLeft);
  put(w.top, w.right, set.topRight);
  put(w.bottom, w.left, set.bottomLeft);
  put(w.bottom, w.right, set.bottomRight);
  for (int c = w.left + 1; c < w.right; ++c) {
    put(w.top, c, set.horizontal);
    // The horizontal marker replaces one cell of the bottom edge; the vertical one sits in the
    // left edge.
    put(w.bottom, c, (markers && hpos != 0 && c == w.left + hpos) ? set.cross : set.horizontal);
  }
  for (int r = w.top + 1; r < w.bottom; ++r) {
    put(r, w.left, (markers && vpos != 0 && r == w.top + vpos) ? set.cross : set.vertical);
    put(r, w.right, set.vertical);
  }
  if (w.title && w.title[0]) {
    // The title is cut to the width between the corners and centred, with an odd spare cell on its
    // right: 20 columns and 5 characters start 7 cells after the first. It is drawn last because
    // it overwrites the top edge.
    int iw = w.right - w.left - 1;
    int n = std::min(static_cast<int>(std::strlen(w.title.get())), iw);
    int start = w.left + 1 + (iw - n) / 2;
    for (int i = 0; i < n; ++i) {
      s.screenImage[w.top][start + i] =
          Cell{static_cast<uint8_t>(w.title[i]), static_cast<uint8_t>(w.titleAttr)};
    }
  }
}

// Goes through the stack bottom first, so higher windows overwrite lower ones. It does not clear
// anything: cells a window has given up need RestoreUnder first.
void RecomposeAllBut(WindowId skip) {
  ScreenState& s = State();
  for (int i = 0; i < s.stackDepth; ++i) {
    WindowId id = s.stack[i];
    if (id == skip || !IsVisible(s.windows[id])) continue;
    ComposeWindow(id);
    DrawWindowBorder(id);
  }
}

void RecomposeAll() {
  RecomposeAllBut(-1);
}

// Puts back the captured background in the image alone, even where other windows lie, so those
// have to be recomposed afterwards. The clamps keep the direct array access on the screen.
void RestoreUnder(WindowId id) {
  ScreenState& s = State();
  const WindowRecord& w = s.windows[id];
  int left = std::max<int>(w.left, 0);
  int right = std::min<int>(w.right, kScreenCols - 1);
  if (right < left) return;
  for (int r = std::max<int>(w.top, 0); r <= std::min<int>(w.bottom, kScreenRows - 1); ++r) {
    std::memcpy(&s.screenImage[r][left], &s.background[r][left],
                static_cast<size_t>(right - left + 1) * 2);
  }
}

namespace {

// The row comes from the composed image, not the window's buffer, so parts of higher windows
// inside the rectangle are copied as they should appear.
void FlushRow(const WindowRecord& w, int r) {
  ScreenState& s = State();
  WriteScreenCells(r, w.left, &s.screenImage[r][w.left], w.right - w.left + 1);
}

}  // namespace

void FlushWindow(WindowId id) {
  ScreenState& s = State();
  if (s.frozen) return;
  const WindowRecord& w = s.windows[id];
  for (int r = w.top; r <= w.bottom; ++r) FlushRow(w, r);
}

void FlushWindowDown(WindowId id) {
  ScreenState& s = State();
  if (s.frozen) return;
  const WindowRecord& w = s.windows[id];
  for (int r = w.bottom; r >= w.top; --r) FlushRow(w, r);
}

// Hidden windows higher in the stack do not count as covering. A window missing from the stack is
// reported as covered.
bool CellUncovered(WindowId id, int row, int col) {
  const ScreenState& s = State();
  int at = StackIndex(id);
  if (at < 0) return false;
  for (int i = at + 1; i < s.stackDepth; ++i) {
    const WindowRecord& o = s.windows[s.stack[i]];
    if (IsVisible(o) && row >= o.top && row <= o.bottom && col >= o.left && col <= o.right) {
      return false;
    }
  }
  return true;
}

bool ViewFollow(WindowRecord& w) {
  int vh = InteriorRows(w);
  int vw = InteriorCols(w);
  int oldRow = w.viewRow;
  int oldCol = w.viewCol;
  int step = vw >= 8 ? 8 : 1;
  if (w.cursorCol >= w.viewCol + vw) {
    // Scrolls far enough to leave up to eight columns from the cursor on: 20 visible of 80 with
    // the cursor at 20 gives viewCol 8. From column 72 on, the view goes to the right end instead,
    // viewCol 60.
    if (w.cursorCol < w.cols - step) {
      w.viewCol = static_cast<int16_t>(std::max(0, w.cursorCol + step - vw));
    } else {
      w.viewCol = static_cast<int16_t>(w.cols - vw);
    }
  }
  if (w.cursorCol < w.viewCol) {
    // Eight columns of context left of the cursor, but never so many that
    // the cursor itself falls off the right of an interior eight or fewer
    // columns wide.
    const int back = std::min(step, vw - 1);
    w.viewCol = static_cast<int16_t>(w.cursorCol < back ? 0 : w.cursorCol - back);
  }
  if (w.cursorRow >= w.viewRow + vh) {
    w.viewRow = static_cast<int16_t>(w.cursorRow - vh + 1);
  } else if (w.cursorRow < w.viewRow) {
    w.viewRow = w.cursorRow;
  }
  return w.viewRow != oldRow || w.viewCol != oldCol;
}

namespace {

// The remainder of a negative number is negative or zero in C++: -1 % 80 is -1, which becomes 79.
int WrapBelowZero(int value, int size) {
  int m = value % size;
  return m < 0 ? m + size : m;
}

}  // namespace

void NormaliseCursor(WindowRecord& w) {
  if (w.cols <= 0 || w.rows <= 0) return;
  int col = w.cursorCol;
  int row = w.cursorRow;
  if (col >= w.cols) {
    col %= w.cols;
    ++row;
  }
  if (row >= w.rows) row %= w.rows;
  // A column left of the buffer wraps into the row above, as -1 does.
  if (col < 0) {
    col = WrapBelowZero(col, w.cols);
    --row;
  }
  if (row < 0) row = WrapBelowZero(row, w.rows);
  w.cursorCol = static_cast<int16_t>(col);
  w.cursorRow = static_cast<int16_t>(row);
}

// Both images start out equal, and reading through ReadScreenCells also records the cells as
// shown.
void CaptureScreen() {
  ScreenState& s = State();
  for (int r = 0; r < kScreenRows; ++r) ReadScreenCells(r, 0, s.screenImage[r], kScreenCols);
  std::memcpy(s.background, s.screenImage, sizeof(s.background));
}

}  // namespace screen
