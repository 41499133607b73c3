// The window table: composition, borders and titles, scroll markers, the
// stacking order, hide/show/select/move/close restoring what lay beneath,
// freezing, slots and start-up/shut-down.
#include "screen_fixture.h"
#include "support/cases.h"
#include "support/screen_block.h"

namespace screentest {
namespace {

using namespace screen;

// Fills the window's interior rows with its letter so covering is visible.
void FillWith(WindowId id, char letter) {
  // The interior size, not the buffer size, bounds the fill: a bordered window on rows 10..24 and
  // columns 10..50 with a 40 by 100 buffer gets 13 rows of 39 letters, and the rest of its buffer
  // stays unwritten.
  int rows = WindowInteriorRows(id);
  int cols = WindowInteriorCols(id);
  std::string line(static_cast<size_t>(cols), letter);
  for (int r = 0; r < rows; ++r) WindowWriteAt(id, r, 0, line.c_str(), -1);
}

// Three overlapping windows are raised, hidden and shown before the shutdown, so the restore has
// to work from the captured background and not from the order in which the windows were opened.
// The two texts carry attributes of their own, which makes a restore of characters alone fail too.
TEST_F(ScreenTest, ClosingAllWindowsRestoresTheCapturedScreenExactly) {
  WriteAtAttr(0, 0, "Before any window", 0x1F);
  WriteAtAttr(12, 40, "middle", 0x4E);
  auto before = VideoBytes();
  WindowId a = OpenSimpleWindow(0, 0, 14, 60, "Alpha");
  WindowId b = OpenWindow(5, 30, 20, 79, "Beta", 0x0006, 0, 0);
  WindowId c = OpenWindow(10, 10, 24, 50, nullptr, 0x000E, 40, 100);
  FillWith(a, 'a');
  FillWith(b, 'b');
  FillWith(c, 'c');
  SelectWindow(a);
  HideWindow(b);
  ShowWindow(b);
  // Without this check the final comparison would also pass if the windows had never been drawn.
  EXPECT_FALSE(Changed(before, VideoBytes()).empty());
  // The argument 1 closes the windows still open and brings the background back; the next test
  // passes 0, which leaves them. The hardware cursor ends at row 23, column 0 either way.
  ShutdownScreen(1);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  EXPECT_EQ(HardwareCursor(), std::make_pair(23, 0));
}

TEST_F(ScreenTest, ShutdownWithoutClosingLeavesTheWindows) {
  OpenSimpleWindow(2, 2, 6, 20, "Stays");
  auto before = VideoBytes();
  ShutdownScreen(0);
  EXPECT_EQ(OpenWindowCount(), 1);
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  EXPECT_EQ(HardwareCursor(), std::make_pair(23, 0));
}

// The background is captured again once no window is open. Were the capture made for the first
// window reused, closing the second would wipe out the text written between them.
TEST_F(ScreenTest, OpeningAfterTheLastCloseCapturesTheScreenAfresh) {
  WindowId a = OpenSimpleWindow(0, 0, 4, 10, nullptr);
  CloseWindow(a);
  WriteAt(20, 0, "written with no window");
  auto before = VideoBytes();
  // Rows 18..22 and columns 0..30 cover the whole text on row 20, so the text can be there at the
  // end only if the close put it back.
  WindowId b = OpenSimpleWindow(18, 0, 22, 30, nullptr);
  CloseWindow(b);
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  EXPECT_EQ(test::RowTrimmed(20), "written with no window");
}

// The rectangle is inclusive and the border lies inside it: rows 2..7 and columns 4..15 leave an
// interior of 7-2-1 = 4 rows and 15-4-1 = 10 columns. Both maps start one row above the window and
// run one row below it, to catch drawing outside.
TEST_F(ScreenTest, BorderCornersEdgesAndAttributes) {
  WindowId id = OpenSimpleWindow(2, 4, 7, 15, nullptr);
  const WindowRecord& w = *Window(id);
  // Nothing outside the rectangle.
  EXPECT_TRUE(test::ScreenShows(1, R"(

    ╔══════════╗
    ║          ║
    ║          ║
    ║          ║
    ║          ║
    ╚══════════╝

)",
                                0, 20));
  // The attribute map below spells out 70 and 1e, so a window with other colours stops here
  // instead of failing as a puzzling map.
  ASSERT_EQ(w.borderAttr, 0x70);
  ASSERT_EQ(w.fillAttr, 0x1E);
  EXPECT_TRUE(test::AttrsShow(1, ".=07 b=70 f=1e", R"(
....................
....bbbbbbbbbbbb....
....bffffffffffb....
....bffffffffffb....
....bffffffffffb....
....bffffffffffb....
....bbbbbbbbbbbb....
....................
)",
                              0, 20));
  EXPECT_EQ(w.rows, 4);
  EXPECT_EQ(w.cols, 10);
  // The margin is the index of the last column, counted from 0, hence 9 for 10 columns.
  EXPECT_EQ(w.rightMargin, 9);
  EXPECT_EQ(WindowInteriorRows(id), 4);
  EXPECT_EQ(WindowInteriorCols(id), 10);
  EXPECT_EQ(CurrentWindow(), id);
  EXPECT_EQ(w.cursorRow, 0);
  // Buffer cell 0,0 lies one row and one column inside the border: 2+1 and 4+1.
  EXPECT_EQ(HardwareCursor(), std::make_pair(3, 5));
}

TEST_F(ScreenTest, BorderStyles) {
  struct Case {
    int style;
    const char* box;
  };
  const Case cases[] = {
      {0, R"(
╔════╗
║    ║
║    ║
╚════╝
)"},
      {1, R"(
┌────┐
│    │
│    │
└────┘
)"},
      {2, R"(
╒════╕
│    │
│    │
╘════╛
)"},
      // The undefined style draws double lines.
      {3, R"(
╔════╗
║    ║
║    ║
╚════╝
)"},
  };
  test::ForEachCase(cases, &Case::style, [](const Case& c) {
    // The style sits above the low five flag bits: style 1 gives 0x0026 and style 3 gives 0x0066.
    // Each window is closed again so that the next case draws on a clear background.
    WindowId id =
        OpenWindow(0, 0, 3, 5, nullptr, static_cast<uint16_t>(0x0006 | (c.style << 5)), 0, 0);
    EXPECT_TRUE(test::ScreenShows(0, c.box, 0, 6));
    CloseWindow(id);
  });
}

// The title is centred in the interior, with an odd blank left over on the right. For columns
// 0..79 the interior has 78 cells, and a 13-letter title starts at 1 + (78-13)/2 = 33. A title
// longer than the interior is cut at its end, as the 12 letters in 8 cells show.
TEST_F(ScreenTest, TitlesAreCentredAndCut) {
  struct Case {
    int left, right;
    const char* title;
    int start;
    const char* shown;
  };
  const Case cases[] = {
      {0, 79, "Status Window", 33, "Status Window"},
      {2, 30, "Alpha", 14, "Alpha"},
      {0, 9, "ABCDEFGHIJKL", 1, "ABCDEFGH"},
      {10, 13, "XY", 11, "XY"},
  };
  test::ForEachCase(cases, &Case::title, [](const Case& c) {
    WindowId id = OpenSimpleWindow(3, c.left, 6, c.right, c.title);
    int n = static_cast<int>(std::strlen(c.shown));
    // Reads one cell more on the left to prove where the title begins. That cell is the corner,
    // byte C9, when the title fills the interior from its first column, and otherwise the
    // horizontal edge, byte CD.
    EXPECT_EQ(Chars(3, c.start - 1, n + 1),
              (c.start - 1 == c.left ? "\xC9" : "\xCD") + std::string(c.shown));
    EXPECT_TRUE(test::AttrsShow(3, test::Legend({{'t', Window(id)->titleAttr}}),
                                "\n" + std::string(static_cast<size_t>(n), 't'), c.start, n));
    CloseWindow(id);
  });
  // An empty title is stored as no title at all, so code reading the record has one case to test
  // for, the null pointer.
  WindowId empty = OpenSimpleWindow(3, 0, 6, 20, "");
  EXPECT_EQ(Window(empty)->title, nullptr);
}

// The view scrolls just far enough to keep the cursor visible: cursor row 20 in a 10-row interior
// gives view row 20-9 = 11. In these cases the marker stands on the first interior row at view row
// 0 and on the last at view row 30, the furthest the 40-row buffer can scroll. One step from
// either end, at 1 and 29, it is already off the end row.
TEST_F(ScreenTest, ScrollMarkers) {
  struct Case {
    int cursorRow;  // the view follows it
    int viewRow;
    int markerRow;  // relative to top
  };
  // 40-row buffer shown through a 10-row interior.
  const Case cases[] = {{0, 0, 1}, {10, 1, 2}, {39, 30, 10}, {20, 11, 3}, {38, 29, 9}};
  test::ForEachCase(cases, &Case::cursorRow, [&](const Case& c) {
    // Bit 0x0400 asks for the markers; the window without it further down draws a plain border.
    WindowId id = OpenWindow(2, 0, 13, 30, nullptr, 0x0406, 40, 0);
    SetWindowCursor(id, c.cursorRow, 0);
    ASSERT_EQ(Window(id)->viewRow, c.viewRow);
    std::string left;
    std::string right;
    // Builds the expected left and right borders for interior rows 3..12. The marker row counts
    // from the top border on row 2, so marker row 1 is screen row 3; the right border must stay
    // unbroken.
    for (int r = 3; r <= 12; ++r) {
      left += r == 2 + c.markerRow ? "\n╬" : "\n║";
      right += "\n║";
    }
    EXPECT_TRUE(test::ScreenShows(3, left, 0, 1));
    EXPECT_TRUE(test::ScreenShows(3, right, 30, 1));
    CloseWindow(id);
  });
  // Horizontal: a 60-column buffer in a 20-column interior.
  WindowId id = OpenWindow(2, 0, 5, 21, nullptr, 0x0406, 0, 60);
  EXPECT_TRUE(test::ScreenShows(5, "\n╚╬═══════════════════╝"));
  // Column 59 is the last of the 60, so the view moves to 59-19 = 40 and the marker goes from the
  // first interior column to the last.
  SetWindowCursor(id, 0, 59);
  EXPECT_EQ(Window(id)->viewCol, 40);
  EXPECT_TRUE(test::ScreenShows(5, "\n╚═══════════════════╬╝"));
  // Without the flag no marker is drawn.
  WindowId plain = OpenWindow(10, 0, 13, 21, nullptr, 0x0006, 0, 60);
  SetWindowCursor(plain, 0, 59);
  EXPECT_EQ(Chars(13, 1, 20), std::string(20, '\xCD'));
}

// Raising a window may touch no cell outside its own rectangle. The two windows overlap on rows
// 5..10 and columns 20..30, which is where letters of b give way to a.
TEST_F(ScreenTest, SelectingTheLowerWindowRedrawsOnlyItsRectangle) {
  WindowId a = OpenSimpleWindow(2, 2, 10, 30, "A");
  FillWith(a, 'a');
  WindowId b = OpenSimpleWindow(5, 20, 15, 50, "B");
  FillWith(b, 'b');
  EXPECT_EQ(Chars(6, 21, 29), std::string(29, 'b'));
  auto before = VideoBytes();
  // The return value is the window that was current before, which lets a caller select it again
  // afterwards.
  EXPECT_EQ(SelectWindow(a), b);
  auto changed = Changed(before, VideoBytes());
  EXPECT_FALSE(changed.empty());
  EXPECT_TRUE(AllInside(changed, 2, 2, 10, 30));
  // a's bottom border now crosses b.
  EXPECT_TRUE(test::ScreenShows(1, R"(

  ╔═════════════A═════════════╗
  ║aaaaaaaaaaaaaaaaaaaaaaaaaaa║
  ║aaaaaaaaaaaaaaaaaaaaaaaaaaa║
  ║aaaaaaaaaaaaaaaaaaaaaaaaaaa║════B══════════════╗
  ║aaaaaaaaaaaaaaaaaaaaaaaaaaa║bbbbbbbbbbbbbbbbbbb║
  ║aaaaaaaaaaaaaaaaaaaaaaaaaaa║bbbbbbbbbbbbbbbbbbb║
  ║aaaaaaaaaaaaaaaaaaaaaaaaaaa║bbbbbbbbbbbbbbbbbbb║
  ║aaaaaaaaaaaaaaaaaaaaaaaaaaa║bbbbbbbbbbbbbbbbbbb║
  ╚═══════════════════════════╝bbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ╚═════════════════════════════╝

)",
                                0, 52));
  EXPECT_EQ(CurrentWindow(), a);
  EXPECT_EQ(StackEntry(StackDepth() - 1), a);
  EXPECT_EQ(ScreenCursorRow(), Window(a)->cursorRow);
  EXPECT_EQ(ScreenCursorCol(), Window(a)->cursorCol);
  EXPECT_EQ(SelectWindow(a), a) << "selecting the current window changes nothing";
  // Slot 9 holds no window, and that is answered with -1 instead of a window number.
  EXPECT_EQ(SelectWindow(9), -1);
}

// Hiding keeps the window's place in the stacking order, so showing it again does not raise it.
// Here a was below b and has to come back below b.
TEST_F(ScreenTest, HiddenWindowComesBackAtItsOldDepth) {
  WindowId a = OpenSimpleWindow(2, 2, 10, 30, "A");
  FillWith(a, 'a');
  WindowId b = OpenSimpleWindow(5, 20, 15, 50, "B");
  FillWith(b, 'b');
  auto shown = VideoBytes();
  EXPECT_EQ(HideWindow(a), 0);
  EXPECT_TRUE(test::ScreenShows(2, R"(



                    ╔══════════════B══════════════╗
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ╚═════════════════════════════╝
)",
                                0, 52))
      << "the background under a";
  EXPECT_TRUE(test::AttrsShow(2, "d=07", R"(
dddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddd
dddddddddddddddddddddddddddddddddddddddddddddddddddd
)",
                              0, 52));
  // Hiding a hidden window and showing a visible one both succeed and change nothing, so callers
  // need not track the state themselves.
  EXPECT_EQ(HideWindow(a), 0) << "hiding twice";
  EXPECT_EQ(ShowWindow(a), 0);
  EXPECT_TRUE(test::ScreenShows(2, R"(
  ╔═════════════A═════════════╗
  ║aaaaaaaaaaaaaaaaaaaaaaaaaaa║
  ║aaaaaaaaaaaaaaaaaaaaaaaaaaa║
  ║aaaaaaaaaaaaaaaaa╔══════════════B══════════════╗
  ║aaaaaaaaaaaaaaaaa║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
  ║aaaaaaaaaaaaaaaaa║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
  ║aaaaaaaaaaaaaaaaa║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
  ║aaaaaaaaaaaaaaaaa║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
  ╚═════════════════║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ╚═════════════════════════════╝
)",
                                0, 52))
      << "a stays below b";
  // Compares the whole screen, characters and attributes, where the maps above stop at column 51
  // and show characters only.
  EXPECT_TRUE(Changed(shown, VideoBytes()).empty());
  EXPECT_EQ(ShowWindow(a), 0) << "showing twice";
  HideWindow(b);
  // Row 25, column 81 lies outside the 25 by 80 screen; parking the cursor there is how it is made
  // invisible.
  EXPECT_EQ(HardwareCursor(), std::make_pair(25, 81)) << "the current window was hidden";
  ShowWindow(b);
  // Hiding b did not make another window current, so showing it brings the cursor back to its
  // first interior cell, 5+1 and 20+1.
  EXPECT_EQ(HardwareCursor(), std::make_pair(6, 21));
  EXPECT_EQ(HideWindow(33), -1);
  EXPECT_EQ(ShowWindow(33), -1);
}

TEST_F(ScreenTest, WindowOpenedHiddenIsCurrentButInvisible) {
  WindowId a = OpenSimpleWindow(0, 0, 5, 20, "A");
  auto before = VideoBytes();
  // The flags 0x000A lack bit 0x0004, which makes a window visible. Opening still selects the
  // window, but it stays out of the stack until it is shown.
  WindowId h = OpenWindow(2, 2, 8, 30, "Hidden", 0x000A, 0, 0);
  ASSERT_GT(h, 0);
  EXPECT_EQ(CurrentWindow(), h);
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  EXPECT_EQ(StackDepth(), 1);
  // Writing to a hidden window changes its buffer alone; the text appears when ShowWindow draws
  // it.
  WindowWriteText(h, 0, 0, "inside");
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  ShowWindow(h);
  EXPECT_EQ(Chars(3, 3, 6), "inside");
  // Entry 0 is the bottom of the stack, so the window just shown lies above a.
  EXPECT_EQ(StackEntry(1), h);
  CloseWindow(h);
  CloseWindow(a);
}

TEST_F(ScreenTest, BufferLargerThanTheInterior) {
  // A buffer size of 0 means the size of the interior: 100 rows are asked for and kept, while the
  // columns come out as 79-0-1 = 78.
  WindowId id = OpenWindow(0, 0, 17, 79, nullptr, 0x000E, 100, 0);
  EXPECT_EQ(Window(id)->rows, 100);
  EXPECT_EQ(WindowInteriorRows(id), 16);
  EXPECT_EQ(Window(id)->cols, 78);
  CloseWindow(id);
  // A 10-row buffer moved to a 15-row interior keeps a 10-row interior.
  id = OpenSimpleWindow(0, 0, 11, 40, nullptr);
  ASSERT_EQ(Window(id)->rows, 10);
  // The bottom is pulled up so that the interior never exceeds the buffer: top 2 plus 10 rows plus
  // the border gives 13, not the 18 asked for. The cell under the new corner has to be blank.
  EXPECT_EQ(MoveWindow(id, 2, 0, 18, 40), 0);
  EXPECT_EQ(Window(id)->top, 2);
  EXPECT_EQ(Window(id)->bottom, 13);
  EXPECT_TRUE(test::ScreenShows(12, "\n║\n╚\n ", 0, 1));
}

TEST_F(ScreenTest, MoveWindowRedrawsAtTheNewPlace) {
  WindowId a = OpenSimpleWindow(2, 2, 6, 20, "A");
  WindowWriteText(a, 0, 0, "hello");
  // The old and new rectangles do not overlap, so the old place must show pure background and the
  // new one the title and the text kept in the buffer.
  EXPECT_EQ(MoveWindow(a, 10, 40, 14, 58), 0);
  EXPECT_TRUE(test::ScreenShows(1, R"(









                                        ╔════════A════════╗
                                        ║hello            ║
                                        ║                 ║
                                        ║                 ║
                                        ╚═════════════════╝

)",
                                0, 60));
  EXPECT_TRUE(test::AttrsShow(2, "d=07", R"(
ddddddddddddddddddddd
ddddddddddddddddddddd
ddddddddddddddddddddd
ddddddddddddddddddddd
ddddddddddddddddddddd
)",
                              0, 21))
      << "the background where the window was";
}

TEST_F(ScreenTest, MoveWindowRefusesBadRectanglesAndHiddenWindows) {
  WindowId a = OpenSimpleWindow(2, 2, 6, 20, "A");
  auto before = VideoBytes();
  struct Case {
    int top, left, bottom, right;
  };
  // Four of the rectangles leave the screen by one row or column on each side in turn. The last
  // two are on the screen but have no interior row or no interior column between their borders.
  for (const Case& c : {Case{2, 2, 6, 80}, Case{2, 2, 25, 20}, Case{-1, 2, 6, 20},
                        Case{2, -1, 6, 20}, Case{5, 2, 6, 20}, Case{2, 10, 6, 11}}) {
    // The code -2 stands for a bad rectangle and leaves the window where it was; a hidden window
    // or an unused slot gives -1 below.
    EXPECT_EQ(MoveWindow(a, c.top, c.left, c.bottom, c.right), -2);
    EXPECT_EQ(Window(a)->top, 2);
    EXPECT_EQ(Window(a)->right, 20);
  }
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  HideWindow(a);
  EXPECT_EQ(MoveWindow(a, 3, 3, 7, 21), -1);
  EXPECT_EQ(MoveWindow(44, 3, 3, 7, 21), -1);
}

TEST_F(ScreenTest, OpenRefusesBadRectangles) {
  struct Case {
    int top, left, bottom, right;
    uint16_t flags;
  };
  // The first two have a border and no interior. The others have no border, so they fail for
  // leaving the screen or for a bottom above the top, not for lack of an interior.
  const Case cases[] = {
      {0, 0, 1, 10, 0x0006},  {0, 0, 5, 1, 0x0006},   {0, 0, 5, 80, 0x0004}, {0, 0, 25, 10, 0x0004},
      {-1, 0, 5, 10, 0x0004}, {0, -1, 5, 10, 0x0004}, {5, 0, 4, 10, 0x0004},
  };
  test::ForEachCase(cases, &Case::top, [&](const Case& c) {
    EXPECT_EQ(OpenWindow(c.top, c.left, c.bottom, c.right, "x", c.flags, 0, 0), -1);
  });
  EXPECT_EQ(OpenWindowCount(), 0);
  // The smallest windows allowed: a single cell without a border, and 3 by 3 with one.
  EXPECT_GT(OpenWindow(0, 0, 0, 0, nullptr, 0x0004, 0, 0), 0) << "one cell without a border";
  EXPECT_GT(OpenWindow(0, 0, 2, 2, nullptr, 0x0006, 0, 0), 0) << "one interior cell";
}

TEST_F(ScreenTest, AllFiftySlotsInUse) {
  // Slots are handed out from 1 upwards. The row is taken modulo 25 because there are 50 windows
  // and 25 screen rows, and each window is one cell without a border.
  for (int i = 1; i <= kMaxWindows; ++i) {
    ASSERT_EQ(OpenWindow(i % 25, 0, i % 25, 0, nullptr, 0x0004, 0, 0), i);
  }
  EXPECT_EQ(OpenWindow(0, 0, 0, 5, nullptr, 0x0004, 0, 0), -1);
  EXPECT_EQ(OpenWindowCount(), 50);
  EXPECT_EQ(CloseWindow(7), 0);
  // With the table full, the slot just freed is the one given out again, so a window number kept
  // after a close may later name another window.
  EXPECT_EQ(OpenWindow(0, 0, 0, 5, nullptr, 0x0004, 0, 0), 7);
  ShutdownScreen(1);
  EXPECT_EQ(OpenWindowCount(), 0);
}

// The scheme is the slot number modulo 10: slot 3 takes scheme 3, slot 10 scheme 0 and slot 12
// scheme 2.
TEST_F(ScreenTest, SchemeFollowsTheSlotNumber) {
  for (int i = 1; i <= 12; ++i) OpenWindow(0, 0, 0, 0, nullptr, 0x0004, 0, 0);
  EXPECT_EQ(Window(3)->titleAttr, kColorSchemes[3].title);
  EXPECT_EQ(Window(10)->borderAttr, kColorSchemes[0].border);
  EXPECT_EQ(Window(12)->textAttr, kColorSchemes[2].text);
  // Slot 13 would take scheme 3; the explicit 6 overrides that, and the last argument is the
  // character that fills the interior.
  WindowId id = OpenWindowEx(5, 5, 8, 8, nullptr, 0x0006, 0, 0, 6, '.');
  EXPECT_EQ(Window(id)->textAttr, kColorSchemes[6].text);
  EXPECT_TRUE(test::ScreenShows(6, "\n..", 6, 2));
  EXPECT_TRUE(test::AttrsShow(6, test::Legend({{'f', kColorSchemes[6].fill}}), "\nff", 6, 2));
}

// Closing the current window selects the topmost of those left, not the first opened. Raising a
// puts b at the bottom and c above it, so c takes over.
TEST_F(ScreenTest, ClosingTheCurrentWindowSelectsTheUpperOfTheRest) {
  WindowId a = OpenSimpleWindow(0, 0, 10, 40, "A");
  WindowId b = OpenSimpleWindow(5, 20, 15, 60, "B");
  WindowId c = OpenSimpleWindow(2, 10, 12, 50, "C");
  FillWith(a, 'a');
  FillWith(b, 'b');
  SelectWindow(a);  // order b, c, a
  EXPECT_EQ(CloseWindow(a), 0);
  EXPECT_EQ(CurrentWindow(), c);
  EXPECT_EQ(StackEntry(StackDepth() - 1), c);
  EXPECT_EQ(StackDepth(), 2);
  // c's interior in front of b, and the background where only a was.
  EXPECT_TRUE(test::ScreenShows(0, R"(


          ╔═══════════════════C═══════════════════╗
          ║                                       ║
          ║                                       ║
          ║                                       ║═════════╗
          ║                                       ║bbbbbbbbb║
          ║                                       ║bbbbbbbbb║
          ║                                       ║bbbbbbbbb║
          ║                                       ║bbbbbbbbb║
          ║                                       ║bbbbbbbbb║
          ║                                       ║bbbbbbbbb║
          ╚═══════════════════════════════════════╝bbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ║bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb║
                    ╚═══════════════════════════════════════╝
)",
                                0, 62));
  EXPECT_TRUE(test::AttrsShow(0, "d=07", "\ndddddddddd\ndddddddddd", 0, 10));
  EXPECT_EQ(CloseWindow(a), -1);
  // Closing a window that is not current leaves the current one alone.
  EXPECT_EQ(CloseWindow(b), 0);
  EXPECT_EQ(CurrentWindow(), c);
}

// Output during a freeze still reaches the window's buffer and cursor record; the screen and the
// hardware cursor catch up at the thaw. The clearing works on row 3, where the cursor was moved
// first, and so spares the text on row 0.
TEST_F(ScreenTest, FreezeHoldsBackOutputUntilThaw) {
  WindowId a = OpenSimpleWindow(2, 2, 8, 30, "A");
  SetWindowCursor(a, 1, 1);
  auto cursor = HardwareCursor();
  auto before = VideoBytes();
  FreezeScreen();
  WindowWriteText(a, 0, 0, "frozen text");
  SetWindowCursor(a, 3, 4);
  ClearWindowToEol(a, -1);
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  EXPECT_EQ(HardwareCursor(), cursor);
  ThawScreen();
  EXPECT_EQ(Chars(3, 3, 11), "frozen text");
  // The cursor set while frozen, 3,4, shows at 2+1+3 and 2+1+4.
  EXPECT_EQ(HardwareCursor(), std::make_pair(6, 7));
}

TEST_F(ScreenTest, ShowCursorHidesAndShows) {
  WindowId a = OpenSimpleWindow(2, 2, 8, 30, "A");
  SetWindowCursor(a, 2, 3);
  ShowCursor(0);
  EXPECT_EQ(HardwareCursor(), std::make_pair(25, 81));
  ShowCursor(1);
  EXPECT_EQ(HardwareCursor(), std::make_pair(5, 6));
  // A current window without WIN_CURSOR hides it.
  OpenWindow(10, 10, 12, 20, nullptr, 0x0006, 0, 0);
  // The flags 0x0006 lack bit 0x0008, so opening this window hides the cursor although
  // ShowCursor(1) is in force.
  EXPECT_EQ(HardwareCursor(), std::make_pair(25, 81));
}

// A position behaves like an offset in the 40-cell buffer, taken modulo 40. Row 3, column 10 is
// offset 40 and wraps to 0,0; row 0, column -1 is offset -1 and wraps to 39, which is row 3,
// column 9.
TEST_F(ScreenTest, CursorWrapsAroundTheBuffer) {
  struct Case {
    int row, col, wantRow, wantCol;
  };
  // A 4 x 10 buffer.
  const Case cases[] = {{0, 10, 1, 0}, {3, 10, 0, 0}, {4, 2, 0, 2}, {2, -1, 1, 9},
                        {0, -1, 3, 9}, {-1, 5, 3, 5}, {1, 3, 1, 3}};
  WindowId id = OpenSimpleWindow(0, 0, 5, 11, nullptr);
  test::ForEachCase(cases, &Case::row, [&](const Case& c) {
    SetWindowCursor(id, c.row, c.col);
    // Row 0 occurs in two cases, so the message adds the column to tell them apart.
    EXPECT_EQ(Window(id)->cursorRow, c.wantRow) << c.row << "," << c.col;
    EXPECT_EQ(Window(id)->cursorCol, c.wantCol) << c.row << "," << c.col;
  });
}

}  // namespace
}  // namespace screentest
