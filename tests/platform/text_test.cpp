// ASCII classes and the edits of fixed text buffers.
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/safe_text.h"
#include "support/cases.h"

namespace {

TEST(AsciiClasses, OnlyAsciiLettersAndDigits) {
  struct Case {
    int c;
    bool digit, letter;
    char upper, lower;
  };
  const Case cases[] = {
      {'0', true, false, '0', '0'},
      {'9', true, false, '9', '9'},
      {'/', false, false, '/', '/'},
      {':', false, false, ':', ':'},
      {'A', false, true, 'A', 'a'},
      {'z', false, true, 'Z', 'z'},
      {'@', false, false, '@', '@'},
      {'[', false, false, '[', '['},
      {'`', false, false, '`', '`'},
      {'{', false, false, '{', '{'},
      // An accented letter of the code page, as a byte and as a char.
      {0x82, false, false, '\x82', '\x82'},
      {static_cast<char>(0x82), false, false, '\x82', '\x82'},
  };
  test::ForEachCase(cases, &Case::c, [&](const Case& c) {
    SCOPED_TRACE(c.c);
    EXPECT_EQ(platform::IsDigit(c.c), c.digit);
    EXPECT_EQ(platform::IsLetter(c.c), c.letter);
    EXPECT_EQ(platform::ToUpper(static_cast<char>(c.c)), c.upper);
    EXPECT_EQ(platform::ToLower(static_cast<char>(c.c)), c.lower);
  });
  EXPECT_TRUE(platform::EqualsNoCase("Tax.Ndx", "TAX.ndx"));
  EXPECT_FALSE(platform::EqualsNoCase("TAX", "TAX1"));
  EXPECT_FALSE(platform::EqualsNoCase("\x82", "\x90"));  // no case beyond ASCII
}

TEST(PadToWidth, CutsOrPadsWithBlanks) {
  char text[16] = "abcdef";
  platform::PadToWidth(text, 3);
  EXPECT_STREQ(text, "abc");
  // The room beyond the cut is filled with five blanks; the "def" cut off before must not come
  // back.
  platform::PadToWidth(text, 8);
  EXPECT_STREQ(text, "abc     ");
  // Five blanks and the terminator fill these six bytes exactly.
  char empty[6] = "";
  platform::PadToWidth(empty, 5);
  EXPECT_STREQ(empty, "     ");
}

// Control characters and bytes that are not UTF-8 come out as \xHH; UTF-8
// text (accents, box drawing, a backslash) as it is.
TEST(SafeForTerminal, EscapesWhatATerminalWouldObey) {
  struct Case {
    std::string_view text;
    const char* shown;
  } cases[] = {
      {"plain text", "plain text"},
      {"Zo\xC3\xAB \xE2\x95\x94 \xF0\x9F\x98\x80 a\\b",
       "Zo\xC3\xAB \xE2\x95\x94 \xF0\x9F\x98\x80 a\\b"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
      {std::string_view("nul\0!", 5), "nul\\x00!"},
      {"del\x7f", "del\\x7f"},
      {"\xC2\x9B"
       "31m",
       "\\xc2\\x9b31m"},  // CSI as a UTF-8 C1 control
      {"\x9b"
       "31m \xff",
       "\\x9b31m \\xff"},                                       // bytes that are no character
      {"\xC0\xAF \xED\xA0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong, surrogate
      {"cut \xE2\x95", "cut \\xe2\\x95"},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    EXPECT_EQ(platform::SafeForTerminal(c.text), c.shown) << c.shown;
  });
}

}  // namespace
