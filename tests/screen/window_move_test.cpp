// Interactive window move and resize with scripted keys: move and size
// limits, the keys that end the mode, the prompt row and the frame, and the
// hot key path through GetKey.
#include "screen_fixture.h"
#include "support/cases.h"
#include "support/screen_block.h"

namespace screentest {
namespace {

using namespace screen;

// A key filter that looks at the screen whenever 'q' (a key the mode
// ignores) is read, so a test can see the frame and prompt mid-mode.
std::vector<std::string> promptRows;
std::vector<std::pair<int, int>> frameCorners;  // (char, attr) at the watched cell
// Peek is a plain function with no captures, so the cell to watch and the captured results live at
// file scope. SetUp clears the two result lists but not these coordinates: a test that reads
// frameCorners has to set them before it queues its keys.
int watchRow = 0, watchCol = 0;
// Each 'q' adds one entry to both lists, so index n in either belongs to the n-th 'q' of the
// script. The key is passed on unchanged.
KeyCode Peek(KeyCode key) {
  if (key == 'q') {
    promptRows.push_back(test::RowTrimmed(24));
    frameCorners.emplace_back(test::CellChar(watchRow, watchCol),
                              test::CellAttr(watchRow, watchCol));
  }
  return key;
}

// Clears the captures before each test, because they sit at file scope and would otherwise carry
// over from the test that ran before.
class WindowMoveTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    promptRows.clear();
    frameCorners.clear();
  }
  struct Rect {
    int top, left, bottom, right;
    // The defaulted comparison lets EXPECT_EQ check all four edges at once.
    bool operator==(const Rect&) const = default;
  };
  // Dereferences the window record without a null check, so the id must belong to an open window.
  static Rect RectOf(WindowId id) {
    const WindowRecord& w = *Window(id);
    return {w.top, w.left, w.bottom, w.right};
  }
};

TEST_F(WindowMoveTest, KeysMoveAndResizeWithinTheirLimits) {
  struct Case {
    const char* name;
    int top, left, bottom, right;
    uint16_t flags;
    int minRows, minCols;
    const char* keys;
    Rect want;
  };
  // With a border, the interior is two rows and two columns smaller than the rectangle. Rows 0 to
  // 18 hold 17, which is also the buffer height when minRows is 0, so Down cannot grow it. A 10 x
  // 30 buffer at (2, 2) lets the window reach bottom 2 + 10 + 1 = 13 and right 2 + 30 + 1 = 33.
  // One interior cell at (5, 5) ends at (7, 7).
  const Case cases[] = {
      {"17-row buffer cannot grow",
       0,
       0,
       18,
       40,
       0x000E,
       0,
       0,
       "<End><Down><Enter>",
       {0, 0, 18, 40}},
      {"full width cannot move sideways",
       5,
       0,
       10,
       79,
       0x000E,
       0,
       0,
       "<Left><Right><Up><Up><Up><Up><Up><Up><Up><Enter>",
       {0, 0, 5, 79}},
      {"Esc keeps the move", 2, 2, 6, 20, 0x000E, 0, 0, "<Down><Down><Esc>", {4, 2, 8, 20}},
      {"F2 ends like Enter", 2, 2, 6, 20, 0x000E, 0, 0, "<Right><F2>", {2, 3, 6, 21}},
      {"3 rows cannot shrink", 5, 5, 7, 20, 0x000E, 0, 0, "<End><Up><Up><Enter>", {5, 5, 7, 20}},
      {"shrinks to one cell",
       5,
       5,
       9,
       20,
       0x000E,
       0,
       0,
       "<End><Up><Up><Up><Up><Left><Left><Left><Left><Left><Left><Left><Left><Left><Left><Left><"
       "Left>"
       "<Left><Left><Left><Left><Left><Enter>",
       {5, 5, 7, 7}},
      {"grows to its buffer",
       2,
       2,
       6,
       20,
       0x000E,
       10,
       30,
       "<End><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Right><Right><Right>"
       "<Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Right><Right>"
       "<Enter>",
       {2, 2, 13, 33}},
      {"growth stops at the screen edge",
       20,
       60,
       22,
       70,
       0x000E,
       20,
       40,
       "<End><Down><Down><Down><Right><Right><Right><Right><Right><Right><Right><Right><Right>"
       "<Right><Right><Enter>",
       {20, 60, 24, 79}},
      {"End twice is move mode again",
       2,
       2,
       6,
       20,
       0x000E,
       0,
       0,
       "<End><End><Down><Enter>",
       {3, 2, 7, 20}},
      {"bottom edge", 20, 2, 24, 20, 0x000E, 0, 0, "<Down><Up><Enter>", {19, 2, 23, 20}},
      {"borderless one row",
       3,
       3,
       3,
       10,
       0x000C,
       0,
       0,
       "<End><Up><Left><Left><Enter>",
       {3, 3, 3, 8}},
      {"other keys ignored", 2, 2, 6, 20, 0x000E, 0, 0, "xy<Home><Tab><Enter>", {2, 2, 6, 20}},
  };
  test::ForEachCase(cases, &Case::name, [&](const Case& c) {
    // Each case starts again from an empty screen, so the count of one open window below holds for
    // every row of the table.
    ScreenTest::SetUp();
    WindowId id = OpenWindow(c.top, c.left, c.bottom, c.right, "W", c.flags, c.minRows, c.minCols);
    ASSERT_GT(id, 0) << c.name;
    // The whole script is queued before the call, since DragWindow keeps reading keys until one of
    // them ends the mode.
    test::Keys(c.keys);
    EXPECT_EQ(DragWindow(id), 0) << c.name;
    EXPECT_EQ(RectOf(id), c.want) << c.name;
    // The ending key is the last one in each script. If an earlier key had ended the mode, the
    // rest of the script would still be waiting here.
    EXPECT_EQ(KeyReady(), 0) << c.name << ": every key was read";
    EXPECT_EQ(CurrentWindow(), id) << c.name;
    EXPECT_EQ(OpenWindowCount(), 1) << c.name << ": the prompt row is closed";
  });
}

// Three looks at the screen: before any move, after one step down and right, and after End has
// switched to resizing. The window's interior starts at (3, 3), so the watched cell first holds
// the 'c' of "content" and then the corner of the moved frame.
TEST_F(WindowMoveTest, PromptRowAndFrameDuringTheMode) {
  WindowId id = OpenSimpleWindow(2, 2, 6, 20, "W");
  WindowWriteText(id, 0, 0, "content");
  SetKeyFilter(Peek);
  watchRow = 3;
  watchCol = 3;  // the frame's top-left corner after one move down and right
  test::Keys("q<Down><Right>q<End>q<Enter>");
  EXPECT_EQ(DragWindow(id), 0);
  // The filter comes off before the first ASSERT, which returns from the test on failure and would
  // skip this call.
  SetKeyFilter(nullptr);
  ASSERT_EQ(promptRows.size(), 3u);
  EXPECT_EQ(promptRows[0],
            "    Use Arrows to Move Window -- Press End to Change Size -- Return to Quit");
  EXPECT_EQ(promptRows[2],
            "    Use Arrows to Change Size -- Press End to Move Window -- Return to Quit");
  // Before the move the watched cell is the window's content; then the frame.
  EXPECT_EQ(frameCorners[0].first, 'c');
  // 218 is the single-line corner of the moving frame; the window's own border has the double-line
  // corner 201, checked below at the new place.
  EXPECT_EQ(frameCorners[1].first, 218);
  EXPECT_EQ(frameCorners[1].second, Window(id)->borderAttr);
  // Afterwards: the window at its new place, the prompt row gone, no frame left.
  EXPECT_EQ(Chars(4, 4, 7), "content");
  EXPECT_EQ(test::RowTrimmed(24), "");
  EXPECT_EQ(test::CellChar(3, 3), 201);
  // The old corner is back to the blank and the attribute 0x07 that InitScreen leaves.
  EXPECT_EQ(test::CellChar(2, 2), ' ');
  EXPECT_EQ(test::CellAttr(2, 2), 0x07);
  // The interior now starts at (4, 4) and the seven characters of "content" left the window's
  // cursor in column 7, which gives column 11.
  EXPECT_EQ(HardwareCursor(), std::make_pair(4, 11)) << "back at the window's cursor";
}

// On a full-screen window the frame's bottom line lies on the prompt row:
// the prompt text is drawn over it whole, its blanks included.
TEST_F(WindowMoveTest, PromptTextCoversTheFrameOnTheBottomRow) {
  WindowId id = OpenWindow(0, 0, 24, 79, nullptr, 0x0004, 0, 0);
  SetKeyFilter(Peek);
  // End pressed twice returns to move mode, so the three captures read move, size, move.
  test::Keys("q<End>q<End>q<Enter>");
  EXPECT_EQ(DragWindow(id), 0);
  SetKeyFilter(nullptr);
  const std::string frame = "\u2500";  // the frame's horizontal line
  // Both texts are 72 characters long with their leading blank. Corner, two line cells, text, four
  // line cells and corner make 1 + 2 + 72 + 4 + 1 = 80 columns, so a change in wording also
  // changes the pieces around it.
  const std::string move =
      frame + frame + " Use Arrows to Move Window -- Press End to Change Size -- Return to Quit";
  const std::string size =
      frame + frame + " Use Arrows to Change Size -- Press End to Move Window -- Return to Quit";
  const std::string end = frame + frame + frame + frame + "\u2518";
  ASSERT_EQ(promptRows.size(), 3u);
  EXPECT_EQ(promptRows[0], "\u2514" + move + end);
  EXPECT_EQ(promptRows[1], "\u2514" + size + end);
  EXPECT_EQ(promptRows[2], "\u2514" + move + end);
}

TEST_F(WindowMoveTest, ContentsStayPutWhileTheFrameMoves) {
  WindowId id = OpenSimpleWindow(2, 2, 6, 20, "W");
  WindowWriteText(id, 0, 0, "content");
  SetKeyFilter(Peek);
  watchRow = 3;
  watchCol = 3;
  // The first Down puts the frame's top line across row 3, over the watched cell; the later ones
  // carry it on to row 10. Finding 'c' there at the 'q' therefore also shows that the frame gave
  // back what it had covered.
  test::Keys("<Down><Down><Down><Down><Down><Down><Down><Down>q<Enter>");
  DragWindow(id);
  SetKeyFilter(nullptr);
  ASSERT_EQ(frameCorners.size(), 1u);
  EXPECT_EQ(frameCorners[0].first, 'c') << "the old place still shows the window";
  EXPECT_EQ(Window(id)->top, 10);
}

// The return value tells the refusals apart: -2 for the fixed window, -1 for a hidden one and for
// an id that is not open. The count of two at the end includes the hidden window and shows that no
// prompt row was left behind.
TEST_F(WindowMoveTest, RefusedWindows) {
  WindowId fixed = OpenWindow(2, 2, 8, 30, "Fixed", 0x1006, 0, 0);
  EXPECT_EQ(DragWindow(fixed), -2);
  WindowId hidden = OpenWindow(2, 2, 8, 30, "Hidden", 0x000A, 0, 0);
  EXPECT_EQ(DragWindow(hidden), -1);
  EXPECT_EQ(DragWindow(40), -1);
  EXPECT_EQ(OpenWindowCount(), 2);
}

TEST_F(WindowMoveTest, WithoutRoomForThePromptTheWindowOnlyRedraws) {
  // The prompt row is a window of its own and needs a free slot. One-cell windows take all slots
  // but one, and the window under test takes the last.
  for (int i = 1; i < kMaxWindows; ++i) OpenWindow(0, 0, 0, 0, nullptr, 0x0004, 0, 0);
  WindowId id = OpenSimpleWindow(2, 2, 6, 20, "W");
  ASSERT_EQ(id, kMaxWindows);
  auto before = VideoBytes();
  test::Keys("x");
  EXPECT_EQ(DragWindow(id), 0);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(RectOf(id), (Rect{2, 2, 6, 20}));
  EXPECT_EQ(KeyReady(), 1) << "no key was read";
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
}

// The first F2 starts the mode inside GetKey and the second ends it, so the caller sees neither of
// them nor the Down, just the 'x'. The window's cursor keeps its place (1, 2) while the window
// moves, so the hardware cursor lands on row 3 + 1 + 1 = 5 and column 2 + 1 + 2 = 5.
TEST_F(WindowMoveTest, MoveHotKeyThroughGetKey) {
  WindowId id = OpenSimpleWindow(2, 2, 6, 20, "W");
  SetCursor(1, 2);
  test::Keys("<F2><Down><F2>x");
  EXPECT_EQ(GetKey(), 'x');
  EXPECT_EQ(RectOf(id), (Rect{3, 2, 7, 20}));
  EXPECT_EQ(CurrentWindow(), id);
  EXPECT_EQ(ScreenCursorRow(), 1);
  EXPECT_EQ(ScreenCursorCol(), 2);
  EXPECT_EQ(HardwareCursor(), std::make_pair(5, 5));
}

TEST_F(WindowMoveTest, HelpKeyWorksInsideTheMode) {
  // Static, so that the hook can reach it without a capture; set to zero separately because a
  // static is initialised once, even when the test is repeated.
  static int calls;
  calls = 0;
  SetHelpTopic("moving");
  SetHelpHook([] { ++calls; });
  WindowId id = OpenSimpleWindow(2, 2, 6, 20, "W");
  test::Keys("<F1><Down><Enter>");
  EXPECT_EQ(DragWindow(id), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Window(id)->top, 3);
}

// While the window is resized the outline shows the size it will have:
// sides the whole height, row by row, corners at the new bottom; made
// smaller again, it gives back what it covered.
TEST_F(WindowMoveTest, ResizeOutlineHasTheNewHeight) {
  static std::vector<test::ScreenImage> shots;
  shots.clear();
  // The buffer of 10 rows gives the 3-row interior room to grow. Three Downs take the bottom from
  // 6 to 9, then four Ups take it to 5.
  WindowId id = OpenWindow(2, 2, 6, 20, "W", 0x000E, 10, 0);
  ASSERT_GT(id, 0);
  SetKeyFilter([](KeyCode key) {
    if (key == 'q') shots.push_back(test::DisplayedScreen());
    return key;
  });
  test::Keys("<End><Down><Down><Down>q<Up><Up><Up><Up>q<Enter>");
  EXPECT_EQ(DragWindow(id), 0);
  SetKeyFilter(nullptr);
  ASSERT_EQ(shots.size(), 2u);
  // The window itself is not resized until the mode ends, so its old bottom border still shows at
  // row 6, between the outline's sides.
  EXPECT_TRUE(test::BlockIs(shots[0], 1, R"(

  ┌─────────────────┐
  │                 │
  │                 │
  │                 │
  │═════════════════│
  │                 │
  │                 │
  └─────────────────┘

)",
                            0, 30));
  // With the outline's bottom at row 5, row 6 shows the window's old border whole again, corners
  // included.
  EXPECT_TRUE(test::BlockIs(shots[1], 1, R"(

  ┌─────────────────┐
  │                 │
  │                 │
  └─────────────────┘
  ╚═════════════════╝

)",
                            0, 30));
  EXPECT_EQ(RectOf(id), (Rect{2, 2, 5, 20}));
}

TEST_F(WindowMoveTest, FrameDrawingAndErasing) {
  WindowId id = OpenSimpleWindow(5, 5, 10, 30, "W");
  WindowWriteText(id, 0, 0, "under");
  auto before = VideoBytes();
  // The frame straddles the window's top-left corner at (5, 5): row 4 and column 4 lie on the bare
  // screen, the rest over the window. EraseFrame has to bring back both kinds of cell, which the
  // comparison with the earlier copy checks byte for byte.
  DrawFrame(4, 4, 8, 12, 0x4F);
  EXPECT_EQ(Chars(4, 4, 9), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Chars(8, 4, 9), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(test::CellChar(6, 4), 179);
  EXPECT_EQ(test::CellChar(6, 12), 179);
  EXPECT_EQ(test::CellAttr(6, 12), 0x4F);
  EXPECT_EQ(Chars(6, 6, 5), "under") << "inside the frame nothing changes";
  EXPECT_EQ(EraseFrame(4, 4, 8, 12), 0);
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  struct Case {
    int top, left, bottom, right;
  };
  // Each rectangle breaks one rule: negative top, negative left, bottom above top, right before
  // left.
  for (const Case& c : {Case{-1, 0, 5, 5}, Case{0, -1, 5, 5}, Case{5, 0, 4, 5}, Case{0, 5, 5, 4}}) {
    EXPECT_EQ(EraseFrame(c.top, c.left, c.bottom, c.right), -1);
  }
  (void)id;
}

}  // namespace
}  // namespace screentest
