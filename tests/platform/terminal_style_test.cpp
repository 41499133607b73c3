// Cell attributes on terminals of each kind: the PC's colour numbers become
// ANSI's, bright backgrounds need 16 colours and 256 pairs, and the
// monochrome adapter has its five looks.
#include <curses.h>
#include <gtest/gtest.h>

#include "platform/terminal_style.h"

namespace {

using platform::detail::CellStyle;
using platform::detail::PairFor;
using platform::detail::StyleFor;
using platform::detail::TerminalCaps;

TEST(TerminalStyle, PcColoursAreNotAnsiColours) {
  // Blue and red, cyan and brown change places; green, grey and white stay.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(platform::detail::PcToAnsi(pc), ansi[pc]) << pc;
}

TEST(TerminalStyle, ColourTerminals) {
  const TerminalCaps full{true, 256, 65536, false};
  const TerminalCaps fewPairs{true, 16, 128, false};
  const TerminalCaps eight{true, 8, 64, false};
  const TerminalCaps console{true, 8, 64, true};
  struct Case {
    const char* what;
    TerminalCaps caps;
    uint8_t attr;
    unsigned attrs;
    int fg, bg;  // PC colours of the pair
    bool blank;
  } cases[] = {
      {"bright white on blue", full, 0x1F, 0, 15, 1, false},
      {"blink is a bright background", full, 0xCF, 0, 15, 12, false},
      {"without 256 pairs blink is dropped", fewPairs, 0xCF, 0, 15, 4, false},
      {"8 colours: bright through bold", eight, 0x1E, A_BOLD, 6, 1, false},
      {"8 colours: blink dropped", eight, 0xCF, A_BOLD, 7, 4, false},
      {"Linux console keeps blink", console, 0xCF, A_BOLD | A_BLINK, 7, 4, false},
      {"black on black is blank", full, 0x00, 0, 7, 0, true},
      {"dark grey on black shows", full, 0x08, 0, 8, 0, false},
      {"8 colours: dark grey is dim", eight, 0x08, A_DIM, 7, 0, false},
  };
  for (const Case& c : cases) {
    const CellStyle s = StyleFor(c.attr, false, c.caps);
    EXPECT_EQ(s.attrs, c.attrs) << c.what;
    EXPECT_EQ(s.pair, PairFor(c.fg, c.bg, c.caps)) << c.what;
    EXPECT_NE(s.pair, 0) << c.what << ": pair 0 is the terminal's own colours";
    EXPECT_EQ(s.blank, c.blank) << c.what;
  }
  // Every pair used fits the terminal's table.
  for (const TerminalCaps& caps : {full, fewPairs, eight})
    for (int a = 0; a < 256; ++a)
      EXPECT_LT(StyleFor(static_cast<uint8_t>(a), false, caps).pair, caps.pairs) << a;
}

TEST(TerminalStyle, MonochromeAdapter) {
  const TerminalCaps colour{true, 256, 65536, false};
  const TerminalCaps none{};
  struct Case {
    uint8_t attr;
    unsigned attrs;
    bool blank;
  } cases[] = {
      {0x07, 0, false},           {0x0F, A_BOLD, false}, {0x70, A_REVERSE, false},
      {0x01, A_UNDERLINE, false}, {0x00, 0, true},       {0x09, A_UNDERLINE | A_BOLD, false},
  };
  for (const Case& c : cases)
    for (const CellStyle& s : {StyleFor(c.attr, true, colour), StyleFor(c.attr, false, none)}) {
      EXPECT_EQ(s.attrs, c.attrs) << int(c.attr);
      EXPECT_EQ(s.blank, c.blank) << int(c.attr);
      EXPECT_EQ(s.pair, 0) << int(c.attr);
    }
}

}  // namespace
