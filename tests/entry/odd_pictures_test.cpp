// Pictures from outside (a prompt file) may be odd: no placeholder at all,
// shorter or longer than the variable, only decimal places. None of them may
// crash or write outside the buffers; these cases run under the sanitizers.
#include <cstring>

#include "entry_fixture.h"
#include "support/cases.h"

namespace entrytest {
namespace {

using namespace entry;

TEST_F(EntryTest, OddTextPictures) {
  struct Case {
    const char* value;
    const char* picture;
    const char* keys;
    const char* stored;
    int beeps;
  } cases[] = {
      // No placeholder: the literals are shown and every editing key beeps.
      {"abc", "---", "x<Del><BS><Left><Right><Enter>", "---", 5},
      // A picture longer than the variable edits only the variable's length.
      {"ab", "999999", "123<Enter>", "12", 1},
      // An empty variable makes a field of no width.
      {"", nullptr, "x<Enter>", "", 1},
      {"", "999", "1<Enter>", "", 1},
  };
  test::ForEachCase(cases, &Case::value, [&](const Case& c) {
    char value[16];
    std::strcpy(value, c.value);
    const int before = platform::BeepCount();
    EXPECT_EQ(RunOne(value, c.picture, c.keys), 13) << c.picture << " " << c.keys;
    EXPECT_STREQ(value, c.stored) << c.picture;
    EXPECT_EQ(platform::BeepCount() - before, c.beeps) << c.picture << " " << c.keys;
  });
}

TEST_F(EntryTest, OddNumberPictures) {
  struct Case {
    const char* value;
    const char* picture;
    const char* keys;
    const char* stored;
    const char* shown;
  } cases[] = {
      // Only decimal places: straight into the places editor.
      {"   ", ".##", "5<Enter>", ".50", ".50"},
      // The buffer is the variable's length; the picture shows one digit.
      {"  ", "#", "12<Enter>", " 1", "1"},
      {"  ", "$#", "78<Enter>", " 7", "$7"},
      // A variable longer than its picture and without the picture's point:
      // it overflows, and the places editor has no places to edit.
      {"1234567", "##.##", "9.9<BS><Enter>", "1234567", "**.00"},
      {"1234567", "##.##", "<BS><Enter>", " 123456", "**.00"},
  };
  test::ForEachCase(cases, &Case::value, [&](const Case& c) {
    char value[16];
    std::strcpy(value, c.value);
    EXPECT_EQ(RunOne(value, c.picture, c.keys), 13) << c.picture << " " << c.keys;
    EXPECT_STREQ(value, c.stored) << c.picture;
    EXPECT_EQ(Cells(5, 10, std::strlen(c.shown)), c.shown) << c.picture;
  });
}

TEST_F(EntryTest, RealWithManyPlacesKeepsThePointInPlace) {
  double real = 1.5;
  GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atget(list, -1, 0, 0, &real, "#.############", nullptr, nullptr, nullptr, -1, -1, -1,
                  RealValue, nullptr, nullptr, nullptr),
            0);
  // Nine places come from the conversion; the rest are zeros.
  EXPECT_STREQ(list->first->buffer, "1.500000000000");
  EXPECT_EQ(Cells(0, 0, 14), "1.500000000000");
  DeleteGetList(list);
}

TEST_F(EntryTest, EditDecimalsWithoutPlacesBeeps) {
  char none[1] = {'\0'};
  const int before = platform::BeepCount();
  test::Keys("5<BS><Enter>");
  EXPECT_EQ(EditDecimals(0, 0, none, 0x07, AutoSkip), 13);
  EXPECT_EQ(platform::BeepCount() - before, 2);
}

}  // namespace
}  // namespace entrytest
