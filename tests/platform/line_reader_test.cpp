// The bounded line reader: pieces of long lines, line ends, line counting.
#include "platform/line_reader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "support/cases.h"
#include "support/files.h"

namespace {

class LineReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.Make("line-reader-test")); }

  // Every line the reader returns from `bytes` with `capacity`, each with
  // "$" appended when it ended with a line feed; `count` gets the reader's
  // line count at the end.
  std::vector<std::string> Lines(const std::string& bytes, int capacity,
                                 unsigned* count = nullptr) {
    platform::DosFile file;
    EXPECT_TRUE(file.OpenRead(scratch_.Write("lines.txt", bytes), platform::DosMode::Text));
    platform::LineReader reader(file);
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(capacity) + 8, 'Q');
    while (reader.ReadLine(buffer.data(), capacity)) {
      lines.push_back(std::string(buffer.data()) + (reader.LineEnded() ? "$" : ""));
    }
    if (count != nullptr) *count = reader.LineCount();
    return lines;
  }

  test::ScratchDir scratch_;
};

TEST_F(LineReaderTest, LongLinesComeInPiecesAndALineOfExactlyTheRoomIsOneLine) {
  using V = std::vector<std::string>;
  struct Case {
    const char* bytes;
    V lines;
  } cases[] = {
      {"abcd\nef\n", V{"abcd$", "ef$"}},
      {"abcdefgh\n", V{"abcd", "efgh$"}},
      {"abcdefghi", V{"abcd", "efgh", "i"}},
      {"abcde\n\n", V{"abcd", "e$", "$"}},
      {"ab\r\ncd", V{"ab$", "cd"}},
      {"ab\rc\n", V{"ab\rc$"}},
      {"ab\n\x1a"
       "cd\n",
       V{"ab$"}},
      {"\n\n", V{"$", "$"}},
      {"", V{}},
  };
  test::ForEachCase(cases, &Case::bytes, [&](const Case& c) {
    unsigned count = 0;
    EXPECT_EQ(Lines(c.bytes, 5, &count), c.lines) << c.bytes;
    EXPECT_EQ(count, c.lines.size()) << c.bytes;
  });
}

TEST_F(LineReaderTest, ATitleOfEightyCharactersIsOneLine) {
  const std::string title(80, 'T');
  EXPECT_EQ(Lines(title + "\r\nA1 x\r\n", 81), (std::vector<std::string>{title + "$", "A1 x$"}));
  EXPECT_EQ(Lines(title + "Z\nA1\n", 81), (std::vector<std::string>{title, "Z$", "A1$"}));
}

TEST_F(LineReaderTest, NulBytesEndTheTextButNotTheLine) {
  const std::string bytes("a\0b\ncd\n", 7);
  EXPECT_EQ(Lines(bytes, 133), (std::vector<std::string>{"a$", "cd$"}));
}

TEST_F(LineReaderTest, EachReaderKeepsItsOwnReadAhead) {
  // Two files read in turn, as a loader may read one file while another is
  // open: the character read ahead in one never turns up in the other.
  platform::DosFile one;
  platform::DosFile two;
  ASSERT_TRUE(one.OpenRead(scratch_.Write("one.txt", "abcdXY\n"), platform::DosMode::Text));
  ASSERT_TRUE(two.OpenRead(scratch_.Write("two.txt", "pq\n"), platform::DosMode::Text));
  platform::LineReader first(one);
  platform::LineReader second(two);
  char buffer[8];
  ASSERT_TRUE(first.ReadLine(buffer, 5));
  EXPECT_STREQ(buffer, "abcd");
  ASSERT_TRUE(second.ReadLine(buffer, 5));
  EXPECT_STREQ(buffer, "pq");
  EXPECT_FALSE(second.ReadLine(buffer, 5));
  ASSERT_TRUE(first.ReadLine(buffer, 5));
  EXPECT_STREQ(buffer, "XY");
  EXPECT_TRUE(first.LineEnded());
  EXPECT_EQ(first.LineCount(), 2u);
  EXPECT_EQ(second.LineCount(), 1u);
}

}  // namespace
