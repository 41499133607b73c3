// Interactive move and resize of the current window: a prompt row at the
// bottom of the screen, an outline frame drawn straight onto the screen that
// the arrow keys move or resize, and the window moved to the frame at the end.
#include "screen/window_move.h"

#include <algorithm>
#include <vector>

#include "screen/key_table.h"
#include "screen/keyboard.h"
#include "screen/screen_state.h"
#include "screen/window_output.h"

namespace screen {

// Runs a key loop that drags an outline about while the window itself stays put. DragWindow copies
// the window's rectangle into a Drag, looks each arrow key up in kDragSteps and lets the step
// found there compute a new Frame, redrawing only when that differs. The outline goes straight to
// the screen and not into screenImage, so EraseFrame can put back from that image whatever the
// outline covered. The window is moved once, after the loop.
const char kMoveModeText[] =
    " Use Arrows to Move Window -- Press End to Change Size -- Return to Quit";
const char kSizeModeText[] =
    " Use Arrows to Change Size -- Press End to Move Window -- Return to Quit";

namespace {

// Edges are inclusive: left 10 and right 12 span three columns.
struct Frame {
  int top, left, bottom, right;
};

bool operator!=(const Frame& a, const Frame& b) {
  return a.top != b.top || a.left != b.left || a.bottom != b.bottom || a.right != b.right;
}

// The outline being dragged: `b` is the window's border width, and a size
// reaches at most the window's own rows and columns.
struct Drag {
  Frame frame;
  int b;
  int rows;
  int cols;
  bool sizeMode = false;
};

// Where an arrow key takes the outline: moved by one cell, or its bottom or
// right edge moved, within the screen and the window's size.
using DragStep = Frame (*)(const Drag& d);

// Moving shifts both edges, so the height stays and only the leading edge needs a test. Sizing
// keeps the top and stops at top + 2 * b: with b 1 and top 5 the bottom gets no higher than row 7,
// which leaves one interior row.
Frame StepUp(const Drag& d) {
  Frame n = d.frame;
  if (!d.sizeMode && n.top > 0) {
    --n.top;
    --n.bottom;
  } else if (d.sizeMode && n.bottom > n.top + 2 * d.b) {
    --n.bottom;
  }
  return n;
}
// Sizing stops when the interior has the window's full row count: with top 5, b 1 and rows 10 the
// limit is 5 + 2 + 10 - 1 = 16, interior rows 6 to 15. The last screen row, 24, may stop it
// sooner.
Frame StepDown(const Drag& d) {
  Frame n = d.frame;
  if (!d.sizeMode && n.bottom < kScreenRows - 1) {
    ++n.top;
    ++n.bottom;
  } else if (d.sizeMode && n.bottom < n.top + 2 * d.b + d.rows - 1 && n.bottom < kScreenRows - 1) {
    ++n.bottom;
  }
  return n;
}
Frame StepRight(const Drag& d) {
  Frame n = d.frame;
  if (!d.sizeMode && n.right < kScreenCols - 1) {
    ++n.left;
    ++n.right;
  } else if (d.sizeMode && n.right < n.left + 2 * d.b + d.cols - 1 && n.right < kScreenCols - 1) {
    ++n.right;
  }
  return n;
}
Frame StepLeft(const Drag& d) {
  Frame n = d.frame;
  if (!d.sizeMode && n.left > 0) {
    --n.left;
    --n.right;
  } else if (d.sizeMode && n.right > n.left + 2 * d.b) {
    --n.right;
  }
  return n;
}

// Each step tests sizeMode itself, so one table serves both modes.
constexpr KeyAction<DragStep> kDragSteps[] = {
    {kKeyUp, StepUp},
    {kKeyDown, StepDown},
    {kKeyRight, StepRight},
    {kKeyLeft, StepLeft},
};
static_assert(KeysDistinct(kDragSteps));

}  // namespace

void DrawFrame(int top, int left, int bottom, int right, int attr) {
  const BorderSet& set = kBorderSets[1];
  // One less than the width, since right is inclusive. At 0 the line is a single cell, where the
  // right corner replaces the left one.
  int w = right - left;
  if (w < 0) return;
  uint8_t a = static_cast<uint8_t>(attr);
  std::vector<Cell> topLine(static_cast<size_t>(w) + 1,
                            Cell{static_cast<uint8_t>(set.horizontal), a});
  std::vector<Cell> bottomLine = topLine;
  topLine.front().ch = static_cast<uint8_t>(set.topLeft);
  topLine.back().ch = static_cast<uint8_t>(set.topRight);
  bottomLine.front().ch = static_cast<uint8_t>(set.bottomLeft);
  bottomLine.back().ch = static_cast<uint8_t>(set.bottomRight);
  WriteScreenCells(top, left, topLine.data(), w + 1);
  WriteScreenCells(bottom, left, bottomLine.data(), w + 1);
  Cell vertical{static_cast<uint8_t>(set.vertical), a};
  for (int r = top + 1; r < bottom; ++r) {
    WriteScreenCells(r, left, &vertical, 1);
    WriteScreenCells(r, right, &vertical, 1);
  }
}

int EraseFrame(int top, int left, int bottom, int right) {
  if (top < 0 || left < 0 || bottom < top || right < left) return -1;
  ScreenState& s = State();
  // Clipping keeps the screenImage indexes in range: a right of 85 becomes 79. A frame wholly off
  // the screen then counts as nothing to erase, not as an error.
  bottom = std::min(bottom, kScreenRows - 1);
  right = std::min(right, kScreenCols - 1);
  if (top > bottom || left > right) return 0;
  WriteScreenCells(top, left, &s.screenImage[top][left], right - left + 1);
  for (int r = top + 1; r < bottom; ++r) {
    WriteScreenCells(r, left, &s.screenImage[r][left], 1);
    WriteScreenCells(r, right, &s.screenImage[r][right], 1);
  }
  WriteScreenCells(bottom, left, &s.screenImage[bottom][left], right - left + 1);
  return 0;
}

int DragWindow(WindowId id) {
  if (!IsWindowOpen(id)) return -1;
  ScreenState& s = State();
  const WindowRecord& w = s.windows[id];
  if (!(w.flags & WIN_VISIBLE)) return -1;
  if (w.flags & WIN_FIXED) return -2;

  s.moveActive = 1;
  Drag d{{w.top, w.left, w.bottom, w.right}, BorderWidth(w), w.rows, w.cols};
  // Refers into d, so assigning a new frame to f also gives the next step its starting point.
  Frame& f = d.frame;
  const int attr = w.borderAttr;

  WindowId prompt = OpenWindow(24, 0, 24, 78, nullptr, WIN_VISIBLE, 0, 0);
  if (prompt >= 0) {
    DrawFrame(f.top, f.left, f.bottom, f.right, attr);
    WindowWriteAt(prompt, 0, 3, kMoveModeText, s.windows[prompt].textAttr);
    for (;;) {
      KeyCode key = GetKey();
      // All three keys keep the outline where it is; none restores the old rectangle.
      if (key == kKeyEnter || key == KeyMoveEnd || key == KeyEscape) break;
      if (key == kKeyEnd) {
        d.sizeMode = !d.sizeMode;
        // Both texts are 72 characters long, so either one fully covers the other without clearing
        // the row.
        WindowWriteAt(prompt, 0, 3, d.sizeMode ? kSizeModeText : kMoveModeText,
                      s.windows[prompt].textAttr);
        continue;
      }
      const DragStep step = ActionForKey(kDragSteps, key, DragStep{nullptr});
      if (step == nullptr) continue;
      const Frame n = step(d);
      if (n != f) {
        EraseFrame(f.top, f.left, f.bottom, f.right);
        f = n;
        DrawFrame(f.top, f.left, f.bottom, f.right, attr);
      }
    }
    EraseFrame(f.top, f.left, f.bottom, f.right);
    CloseWindow(prompt);
  }
  // If the prompt window could not be opened, f still holds the window's own rectangle.
  MoveWindow(id, f.top, f.left, f.bottom, f.right);
  s.moveActive = 0;
  return 0;
}

}  // namespace screen
