// The headless PC: video memory and the BIOS services seen through their
// effects, scripted keys, beeps, exit and the clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "support/headless.h"
#include "support/screen_block.h"

namespace {

using namespace platform;

// `n` lines of `row`, each after a line break, for a block literal.
std::string Rows(int n, const std::string& row) {
  std::string rows;
  for (int i = 0; i < n; ++i) rows += "\n" + row;
  return rows;
}

void PutCell(int row, int col, uint8_t ch, uint8_t attr, uint16_t seg = kColorSegment) {
  uint8_t* v = VideoMemory(seg);
  v[(row * 80 + col) * 2] = ch;
  v[(row * 80 + col) * 2 + 1] = attr;
}

TEST(HeadlessVideo, AdapterFollowsMonoOption) {
  test::StartHeadless();
  EXPECT_EQ(BiosEquipmentWord() & 0x30, 0x20);
  EXPECT_EQ(BiosDataByte(0x87), 0);
  EXPECT_EQ(VideoMemory(0xA000), nullptr);
  PutCell(0, 0, 'C', 0x1F);
  PutCell(0, 0, 'M', 0x07, kMonoSegment);
  EXPECT_TRUE(test::ScreenShows(0, "\nC"));
  EXPECT_TRUE(test::AttrsShow(0, "o=00 c=1f", "\nc" + std::string(79, 'o')));

  test::StartHeadless(true);
  EXPECT_EQ(BiosEquipmentWord() & 0x30, 0x30);
  EXPECT_TRUE(test::ScreenShows(0, Rows(25, " "))) << "restart zeroes video memory";
  EXPECT_TRUE(test::AttrsShow(0, "o=00", Rows(25, std::string(80, 'o'))));
  PutCell(0, 0, 'M', 0x07, kMonoSegment);
  EXPECT_TRUE(test::ScreenShows(0, "\nM"));
}

TEST(HeadlessVideo, StatusPortsAlternateBitZero) {
  test::StartHeadless();
  for (uint16_t port : {uint16_t{0x3DA}, uint16_t{0x3BA}}) {
    const int first = InPort(port) & 1;
    EXPECT_NE(InPort(port) & 1, first);
    EXPECT_EQ(InPort(port) & 1, first);
  }
  EXPECT_EQ(InPort(0x60), 0xFF);
}

// The wait of a synchronised copy leaves the port as the reads it stands
// for would: until bit 0 is 0, then until it is 1.
TEST(HeadlessVideo, RetraceWaitLeavesThePortAsItsReadsWould) {
  test::StartHeadless();
  for (uint16_t port : {uint16_t{0x3DA}, uint16_t{0x3BA}}) {
    for (int start = 0; start < 2; ++start) {
      while ((InPort(port) & 1) != start) {
      }
      WaitHorizontalRetrace(port);
      const int waited = InPort(port) & 1;
      while ((InPort(port) & 1) != start) {
      }
      while (InPort(port) & 1) {
      }
      while (!(InPort(port) & 1)) {
      }
      EXPECT_EQ(InPort(port) & 1, waited) << "port " << port << ", bit 0 last read " << start;
    }
  }
  WaitHorizontalRetrace(0x60);
  EXPECT_EQ(InPort(0x60), 0xFF);
}

TEST(HeadlessVideo, CursorHidesOffScreen) {
  test::StartHeadless();
  int row = -1, col = -1;
  BiosSetCursor(24, 79);
  BiosGetCursor(row, col);
  EXPECT_EQ(row, 24);
  EXPECT_EQ(col, 79);
  BiosSetCursor(25, 81);
  EXPECT_NE(Snapshot().find("cursor hidden\n"), std::string::npos);
  BiosSetCursor(3, 80);
  BiosGetCursor(row, col);
  EXPECT_EQ(row, 25);
  EXPECT_EQ(col, 81);
}

// Every cell of both segments as it stands, to compare whole segments.
std::vector<uint8_t> Segment(uint16_t seg) {
  const uint8_t* v = VideoMemory(seg);
  return std::vector<uint8_t>(v, v + kVideoBytes);
}

TEST(HeadlessVideo, ScrollUpMovesAndClearsInsideTheRectangle) {
  test::StartHeadless();
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      PutCell(r, c, static_cast<uint8_t>('A' + r), 0x07);
      PutCell(r, c, static_cast<uint8_t>('a' + r), 0x70, kMonoSegment);
    }
  const std::vector<uint8_t> mono = Segment(kMonoSegment);
  BiosScrollUp(2, 10, 5, 12, 1, 0x1E);
  // Rows 1-6, columns 8-14: the rectangle and a border of cells untouched.
  EXPECT_TRUE(test::ScreenShows(1, R"(
BBBBBBB
CCDDDCC
DDEEEDD
EEFFFEE
FF   FF
GGGGGGG
)",
                                8, 7));
  EXPECT_TRUE(test::AttrsShow(1, "d=07 y=1e", R"(
ddddddd
ddddddd
ddddddd
ddddddd
ddyyydd
ddddddd
)",
                              8, 7));

  // lines = 0 clears; column 80 and row 30 are clipped to the screen. Without
  // the clips, column 80 of a row is column 0 of the next, and the rows past
  // 24 lie in the monochrome segment that follows the colour one.
  BiosScrollUp(20, 40, 30, 80, 0, 0x70);
  EXPECT_TRUE(test::ScreenShows(19, R"(
TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT
UU
VV
WW
XX
YY
)",
                                38, 42));
  EXPECT_TRUE(test::AttrsShow(
      19, "d=07 w=70", "\n" + std::string(42, 'd') + Rows(5, "dd" + std::string(40, 'w')), 38, 42));
  // Column 80 of a row would be column 0 of the next.
  EXPECT_TRUE(test::ScreenShows(20, "\nU\nV\nW\nX\nY", 0, 1));
  EXPECT_TRUE(test::AttrsShow(20, "d=07", Rows(5, "d"), 0, 1));
  EXPECT_TRUE(Segment(kMonoSegment) == mono) << "rows past 24 were clipped";

  // On the monochrome adapter the scroll works on its segment alone.
  test::StartHeadless(true);
  PutCell(3, 5, 'm', 0x07, kMonoSegment);
  PutCell(3, 5, 'c', 0x07);
  const std::vector<uint8_t> colour = Segment(kColorSegment);
  BiosScrollUp(3, 5, 3, 5, 0, 0x70);
  EXPECT_TRUE(test::ScreenShows(3, "\n ", 4, 3));
  EXPECT_TRUE(test::AttrsShow(3, "o=00 w=70", "\nowo", 4, 3));
  EXPECT_TRUE(Segment(kColorSegment) == colour);
}

TEST(HeadlessVideo, RowTextShowsCp437Glyphs) {
  test::StartHeadless();
  PutCell(1, 0, 0xC9, 0x07);
  PutCell(1, 1, 0xCD, 0x07);
  PutCell(1, 2, 0x01, 0x07);
  PutCell(1, 3, 0xAF, 0x07);
  PutCell(1, 4, 'x', 0x07);
  PutCell(1, 6, 0xFF, 0x07);
  const std::string row = test::RowText(1);
  EXPECT_EQ(row.rfind("╔═☺»x \u00a0", 0), 0u) << row;
  EXPECT_EQ(test::RowTrimmed(1), "╔═☺»x \u00a0");
  EXPECT_EQ(test::RowTrimmed(2), "") << "zero cells read as blanks";
}

// The one table behind the display, the snapshots and typed characters: no
// cell byte becomes a control character, and every glyph of the upper half
// reads back as its byte.
TEST(HeadlessVideo, CodePageHasNoControlCharacters) {
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(ch));
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << ch;
    if (ch >= 0x80) {
      EXPECT_EQ(UnicodeToCp437(u), ch) << ch;
    }
  }
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
}

TEST(HeadlessKeyboard, ScriptKeysThenExitThree) {
  test::StartHeadless();
  test::Keys("a<F1><A-x><Enter>");
  EXPECT_TRUE(BiosKeyWaiting());
  Keystroke k = BiosReadKey();
  EXPECT_EQ(k.ch, 'a');
  EXPECT_EQ(k.scan, 0x1E);
  k = BiosReadKey();
  EXPECT_EQ(k.ch, 0);
  EXPECT_EQ(k.scan, 0x3B);
  k = BiosReadKey();
  EXPECT_EQ(k.ch, 0);
  EXPECT_EQ(k.scan, 0x2D);
  EXPECT_TRUE(WaitForKeystroke(1000));
  k = BiosReadKey();
  EXPECT_EQ(k.ch, 13);
  EXPECT_EQ(k.scan, 0x1C);
  EXPECT_FALSE(BiosKeyWaiting()) << "a poll with the script used up answers no key";
  try {
    BiosReadKey();
    FAIL() << "read past the script returned";
  } catch (const ExitRequest& e) {
    EXPECT_EQ(e.status, 3);
  }
  test::StartHeadless();
  try {
    WaitForKeystroke(10);
    FAIL() << "a wait past the script returned";
  } catch (const ExitRequest& e) {
    EXPECT_EQ(e.status, 3);
  }
}

TEST(HeadlessKeyboard, BeepsAreCounted) {
  test::StartHeadless();
  SpeakerTone(100, 100);
  SpeakerTone(100, 100);
  EXPECT_EQ(BeepCount(), 2);
  EXPECT_NE(Snapshot().find("\nbeeps 2\n"), std::string::npos);
  test::StartHeadless();
  EXPECT_EQ(BeepCount(), 0);
}

// A long in-process run keeps a bounded prefix of its output, and a test can
// start afresh.
TEST(HeadlessExit, KeptStdoutIsBoundedAndCanBeCleared) {
  test::StartHeadless();
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int null = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(saved, 0);
  ASSERT_GE(null, 0);
  ::dup2(null, 1);
  const std::string chunk(4096, 'x');
  for (size_t written = 0; written < 2 * kStdoutKeptBytes; written += chunk.size())
    StdoutWrite(chunk);
  StdoutWrite("tail");
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  ::close(null);
  EXPECT_EQ(StdoutBytes().size(), kStdoutKeptBytes);
  EXPECT_EQ(StdoutBytes().find("tail"), std::string::npos);
  ClearStdoutBytes();
  EXPECT_EQ(StdoutBytes(), "");
  StdoutWrite("again\n");
  EXPECT_EQ(StdoutBytes(), "again\n");
}

TEST(HeadlessExit, ThrowsWithStatusAndKeepsStdout) {
  test::StartHeadless();
  StdoutWrite("hello\n");
  EXPECT_EQ(StdoutBytes(), "hello\n");
  try {
    ProcessExit(1);
  } catch (const ExitRequest& e) {
    EXPECT_EQ(e.status, 1);
    return;
  }
  FAIL() << "ProcessExit did not throw";
}

TEST(HeadlessClock, FixedClockAnswersItsValuesAndRestartFreesIt) {
  test::StartHeadless();
  SetFixedClock({2003, 2, 1}, {7, 4, 9, 50});
  EXPECT_EQ(DosGetDate().year, 2003);
  EXPECT_EQ(DosGetDate().day, 1);
  EXPECT_EQ(DosGetTime().hundredths, 50);
  test::StartHeadless();
  const DosDate d = DosGetDate();
  const DosTime t = DosGetTime();
  EXPECT_GE(d.year, 2024);
  EXPECT_TRUE(d.month >= 1 && d.month <= 12);
  EXPECT_TRUE(t.hundredths >= 0 && t.hundredths <= 99);
}

}  // namespace
