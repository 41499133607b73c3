// Cell attributes as the terminal can show them. On a terminal of 16
// colours or more, the colour adapter's 16 foregrounds are its colours and
// the blink bit gives a bright background (the usual setting of a PC's
// adapter); with 8 colours, bright foregrounds come through bold and blink
// is dropped (a terminal would really blink), except where blink shows as a
// bright background (the Linux console). The monochrome adapter's
// attributes are normal, bold, reverse, underline and blank, in the
// terminal's own colours.
#include "platform/terminal_style.h"

namespace platform::detail {

CellStyle StyleFor(uint8_t attr, bool monoAdapter, const TerminalCaps& caps) {
  CellStyle style;
  const int fg = attr & 7;
  const int bg = (attr >> 4) & 7;
  const bool intense = (attr & 8) != 0;
  const bool blink = (attr & 0x80) != 0;
  if (monoAdapter || !caps.colour) {
    if (bg == 7 && fg != 7) {
      style.attrs = kAttrReverse;
    } else if (fg == 0) {
      style.blank = true;  // 0x00, 0x08, 0x80, 0x88: nothing shows
    } else {
      if (fg == 1) style.attrs |= kAttrUnderline;
      if (intense) style.attrs |= kAttrBold;
    }
    if (blink && caps.blinkIsBright && !style.blank) style.attrs |= kAttrBlink;
    return style;
  }
  const bool sixteen = caps.colours >= 16;
  int f = attr & 15;
  int b = bg;
  if (blink && sixteen) b |= 8;
  if (blink && !sixteen && caps.blinkIsBright) style.attrs |= kAttrBlink;
  if (!sixteen && (f & 8)) {
    style.attrs |= kAttrBold;
    f &= 7;
  }
  if (f == 0 && b == 0) {
    // Black on black is a blank in white on black, and dark grey on black
    // (bold black on an 8-colour terminal) dim white.
    if (style.attrs & kAttrBold) {
      style.attrs = (style.attrs & ~kAttrBold) | kAttrDim;
    } else {
      style.blank = true;
    }
    f = 7;
  }
  style.fg = static_cast<int8_t>(PcToAnsi(f));
  style.bg = static_cast<int8_t>(PcToAnsi(b));
  return style;
}

}  // namespace platform::detail
