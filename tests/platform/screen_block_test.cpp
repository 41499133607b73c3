// The test helpers that read whole screens and tables of cases: what they
// accept, and that a failure shows the actual block ready to paste and names
// the failing row.
#include "support/screen_block.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/pc.h"
#include "support/cases.h"
#include "support/headless.h"

namespace {

// Writes `text` (CP437 bytes) in `attr` at (row, col) of the colour segment.
void Put(int row, int col, const char* text, uint8_t attr) {
  uint8_t* video = platform::VideoMemory(platform::kColorSegment);
  for (size_t i = 0; i < std::strlen(text); ++i) {
    const size_t at = static_cast<size_t>(row * 80 + col + static_cast<int>(i)) * 2;
    video[at] = static_cast<uint8_t>(text[i]);
    video[at + 1] = attr;
  }
}

class ScreenBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    Put(2, 1, "\xC9\xCD\xBB", 0x17);
    Put(3, 1, "\xBA", 0x17);
    Put(3, 2, "x", 0x71);
    Put(3, 3, "\xBA", 0x17);
  }
};

TEST_F(ScreenBlock, RowsMatchWithoutTheirTrailingBlanks) {
  EXPECT_TRUE(test::ScreenShows(2, R"(
 ╔═╗
 ║x║
)"));
  // A narrower block, and a last line without its line feed.
  EXPECT_TRUE(test::ScreenShows(3, "\n║x", 1, 2));
  EXPECT_TRUE(test::AttrsShow(2, "b=17 h=71", R"(
?bbb????????????????????????????????????????????????????????????????????????????
?bhb????????????????????????????????????????????????????????????????????????????
)"));
  EXPECT_NONFATAL_FAILURE((void)test::AttrsShow(3, "b:17", "\nb", 1, 1), "legend pair \"b:17\"");
}

TEST_F(ScreenBlock, ALegendOfAttributesKnownAtRunTime) {
  const int border = 0x17;
  EXPECT_EQ(test::Legend({{'b', border}, {'h', 0x71}}), "b=17 h=71");
  EXPECT_TRUE(test::AttrsShow(3, test::Legend({{'b', border}, {'h', 0x71}}), "\nbhb", 1, 3));
  // One attribute under two letters could not be told apart in the map.
  EXPECT_NONFATAL_FAILURE((void)test::Legend({{'t', border}, {'f', border}}),
                          "'t' and 'f' the same attribute");
}

TEST_F(ScreenBlock, AFailureShowsTheActualBlockReadyToPaste) {
  const ::testing::AssertionResult wrong = test::ScreenShows(2, R"(
 ╔═╗
 ║y║
)");
  EXPECT_FALSE(wrong);
  EXPECT_NE(std::string(wrong.message()).find("rows 2-3, columns 0-79 are\nR\"(\n ╔═╗\n ║x║\n)\""),
            std::string::npos)
      << wrong.message();
  // An empty literal compares nothing: it fails and shows every row below.
  const ::testing::AssertionResult empty = test::ScreenShows(22, "");
  EXPECT_FALSE(empty);
  EXPECT_NE(std::string(empty.message()).find("rows 22-24"), std::string::npos) << empty.message();
}

TEST(Cases, AFailureNamesItsRow) {
  struct Case {
    const char* input;
    int value;
  };
  const Case cases[] = {{"one", 1}, {"two", 3}};
  EXPECT_NONFATAL_FAILURE(
      test::ForEachCase(cases, &Case::input,
                        [](const Case& c) { EXPECT_EQ(c.value, c.input[0] == 'o' ? 1 : 2); }),
      "case 1: \"two\"");
}

}  // namespace
