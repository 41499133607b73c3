// Cell attributes to terminal attributes (see terminal_style.cpp).
#pragma once

#include <cstdint>

namespace platform::detail {

struct TerminalCaps {
  bool colour = false;  // the terminal has colours (else: monochrome adapter)
  int colours = 0;      // 8 or 16 (or more)
  int pairs = 0;        // colour pairs the terminal offers
  bool linuxConsole = false;
};

// How one cell looks: ncurses attributes without colour, a colour pair, and
// whether its character is hidden (foreground = background on black).
struct CellStyle {
  unsigned attrs = 0;  // A_BOLD, A_REVERSE, A_UNDERLINE, A_BLINK, A_DIM
  short pair = 0;
  bool blank = false;
};

// The PC's colour numbers have blue in bit 0 and red in bit 2; ANSI the
// other way round.
constexpr int PcToAnsi(int c) {
  return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2) | (c & 8);
}

// Number of background colours the pair table covers (16 gives the blink bit
// as a bright background), and of foregrounds (16, or 8 with bold).
int PairBackgrounds(const TerminalCaps& caps);
int PairForegrounds(const TerminalCaps& caps);
// The colour pair (1 ...) for PC colours fg and bg within those ranges.
short PairFor(int fg, int bg, const TerminalCaps& caps);

CellStyle StyleFor(uint8_t attr, bool monoAdapter, const TerminalCaps& caps);

}  // namespace platform::detail
