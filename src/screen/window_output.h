// Window output: characters and strings into windows (or straight onto the
// screen while no window is open), the cursor, the message line, clearing,
// recolouring runs of cells, line-drawing boxes, and two small text helpers.
#pragma once

#include "platform/text.h"
#include "screen/window_table.h"

namespace screen {

// Characters and cursor. ch is a 16-bit character value (0-255 for ordinary
// characters); attr an attribute byte.
int WindowPutChar(WindowId id, int ch, int attr);
void PutChar(int ch, int attr);
void SetCursor(int row, int col);
int SetWindowCursor(WindowId id, int row, int col);

// Strings. attr -1 means the window's textAttr where the operation says so.
// Results: 0, or -1 when the window is not open.
int WindowWrite(WindowId id, const char* text, int attr);
int WindowWriteAt(WindowId id, int row, int col, const char* text, int attr);
int WindowWriteText(WindowId id, int row, int col, const char* text);
// Writes text from (row, col) of the window as WindowWriteAt does, but
// leaves the window's cursor at (row, col) and its view where it is, and
// does not move the hardware cursor: how a field is drawn, so that redrawing
// a field wider than a narrow window does not scroll the window along it.
int WindowDrawAt(WindowId id, int row, int col, const char* text, int attr);
void WriteAtAttr(int row, int col, const char* text, int attr);
void WriteAt(int row, int col, const char* text);

// Message line.
WindowId SetMessageWindow(WindowId id);
WindowId MessageWindow();
int SetMessagePosition(int row, int col);  // previous position as row * 256 + col
void ShowMessage(const char* text, int attr);

// Clearing and attributes.
int ClearWindow(WindowId id, int attr);
void ClearCurrent();
void ClearCurrentAttr(int attr);
int ClearWindowToEol(WindowId id, int attr);
void ClearToEol();
int SetAttrRun(WindowId id, int attr, int n);
void DrawBox(int top, int left, int bottom, int right, int style, int attr);

// len - 1 blanks and a nul at index len - 1.
void BlankString(char* buffer, int len);
// Cuts the trailing blanks of text in place; returns text.
using platform::TrimRight;

}  // namespace screen
