// Cell attributes on terminals of each kind: the PC's colour numbers become
// ANSI's, bright colours need 16 of them (or bold with 8), blink is a bright
// background or nothing, and the monochrome adapter has its five looks.
#include <gtest/gtest.h>

#include "platform/terminal_style.h"
#include "support/cases.h"

namespace {

using platform::detail::CellStyle;
using platform::detail::kAttrBlink;
using platform::detail::kAttrBold;
using platform::detail::kAttrDim;
using platform::detail::kAttrReverse;
using platform::detail::kAttrUnderline;
using platform::detail::StyleFor;
using platform::detail::TerminalCaps;

TEST(TerminalStyle, PcColoursAreNotAnsiColours) {
  // Blue and red, cyan and brown change places; green, grey and white stay.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(platform::detail::PcToAnsi(pc), ansi[pc]) << pc;
}

TEST(TerminalStyle, ColourTerminals) {
  const TerminalCaps full{true, 256, false};
  const TerminalCaps sixteen{true, 16, false};
  const TerminalCaps eight{true, 8, false};
  const TerminalCaps console{true, 8, true};
  struct Case {
    const char* what;
    TerminalCaps caps;
    uint8_t attr;
    uint8_t attrs;
    int fg, bg;  // ANSI colours
    bool blank;
  } cases[] = {
      {"bright white on blue", full, 0x1F, 0, 15, 4, false},
      {"blink is a bright background", full, 0xCF, 0, 15, 9, false},
      {"16 colours are enough for it", sixteen, 0xCF, 0, 15, 9, false},
      {"8 colours: bright through bold", eight, 0x1E, kAttrBold, 3, 4, false},
      {"8 colours: blink dropped", eight, 0xCF, kAttrBold, 7, 1, false},
      {"Linux console keeps blink", console, 0xCF, kAttrBold | kAttrBlink, 7, 1, false},
      {"black on black is a blank in white on black", full, 0x00, 0, 7, 0, true},
      {"dark grey on black shows", full, 0x08, 0, 8, 0, false},
      {"8 colours: dark grey is dim white", eight, 0x08, kAttrDim, 7, 0, false},
  };
  test::ForEachCase(cases, &Case::what, [&](const Case& c) {
    const CellStyle s = StyleFor(c.attr, false, c.caps);
    EXPECT_EQ(s.attrs, c.attrs) << c.what;
    EXPECT_EQ(s.fg, c.fg) << c.what;
    EXPECT_EQ(s.bg, c.bg) << c.what;
    EXPECT_EQ(s.blank, c.blank) << c.what;
  });
  // Every colour fits the terminal's: 8 of them, or 16.
  for (const TerminalCaps& caps : {full, eight})
    for (int a = 0; a < 256; ++a) {
      const CellStyle s = StyleFor(static_cast<uint8_t>(a), false, caps);
      const int limit = caps.colours >= 16 ? 16 : 8;
      EXPECT_TRUE(s.fg >= 0 && s.fg < limit && s.bg >= 0 && s.bg < limit) << a;
    }
}

TEST(TerminalStyle, MonochromeAdapter) {
  const TerminalCaps colour{true, 256, false};
  const TerminalCaps none{};
  struct Case {
    uint8_t attr;
    uint8_t attrs;
    bool blank;
  } cases[] = {
      {0x07, 0, false},
      {0x0F, kAttrBold, false},
      {0x70, kAttrReverse, false},
      {0x01, kAttrUnderline, false},
      {0x00, 0, true},
      {0x09, kAttrUnderline | kAttrBold, false},
      {0x87, 0, false},  // blink is dropped
  };
  for (const Case& c : cases)
    for (const CellStyle& s : {StyleFor(c.attr, true, colour), StyleFor(c.attr, false, none)}) {
      EXPECT_EQ(s.attrs, c.attrs) << int(c.attr);
      EXPECT_EQ(s.blank, c.blank) << int(c.attr);
      EXPECT_EQ(s.fg, platform::detail::kDefaultColour) << int(c.attr);
      EXPECT_EQ(s.bg, platform::detail::kDefaultColour) << int(c.attr);
    }
  // Where blink shows as a bright background, the monochrome adapter keeps it.
  EXPECT_EQ(StyleFor(0x87, true, TerminalCaps{false, 0, true}).attrs, kAttrBlink);
}

}  // namespace
