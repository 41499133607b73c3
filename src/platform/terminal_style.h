// Cell attributes to terminal attributes (see terminal_style.cpp).
#pragma once

#include <cstdint>

namespace platform::detail {

// What the writer needs to know of the terminal to choose a cell's look.
struct TerminalCaps {
  bool colour = false;         // the terminal has colours (else: monochrome adapter)
  int colours = 0;             // 8 or 16 (or more)
  bool blinkIsBright = false;  // blink shows as a bright background (the Linux console)
};

// Attribute bits of a terminal cell.
enum : uint8_t {
  kAttrBold = 1,
  kAttrDim = 2,
  kAttrReverse = 4,
  kAttrUnderline = 8,
  kAttrBlink = 16,
};

// The terminal's own colour, where a cell has none of the PC's.
constexpr int kDefaultColour = -1;

// How one cell looks: ANSI colour numbers (or kDefaultColour), attribute
// bits, and whether its character is hidden (foreground = background on
// black).
struct CellStyle {
  int8_t fg = kDefaultColour;
  int8_t bg = kDefaultColour;
  uint8_t attrs = 0;
  bool blank = false;
  bool operator==(const CellStyle&) const = default;
};

// The PC's colour numbers have blue in bit 0 and red in bit 2; ANSI the
// other way round.
constexpr int PcToAnsi(int c) {
  return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2) | (c & 8);
}

CellStyle StyleFor(uint8_t attr, bool monoAdapter, const TerminalCaps& caps);

}  // namespace platform::detail
