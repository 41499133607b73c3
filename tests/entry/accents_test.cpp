// Letters beyond ASCII: what the placeholders take with and without
// accents, upper-casing through the code page, and the note on a character
// the code page lacks.
#include <cstring>
#include <string>
#include <vector>

#include "entry/entry_state.h"
#include "entry/picture.h"
#include "entry_fixture.h"
#include "screen/keyboard.h"
#include "support/cases.h"

namespace entrytest {
namespace {

using namespace entry;

// Code page bytes of a few letters and non-letters above 127.
constexpr int kEAcute = 0x82, kCapitalEAcute = 0x90, kUUmlaut = 0x81, kCapitalUUmlaut = 0x9A;
constexpr int kSharpS = 0xE1, kNTilde = 0xA4, kCapitalNTilde = 0xA5, kACircumflex = 0x83;
constexpr int kSigma = 0xE5, kCapitalSigma = 0xE4, kPound = 0x9C, kHalf = 0xAB, kBox = 0xC4;

TEST(Accents, PlaceholdersTakeTheCodePagesLettersOnlyWhenOn) {
  struct Case {
    int key;
    char placeholder;
    int off, on;
  } cases[] = {
      {kEAcute, 'x', 0, 1},
      {kEAcute, 'X', 0, 1},
      {kEAcute, 'a', 0, 1},
      {kEAcute, 'A', 0, 1},
      {kSharpS, 'A', 0, 1},
      {kNTilde, 'a', 0, 1},
      {kEAcute, '9', 0, 0},
      {kEAcute, '#', 0, 0},
      {kEAcute, '-', 0, 0},
      {kPound, 'x', 0, 0},
      {kHalf, 'X', 0, 0},
      {kBox, 'x', 0, 0},
      {0xFF, 'x', 0, 0},
      {'e', 'a', 1, 1},
      {' ', 'A', 0, 0},
      {127, 'x', 1, 1},
      {screen::kKeyNoSuchChar, 'x', 0, 0},
      {256 + kEAcute, 'x', 0, 0},
  };
  test::ForEachCase(cases, &Case::key, [&](const Case& c) {
    SetAccents(false);
    EXPECT_EQ(AcceptsChar(c.key, c.placeholder), c.off)
        << "off: key " << c.key << " under '" << c.placeholder << "'";
    SetAccents(true);
    EXPECT_EQ(AcceptsChar(c.key, c.placeholder), c.on)
        << "on: key " << c.key << " under '" << c.placeholder << "'";
  });
  SetAccents(false);
}

TEST(Accents, CapitalsWhereTheCodePageHasThem) {
  struct Case {
    int letter, capital;
  } cases[] = {
      {kEAcute, kCapitalEAcute},
      {kUUmlaut, kCapitalUUmlaut},
      {kNTilde, kCapitalNTilde},
      {kSigma, kCapitalSigma},
      {0x87, 0x80} /* ç Ç */,
      {0x91, 0x92} /* æ Æ */,
      {kSharpS, kSharpS},
      {kACircumflex, kACircumflex},
      {kCapitalEAcute, kCapitalEAcute},
      {'q', 'Q'},
      {'Q', 'Q'},
      {'1', '1'},
      {kPound, kPound},
  };
  test::ForEachCase(cases, &Case::letter, [&](const Case& c) {
    EXPECT_EQ(UpperCaseChar(c.letter), c.capital) << c.letter;
  });
}

// <130> and the like type a code page byte, as the terminal does for a
// UTF-8 character the code page has.
TEST_F(EntryTest, AccentedLettersAreTypedUpperCasedUnderXAndA) {
  SetAccents(true);
  char value[] = "      ";
  const int before = platform::BeepCount();
  // é under X, ü under A, ß under x, ñ under a, then é under 9 beeps and the
  // digit is typed there.
  EXPECT_EQ(RunOne(value, "XAxa99", "<130><129><225><164><130>1<Enter>"), 13);
  const char expected[] = {
      char(kCapitalEAcute), char(kCapitalUUmlaut), char(kSharpS), char(kNTilde), '1', ' ', '\0'};
  EXPECT_STREQ(value, expected);
  EXPECT_EQ(Cells(5, 10, 6), expected);
  EXPECT_EQ(platform::BeepCount() - before, 1);
  // A field without a picture takes them as typed.
  char plain[] = "   ";
  EXPECT_EQ(RunOne(plain, nullptr, "Z<111><137><Enter>"), 13);
  EXPECT_STREQ(plain, "Zo\x89");
}

TEST_F(EntryTest, WithoutAccentsEveryByteAbove127Beeps) {
  char value[] = "    ";
  const int before = platform::BeepCount();
  EXPECT_EQ(RunOne(value, "xXaA", "<130><129>Zo<225><Enter>"), 13);
  EXPECT_STREQ(value, "ZO  ");
  EXPECT_EQ(platform::BeepCount() - before, 3);
}

// Without accents, the first accented letter of the run names the option
// that takes them; a character above 127 that is no letter (a box corner)
// says nothing, and later letters only beep.
TEST_F(EntryTest, WithoutAccentsTheFirstLetterNamesTheOption) {
  const screen::WindowId status =
      screen::OpenWindow(24, 0, 24, 79, nullptr, screen::WIN_VISIBLE, 0, 0);
  screen::SetMessageWindow(status);
  screen::SetMessagePosition(0, 2);
  screen::OpenSimpleWindow(2, 0, 20, 79, "Main");
  const int length = static_cast<int>(std::strlen(kAccentsNote));
  std::vector<std::string> seen;
  Probe() = [&] { seen.push_back(Cells(24, 2, length)); };
  const std::string blank(length, ' ');

  char text[] = "    ";
  int before = platform::BeepCount();
  EXPECT_EQ(RunOne(text, nullptr, "<218><F10>a<130><F10><Enter>"), 13);
  EXPECT_STREQ(text, "a   ");
  EXPECT_EQ(platform::BeepCount() - before, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{blank, kAccentsNote}));
  EXPECT_EQ(Cells(24, 2, length), blank);  // taken down when the field is left

  seen.clear();
  char again[] = "    ";
  EXPECT_EQ(RunOne(again, nullptr, "<129><F10><Enter>"), 13);
  EXPECT_EQ(seen, (std::vector<std::string>{blank}));
}

TEST_F(EntryTest, AnUntypeableCharacterBeepsAndTheMessageLineSaysWhyOnce) {
  SetAccents(true);
  const screen::WindowId status =
      screen::OpenWindow(24, 0, 24, 79, nullptr, screen::WIN_VISIBLE, 0, 0);
  screen::SetMessageWindow(status);
  screen::SetMessagePosition(0, 2);
  screen::OpenSimpleWindow(2, 0, 20, 79, "Main");  // the fields' window
  const int length = static_cast<int>(std::strlen(kNoSuchCharNote));
  std::string during;
  std::pair<int, int> cursor;
  Probe() = [&] {
    during = Cells(24, 2, length);
    cursor = Cursor();
  };

  char text[] = "    ";
  int before = platform::BeepCount();
  EXPECT_EQ(RunOne(text, nullptr, "a<511>b<511><F10><Enter>"), 13);
  EXPECT_STREQ(text, "ab  ");
  EXPECT_EQ(platform::BeepCount() - before, 2);
  EXPECT_EQ(during, kNoSuchCharNote);
  // The cursor stays in the field (row 5, column 12 inside the bordered window).
  EXPECT_EQ(cursor, std::make_pair(8, 13));
  // Leaving the field takes the note down.
  EXPECT_EQ(Cells(24, 2, length), std::string(length, ' '));

  // Told once: the next one, in a number field too, only beeps.
  double amount = 0;
  entry::GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atget(list, -1, 5, 10, &amount, "####", nullptr, nullptr, nullptr, -1, -1, -1,
                  RealValue, nullptr, nullptr, nullptr),
            0);
  test::Keys("<511>7<F10><Enter>");
  before = platform::BeepCount();
  EXPECT_EQ(RunGetList(list), 13);
  EXPECT_EQ(platform::BeepCount() - before, 1);
  EXPECT_EQ(during, std::string(length, ' '));
  StoreGetList(list);
  EXPECT_EQ(amount, 7);
  DeleteGetList(list);
}

}  // namespace
}  // namespace entrytest
