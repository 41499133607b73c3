// Window output: characters, wrapping and scrolling, view follow, covered
// cells, control characters, strings and the cursor, the message line,
// clearing, attribute runs, boxes and the text helpers.
#include "screen/video_stats.h"
#include "screen_fixture.h"
#include "support/cases.h"
#include "support/screen_block.h"

namespace screentest {
namespace {

using namespace screen;

// The window is a single row without scrolling, so the 80th 'a' sends the cursor back to column 0
// of the same row. The text stays, and 'b' replaces just the first 'a'.
TEST_F(ScreenTest, EightyFirstCharacterWrapsToColumnZero) {
  WindowId id = OpenWindow(0, 0, 0, 79, nullptr, 0x0004, 0, 0);
  WindowWrite(id, std::string(80, 'a').c_str(), 0x07);
  WindowWrite(id, "b", 0x07);
  EXPECT_TRUE(test::ScreenShows(0, "\nb" + std::string(79, 'a')));
  EXPECT_EQ(Window(id)->cursorRow, 0);
  EXPECT_EQ(Window(id)->cursorCol, 1);
}

// The scroll happens as soon as the last cell is filled, not when the next character arrives.
// After the 2s the buffer has already moved up one row and the cursor stands on a blank row 1, so
// the "3" goes there without another scroll. buffer[8] is the first cell of that row, since rows
// are 8 cells wide.
TEST_F(ScreenTest, ScrollingWindowMovesItsBufferUp) {
  WindowId id = OpenWindow(0, 0, 3, 9, nullptr, 0x0016, 0, 0);  // 2 x 8 interior, scrolls
  WindowWrite(id, "11111111", -1);
  WindowWrite(id, "22222222", -1);
  EXPECT_EQ(Window(id)->cursorRow, 1);
  EXPECT_EQ(Chars(1, 1, 8), "22222222");
  EXPECT_EQ(Chars(2, 1, 8), "        ");
  EXPECT_EQ(Window(id)->buffer[8].ch, ' ') << "the last row was blanked";
  WindowWrite(id, "3", -1);
  EXPECT_EQ(Chars(1, 1, 8), "22222222");
  EXPECT_EQ(Chars(2, 1, 8), "3       ");
}

TEST_F(ScreenTest, ViewFollowsTheCursorDownAHundredRowBuffer) {
  WindowId id = OpenWindow(0, 0, 17, 79, nullptr, 0x000E, 100, 0);
  const std::string line(78, 'x');
  // Each line fills the 78 columns and wraps. After 16 of them the cursor is on row 16, one below
  // the view of rows 0 to 15, so the view moves down by one before anything is written there.
  for (int r = 0; r < 16; ++r) WindowWrite(id, line.c_str(), -1);
  EXPECT_EQ(Window(id)->cursorRow, 16);
  EXPECT_EQ(Window(id)->viewRow, 1);
  WindowWrite(id, "row16", -1);
  EXPECT_EQ(Chars(16, 1, 5), "row16");
  for (int r = 16; r < 99; ++r) {
    // The short "row16" left the cursor in column 5; without going back to column 0, the full line
    // would not end exactly at the next row.
    SetWindowCursor(id, r, 0);
    WindowWrite(id, line.c_str(), -1);
    // The line wraps the cursor to row r + 1, which is then the last of the 16 visible rows: the
    // view starts at r + 1 - 15 = r - 14.
    ASSERT_EQ(Window(id)->viewRow, r - 14) << r;
  }
  // This window does not scroll, so filling row 99 wraps the cursor to row 0 and the view follows
  // it.
  WindowWrite(id, line.c_str(), -1);  // the last row: back to the top
  EXPECT_EQ(Window(id)->cursorRow, 0);
  EXPECT_EQ(Window(id)->viewRow, 0);
  EXPECT_EQ(HardwareCursor(), std::make_pair(1, 1));
}

TEST_F(ScreenTest, ViewJumpsSidewaysInStepsOfEight) {
  struct Case {
    int written, cursorCol, viewCol;
  };
  // A 60-column buffer in a 20-column interior.
  const Case cases[] = {{19, 19, 0}, {20, 20, 8}, {28, 28, 16}, {51, 51, 40 - 8}, {52, 52, 40}};
  // The view moves when the cursor steps past its right edge. View 0 shows columns 0 to 19, so
  // cursor 20 gives view 8, which shows 8 to 27; cursor 28 then gives 16. View 32 shows 32 to 51,
  // so 51 still fits and 52 gives 40, where the 60-column buffer ends.
  test::ForEachCase(cases, &Case::written, [&](const Case& c) {
    WindowId id = OpenWindow(0, 0, 3, 21, nullptr, 0x000E, 0, 60);
    WindowWrite(id, std::string(static_cast<size_t>(c.written), 'h').c_str(), -1);
    EXPECT_EQ(Window(id)->cursorCol, c.cursorCol);
    EXPECT_EQ(Window(id)->viewCol, c.viewCol) << c.written;
    CloseWindow(id);
  });
  // Back to the left: within the first eight columns the view goes to 0.
  WindowId id = OpenWindow(0, 0, 3, 21, nullptr, 0x000E, 0, 60);
  // Going to column 59 first puts the view at the right, so that 30 lies left of it. The view then
  // starts eight columns before the cursor, at 22; for column 5 that would be negative, and it
  // stops at 0.
  SetWindowCursor(id, 0, 59);
  SetWindowCursor(id, 0, 30);
  EXPECT_EQ(Window(id)->viewCol, 22);
  SetWindowCursor(id, 0, 5);
  EXPECT_EQ(Window(id)->viewCol, 0);
}

// Coming back left of the view keeps eight columns of context where the
// interior is wider than eight, and as many as fit (never the cursor's own
// column) where it is not: the cursor stays inside the interior.
TEST_F(ScreenTest, ViewBackStepKeepsTheCursorInsideANarrowInterior) {
  struct Case {
    int right;  // bordered window from column 0, interior right - 1 wide
    int viewCol;
  };
  const Case cases[] = {{21, 22}, {9, 23}, {6, 29}, {2, 30}};
  test::ForEachCase(cases, &Case::right, [&](const Case& c) {
    WindowId id = OpenWindow(0, 0, 3, c.right, nullptr, 0x000E, 0, 78);
    // Starts far to the right, so that the move to column 30 approaches the view from its left
    // side.
    SetWindowCursor(id, 0, 70);
    SetWindowCursor(id, 0, 30);
    EXPECT_EQ(Window(id)->viewCol, c.viewCol) << "interior " << c.right - 1;
    // The interior starts at screen column 1, so the cursor shows at 1 + 30 - viewCol. In the
    // widest window that is 1 + 30 - 22 = 9; in the one-column interior the view has to start at
    // 30 itself, which gives column 1.
    const int col = HardwareCursor().second;
    EXPECT_TRUE(col >= 1 && col <= c.right - 1) << "interior " << c.right - 1 << ": column " << col;
    CloseWindow(id);
  });
}

// A field drawn with the view held where it is may run past the view: what
// lies outside it, to the right or below, goes into the buffer only, never
// onto the border or the screen beside the window.
TEST_F(ScreenTest, ACharacterOutsideTheViewIsNotDrawn) {
  WindowId id = OpenWindow(2, 2, 5, 13, nullptr, 0x000E, 6, 30);  // a 2 x 10 view of 6 x 30
  ASSERT_GT(id, 0);
  auto before = VideoBytes();
  // WindowDrawAt leaves the view alone, where WindowWriteAt would move it after the cursor. The
  // view holds columns 0 to 9, so "abcd" fits in 6 to 9, shown at screen columns 9 to 12; column
  // 13 of the screen is the border.
  WindowDrawAt(id, 1, 6, "abcdefgh", -1);  // columns 6-13: four in the view
  WindowDrawAt(id, 4, 0, "below", -1);     // a row under the view
  EXPECT_EQ(Window(id)->viewRow, 0);
  EXPECT_EQ(Window(id)->viewCol, 0);
  const auto changed = Changed(before, VideoBytes());
  EXPECT_EQ(changed.size(), 4u);
  EXPECT_TRUE(AllInside(changed, 4, 9, 4, 12));
  EXPECT_EQ(Chars(4, 9, 4), "abcd");
  // The buffer is stored row by row at its full width of 30, not at the width of the view.
  EXPECT_EQ(Window(id)->buffer[1 * 30 + 13].ch, 'h') << "kept in the buffer";
  EXPECT_EQ(Window(id)->buffer[4 * 30 + 0].ch, 'b') << "kept in the buffer";
}

TEST_F(ScreenTest, CharactersUnderACoverWaitForSelect) {
  WindowId a = OpenSimpleWindow(2, 2, 10, 30, "A");
  WindowId b = OpenSimpleWindow(4, 10, 8, 40, "B");
  auto before = VideoBytes();
  WindowWriteAt(a, 3, 10, "XYZ", -1);  // screen (6, 13): under b
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  WindowWriteAt(a, 0, 0, "top", -1);  // screen (3, 3): not covered
  EXPECT_EQ(Chars(3, 3, 3), "top");
  EXPECT_EQ(Changed(before, VideoBytes()).size(), 3u) << "one screen cell per character";
  EXPECT_EQ(CurrentWindow(), b) << "writing does not select";
  // The hidden text was kept in the window's buffer; selecting the window brings it to the front
  // and shows it.
  SelectWindow(a);
  EXPECT_EQ(Chars(6, 13, 3), "XYZ");
}

// A character whose cell the screen image already holds costs no write only
// when the screen shows that cell too. The move frame and the BIOS scroll
// draw straight onto the screen, and a thaw copies only the current window:
// the next character on such a cell is written again.
TEST_F(ScreenTest, CharactersRepaintCellsTheImageDoesNotShow) {
  // Each disturbance makes the screen differ from the screen image on the cells of the text. It is
  // a plain function pointer, so the lambdas in the table must not capture anything.
  struct Case {
    const char* name;
    void (*disturb)(WindowId text);
  };
  const Case cases[] = {
      {"move frame", [](WindowId) { DrawFrame(3, 2, 5, 20, 0x4F); }},
      {"BIOS scroll", [](WindowId) { BiosScrollUp(3, 3, 3, 10, 0, 0x70); }},
      {"frozen output thawed with another window current",
       [](WindowId text) {
         // Other text is put on the screen first. The original text is then written while output
         // is frozen, and the thaw leaves the old letters showing because the window is not the
         // current one.
         WindowWriteAt(text, 0, 0, "wxyz!?", 0x1E);
         FreezeScreen();
         WindowWriteAt(text, 0, 0, "ab  cd", 0x1E);
         ThawScreen();
       }},
  };
  test::ForEachCase(cases, &Case::name, [&](const Case& c) {
    ResetScreenState();
    InitScreen(0);
    WindowId text = OpenSimpleWindow(2, 2, 8, 40, "Text");
    OpenSimpleWindow(12, 2, 20, 40, "Current");
    // This text has two blanks in it on purpose. After the BIOS scroll those cells still hold
    // blanks and differ by attribute alone, so the attribute check below is what catches a skipped
    // one.
    WindowWriteAt(text, 0, 0, "ab  cd", 0x1E);
    c.disturb(text);
    WindowWriteAt(text, 0, 0, "ab  cd", 0x1E);
    EXPECT_EQ(Chars(3, 3, 6), "ab  cd") << c.name;
    EXPECT_TRUE(test::AttrsShow(3, "y=1e", "\nyyyyyy", 3, 6)) << c.name;
    // The counter is cleared after the repair, so it measures just the third identical write.
    ResetVideoCellsWritten();
    WindowWriteAt(text, 0, 0, "ab  cd", 0x1E);
    EXPECT_EQ(VideoCellsWritten(), 0u) << c.name << ": once shown, the same text costs nothing";
  });
}

TEST_F(ScreenTest, StringToAnotherWindowLeavesTheCursorWithTheCurrentOne) {
  // The second window opened is the current one, so SetCursor, WriteAt and WriteAtAttr act on b,
  // while WindowWriteText names its window. The interior of b starts at (13, 3), which puts cursor
  // (1, 1) at (14, 4) on the screen.
  WindowId a = OpenSimpleWindow(2, 2, 10, 30, "A");
  WindowId b = OpenSimpleWindow(12, 2, 20, 30, "B");
  SetCursor(1, 1);
  EXPECT_EQ(HardwareCursor(), std::make_pair(14, 4));
  WindowWriteText(a, 2, 2, "elsewhere");
  EXPECT_EQ(HardwareCursor(), std::make_pair(14, 4));
  EXPECT_EQ(CurrentWindow(), b);
  // Window a still keeps its own cursor: nine characters from column 2 leave it in column 11.
  EXPECT_EQ(Window(a)->cursorCol, 11);
  WriteAt(0, 0, "here");
  EXPECT_EQ(Chars(13, 3, 4), "here");
  EXPECT_EQ(ScreenCursorCol(), 4);
  EXPECT_EQ(HardwareCursor(), std::make_pair(13, 7));
  EXPECT_TRUE(test::AttrsShow(13, test::Legend({{'t', Window(b)->textAttr}}), "\ntttt", 3, 4));
  WriteAtAttr(1, 0, "red", 0x4F);
  EXPECT_TRUE(test::AttrsShow(14, "r=4f", "\nrrr", 3, 3));
}

TEST_F(ScreenTest, ControlCharactersMoveTheCursor) {
  // Carriage return goes to column 0 of the next row, line feed to the same column of the next
  // row. A tab goes to the next multiple of 8, so 3 gives 8 but 8 gives 16. Without scrolling,
  // moves off the top or bottom come back at the other side: down from row 4 gives row 0. Left
  // from column 0 gives the last column of the row above.
  struct Case {
    int row, col;
    int ch;
    int wantRow, wantCol;
  };
  // A 5 x 160 buffer that interprets control characters.
  const Case cases[] = {
      {2, 5, 13, 3, 0},
      {2, 5, 10, 3, 5},
      {4, 5, 10, 0, 5},
      {0, 3, 9, 0, 8},
      {0, 8, 9, 0, 16},
      {0, 151, 9, 0, 152},
      {0, 155, 9, 0, 8},
      {1, 4, KeyBackspace, 1, 3},
      {1, 0, KeyCursorLeft, 0, 159},
      {1, 4, KeyCursorRight, 1, 5},
      {0, 4, KeyCursorUp, 4, 4},
      {4, 4, KeyCursorDown, 0, 4},
  };
  test::ForEachCase(cases, &Case::row, [&](const Case& c) {
    WindowId id = OpenWindow(0, 0, 6, 79, nullptr, 0x008E, 0, 160);
    SetWindowCursor(id, c.row, c.col);
    EXPECT_EQ(WindowPutChar(id, c.ch, 0x07), 0);
    EXPECT_EQ(Window(id)->cursorRow, c.wantRow) << c.row << "," << c.col << " " << c.ch;
    EXPECT_EQ(Window(id)->cursorCol, c.wantCol) << c.row << "," << c.col << " " << c.ch;
    // The whole buffer is scanned, hidden columns included, to show that the codes moved the
    // cursor without leaving a character behind.
    for (int i = 0; i < 5 * 160; ++i) ASSERT_EQ(Window(id)->buffer[i].ch, ' ') << "stored";
    CloseWindow(id);
  });
}

// In a one-row window the carriage return has no next row to go to, so the buffer scrolls: "abc"
// is gone and the cursor is on row 0 again.
TEST_F(ScreenTest, ControlLineFeedScrollsAScrollingWindow) {
  WindowId id = OpenWindow(0, 0, 2, 9, nullptr, 0x009E, 0, 0);  // one row, scrolls
  WindowWrite(id, "abc", -1);
  WindowPutChar(id, 13, 0x07);
  EXPECT_EQ(Window(id)->cursorRow, 0);
  EXPECT_EQ(Window(id)->cursorCol, 0);
  EXPECT_EQ(Chars(1, 1, 3), "   ");
}

TEST_F(ScreenTest, WithoutControlFlagControlCharactersAreStored) {
  // The carriage return and the tab take one cell each here, so the five characters leave the
  // cursor in column 5.
  WindowId id = OpenSimpleWindow(0, 0, 4, 20, nullptr);
  WindowWrite(id, "a\rb\tc", -1);
  EXPECT_EQ(Window(id)->cursorCol, 5);
  EXPECT_EQ(Chars(1, 1, 6), "a\rb\tc ");
  // PutChar keeps the low byte only: 331 is stored as 'K'.
  PutChar(331, 0x07);
  // The low byte of 331 is 331 - 256 = 75, the code of 'K'. It lands in column 5, where
  // WindowWrite left the cursor.
  EXPECT_EQ(Chars(1, 1, 7), "a\rb\tcK ");
}

TEST_F(ScreenTest, ATabPastTheLastColumnWrapsToTheNextRow) {
  WindowId id = OpenWindow(0, 0, 4, 11, nullptr, 0x008E, 0, 0);  // 3 x 10
  SetWindowCursor(id, 0, 9);
  WindowPutChar(id, 9, 0x07);  // column 16 is outside the row
  WindowPutChar(id, 'x', 0x07);
  // Column 16 in a row of 10 comes out as column 16 - 10 = 6 of the next row.
  EXPECT_EQ(Window(id)->buffer[10 + 6].ch, 'x');
  EXPECT_EQ(Chars(2, 1, 10), "      x   ");
}

TEST_F(ScreenTest, ShowMessageErasesTheRestOfTheLongerOne) {
  WindowId status = OpenWindow(0, 0, 3, 79, nullptr, 0x0006, 0, 0);
  EXPECT_EQ(SetMessageWindow(status), 0);
  EXPECT_EQ(MessageWindow(), status);
  // The call returns the position it replaces, packed as row * 256 + column. Setting the same
  // position twice reads it back: first 0, then 259.
  EXPECT_EQ(SetMessagePosition(1, 3), 0);
  EXPECT_EQ(SetMessagePosition(1, 3), 1 * 256 + 3);
  ShowMessage("ABCDEFGHIJ", -1);
  EXPECT_EQ(Chars(2, 4, 10), "ABCDEFGHIJ");
  const std::string legend = test::Legend({{'t', Window(status)->textAttr}, {'r', 0x4F}});
  EXPECT_TRUE(test::AttrsShow(2, legend, "\ntttttttttt", 4, 10));
  // The message starts at screen column 4. Three characters take the given attribute, and the
  // other seven cells of the longer message are blanked in the window's own text attribute.
  ShowMessage("xyz", 0x4F);
  EXPECT_EQ(Chars(2, 4, 11), "xyz        ");
  EXPECT_TRUE(test::AttrsShow(2, legend, "\nrrrttttttt", 4, 10));
  // "kept" starts right behind the three cells of "xyz". The empty message that follows may blank
  // those three and no more, or it would eat into this text.
  WindowWriteAt(status, 1, 6, "kept", -1);
  ShowMessage(nullptr, -1);
  EXPECT_EQ(Chars(2, 4, 7), "   kept");
  ShowMessage("q", -1);
  EXPECT_EQ(Chars(2, 4, 4), "q  k") << "the previous message was empty";
}

TEST_F(ScreenTest, NoWindowOutputGoesStraightToTheScreen) {
  // With no window open the coordinates are those of the screen. A character in the last cell
  // sends the cursor to (0, 0) without scrolling, so the 'z' is still on row 24.
  SetCursor(24, 79);
  PutChar('z', 0x1F);
  EXPECT_TRUE(test::ScreenShows(24, "\n" + std::string(79, ' ') + "z"));
  EXPECT_TRUE(test::AttrsShow(24, "d=07 z=1f", "\n" + std::string(79, 'd') + "z"));
  EXPECT_EQ(ScreenCursorRow(), 0);
  EXPECT_EQ(ScreenCursorCol(), 0);
  EXPECT_EQ(HardwareCursor(), std::make_pair(0, 0));
  SetCursor(5, 79);
  PutChar('y', 0x07);
  EXPECT_EQ(ScreenCursorRow(), 6);
  EXPECT_EQ(ScreenCursorCol(), 0);
  // Row 3 is filled to its end and row 4 gets text, so that clearing from (3, 70) would show if it
  // ran on into the next row.
  WriteAt(3, 0, std::string(80, 'Q').c_str());
  WriteAt(4, 0, "next");
  SetCursor(3, 70);
  ClearToEol();
  EXPECT_EQ(Chars(3, 60, 20), std::string(10, 'Q') + std::string(10, ' '));
  EXPECT_EQ(Chars(4, 0, 4), "next");
  ClearCurrent();
  EXPECT_EQ(test::RowTrimmed(4), "");
  EXPECT_EQ(HardwareCursor(), std::make_pair(0, 0));
  ClearCurrentAttr(0x1F);
  std::string everyRow;
  for (int r = 0; r < 25; ++r) everyRow += "\n" + std::string(80, 'c');
  EXPECT_TRUE(test::AttrsShow(0, "c=1f", everyRow));
}

TEST_F(ScreenTest, ClearingAWindow) {
  WindowId id = OpenWindow(0, 0, 5, 21, nullptr, 0x000E, 20, 0);
  for (int r = 0; r < 20; ++r) WindowWriteAt(id, r, 0, "text on a row", -1);
  // Writing moves the view along: with 4 visible rows, the last text on row 19 leaves the view at
  // 19 - 3 = 16. Row 18 is therefore on screen row 1 + 18 - 16 = 3.
  EXPECT_EQ(Window(id)->viewRow, 16);
  SetWindowCursor(id, 18, 5);
  ClearWindowToEol(id, 0x4F);
  EXPECT_EQ(Chars(3, 1, 13), "text         ");
  // The window's scheme gives its text and its fill one attribute: 't'.
  const std::string legend =
      test::Legend({{'b', Window(id)->borderAttr}, {'t', Window(id)->textAttr}, {'r', 0x4F}});
  // One border cell, 5 cells before the cursor, 15 cleared cells up to the end of the 20-column
  // interior, and the other border cell: 22 in all.
  EXPECT_TRUE(test::AttrsShow(3, legend, "\nbtttttrrrrrrrrrrrrrrrb", 0, 22));
  EXPECT_EQ(Window(id)->cursorCol, 5);
  // An attribute of -1 takes the window's own. Clearing covers all visible rows, including the
  // cells coloured 0x4F above, and takes both view and cursor back to the start.
  ClearWindow(id, -1);
  EXPECT_EQ(Window(id)->viewRow, 0);
  EXPECT_EQ(Window(id)->cursorRow, 0);
  EXPECT_EQ(Chars(1, 1, 13), std::string(13, ' '));
  EXPECT_TRUE(test::AttrsShow(1, legend, R"(
bttttttttttttttttttttb
bttttttttttttttttttttb
bttttttttttttttttttttb
bttttttttttttttttttttb
)",
                              0, 22));
  EXPECT_EQ(HardwareCursor(), std::make_pair(1, 1));
  EXPECT_EQ(ClearWindow(40, -1), -1);
  EXPECT_EQ(ClearWindowToEol(40, -1), -1);
}

TEST_F(ScreenTest, AttributeRunRecoloursWithoutMovingTheCursor) {
  WindowId id = OpenSimpleWindow(0, 0, 5, 21, nullptr);  // 4 x 20
  WindowWriteText(id, 0, 0, "File  Edit  Help");
  // The run starts at the window's cursor. "File" and two blanks put "Edit" at column 6.
  SetWindowCursor(id, 0, 6);
  EXPECT_EQ(SetAttrRun(id, 0x4F, 4), 0);
  EXPECT_EQ(Chars(1, 7, 4), "Edit");
  const std::string legend = test::Legend(
      {{'b', Window(id)->borderAttr}, {'t', Window(id)->textAttr}, {'r', 0x4F}, {'g', 0x2F}});
  EXPECT_TRUE(test::AttrsShow(1, legend, "\nbttttttrrrrttttttttttb", 0, 22));
  EXPECT_EQ(Window(id)->cursorCol, 6);
  // A run past the end of the row goes on in the next one.
  SetWindowCursor(id, 1, 18);
  SetAttrRun(id, 0x2F, 4);
  EXPECT_TRUE(test::AttrsShow(2, legend, R"(
bttttttttttttttttttggb
bggttttttttttttttttttb
)",
                              0, 22));
  EXPECT_EQ(SetAttrRun(42, 0x2F, 4), -1);
}

TEST_F(ScreenTest, AttributeRunUnderACoverStaysCovered) {
  WindowId a = OpenSimpleWindow(0, 0, 5, 30, nullptr);
  WindowWriteText(a, 0, 0, "covered");
  // The cover's left border is on screen column 3, so just the first two of the ten recoloured
  // cells, in columns 1 and 2, can show.
  WindowId cover = OpenSimpleWindow(0, 3, 5, 40, nullptr);
  SetWindowCursor(a, 0, 0);
  SetAttrRun(a, 0x4F, 10);
  // The run shows left of the cover; the cover's border and fill stay.
  EXPECT_TRUE(test::AttrsShow(
      1,
      test::Legend({{'r', 0x4F}, {'b', Window(cover)->borderAttr}, {'f', Window(cover)->fillAttr}}),
      "\n?rrbfffff", 0, 9));
}

TEST_F(ScreenTest, Boxes) {
  WindowId id = OpenSimpleWindow(0, 0, 10, 40, nullptr);
  // A box of one row is a plain horizontal line with no corners. The cursor ends just behind its
  // last cell, in column 10, which is screen column 11.
  DrawBox(0, 0, 0, 9, 1, -1);
  EXPECT_EQ(Chars(1, 1, 11), std::string(10, '\xC4') + " ");
  EXPECT_TRUE(
      test::AttrsShow(1, test::Legend({{'t', Window(id)->textAttr}}), "\ntttttttttt", 1, 10));
  EXPECT_EQ(ScreenCursorCol(), 10);
  EXPECT_EQ(HardwareCursor(), std::make_pair(1, 11));

  // A box of one column becomes a vertical line. Style 0 draws it double, where style 1 above drew
  // a single line.
  DrawBox(2, 0, 5, 0, 0, 0x1F);  // a vertical line
  EXPECT_TRUE(test::ScreenShows(3, "\n║\n║\n║\n║", 1, 1));
  EXPECT_TRUE(test::AttrsShow(3, "v=1f", "\nv\nv\nv\nv", 1, 1));

  // Style 2 mixes double horizontal lines with single vertical ones, corners to match. The cursor
  // ends right of the bottom right corner (5, 8).
  DrawBox(2, 3, 5, 8, 2, 0x2F);
  EXPECT_EQ(Chars(3, 4, 6), "\xD5\xCD\xCD\xCD\xCD\xB8");
  EXPECT_EQ(Chars(4, 4, 6), "\xB3    \xB3");
  EXPECT_EQ(Chars(5, 4, 6), "\xB3    \xB3");
  EXPECT_EQ(Chars(6, 4, 6), "\xD4\xCD\xCD\xCD\xCD\xBE");
  EXPECT_EQ(ScreenCursorRow(), 5);
  EXPECT_EQ(ScreenCursorCol(), 9);

  // One row and one column at once: the horizontal line character is drawn.
  DrawBox(8, 20, 8, 20, 1, -1);  // a single cell
  EXPECT_EQ(Chars(9, 20, 3), " \xC4 ");
}

TEST_F(ScreenTest, HiddenWindowShownAgainBringsItsViewToTheCursor) {
  WindowId id = OpenWindow(0, 0, 5, 21, nullptr, 0x000E, 60, 0);  // 4 rows shown of 60
  HideWindow(id);
  // The cursor goes to row 50 while nothing is displayed, so the view has to be brought to it at
  // the latest when the window is shown.
  SetWindowCursor(id, 50, 0);
  WindowWrite(id, "Z", -1);
  EXPECT_TRUE(test::ScreenShows(0, "\n \n \n \n \n \n ")) << "nothing of a hidden window shows";
  ShowWindow(id);
  const WindowRecord& w = *Window(id);
  // The exact view row is left open; row 50 just has to be one of the 4 visible rows. The checks
  // below work out its screen row from viewRow, and w refers to the record itself, so the second
  // one sees a view that has moved.
  EXPECT_LE(w.viewRow, 50);
  EXPECT_GT(w.viewRow + 4, 50);
  EXPECT_EQ(Chars(1 + 50 - w.viewRow, 1, 3), "Z  ");
  WindowWrite(id, "Y", -1);
  EXPECT_EQ(Chars(1 + 50 - w.viewRow, 1, 3), "ZY ");
}

TEST_F(ScreenTest, OutputToAClosedWindowIsRefused) {
  // No window is open in this test, so id 3 has none behind it. The call reports -1 and does not
  // take the fatal exit.
  EXPECT_EQ(WindowPutChar(3, 'x', 7), -1);
  EXPECT_EQ(WindowWrite(3, "x", 7), -1);
  EXPECT_EQ(WindowWriteAt(3, 0, 0, "x", 7), -1);
  EXPECT_EQ(SetWindowCursor(3, 0, 0), -1);
  EXPECT_EQ(WindowPutChar(-1, 'x', 7), -1);
  EXPECT_EQ(WindowPutChar(51, 'x', 7), -1);
}

// These helpers work on plain character arrays, so the test does without the fixture.
TEST(TextHelpers, BlankStringAndTrimRight) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // The size counts the terminating zero: 6 gives five blanks and the zero at index 5, and index 6
  // keeps its 'x'. A size of 1 leaves room for the zero alone.
  BlankString(buffer, 6);
  EXPECT_STREQ(buffer, "     ");
  EXPECT_EQ(buffer[6], 'x');
  BlankString(buffer, 1);
  EXPECT_STREQ(buffer, "");

  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"abc   ", "abc"}, Case{"   ", ""}, Case{"", ""}, Case{" a b ", " a b"},
                        Case{"x", "x"}}) {
    // TrimRight shortens the string in place, so it needs a writable copy and not the literal. It
    // returns its own argument, which the first check compares as a pointer.
    char text[16];
    std::strcpy(text, c.in);
    EXPECT_EQ(TrimRight(text), text);
    EXPECT_STREQ(text, c.out);
  }
}

}  // namespace
}  // namespace screentest
