// Reading a response file in one go must give the lines that reading it
// through the line reader, line by line in text mode, gives.
#include <random>
#include <string>
#include <vector>

#include "platform/line_reader.h"
#include "platform/pc.h"
#include "responses/response_file.h"
#include "responses_fixture.h"

namespace responses_test {
namespace {

using namespace std::string_literals;

class ResponseFileTest : public ResponsesTest {};

struct LinesRead {
  responses::ResponseRead read;
  std::string title;
  std::vector<std::string> lines;
  bool operator==(const LinesRead&) const = default;
};

// The file read a line at a time into fixed buffers: the title into 81
// bytes, every other line into 133, with the rule for a title line that has
// no line end.
LinesRead ThroughTheLineReader(const std::string& name, size_t maxLines) {
  LinesRead got{responses::ResponseRead::NoLines, "", {}};
  platform::DosFile file;
  if (!file.OpenRead(name, platform::DosMode::Text)) {
    got.read = responses::ResponseRead::CannotOpen;
    return got;
  }
  platform::LineReader reader(file);
  char buffer[responses::kLineRoom];
  if (!reader.ReadLine(buffer, responses::kTitleLineRoom)) return got;
  if (!reader.LineEnded()) {
    const std::string title = buffer;
    if (!reader.ReadLine(buffer, responses::kLineRoom)) return got;
    got.title = title;
    if (maxLines > 0) got.lines.push_back(buffer);
  } else {
    got.title = buffer;
  }
  while (got.lines.size() < maxLines && reader.ReadLine(buffer, responses::kLineRoom)) {
    got.lines.push_back(buffer);
  }
  got.read = responses::ResponseRead::Read;
  return got;
}

LinesRead InOneGo(const std::string& name, size_t maxLines) {
  LinesRead got{};
  std::string error;
  got.read = responses::ReadResponseLines(name, maxLines, got.title, got.lines, error);
  return got;
}

std::string Shown(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    shown += c >= ' ' && c < 127 ? std::string(1, static_cast<char>(c)) : "\\" + std::to_string(c);
  }
  return shown;
}

TEST_F(ResponseFileTest, LinesReadInOneGoAreTheLinesTheLineReaderReads) {
  // Lines at and around the two buffer lengths, line ends of every kind
  // (CR LF, LF alone, CR alone, CR CR LF), NULs, a Ctrl-Z with bytes after
  // it, and files with and without a last line end.
  const std::vector<std::string> cases = {
      "",
      "T",
      "T\r\n",
      "T\n",
      "T\r",
      "\r\n\r\n",
      "Title\r\nA\r\n\r\nB\rC\r\r\nD\nE",
      std::string(80, 't') + "\r\n" + std::string(132, 'a') + "\r\n" + std::string(133, 'b') +
          "\n" + std::string(264, 'c'),
      std::string(81, 't') + "\r\nrest\r\n",
      std::string(80, 't') + "\rafter\n",
      std::string(79, 't') + "\r\r\n" + std::string(131, 'a') + "\r\r\n",
      "Ti\0tle\r\nab\0cd\r\n\0\r\n"s + std::string(140, 'x'),
      "Title\r\nA\r\nB\x1a"
      "C\r\nD\r\n",
      "\x1aTitle\r\n",
      "Title\r\nA\r\x1a\nB",
  };
  for (const std::string& bytes : cases) {
    test::WriteFile("R.RSP", bytes);
    for (size_t maxLines : {0u, 1u, 3u, 255u}) {
      EXPECT_EQ(InOneGo("R.RSP", maxLines), ThroughTheLineReader("R.RSP", maxLines))
          << Shown(bytes) << " with " << maxLines << " lines";
    }
  }

  // Random files from the bytes that matter, long and short lines mixed,
  // the longest past one read of the file.
  std::mt19937 random(15);
  const char alphabet[] = {'\r', '\n', '\0', '\x1a', 'a', ' ', '\xe9'};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const size_t size = round % 100 == 0 ? 40000 : random() % 700;
    const unsigned rare = 2 + random() % 200;
    for (size_t i = 0; i < size; ++i) {
      const unsigned pick = random() % rare;
      bytes += pick < 4 ? alphabet[random() % 4] : alphabet[4 + random() % 3];
    }
    test::WriteFile("R.RSP", bytes);
    const size_t maxLines = random() % 300;
    ASSERT_EQ(InOneGo("R.RSP", maxLines), ThroughTheLineReader("R.RSP", maxLines))
        << Shown(bytes) << " with " << maxLines << " lines";
  }
}

TEST_F(ResponseFileTest, WhatCannotBeReadIsToldAsBefore) {
  responses::ResponseText text;
  std::string error;
  EXPECT_EQ(responses::ReadResponseText("MISSING", 5, text, error),
            responses::ResponseRead::CannotOpen);
  EXPECT_FALSE(error.empty());
  fs::create_directory("DIR");
  EXPECT_EQ(responses::ReadResponseText("DIR", 5, text, error),
            responses::ResponseRead::CannotOpen);
  EXPECT_EQ(error, "Is a directory");
  // A record read again keeps nothing of the file before.
  test::WriteFile("R.RSP", "Title\r\nA\r\nB\r\n");
  ASSERT_EQ(responses::ReadResponseText("R.RSP", 5, text, error), responses::ResponseRead::Read);
  test::WriteFile("S.RSP", "T\r\n");
  ASSERT_EQ(responses::ReadResponseText("S.RSP", 5, text, error), responses::ResponseRead::Read);
  EXPECT_EQ(text.title, "T");
  EXPECT_TRUE(text.lines.empty());
  test::WriteFile("E.RSP", "");
  EXPECT_EQ(responses::ReadResponseText("E.RSP", 5, text, error), responses::ResponseRead::NoLines);
  EXPECT_TRUE(text.title.empty());
}

// A file is read only as far as the lines asked for go: a sparse file of
// 64 GiB (which takes no disk space) gives its title and lines at once, in
// the memory they take.
TEST_F(ResponseFileTest, OnlyTheBytesOfTheLinesAskedForAreRead) {
  test::WriteFile("BIG.RSP", "Title\r\nA\r\nB\r\n");
  fs::resize_file("BIG.RSP", 64ull << 30);
  responses::ResponseText text;
  std::string error;
  ASSERT_EQ(responses::ReadResponseText("BIG.RSP", 4, text, error), responses::ResponseRead::Read)
      << error;
  EXPECT_EQ(text.title, "Title");
  // After the lines, pieces of 132 NUL bytes, each an empty line.
  EXPECT_EQ(text.lines, (std::vector<std::string_view>{"A", "B", "", ""}));
  EXPECT_LT(text.bytes.capacity(), 4096u);
}

}  // namespace
}  // namespace responses_test
