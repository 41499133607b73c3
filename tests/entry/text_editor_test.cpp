// The picture editor of text fields: placeholders, groups, insert mode,
// deletion, scrolling and the retry positions of a valid hook.
#include <cstring>
#include <vector>

#include "entry/picture.h"
#include "entry_fixture.h"
#include "support/cases.h"

namespace entrytest {
namespace {

using namespace entry;

constexpr const char* kPhone = "(999) 999-9999";

TEST_F(EntryTest, TelephoneDigitsFillTheGroupsAndAnEleventhBeeps) {
  char phone[] = "              ";
  const int before = platform::BeepCount();
  // The eleventh digit beeps; Backspace then blanks the last digit in place,
  // so the cursor stayed on it.
  EXPECT_EQ(RunOne(phone, kPhone, "55512345678<BS><Enter>"), 13);
  EXPECT_STREQ(phone, "(555) 123-456 ");
  EXPECT_EQ(platform::BeepCount() - before, 1);
  EXPECT_EQ(Cells(5, 10, 14), "(555) 123-456 ");
}

TEST_F(EntryTest, AutoSkipLeavesWithEnterAfterTheTenthDigit) {
  char phone[] = "              ";
  // No Enter in the script: the field must leave by itself.
  EXPECT_EQ(RunOne(phone, kPhone, "5551234567", TextValue | AutoSkip), 13);
  EXPECT_STREQ(phone, "(555) 123-4567");
}

TEST_F(EntryTest, EditsWithinGroups) {
  struct Case {
    const char* before;
    const char* keys;
    const char* after;
  } cases[] = {
      // Insert in the first area-code position pushes that group only.
      {"(123) 456-7890", "<Ins>9<Ins><Enter>", "(912) 456-7890"},
      {"(123) 456-7890", "<Right><Right><Right><Ins>0<Ins><Enter>", "(123) 045-7890"},
      // Del in the middle of a group closes the gap within the group.
      {"(123) 456-7890", "<Right><Right><Right><Right><Del><Enter>", "(123) 46 -7890"},
      {"(123) 456-7890", "<Del><Enter>", "(23 ) 456-7890"},
      // Backspace deletes before the cursor within the group.
      {"(123) 456-7890", "<Right><Right><Right><Right><BS><Enter>", "(123) 56 -7890"},
      // Overwrite moves over the literals.
      {"(123) 456-7890", "<Right><Right>88<Enter>", "(128) 856-7890"},
  };
  test::ForEachCase(cases, &Case::before, [&](const Case& c) {
    char value[16];
    std::strcpy(value, c.before);
    EXPECT_EQ(RunOne(value, kPhone, c.keys), 13);
    EXPECT_STREQ(value, c.after) << c.keys;
    EXPECT_FALSE(InsertMode());
  });
}

TEST_F(EntryTest, InsertModeIsSharedAndKept) {
  char first[] = "abc";
  char second[] = "xyz";
  EXPECT_EQ(RunOne(first, nullptr, "<Ins>Q<Enter>"), 13);
  EXPECT_STREQ(first, "Qab");
  EXPECT_TRUE(InsertMode());
  EXPECT_EQ(RunOne(second, nullptr, "<Right>R<Enter>"), 13);
  EXPECT_STREQ(second, "xRy");
}

TEST_F(EntryTest, PlaceholdersRefuseOrUpperCase) {
  char value[] = "      ";
  const int before = platform::BeepCount();
  // 'z' under '9' and ' ' under 'A' beep; A and X upper-case.
  EXPECT_EQ(RunOne(value, "9AaXxA", "z1bbqq <Enter>"), 13);
  EXPECT_STREQ(value, "1BbQq ");
  EXPECT_EQ(platform::BeepCount() - before, 2);
}

TEST_F(EntryTest, RefusedCursorAndControlKeysBeep) {
  char value[] = "ab";
  const int before = platform::BeepCount();
  // Left at the first, BS at the first, Right at the last, a control key.
  EXPECT_EQ(RunOne(value, nullptr, "<Left><BS><Right><Right><F3>\x01<Enter>"), 13);
  EXPECT_STREQ(value, "ab");
  EXPECT_EQ(platform::BeepCount() - before, 5);
}

TEST_F(EntryTest, BackspaceAtTheEndBlanksInPlaceThenDeletesBackwards) {
  struct Case {
    const char* keys;
    const char* after;
  } cases[] = {
      {"<Right><Right><Right><BS><Enter>", "abc "},
      {"<Right><Right><Right><BS><BS><Enter>", "ab  "},
      {"<Right><BS><Enter>", "bcd "},
      {"<Right><Right><Del><Enter>", "abd "},
  };
  test::ForEachCase(cases, &Case::keys, [&](const Case& c) {
    char value[] = "abcd";
    EXPECT_EQ(RunOne(value, nullptr, c.keys), 13);
    EXPECT_STREQ(value, c.after) << c.keys;
  });
}

TEST_F(EntryTest, ClearOnFirstKeyClearsOnlyForADataKey) {
  char value[] = "hello";
  EXPECT_EQ(RunOne(value, nullptr, "hi<Enter>", TextValue | ClearOnFirstKey), 13);
  EXPECT_STREQ(value, "hi   ");
  char kept[] = "hello";
  EXPECT_EQ(RunOne(kept, nullptr, "<Right>z<Enter>", TextValue | ClearOnFirstKey), 13);
  EXPECT_STREQ(kept, "hzllo");
  // The literals come back after the clear.
  char phone[] = "(555) 123-4567";
  EXPECT_EQ(RunOne(phone, kPhone, "9<Enter>", TextValue | ClearOnFirstKey), 13);
  EXPECT_STREQ(phone, "(9  )    -    ");
}

TEST_F(EntryTest, SlashEndsTheFieldOnlyAtItsFirstPosition) {
  char value[] = "    ";
  // The first '/' leaves the field and the loop enters it again; the second
  // is typed.
  EXPECT_EQ(RunOne(value, nullptr, "/x/<Enter>"), 13);
  EXPECT_STREQ(value, "x/  ");
}

TEST_F(EntryTest, NarrowDisplayScrollsWithTheCursor) {
  char value[21];
  std::memset(value, ' ', 20);
  value[20] = '\0';
  entry::GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atget(list, -1, 5, 10, value, nullptr, nullptr, nullptr, nullptr, -1, -1, 5, TextValue,
                  nullptr, nullptr, nullptr),
            0);
  std::vector<std::string> shown;
  std::vector<int> cursorColumns;
  Probe() = [&] {
    shown.push_back(Cells(5, 10, 6));
    cursorColumns.push_back(Cursor().second);
  };
  test::Keys("abcdefg<F10><Left><Left><Left><Left><F10><Left><F10><BS><F10><Enter>");
  EXPECT_EQ(RunGetList(list), 13);
  ASSERT_EQ(shown.size(), 4u);
  // After seven characters the display starts at index 3, cursor on index 7.
  EXPECT_EQ(shown[0], "defg  ");
  EXPECT_EQ(cursorColumns[0], 14);
  // Back to index 3: still visible; one more moves the display to index 2.
  EXPECT_EQ(shown[1], "defg  ");
  EXPECT_EQ(cursorColumns[1], 10);
  EXPECT_EQ(shown[2], "cdefg ");
  EXPECT_EQ(cursorColumns[2], 10);
  // Backspace deletes 'b', the text closes up.
  EXPECT_EQ(cursorColumns[3], 10);
  EXPECT_EQ(shown[3], "cdefg ");
  EXPECT_EQ(std::string(value, 7), "acdefg ");
  // At rest the field shows from its first character again.
  EXPECT_EQ(Cells(5, 10, 6), "acdef ");
  DeleteGetList(list);
}

TEST_F(EntryTest, TypingPastTheDisplayScrollsWhenScrolledBackspaceBlanks) {
  char value[11];
  std::memset(value, ' ', 10);
  value[10] = '\0';
  entry::GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atget(list, -1, 5, 10, value, nullptr, nullptr, nullptr, nullptr, -1, -1, 4, TextValue,
                  nullptr, nullptr, nullptr),
            0);
  std::string shown;
  Probe() = [&] { shown = Cells(5, 10, 4); };
  // Beyond the display BS blanks the character at the cursor and steps
  // back: the first one blanks index 6 (empty), the second the 'f'.
  test::Keys("abcdef<BS><BS><F10><Enter>");
  EXPECT_EQ(RunGetList(list), 13);
  EXPECT_EQ(std::string(value), "abcde     ");
  EXPECT_EQ(shown, "bcde");
  DeleteGetList(list);
}

// A field wider than its window's interior (a window made narrow with the
// move key): redrawing the field for a typed character leaves the view
// alone while the cursor stays inside it; the view moves only when the
// cursor leaves it, and then the cursor is still inside the interior.
TEST_F(EntryTest, NarrowWindowViewStaysWhileTheCursorIsInIt) {
  const screen::WindowId window = screen::OpenWindow(0, 0, 3, 9, nullptr, 0x000E, 0, 78);
  screen::SetWindowCursor(window, 0, 21);
  ASSERT_EQ(screen::Window(window)->viewCol, 21);
  char value[31];
  std::memset(value, ' ', 30);
  value[30] = '\0';
  GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atget(list, window, 0, 21, value, nullptr, nullptr, nullptr, nullptr, -1, -1, -1,
                  TextValue, nullptr, nullptr, nullptr),
            0);
  struct Seen {
    int viewCol;
    std::pair<int, int> cursor;
    std::string interior;
  };
  std::vector<Seen> seen;
  Probe() = [&] { seen.push_back({screen::Window(window)->viewCol, Cursor(), Cells(1, 1, 8)}); };
  test::Keys("a<F10>bcdefg<F10>h<F10><Left><F10><Esc>");
  EXPECT_EQ(RunGetList(list), 27);
  ASSERT_EQ(seen.size(), 4u);
  const Seen want[] = {
      {21, {1, 2}, "a       "},  // one character typed: the view has not moved
      {21, {1, 8}, "abcdefg "},  // the cursor on the interior's last column
      {29, {1, 1}, "        "},  // past the view: it jumps to the cursor
      {21, {1, 8}, "abcdefgh"},  // back left of it: the cursor inside, not on the border
  };
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].viewCol, want[i].viewCol) << "probe " << i;
    EXPECT_EQ(seen[i].cursor, want[i].cursor) << "probe " << i;
    EXPECT_EQ(seen[i].interior, want[i].interior) << "probe " << i;
  }
  DeleteGetList(list);
}

TEST_F(EntryTest, DateRetryPutsTheCursorOnTheBadPart) {
  struct Case {
    const char* keys;
    const char* stored;
  } cases[] = {
      // Month 13: back on the month's first digit.
      {"130188<Enter>12<Enter>", "12/01/88"},
      // Day 30 in February: back on the day's first digit.
      {"023088<Enter>28<Enter>", "02/28/88"},
      {"022988<Enter>", "02/29/88"},
  };
  test::ForEachCase(cases, &Case::keys, [&](const Case& c) {
    char date[] = "        ";
    const int before = platform::BeepCount();
    EXPECT_EQ(RunOne(date, "99/99/99", c.keys, TextValue, CheckDate), 13);
    EXPECT_STREQ(date, c.stored) << c.keys;
    EXPECT_EQ(platform::BeepCount() - before, std::strlen(c.keys) > 14 ? 1 : 0) << c.keys;
  });
}

TEST_F(EntryTest, EmptyDateIsAcceptedAndEscSkipsTheCheck) {
  char date[] = "        ";
  EXPECT_EQ(RunOne(date, "99/99/99", "<Enter>", TextValue, CheckDate), 13);
  EXPECT_STREQ(date, "  /  /  ");
  char bad[] = "        ";
  const int before = platform::BeepCount();
  EXPECT_EQ(RunOne(bad, "99/99/99", "99<Esc>", TextValue, CheckDate), 27);
  EXPECT_EQ(platform::BeepCount(), before);
  EXPECT_STREQ(bad, "        ");  // Esc stores nothing
}

// Among them the 31st of each month of 30 days, refused, and of every other
// month, taken.
TEST(CheckDate, Dates) {
  struct Case {
    const char* text;
    int result;
  } cases[] = {
      {"02/29/88", 0}, {"02/29/00", 4}, {"04/31/88", 4}, {"13/01/88", 1},   {"1a/01/88", 2},
      {"12-25-88", 0}, {"  /  /  ", 0}, {"  -  -  ", 0}, {"12.25/88", 1},   {"00/10/88", 1},
      {"01/00/88", 4}, {"01/32/88", 4}, {"12/31/99", 0}, {"02/29/2000", 0}, {"02/29/1900", 4},
      {"06/ 1/88", 4}, {"06/31/88", 4}, {"09/31/88", 4}, {"11/31/88", 4},   {"04/30/88", 0},
      {"06/30/88", 0}, {"09/30/88", 0}, {"11/30/88", 0}, {"01/31/88", 0},   {"03/31/88", 0},
      {"05/31/88", 0}, {"07/31/88", 0}, {"08/31/88", 0}, {"10/31/88", 0},
  };
  test::ForEachCase(cases, &Case::text, [&](const Case& c) {
    char text[16];
    std::strcpy(text, c.text);
    EXPECT_EQ(CheckDate(text, nullptr), c.result) << c.text;
  });
  EXPECT_EQ(IsLeapYear("88"), 1);
  EXPECT_EQ(IsLeapYear("00"), 0);
  EXPECT_EQ(IsLeapYear("400"), 1);  // 2400
  EXPECT_EQ(IsLeapYear("2000"), 1);
  EXPECT_EQ(IsLeapYear("1900"), 0);
  EXPECT_EQ(IsLeapYear("87"), 0);
}

}  // namespace
}  // namespace entrytest
