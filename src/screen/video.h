// Video modes and screen access: adapter detection, the colour schemes, the
// two ways of touching screen cells (block copy or retrace-synchronised), the
// BIOS cursor and scroll services, and the keyboard services.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace screen {

// One screen cell as text-mode video memory lays it out: character, then
// attribute.
struct Cell {
  uint8_t ch = 0;
  uint8_t attr = 0;
};
static_assert(sizeof(Cell) == 2);

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

// Six attributes per scheme, in the order border, fill, text, field, edit,
// title.
struct ColorScheme {
  uint16_t border;
  uint16_t fill;
  uint16_t text;
  uint16_t field;
  uint16_t edit;
  uint16_t title;
};
constexpr int kSchemeCount = 10;

// The built-in colour table and the one monochrome row.
extern const ColorScheme kColorSchemes[kSchemeCount];
extern const ColorScheme kMonoScheme;

// The video settings fixed once at start-up by DetectVideo.
struct VideoSettings {
  uint16_t segment = platform::kColorSegment;
  uint16_t statusPort = 0x3DA;
  int VIDEO_IO = 2;  // 1 block copy, 2 retrace-synchronised, anything else invalid
  int screenCols = kScreenCols;
  bool monoSchemes = false;
  ColorScheme active[kSchemeCount];  // the table windows take their attributes from
};

// The process-wide video settings (tests may change VIDEO_IO to exercise the
// modes).
VideoSettings& Video();
// Row `scheme` of the active table (rows outside 0-9 are taken modulo 10).
const ColorScheme& ActiveScheme(int scheme);

// Reads the equipment word (and, for an adapter with its own BIOS, the BIOS
// data byte 0x87) and sets the segment, status port, VIDEO_IO and schemes.
void DetectVideo();

// Copy n cells (n >= 1) from / to the screen at (row, col), continuing right.
void ReadScreenCells(int row, int col, Cell* dest, int n);
void WriteScreenCells(int row, int col, const Cell* src, int n);

// BIOS video services. Row 25, column 81 hides the cursor.
void SetHardwareCursor(int row, int col);
void BiosScrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr);

// BIOS keyboard services.
platform::Keystroke BiosReadKey();
int BiosKeyWaiting();

}  // namespace screen
