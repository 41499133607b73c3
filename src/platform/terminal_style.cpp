// Cell attributes as the terminal can show them. The colour adapter's
// 16 foregrounds and 8 backgrounds become colour pairs; where the terminal
// has 16 colours and enough pairs, the blink bit gives a bright background
// (the usual setting of a PC's adapter), elsewhere bright foregrounds come
// through bold and blink is dropped (a terminal would really blink), except
// on the Linux console, which shows blink as a bright background. The
// monochrome adapter's attributes are normal, bold, reverse, underline and
// blank.
#include "platform/terminal_style.h"

#include <curses.h>

namespace platform::detail {

int PairForegrounds(const TerminalCaps& caps) {
  return caps.colours >= 16 && caps.pairs >= 128 ? 16 : 8;
}

int PairBackgrounds(const TerminalCaps& caps) {
  return PairForegrounds(caps) == 16 && caps.pairs >= 256 ? 16 : 8;
}

short PairFor(int fg, int bg, const TerminalCaps& caps) {
  return static_cast<short>(bg * PairForegrounds(caps) + fg);
}

CellStyle StyleFor(uint8_t attr, bool monoAdapter, const TerminalCaps& caps) {
  CellStyle style;
  const int fg = attr & 7;
  const int bg = (attr >> 4) & 7;
  const bool intense = (attr & 8) != 0;
  const bool blink = (attr & 0x80) != 0;
  if (monoAdapter || !caps.colour) {
    if (bg == 7 && fg != 7) {
      style.attrs = A_REVERSE;
    } else if (fg == 0) {
      style.blank = true;  // 0x00, 0x08, 0x80, 0x88: nothing shows
    } else {
      if (fg == 1) style.attrs |= A_UNDERLINE;
      if (intense) style.attrs |= A_BOLD;
    }
    if (blink && caps.linuxConsole && !style.blank) style.attrs |= A_BLINK;
    return style;
  }
  const int foregrounds = PairForegrounds(caps);
  const int backgrounds = PairBackgrounds(caps);
  int f = attr & 15;
  int b = bg;
  if (blink && backgrounds == 16) b |= 8;
  if (blink && backgrounds == 8 && caps.linuxConsole) style.attrs |= A_BLINK;
  if (foregrounds == 8 && (f & 8)) {
    style.attrs |= A_BOLD;
    f &= 7;
  }
  if (f == 0 && b == 0) {
    // Pair 0 is the terminal's own colours, never redefined: black on black
    // is drawn as a blank in white on black, and dark grey on black (bold
    // black on an 8-colour terminal) as dim white.
    if (style.attrs & A_BOLD) {
      style.attrs = (style.attrs & ~A_BOLD) | A_DIM;
    } else {
      style.blank = true;
    }
    f = 7;
  }
  style.pair = PairFor(f, b, caps);
  return style;
}

}  // namespace platform::detail
