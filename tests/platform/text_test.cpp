// ASCII classes and the edits of fixed text buffers.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiClasses, OnlyAsciiLettersAndDigits) {
  struct Case {
    int c;
    bool digit, letter;
    char upper, lower;
  };
  // The signs tested are the neighbours of each range: '/' and ':' enclose the digits, '@' and '['
  // the capitals, '`' and '{' the small letters, so a bound off by one fails here.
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    EXPECT_EQ(platform::IsDigit(c.c), c.digit);
    EXPECT_EQ(platform::IsLetter(c.c), c.letter);
    // Where char is signed, the last case holds -126 and the one before it 130; the cast makes
    // both the same character.
    EXPECT_EQ(platform::ToUpper(static_cast<char>(c.c)), c.upper);
    EXPECT_EQ(platform::ToLower(static_cast<char>(c.c)), c.lower);
  }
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

}  // namespace
