// The menu driver's windows as the user sees them: the horizontal bar of the
// application's kind, vertical lists with borders, separators and hot texts,
// titles, wrapping bars, menus that do not fit, empty menus and damaged
// records.
#include "menu/menu_fixture.h"

namespace menutest {
namespace {

class MenuLayout : public MenuDriverTest {};

TEST_F(MenuLayout, MainBarLikeTheApplications) {
  MenuRecord* bar = MainBar();
  screen::SetHelpTopic("general help");
  ASSERT_EQ(Run(bar, "<Esc>"), kMenuResultEscape);
  ASSERT_EQ(Rec().shots.size(), 1u);
  const Shot& s = Rec().shots[0];

  // Rows 0-3, double-line border and the title centred in it from column
  // 30, in the border attribute; the labels at columns 1, 8, 15, 24, 30 and
  // 37 of row 1; Files is current: highlighted, its description on row 2
  // from column 3.
  EXPECT_TRUE(test::BlockIs(s, 0, R"(
╔═════════════════════════════VORN Forms Main Menu═════════════════════════════╗
║Files  Print  Options  Goto  Clear  Quit                                      ║
║  Save and retrieve Form, Prompt and Response files                           ║
╚══════════════════════════════════════════════════════════════════════════════╝

)"));
  EXPECT_TRUE(test::AttrsAre(s, 0, ".=07 b=17 n=1b h=71 e=1e", R"(
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bhhhhhnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnb
bnneeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeennnnnnnnnnnnnnnnnnnnnnnnnnnb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
................................................................................
)"));
  const std::pair<const char*, int> places[] = {{"Files", 1}, {"Print", 8},  {"Options", 15},
                                                {"Goto", 24}, {"Clear", 30}, {"Quit", 37}};
  for (const auto& [label, col] : places) {
    EXPECT_EQ(FindMenuItem(bar, label)->position, 256 + col) << label;
  }
  EXPECT_EQ(s.topic, "files menu");

  // Everything is put back once the bar is left.
  for (int row = 0; row < 4; ++row) EXPECT_EQ(test::RowTrimmed(row), "") << row;
  EXPECT_EQ(screen::OpenWindowCount(), 0);
  EXPECT_EQ(screen::MessageWindow(), 0);
  EXPECT_STREQ(screen::HelpTopic(), "general help");
}

MenuRecord* FileList(int row, int column) {
  MenuRecord* list = CreateMenu(row, column, nullptr, nullptr, "DEFAULT");
  AddMenuItem(list, "Open", "F3", screen::kKeyF3, RecordAction, nullptr, nullptr, nullptr, 0);
  AddMenuItem(list, "Save as", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
  AddMenuItem(list, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, kItemSeparator);
  AddMenuItem(list, "Exit", "Alt-X", screen::kKeyAltX, RecordAction, nullptr, nullptr, nullptr, 0);
  return list;
}

TEST_F(MenuLayout, VerticalListWithSeparatorAndHotTexts) {
  ASSERT_EQ(Run(FileList(5, 10), "<Esc>"), kMenuResultEscape);
  const Shot& s = LastShot();
  // 5 + 1 + 7 + 2 - 1 = 14: columns 10-24; four items and the border: rows
  // 5-10. The hot texts end at column 23; the separator is a single line
  // between tees, in the border's foreground on the menu's background; the
  // current item's whole row inside the border is highlighted.
  EXPECT_TRUE(test::BlockIs(s, 4, R"(

          ┌─────────────┐
          │Open       F3│
          │Save as      │
          ├─────────────┤
          │Exit    Alt-X│
          └─────────────┘

)"));
  EXPECT_TRUE(test::AttrsAre(s, 4, ".=07 b=09 s=19 n=1b h=71", R"(
................................................................................
..........bbbbbbbbbbbbbbb.......................................................
..........bhhhhhhhhhhhhhb.......................................................
..........bnnnnnnnnnnnnnb.......................................................
..........bsssssssssssssb.......................................................
..........bnnnnnnnnnnnnnb.......................................................
..........bbbbbbbbbbbbbbb.......................................................
................................................................................
)"));
}

// A list that would pass column 79 is moved left until its right edge is
// on column 79; one that fits stays where it was asked to be.
TEST_F(MenuLayout, VerticalListPastColumn79MovesLeft) {
  struct Case {
    int column, left;
  };
  for (const Case c : {Case{75, 65}, Case{70, 65}, Case{65, 65}, Case{40, 40}}) {
    SCOPED_TRACE(c.column);
    Rec().shots.clear();
    ASSERT_EQ(Run(FileList(2, c.column), "<Esc>"), kMenuResultEscape);
    const Shot& s = LastShot();
    EXPECT_EQ(s.ch[2][c.left], 218);
    EXPECT_EQ(s.ch[2][c.left + 14], 191);
    EXPECT_EQ(s.Text(3, c.left + 1, 4), "Open");
  }
}

TEST_F(MenuLayout, VerticalListTooTallIsNotShown) {
  struct Case {
    int row;
    bool shown;
  };
  for (const Case c : {Case{19, true}, Case{20, false}, Case{24, false}}) {
    SCOPED_TRACE(c.row);
    Rec().shots.clear();
    screen::SetErrorCode(0);
    const uint16_t result = Run(FileList(c.row, 0), c.shown ? "<Esc>" : "");
    if (c.shown) {
      EXPECT_EQ(result, kMenuResultEscape);
      EXPECT_EQ(LastShot().ch[24][0], 192);
    } else {
      EXPECT_EQ(result, kMenuResultClosed);
      EXPECT_EQ(screen::ErrorCode(), kErrTooTall);
      EXPECT_TRUE(Rec().shots.empty());
      EXPECT_EQ(test::RowTrimmed(c.row), "");
    }
    EXPECT_EQ(screen::OpenWindowCount(), 0);
  }
}

TEST_F(MenuLayout, TitlesInTheTopBorder) {
  struct Case {
    uint16_t flags;
    int16_t width;
    const char* title;
    int col;            // where the title starts, -1 for not shown
    const char* shown;  // the text shown
    int windowWidth;
  };
  const Case cases[] = {
      {kMenuVertical | kMenuTitleLeft, -1, "Ti", 1, "Ti", 10},
      {kMenuVertical | kMenuTitleRight, -1, "Ti", 7, "Ti", 10},
      {kMenuVertical | kMenuTitleCentre, -1, "Ti", 4, "Ti", 10},
      {kMenuVertical | kMenuTitleCentre | kMenuTitleRight, -1, "Ti", 4, "Ti", 10},
      {kMenuVertical | kMenuTitleLeft | kMenuTitleRight, -1, "Ti", 7, "Ti", 10},
      // A title longer than the items widens an automatic menu until it fits.
      {kMenuVertical | kMenuTitleLeft, -1, "A Long Title", 1, "A Long Title", 14},
      // A fixed width keeps its width and cuts the title.
      {kMenuVertical | kMenuTitleCentre, 12, "A Long Title", 1, "A Long Tit", 12},
      {kMenuVertical, -1, "Ti", -1, "", 10},
      {kMenuVertical | kMenuNoBorder | kMenuTitleLeft, -1, "Ti", -1, "", 8},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    static const char* const kNames[] = {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"};
    ASSERT_EQ(DefineMenuStyle(kNames[n], c.flags, c.width, 0x1B, 0x71, 0x13, 0x09, 0), 0);
    MenuRecord* list = CreateMenu(4, 2, c.title, nullptr, kNames[n]);
    AddMenuItem(list, "Alphabet", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    AddMenuItem(list, "Beta", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    ++n;
    Rec().shots.clear();
    ASSERT_EQ(Run(list, "<Esc>"), kMenuResultEscape);
    const Shot& s = LastShot();
    const bool bordered = (c.flags & kMenuNoBorder) == 0;
    const int right = 2 + c.windowWidth - 1;
    if (bordered) {
      EXPECT_EQ(s.ch[4][right], 191);
      EXPECT_EQ(s.ch[4][right + 1], ' ');
    } else {
      EXPECT_EQ(s.attr[4][right], 0x71);  // the highlighted first row
      EXPECT_NE(s.attr[4][right + 1], 0x71);
    }
    if (c.col < 0) {
      if (bordered) {
        EXPECT_EQ(s.Text(4, 3, c.windowWidth - 2), std::string(c.windowWidth - 2, '\xC4'));
      }
      continue;
    }
    const std::string shown = c.shown;
    EXPECT_EQ(s.Text(4, 2 + c.col, static_cast<int>(shown.size())), shown);
    EXPECT_EQ(s.attr[4][2 + c.col], 0x09);
    EXPECT_EQ(s.ch[4][2 + c.col - 1], c.col == 1 ? 218 : 196);
  }
}

TEST_F(MenuLayout, FixedWidthVerticalList) {
  ASSERT_EQ(DefineMenuStyle("WIDE", kMenuVertical, 30, 0x1B, 0x71, 0x13, 0x09, 0), 0);
  // A width equal to what the items need (7 + 5 + 2 - 1 = 13) still leaves
  // the hot text inside the border.
  ASSERT_EQ(DefineMenuStyle("EXACT", kMenuVertical, 13, 0x1B, 0x71, 0x13, 0x09, 0), 0);
  struct Case {
    const char* style;
    int right;
  };
  for (const Case c : {Case{"WIDE", 29}, Case{"EXACT", 13}}) {
    SCOPED_TRACE(c.style);
    MenuRecord* list = CreateMenu(1, 0, nullptr, nullptr, c.style);
    AddMenuItem(list, "Open", "Ctrl-O", 0, nullptr, nullptr, nullptr, nullptr, 0);
    AddMenuItem(list, "Close", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    Rec().shots.clear();
    ASSERT_EQ(Run(list, "<Esc>"), kMenuResultEscape);
    const Shot& s = LastShot();
    EXPECT_EQ(s.ch[1][c.right], 191);
    EXPECT_EQ(s.ch[2][c.right], 179);
    EXPECT_EQ(s.Text(2, 1, 12), "Open  Ctrl-O");  // ends at column 1 + 5 + 6
    EXPECT_EQ(s.attr[2][c.right - 1], 0x71);
  }
}

TEST_F(MenuLayout, HorizontalBarWrapsAtItsWidth) {
  ASSERT_EQ(
      DefineMenuStyle("NARROW", kMenuHorizontal | kMenuTitleCentre, 20, 0x1B, 0x71, 0x13, 0x17, 0),
      0);
  MenuRecord* bar = CreateMenu(0, 0, "Bar", nullptr, "NARROW");
  for (const char* label : {"Alpha", "Beta", "Gamma", "Delta"}) {
    AddMenuItem(bar, label, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  }
  ASSERT_EQ(Run(bar, "<Esc>"), kMenuResultEscape);
  // The line limit is 19; a label that would end past column 17 goes to the
  // next row.
  EXPECT_EQ(FindMenuItem(bar, "Alpha")->position, 0x101);
  EXPECT_EQ(FindMenuItem(bar, "Beta")->position, 0x108);
  EXPECT_EQ(FindMenuItem(bar, "Gamma")->position, 0x201);
  EXPECT_EQ(FindMenuItem(bar, "Delta")->position, 0x208);
  // Row 3 is the spare row; the title starts at ((20 - 3 - 2) / 2) + 1 = 8.
  EXPECT_TRUE(test::BlockIs(LastShot(), 0, R"(
╔═══════Bar════════╗
║Alpha  Beta       ║
║Gamma  Delta      ║
║                  ║
╚══════════════════╝

)"));
}

TEST_F(MenuLayout, HorizontalBarOfAutomaticWidth) {
  ASSERT_EQ(DefineMenuStyle("AUTO", kMenuHorizontal, -1, 0x1B, 0x71, 0x13, 0x17, 0), 0);
  MenuRecord* bar = CreateMenu(5, 4, "Unused", nullptr, "AUTO");
  AddMenuItem(bar, "Yes", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  AddMenuItem(bar, "No", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(Run(bar, "<Esc>"), kMenuResultEscape);
  // The labels end at 8; two columns more for the border: columns 4-14. No
  // title flag: no title.
  EXPECT_TRUE(test::BlockIs(LastShot(), 4, R"(

    ╔═════════╗
    ║Yes  No  ║
    ║         ║
    ╚═════════╝

)"));
}

TEST_F(MenuLayout, BordersOff) {
  ASSERT_EQ(DefineMenuStyle("PLAINV", kMenuVertical | kMenuNoBorder, -1, 0x1B, 0x71, 0x13, 0x09, 0),
            0);
  ASSERT_EQ(
      DefineMenuStyle("PLAINH", kMenuHorizontal | kMenuNoBorder, -1, 0x1B, 0x71, 0x13, 0x09, 0), 0);
  MenuRecord* list = CreateMenu(2, 2, nullptr, nullptr, "PLAINV");
  AddMenuItem(list, "One", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  AddMenuItem(list, "Two", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(Run(list, "<Esc>"), kMenuResultEscape);
  EXPECT_TRUE(test::BlockIs(LastShot(), 1, R"(

  One
  Two

)"));
  EXPECT_TRUE(test::AttrsAre(LastShot(), 1, ".=07 n=1b h=71", R"(
................................................................................
..hhh...........................................................................
..nnn...........................................................................
................................................................................
)"));

  MenuRecord* bar = CreateMenu(10, 0, nullptr, nullptr, "PLAINH");
  AddMenuItem(bar, "One", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  AddMenuItem(bar, "Two", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(Run(bar, "<Esc>"), kMenuResultEscape);
  // The description row belongs to the window.
  EXPECT_TRUE(test::BlockIs(LastShot(), 9, R"(

One  Two

)"));
  EXPECT_TRUE(test::AttrsAre(LastShot(), 9, ".=07 n=1b h=71", R"(
................................................................................
hhhnnnnnn.......................................................................
nnnnnnnnn.......................................................................
................................................................................
)"));
}

TEST_F(MenuLayout, InactiveHiddenAndSeparatorInABar) {
  MenuRecord* bar = CreateMenu(0, 0, nullptr, nullptr, "STDHORIZ");
  AddMenuItem(bar, "Alpha", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  AddMenuItem(bar, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, kItemSeparator);
  AddMenuItem(bar, "Beta", nullptr, 0, nullptr, nullptr, nullptr, nullptr, kItemInactive);
  AddMenuItem(bar, "Gamma", nullptr, 0, nullptr, nullptr, nullptr, nullptr, kItemHidden);
  AddMenuItem(bar, "Delta", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(Run(bar, "<Esc>"), kMenuResultEscape);
  // Hidden items keep their place; separators take a column of their own,
  // in the background of normalAttr and the foreground of borderAttr, with
  // no tees on a bar taller than three rows; the inactive item in its own
  // attribute.
  EXPECT_TRUE(test::BlockIs(LastShot(), 0, R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║Alpha  │ Beta         Delta                                                   ║
║                                                                              ║
╚══════════════════════════════════════════════════════════════════════════════╝

)"));
  EXPECT_TRUE(test::AttrsAre(LastShot(), 1, "b=17 n=1b h=71 i=13", R"(
bhhhhhnnbniiiinnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnb
)"));
  EXPECT_EQ(FindMenuItem(bar, "Gamma")->position, 0x110);
}

TEST_F(MenuLayout, EmptyMenusCloseAtOnce) {
  ASSERT_EQ(DefineMenuStyle("V", kMenuVertical, -1, 0x1B, 0x71, 0x13, 0x09, 0), 0);
  for (const char* style : {"STDHORIZ", "DEFAULT"}) {
    SCOPED_TRACE(style);
    MenuRecord* empty = CreateMenu(3, 0, "VORN Forms Options  Menu", "options menu", style);
    // No keys: reading one would end the headless run.
    EXPECT_EQ(Run(empty, ""), kMenuResultEscape);
    EXPECT_EQ(empty->result, kMenuResultEscape);
    EXPECT_TRUE(Rec().shots.empty());
    EXPECT_EQ(screen::OpenWindowCount(), 0);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(test::RowTrimmed(row), "") << row;
  }
}

TEST_F(MenuLayout, DamagedRecordsAreRefused) {
  EXPECT_EQ(RunMenu(nullptr), kMenuResultBadRecord);
  EXPECT_EQ(screen::ErrorCode(), kErrNotMenu);

  MenuRecord* bar = MainBar();
  bar->tag = 0;
  screen::SetErrorCode(0);
  EXPECT_EQ(Run(bar, ""), kMenuResultBadRecord);
  EXPECT_EQ(screen::ErrorCode(), kErrNotMenu);
  bar->tag = kMenuRecordTag;

  // A damaged item, found while laying out a bar or drawing a list: nothing
  // is shown and no window is left open.
  MenuRecord* list = FileList(2, 2);
  for (MenuRecord* menu : {bar, list}) {
    MenuItem* second = menu->firstItem->next;
    second->tag = 1;
    screen::SetErrorCode(0);
    EXPECT_EQ(Run(menu, ""), kMenuResultBadRecord);
    EXPECT_EQ(screen::ErrorCode(), kErrBadItem);
    EXPECT_EQ(menu->result, kMenuResultBadRecord);
    EXPECT_EQ(screen::OpenWindowCount(), 0);
    EXPECT_EQ(test::RowTrimmed(2), "");
    second->tag = kMenuItemTag;
  }
  EXPECT_TRUE(Rec().shots.empty());
  EXPECT_TRUE(Rec().chosen.empty());
}

// The open hook may take the menu over before anything is shown.
TEST_F(MenuLayout, OpenHookHandlesTheMenu) {
  static int calls = 0;
  calls = 0;
  GetMenuHooks().OpenHook = [](MenuRecord*) -> uint16_t { return ++calls, 1; };
  EXPECT_EQ(Run(MainBar(), ""), kMenuResultClosed);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(screen::OpenWindowCount(), 0);
  EXPECT_EQ(test::RowTrimmed(0), "");

  GetMenuHooks().OpenHook = [](MenuRecord*) -> uint16_t { return ++calls, 0; };
  EXPECT_EQ(Run(MainBar(), "<Esc>"), kMenuResultEscape);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Rec().shots.size(), 1u);
}

}  // namespace
}  // namespace menutest
