// The number editors: calculator-style integer part, signs, decimal places,
// ClearOnFirstKey and AutoSkip.
#include <cstring>
#include <string>
#include <vector>

#include "entry_fixture.h"
#include "support/cases.h"

namespace entrytest {
namespace {

using namespace entry;

// A text variable as long as the picture, all blanks (as the application
// makes its number fields).
struct NumberValue {
  explicit NumberValue(const char* picture, const char* start = nullptr) {
    const size_t n = std::strlen(picture);
    std::memset(text, ' ', n);
    text[n] = '\0';
    if (start != nullptr) std::memcpy(text + n - std::strlen(start), start, std::strlen(start));
  }
  char text[32] = {};
};

TEST_F(EntryTest, CalculatorEntryWithDecimals) {
  NumberValue value("####.##");
  std::vector<std::string> shown;
  Probe() = [&] { shown.push_back(Cells(5, 10, 7)); };
  EXPECT_EQ(RunOne(value.text, "####.##", "<F10>12<F10>.5<F10>.<BS><F10><Enter>"), 13);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], "   0.00");
  EXPECT_EQ(shown[1], "  12.00");
  EXPECT_EQ(shown[2], "  12.50");
  EXPECT_EQ(shown[3], "   1.50");
  EXPECT_STREQ(value.text, "   1.50");
}

TEST_F(EntryTest, CursorRestsOnTheLastIntegerPosition) {
  NumberValue value("####.##");
  std::vector<int> columns;
  Probe() = [&] { columns.push_back(Cursor().second); };
  EXPECT_EQ(RunOne(value.text, "####.##", "<F10>3<F10>.<F10>4<F10><Del><F10><Enter>"), 13);
  // Integer part: column 13; decimal places from column 15; first place
  // typed moves the cursor on; the switch key goes back.
  EXPECT_EQ(columns, (std::vector<int>{13, 13, 15, 16, 13}));
  EXPECT_STREQ(value.text, "   3.40");
}

TEST_F(EntryTest, NumberKeys) {
  struct Case {
    const char* picture;
    const char* start;
    const char* keys;
    unsigned flags;
    const char* stored;
    int beeps;
  } cases[] = {
      // Signs: typed into an empty field they stand before the digits.
      {"-###", nullptr, "-5<Enter>", TextValue, "  -5", 0},
      {"-###", "12", "-<Enter>", TextValue, "  1-", 0},
      {"-###", nullptr, "-5-<Enter>", TextValue, "  -5", 1},
      {"####", nullptr, "-5<Enter>", TextValue, "   5", 1},  // no sign position
      // ClearOnFirstKey: a digit replaces, a '0' only clears.
      {"####", "42", "7<Enter>", TextValue | ClearOnFirstKey, "   7", 0},
      {"####", "42", "0<Enter>", TextValue | ClearOnFirstKey, "   0", 0},
      {"####", "42", "7<Enter>", TextValue, " 427", 0},
      {"###.##", "4.25", ".9<Enter>", TextValue | ClearOnFirstKey, "  4.90", 0},
      // A full integer part refuses more digits; Backspace shifts right.
      {"###", "123", "4<Enter>", TextValue, "123", 1},
      {"####", "1234", "<BS><BS><Enter>", TextValue, "  12", 0},
      {"####", "5", "<BS><Enter>", TextValue, "   0", 0},
      // Leading zeros are replaced, not pushed.
      {"####", "0", "009<Enter>", TextValue, "   9", 0},
      // No decimal places: the point beeps.
      {"####", nullptr, "1.2<Enter>", TextValue, "  12", 1},
      // Decimal places: the last place takes a digit only over a '0'.
      {"##.##", nullptr, ".123<Enter>", TextValue, " 0.12", 0},
      {"##.##", nullptr, ".12<BS><BS><BS>9<Enter>", TextValue, " 0.90", 0},
      {"##.##", nullptr, ".x<Enter>", TextValue, " 0.00", 1},
      // Letters beep in the integer part.
      {"####", nullptr, "a1<Enter>", TextValue, "   1", 1},
  };
  test::ForEachCase(cases, &Case::picture, [&](const Case& c) {
    NumberValue value(c.picture, c.start);
    const int before = platform::BeepCount();
    EXPECT_EQ(RunOne(value.text, c.picture, c.keys, c.flags), 13) << c.picture << " " << c.keys;
    EXPECT_STREQ(value.text, c.stored) << c.picture << " " << c.keys;
    EXPECT_EQ(platform::BeepCount() - before, c.beeps) << c.picture << " " << c.keys;
  });
}

TEST_F(EntryTest, AutoSkipWithAndWithoutDecimals) {
  NumberValue whole("###");
  // No Enter in the script: the field leaves right after the 3.
  EXPECT_EQ(RunOne(whole.text, "###", "123", TextValue | AutoSkip), 13);
  EXPECT_STREQ(whole.text, "123");
  NumberValue places("###.##");
  // The integer part does not leave by itself; the last place does.
  EXPECT_EQ(RunOne(places.text, "###.##", "123.45", TextValue | AutoSkip), 13);
  EXPECT_STREQ(places.text, "123.45");
}

TEST_F(EntryTest, FieldKeysEndTheIntegerPartButBeepInThePlaces) {
  for (const char* key : {"<Tab>", "<Home>", "<End>", "/"}) {
    NumberValue value("##.##");
    const int before = platform::BeepCount();
    // In the integer part the key ends the field and the loop enters it
    // again; in the places it beeps.
    const std::string keys = std::string("1") + key + "2." + key + "5<Enter>";
    EXPECT_EQ(RunOne(value.text, "##.##", keys.c_str()), 13) << key;
    EXPECT_STREQ(value.text, "12.50") << key;
    EXPECT_EQ(platform::BeepCount() - before, 1) << key;
  }
}

TEST_F(EntryTest, DecimalPlacesEndWithFieldKeys) {
  struct Case {
    const char* keys;
    int result;
  } cases[] = {
      {".5<Esc>", 27},
      {".5<C-Enter>", 10},
      {".5<Down>", 13},  // Down leaves the last field; the run goes on to its end
  };
  test::ForEachCase(cases, &Case::keys, [&](const Case& c) {
    NumberValue value("##.##");
    const int key = RunOne(value.text, "##.##", (std::string(c.keys) + "<Enter>").c_str());
    EXPECT_EQ(key, c.result) << c.keys;
  });
}

TEST_F(EntryTest, IntAndRealVariables) {
  int16_t whole = 0;
  double real = 2.5;
  GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atget(list, -1, 0, 0, &whole, "-####", nullptr, nullptr, nullptr, -1, -1, -1, IntValue,
                  nullptr, nullptr, nullptr),
            0);
  ASSERT_EQ(atget(list, -1, 1, 0, &real, "###.##", nullptr, nullptr, nullptr, -1, -1, -1, RealValue,
                  nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(Cells(1, 0, 6), "  2.50");
  // The places "50" put the cursor after the 5; BS clears back to the first.
  test::Keys("-42<Enter>7.<BS>25<Enter>");
  EXPECT_EQ(RunGetList(list), 13);
  EXPECT_EQ(whole, -42);
  EXPECT_DOUBLE_EQ(real, 27.25);
  DeleteGetList(list);
}

int gRefusals = 0;
int RefuseZeroOnce(char* text, GetList*) {
  if (std::strcmp(text, "   0") == 0 && gRefusals++ == 0) return 1;
  return 0;
}

TEST_F(EntryTest, ValidHookOnANumberField) {
  gRefusals = 0;
  NumberValue value("####");
  EXPECT_EQ(RunOne(value.text, "####", "<Enter>8<Enter>", TextValue, RefuseZeroOnce), 13);
  EXPECT_STREQ(value.text, "   8");
  EXPECT_EQ(gRefusals, 1);
}

TEST_F(EntryTest, ReadOnlyNumberBeepsButMoves) {
  NumberValue value("####", "12");
  const int before = platform::BeepCount();
  EXPECT_EQ(RunOne(value.text, "####", "5<BS>.<Enter>", TextValue | 10), 13);
  EXPECT_STREQ(value.text, "  12");
  EXPECT_EQ(platform::BeepCount() - before, 3);

  // Only decimal places: they may not be changed either.
  NumberValue places(".##", ".25");
  const int later = platform::BeepCount();
  EXPECT_EQ(RunOne(places.text, ".##", "5<BS>.<Enter>", TextValue | 10), 13);
  EXPECT_STREQ(places.text, ".25");
  EXPECT_EQ(platform::BeepCount() - later, 2);
}

TEST_F(EntryTest, EditNumberChecksTheTag) {
  GetField notField{};
  EXPECT_EQ(EditNumber(nullptr, &notField), 0);
  EXPECT_EQ(screen::ErrorCode(), kErrBadField);
}

}  // namespace
}  // namespace entrytest
