// The window table: up to 50 overlapping text windows, each with its own cell
// buffer (possibly larger than its rectangle, shown through a view), border,
// title, attributes and cursor. Keeps the stacking order and two full-screen
// images (what the screen must show, and what lies beneath every window),
// composes windows into the screen image and copies changed rectangles to the
// screen. Also starts and shuts down the screen layer.
#pragma once

#include <cstdint>
#include <memory>

#include "screen/video.h"

namespace screen {

using WindowId = int16_t;

constexpr int kWindowSlots = 51;  // ids 0-50; id 0 is never handed out
constexpr int kMaxWindows = 50;

// Window flags.
constexpr uint16_t WIN_OPEN = 0x0001;
constexpr uint16_t WIN_BORDER = 0x0002;
constexpr uint16_t WIN_VISIBLE = 0x0004;
constexpr uint16_t WIN_CURSOR = 0x0008;
constexpr uint16_t WIN_SCROLL = 0x0010;
constexpr uint16_t WIN_STYLE = 0x0060;
constexpr uint16_t WIN_CONTROL = 0x0080;
constexpr uint16_t WIN_INSERT = 0x0100;
constexpr uint16_t WIN_WRAP = 0x0200;
constexpr uint16_t WIN_INDICATORS = 0x0400;
constexpr uint16_t WIN_MARGINS = 0x0800;
constexpr uint16_t WIN_FIXED = 0x1000;
constexpr uint16_t WIN_EFFECT = 0x6000;
constexpr int WIN_STYLE_SHIFT = 5;
constexpr uint16_t kDefaultWindowFlags = WIN_BORDER | WIN_VISIBLE | WIN_CURSOR;  // 0x000E

// Attributes used while no window is open.
constexpr uint8_t kNoWindowTextAttr = 0x07;
constexpr uint8_t kNoWindowEditAttr = 0x70;
constexpr uint8_t kNoWindowFieldAttr = 0x07;
constexpr uint8_t kScreenAttr = 0x07;

struct WindowRecord {
  uint16_t flags = 0;
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
  uint8_t fillChar = ' ';
  uint16_t borderAttr = 0;
  uint16_t fillAttr = 0;
  uint16_t textAttr = 0;
  uint16_t editAttr = 0;
  uint16_t fieldAttr = 0;
  uint16_t titleAttr = 0;
  std::unique_ptr<char[]> title;  // null when the window has no title
  int16_t cols = 0;
  int16_t rows = 0;
  int16_t cursorCol = 0;
  int16_t cursorRow = 0;
  int16_t viewRow = 0;
  int16_t viewCol = 0;
  std::unique_ptr<Cell[]> buffer;  // rows x cols cells, row-major
  int16_t leftMargin = 0;
  int16_t rightMargin = 0;
};

// Eleven border characters, character in the low byte of each word.
struct BorderSet {
  uint16_t vertical;
  uint16_t horizontal;
  uint16_t topLeft;
  uint16_t topRight;
  uint16_t bottomLeft;
  uint16_t bottomRight;
  uint16_t leftTee;
  uint16_t rightTee;
  uint16_t bottomTee;
  uint16_t topTee;
  uint16_t cross;
};
extern const BorderSet kBorderSets[3];
// The set of a border style; the undefined style 3 draws the double-line set.
const BorderSet& BorderSetFor(int style);

// The record of a slot (ids 0-50), or null for any other id. Open or not.
WindowRecord* Window(WindowId id);
// True when id names an open slot.
bool IsWindowOpen(WindowId id);
WindowId CurrentWindow();
int OpenWindowCount();
// The screen cursor: the output position with no window open, else a mirror
// of the current window's cursor.
int ScreenCursorRow();
int ScreenCursorCol();
// Bottom-first stacking order (for tests and shut-down).
int StackDepth();
WindowId StackEntry(int index);

WindowId OpenWindowEx(int top, int left, int bottom, int right, const char* title, uint16_t flags,
                      int minRows, int minCols, int scheme, uint8_t fillChar);
WindowId OpenWindow(int top, int left, int bottom, int right, const char* title, uint16_t flags,
                    int minRows, int minCols);
WindowId OpenSimpleWindow(int top, int left, int bottom, int right, const char* title);
int CloseWindow(WindowId id);
int HideWindow(WindowId id);
int ShowWindow(WindowId id);
WindowId SelectWindow(WindowId id);
int MoveWindow(WindowId id, int top, int left, int bottom, int right);
void FreezeScreen();
void ThawScreen();
void SyncCursor(WindowId id);
void ShowCursor(int on);
void InitScreen(int capture);
void ShutdownScreen(int closeAll);
// Interior height / width, or -1 when the window is not open.
int WindowInteriorRows(WindowId id);
int WindowInteriorCols(WindowId id);

// Forgets every window, key, hook and setting of the screen layer (tests).
void ResetScreenState();

}  // namespace screen
