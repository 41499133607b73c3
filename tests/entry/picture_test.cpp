// Pictures, number buffers and their formatting, the date check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entry/get_field.h"
#include "entry/picture.h"
#include "screen/error_code.h"
#include "support/cases.h"

namespace entry {
namespace {

// Under x the accepted keys run from the blank, 32, to 127, with 31 and 128 just outside. A
// literal such as '(' refuses even itself.
TEST(Placeholders, EachPlaceholderAcceptsItsCharacters) {
  struct Case {
    int key;
    char placeholder;
    int accepted;
  } cases[] = {
      {'5', '9', 1}, {'a', '9', 0}, {' ', '9', 0},
      {'b', 'A', 1}, {'Z', 'a', 1}, {' ', 'A', 0},
      {' ', 'a', 0}, {'1', 'A', 0}, {' ', 'X', 1},
      {' ', 'x', 1}, {127, 'x', 1}, {31, 'x', 0},
      {128, 'X', 0}, {200, 'x', 0}, {'5', '#', 0},
      {'5', '-', 0}, {'(', '(', 0}, {screen::kKeyDel, 'x', 0},
  };
  test::ForEachCase(cases, &Case::key, [&](const Case& c) {
    EXPECT_EQ(AcceptsChar(c.key, c.placeholder), c.accepted)
        << "key " << c.key << " under '" << c.placeholder << "'";
  });
  // A placeholder comes back as its own character, a literal as 0. '#' counts as one although
  // AcceptsChar refuses '5' under it.
  EXPECT_EQ(IsPlaceholder('#'), '#');
  EXPECT_EQ(IsPlaceholder('x'), 'x');
  EXPECT_EQ(IsPlaceholder('-'), 0);
  EXPECT_EQ(IsPlaceholder('('), 0);
}

TEST(Placeholders, FieldHasDataLooksOnlyAtPlaceholderPositions) {
  EXPECT_EQ(FieldHasData("(   )    -    ", "(999) 999-9999"), 0);
  EXPECT_EQ(FieldHasData("(   )    -   1", "(999) 999-9999"), 1);
  EXPECT_EQ(FieldHasData("  /  /  ", "99/99/99"), 0);
  // Only as far as both strings last.
  EXPECT_EQ(FieldHasData("   ab", "999"), 0);
  EXPECT_EQ(FieldHasData("", "xxx"), 0);
}

// The '?' fill makes a position that FormatNumber leaves unwritten show up in the comparison; the
// resize then cuts the string at the terminator.
std::string Format(const char* text, const char* picture, int* full = nullptr) {
  std::string out(std::strlen(picture) + 1, '?');
  const int f = FormatNumber(out.data(), text, picture);
  if (full != nullptr) *full = f;
  out.resize(std::strlen(out.c_str()));
  return out;
}

// The result is 1 both when the number just fills the picture, as 123 in ###, and when it
// overflows into stars; a blank or a zero in front gives 0. Surplus decimals are cut, not rounded
// (12.57 under ####.# shows 12.5), and absent ones become zeros.
TEST(FormatNumber, Pictures) {
  struct Case {
    const char* text;
    const char* picture;
    const char* shown;
    int full;
  } cases[] = {
      // The fill '$' stands once next to the number; ',' only with a digit to its left.
      {"    1234", "$###,###", "  $1,234", 0},
      {"     234", "$###,###", "    $234", 0},
      {" 1234567", "$###,###", "$*******", 1},
      {"  123456", "$###,###", "$123,456", 1},
      // A doubled fill character repeats over every leading position.
      {"   42", "**###", "***42", 0},
      {"1234", "###", "***", 1},
      {"123", "###", "123", 1},
      {" 12", "###", " 12", 0},
      {"012", "###", "012", 0},
      {"   0.00", "####.##", "   0.00", 0},
      {"  12.50", "####.##", "  12.50", 0},
      {"  12.5", "####.###", "  12.500", 0},
      {"  12.57", "####.#", "  12.5", 0},
      {"  -5", "-###", "  -5", 0},
      {"  -234", "##,###", "  -234", 0},
      {" -1234", "##,###", "-1,234", 1},
      {"12345", "$###", "$***", 1},
      {"  7", "###", "  7", 0},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    int full = -1;
    EXPECT_EQ(Format(c.text, c.picture, &full), c.shown) << c.text << " with " << c.picture;
    EXPECT_EQ(full, c.full) << c.text << " with " << c.picture;
  });
}

// Only the whole part is aligned, so 12.34 fits ### although its text is longer than the picture:
// the point and the decimals are dropped before the width matters.
TEST(FormatNumber, TextPointWithoutPicturePointShowsNothing) {
  EXPECT_EQ(Format("  12.34", "#####"), "   12");
  EXPECT_EQ(Format("12.34", "###"), " 12");
}

// AlignNumber takes no width argument; it learns the width from the length of the blank string it
// is given.
std::string Align(const char* text, int width, int decimals) {
  std::string buffer(width, ' ');
  AlignNumber(buffer.data(), text, decimals);
  return buffer;
}

TEST(AlignNumber, CutsRightAlignsAndOverflows) {
  EXPECT_EQ(Align("2.999", 6, 2), "  2.99");
  EXPECT_EQ(Align("7", 6, 0), "     7");
  EXPECT_EQ(Align("1234567", 6, 0), "******");
  EXPECT_EQ(Align("3.75", 6, 0), "     3");
  EXPECT_EQ(Align("3.5", 8, 3), "   3.500");
  EXPECT_EQ(Align("12  ", 4, 0), "  12");
}

// The seven blanks set the width for every call below, since each result, even the stars, leaves
// the buffer seven characters long. 123456789.00 would need twelve.
TEST(NumberConversions, FormatIntAndReal) {
  char buffer[8] = "       ";
  EXPECT_STREQ(FormatInt(buffer, -42), "    -42");
  EXPECT_STREQ(FormatReal(buffer, 12.5, 2), "  12.50");
  EXPECT_STREQ(FormatReal(buffer, 2.999, 2), "   2.99");
  EXPECT_STREQ(FormatRealLong(buffer, 0.125, 3), "  0.125");
  EXPECT_STREQ(FormatReal(buffer, 123456789.0, 2), "*******");
}

TEST(NumberConversions, MakeNumberBuffer) {
  char* buffer = nullptr;
  const char* picture = nullptr;

  double real = 3.14159;
  // Without a picture the call allocates both the buffer and the picture, and the caller frees
  // both. The default picture has no point, so 3.14159 is stored as 3.
  ASSERT_EQ(MakeNumberBuffer(&real, nullptr, RealValue, &buffer, &picture), 0);
  EXPECT_EQ(std::string(picture), std::string(20, '#'));
  EXPECT_EQ(std::string(buffer), std::string(19, ' ') + "3");
  delete[] buffer;
  delete[] picture;

  int16_t whole = 1234;
  // An empty picture counts as none. Six places are just enough for -32768, the longest 16-bit
  // value.
  ASSERT_EQ(MakeNumberBuffer(&whole, "", IntValue, &buffer, &picture), 0);
  EXPECT_STREQ(picture, "######");
  EXPECT_STREQ(buffer, "  1234");
  delete[] buffer;
  delete[] picture;

  const char* given = "####.##";
  ASSERT_EQ(MakeNumberBuffer(&real, given, RealValue, &buffer, &picture), 0);
  // A given picture comes back as the same pointer, not a copy, so only the buffer may be deleted
  // here.
  EXPECT_EQ(picture, given);
  EXPECT_STREQ(buffer, "   3.14");
  delete[] buffer;

  // No type: a picture gives a blank buffer; without one nothing can be made.
  ASSERT_EQ(MakeNumberBuffer(&real, "###", 0, &buffer, &picture), 0);
  EXPECT_STREQ(buffer, "   ");
  delete[] buffer;
  // The code is set beforehand to show that the failing call reports -1 without touching it.
  screen::SetErrorCode(77);
  EXPECT_EQ(MakeNumberBuffer(&real, nullptr, 0, &buffer, &picture), -1);
  EXPECT_EQ(screen::ErrorCode(), 77);
}

// The point already in the buffer stays where it is and the text is laid around it. With the point
// at index 4, 123456.789 loses 12 on the left and 9 on the right, and the result is still 0.
// Without a point the text is right-aligned, its outer blanks dropped.
TEST(NumberConversions, PutNumberTextAlignsOnThePoint) {
  struct Case {
    const char* before;
    const char* text;
    const char* after;
  } cases[] = {
      {"   0.00", "12.5", "  12.50"},
      {"   0.00", "7", "   7.00"},
      {"   0.00", "123456.789", "3456.78"},
      {"  99", "5", "   5"},
      {"    ", "  42 ", "  42"},
      {"  1.0", ".5", "   .5"},
  };
  test::ForEachCase(cases, &Case::before, [&](const Case& c) {
    std::string buffer = c.before;
    EXPECT_EQ(PutNumberText(buffer.data(), c.text), 0);
    EXPECT_EQ(buffer, c.after) << c.text << " into '" << c.before << "'";
  });
}

TEST(TextHelpers, BlankTrimAndPicture) {
  EXPECT_EQ(AllBlank(""), 1);
  EXPECT_EQ(AllBlank("   "), 1);
  EXPECT_EQ(AllBlank("  a "), 0);
  char text[] = "ab  ";
  EXPECT_STREQ(TrimRight(text), "ab");
  char blank[] = "xyz";
  BlankText(blank);
  EXPECT_STREQ(blank, "   ");
  // A zero fill character selects x. The picture is as long as the text and belongs to the caller.
  char* picture = MakePicture("12345", '\0');
  EXPECT_STREQ(picture, "xxxxx");
  delete[] picture;
  picture = MakePicture("123", '#');
  EXPECT_STREQ(picture, "###");
  delete[] picture;
  EXPECT_EQ(PictureDecimals("####.##"), 2);
  EXPECT_EQ(PictureDecimals("####"), 0);
}

}  // namespace
}  // namespace entry
