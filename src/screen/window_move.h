// Interactive move and resize of a window with the arrow keys: an outline
// frame drawn straight on the screen follows the keys, and the window takes
// the frame's rectangle when the mode ends.
#pragma once

#include "screen/window_table.h"

namespace screen {

// 0 when the mode ran, -1 if the window is not visible, -2 if WIN_FIXED.
int DragWindow(WindowId id);
// Single-line outline straight on the screen (not into the screen image).
void DrawFrame(int top, int left, int bottom, int right, int attr);
// Puts the screen image back over a frame; -1 for an invalid rectangle.
int EraseFrame(int top, int left, int bottom, int right);

// The two texts of the prompt row.
extern const char kMoveModeText[];
extern const char kSizeModeText[];

}  // namespace screen
