// The count of cells written to video memory: every stored cell counts once
// in both video I/O modes, a run cut at the end of the segment counts only
// what fits, and a character written into a window costs one cell.
#include "screen/video_stats.h"

#include "screen_fixture.h"

namespace screentest {
namespace {

using namespace screen;

TEST_F(ScreenTest, CellsWrittenCountsEveryStoredCell) {
  for (int mode : {1, 2}) {
    Video().VIDEO_IO = mode;
    ResetVideoCellsWritten();
    Cell cells[5] = {{'a', 7}, {'b', 7}, {'c', 7}, {'d', 7}, {'e', 7}};
    WriteScreenCells(3, 10, cells, 5);
    WriteScreenCells(4, 0, cells, 1);
    EXPECT_EQ(VideoCellsWritten(), 6u) << "mode " << mode;
    // The last cell of the segment takes one of three; off the screen, none.
    WriteScreenCells(kScreenRows - 1, kScreenCols - 1, cells, 3);
    WriteScreenCells(kScreenRows, 0, cells, 2);
    EXPECT_EQ(VideoCellsWritten(), 7u) << "mode " << mode;
    ResetVideoCellsWritten();
    EXPECT_EQ(VideoCellsWritten(), 0u);
  }
}

TEST_F(ScreenTest, CharacterInWindowWritesOneCell) {
  WindowId id = OpenSimpleWindow(2, 2, 8, 40, "Count");
  ASSERT_GT(id, 0);
  SetCursor(1, 1);
  ResetVideoCellsWritten();
  const std::vector<uint8_t> before = VideoBytes();
  PutChar('x', 0x1E);
  EXPECT_EQ(Changed(before, VideoBytes()).size(), 1u);
  EXPECT_EQ(VideoCellsWritten(), 1u);
}

TEST_F(ScreenTest, RewritingTheSameTextWritesOnlyWhatChanged) {
  WindowId id = OpenSimpleWindow(2, 2, 8, 40, "Count");
  ASSERT_GT(id, 0);
  WindowWriteAt(id, 1, 1, "answer", 0x1E);
  ResetVideoCellsWritten();
  // A field is redrawn whole after a typed character: only the new cell and
  // the one whose attribute changed reach video memory.
  WindowWriteAt(id, 1, 1, "answex", 0x1E);
  EXPECT_EQ(VideoCellsWritten(), 1u);
  WindowWriteAt(id, 1, 1, "answex", 0x70);
  EXPECT_EQ(VideoCellsWritten(), 7u);
  EXPECT_EQ(test::CellChar(4, 9), 'x');
  EXPECT_EQ(test::CellAttr(4, 9), 0x70);
}

}  // namespace
}  // namespace screentest
