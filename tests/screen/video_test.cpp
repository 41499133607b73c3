// Adapter detection, scheme tables, the two video I/O modes, the fatal exit
// and the DOS date and time texts.
#include "screen_fixture.h"

namespace screentest {
namespace {

using namespace screen;

TEST_F(ScreenTest, ColourAdapterUsesColourSegmentAndSchemes) {
  EXPECT_EQ(Video().segment, 0xB800);
  EXPECT_EQ(Video().statusPort, 0x3DA);
  EXPECT_EQ(Video().VIDEO_IO, 2);
  WindowId id = OpenSimpleWindow(2, 2, 6, 20, "Hi");
  ASSERT_EQ(id, 1);
  // Slot 1 takes scheme 1: border 0x70, fill 0x1E, text 0x1E, field 0x1F, edit 0x70, title 0x70.
  EXPECT_EQ(test::CellAttr(2, 2), 0x70);
  EXPECT_EQ(test::CellAttr(3, 3), 0x1E);
  EXPECT_EQ(Window(id)->fieldAttr, 0x1F);
  EXPECT_EQ(Window(id)->editAttr, 0x70);
  EXPECT_EQ(platform::VideoMemory(0xB800)[(2 * 80 + 2) * 2], 201);
}

TEST_F(ScreenTest, MonochromeAdapterUsesMonoSegmentAndSchemes) {
  Start(true);
  EXPECT_EQ(Video().segment, 0xB000);
  EXPECT_EQ(Video().statusPort, 0x3BA);
  EXPECT_EQ(Video().VIDEO_IO, 1);
  for (int scheme = 0; scheme < kSchemeCount; ++scheme) {
    EXPECT_EQ(ActiveScheme(scheme).border, 0x0F);
    EXPECT_EQ(ActiveScheme(scheme).field, 0x01);
  }
  WindowId id = OpenSimpleWindow(2, 2, 6, 20, "Hi");
  ASSERT_GT(id, 0);
  const uint8_t* mono = platform::VideoMemory(0xB000);
  EXPECT_EQ(mono[(2 * 80 + 2) * 2], 201);
  EXPECT_EQ(mono[(2 * 80 + 2) * 2 + 1], 0x0F);  // border
  EXPECT_EQ(mono[(3 * 80 + 3) * 2 + 1], 0x07);  // fill
  EXPECT_EQ(test::CellAttr(2, 10), 0x0F);       // title "Hi" centred at column 10
  EXPECT_EQ(test::CellChar(2, 10), 'H');
  // Nothing went to the colour segment.
  EXPECT_EQ(platform::VideoMemory(0xB800)[(2 * 80 + 2) * 2], 0);
}

TEST_F(ScreenTest, BothVideoModesWriteAndReadTheSameCells) {
  for (int mode : {1, 2}) {
    Video().VIDEO_IO = mode;
    Cell cells[3] = {{'a', 0x11}, {'b', 0x22}, {'c', 0x33}};
    WriteScreenCells(4, 78, cells, 2);  // the last two cells of row 4
    WriteScreenCells(5, 0, cells + 2, 1);
    Cell back[3];
    ReadScreenCells(4, 78, back, 3);  // runs on into the next row
    EXPECT_EQ(back[0].ch, 'a');
    EXPECT_EQ(back[1].attr, 0x22);
    EXPECT_EQ(back[2].ch, 'c') << "mode " << mode;
    EXPECT_EQ(test::CellChar(4, 79), 'b');
  }
}

// The status port's bit 0 alternates on every read. A synchronised write
// ends each cell on a read that saw the retrace (bit 0 set), so the next read
// shows bit 0 clear; a block copy reads nothing.
TEST_F(ScreenTest, ColourWritesWaitForTheRetraceOnThe3DAPort) {
  auto primeSoNextReadIsOne = [] {
    while (platform::InPort(0x3DA) & 1) {
    }
  };
  Cell cells[2] = {{'r', 0x07}, {'s', 0x07}};
  Video().VIDEO_IO = 2;
  primeSoNextReadIsOne();
  WriteScreenCells(0, 0, cells, 2);
  EXPECT_EQ(platform::InPort(0x3DA) & 1, 0) << "synchronised";
  Video().VIDEO_IO = 1;
  primeSoNextReadIsOne();
  WriteScreenCells(0, 0, cells, 2);
  EXPECT_EQ(platform::InPort(0x3DA) & 1, 1) << "block copy";
}

TEST_F(ScreenTest, CellRunsNeverLeaveVideoMemory) {
  Video().VIDEO_IO = 1;
  Cell cells[4] = {{'w', 7}, {'x', 7}, {'y', 7}, {'z', 7}};
  WriteScreenCells(24, 78, cells, 4);  // only two cells fit
  EXPECT_EQ(Chars(24, 78, 2), "wx");
}

TEST_F(ScreenTest, InvalidVideoModeIsFatal) {
  Video().VIDEO_IO = 3;
  Cell cell{'x', 7};
  try {
    WriteScreenCells(0, 0, &cell, 1);
    FAIL() << "no exit";
  } catch (const platform::ExitRequest& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_NE(platform::StdoutBytes().find("\nTERMINAL ERROR: Invalid Video I/O Mode (VIDEO_IO)\n"),
            std::string::npos);
}

TEST_F(ScreenTest, FatalErrorWritesItsTextAndExitsWithOne) {
  OpenSimpleWindow(0, 0, 5, 20, "Kept");
  auto before = VideoBytes();
  try {
    FatalError("Cannot open window");
    FAIL() << "no exit";
  } catch (const platform::ExitRequest& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_NE(platform::StdoutBytes().find("\nTERMINAL ERROR: Cannot open window\n"),
            std::string::npos);
  EXPECT_TRUE(Changed(before, VideoBytes()).empty()) << "the screen is left as it was";
}

TEST_F(ScreenTest, InitScreenClearsTheScreenAndHomesTheCursor) {
  EXPECT_EQ(Chars(10, 0, 3), "   ");
  EXPECT_EQ(test::CellAttr(24, 79), 0x07);
  EXPECT_EQ(HardwareCursor(), std::make_pair(0, 0));
}

}  // namespace
}  // namespace screentest
