// The bounded line reader: pieces of long lines, line ends, line counting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "prompts/line_reader.h"
#include "prompts/prompt_record.h"
#include "prompts_fixture.h"

namespace {

// The prompt fixture's scratch directory and file writer serve here too.
class LineReaderTest : public promptstest::PromptsTest {
 protected:
  // Every line the reader returns from `bytes` with `capacity`, each with
  // "$" appended when it ended with a line feed.
  std::vector<std::string> Lines(const std::string& bytes, int capacity) {
    platform::DosFile file;
    EXPECT_TRUE(file.OpenRead(WriteFile("lines.txt", bytes), platform::DosMode::Text));
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(capacity) + 8, 'Q');
    while (prompts::ReadTextLine(file, buffer.data(), capacity)) {
      lines.push_back(std::string(buffer.data()) + (prompts::gPrompts.lineEnded ? "$" : ""));
    }
    return lines;
  }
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
  for (const Case& c : cases) {
    prompts::gPrompts.lineCounter = 0;
    EXPECT_EQ(Lines(c.bytes, 5), c.lines) << c.bytes;
    EXPECT_EQ(prompts::gPrompts.lineCounter, c.lines.size()) << c.bytes;
  }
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

TEST_F(LineReaderTest, ACharacterReadAheadStaysWithItsFile) {
  platform::DosFile file;
  char buffer[8];
  ASSERT_TRUE(file.OpenRead(WriteFile("one.txt", "abcdXY\n"), platform::DosMode::Text));
  ASSERT_TRUE(prompts::ReadTextLine(file, buffer, 5));
  EXPECT_STREQ(buffer, "abcd");
  file.Close();
  // The same object opened on another file must not begin with the "X".
  ASSERT_TRUE(file.OpenRead(WriteFile("two.txt", "pq\n"), platform::DosMode::Text));
  ASSERT_TRUE(prompts::ReadTextLine(file, buffer, 5));
  EXPECT_STREQ(buffer, "pq");
  EXPECT_FALSE(prompts::ReadTextLine(file, buffer, 5));
}

}  // namespace
