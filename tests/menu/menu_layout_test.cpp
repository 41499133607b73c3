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

  // Rows 0-3, columns 0-79, double-line border in the border attribute.
  EXPECT_EQ(s.ch[0][0], 201);
  EXPECT_EQ(s.ch[0][79], 187);
  EXPECT_EQ(s.ch[3][0], 200);
  EXPECT_EQ(s.ch[3][79], 188);
  for (int row : {1, 2}) {
    EXPECT_EQ(s.ch[row][0], 186);
    EXPECT_EQ(s.ch[row][79], 186);
  }
  EXPECT_EQ(s.Text(3, 1, 78), std::string(78, '\xCD'));
  EXPECT_EQ(s.attr[0][0], 0x17);
  EXPECT_EQ(s.attr[3][79], 0x17);
  EXPECT_EQ(s.Row(4), std::string(80, ' '));

  // The title centred in the top border from column 30.
  EXPECT_EQ(s.Text(0, 1, 29), std::string(29, '\xCD'));
  EXPECT_EQ(s.Text(0, 30, 20), "VORN Forms Main Menu");
  EXPECT_EQ(s.attr[0][30], 0x17);
  EXPECT_EQ(s.Text(0, 50, 29), std::string(29, '\xCD'));

  // The labels at columns 1, 8, 15, 24, 30 and 37 of row 1.
  EXPECT_EQ(s.Text(1, 1, 40), "Files  Print  Options  Goto  Clear  Quit");
  const std::pair<const char*, int> places[] = {{"Files", 1}, {"Print", 8},  {"Options", 15},
                                                {"Goto", 24}, {"Clear", 30}, {"Quit", 37}};
  for (const auto& [label, col] : places) {
    EXPECT_EQ(FindMenuItem(bar, label)->position, 256 + col) << label;
  }
  EXPECT_EQ(s.Text(1, 41, 38), std::string(38, ' '));

  // Files is current: highlighted, its description on row 2 from column 3.
  for (int col = 1; col <= 5; ++col) EXPECT_EQ(s.attr[1][col], 0x71) << col;
  EXPECT_EQ(s.attr[1][6], 0x1B);
  EXPECT_EQ(s.attr[1][8], 0x1B);
  EXPECT_EQ(s.Text(2, 1, 2), "  ");
  EXPECT_EQ(s.Text(2, 3, 50), "Save and retrieve Form, Prompt and Response files ");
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
  // 5 + 1 + 7 + 2 - 1 = 14: columns 10-24; four items and the border: rows 5-10.
  EXPECT_EQ(s.ch[5][10], 218);
  EXPECT_EQ(s.ch[5][24], 191);
  EXPECT_EQ(s.ch[10][10], 192);
  EXPECT_EQ(s.ch[10][24], 217);
  EXPECT_EQ(s.Text(5, 11, 13), std::string(13, '\xC4'));
  EXPECT_EQ(s.ch[7][10], 179);
  EXPECT_EQ(s.attr[5][10], 0x09);
  EXPECT_EQ(s.ch[5][25], ' ');
  EXPECT_EQ(s.ch[11][10], ' ');

  EXPECT_EQ(s.Text(6, 11, 13), "Open       F3");  // hot text ends at column 23
  EXPECT_EQ(s.Text(7, 11, 13), "Save as      ");
  EXPECT_EQ(s.Text(9, 11, 13), "Exit    Alt-X");
  // The separator: a single line between tees, in the border's foreground
  // on the menu's background.
  EXPECT_EQ(s.ch[8][10], 195);
  EXPECT_EQ(s.ch[8][24], 180);
  EXPECT_EQ(s.Text(8, 11, 13), std::string(13, '\xC4'));
  EXPECT_EQ(s.attr[8][11], 0x19);
  EXPECT_EQ(s.attr[8][10], 0x09);

  // The current item's whole row inside the border is highlighted.
  for (int col = 11; col <= 23; ++col) EXPECT_EQ(s.attr[6][col], 0x71) << col;
  EXPECT_EQ(s.attr[6][10], 0x09);
  EXPECT_EQ(s.attr[6][24], 0x09);
  EXPECT_EQ(s.attr[7][11], 0x1B);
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
    screen::ErrorCode = 0;
    const uint16_t result = Run(FileList(c.row, 0), c.shown ? "<Esc>" : "");
    if (c.shown) {
      EXPECT_EQ(result, kMenuResultEscape);
      EXPECT_EQ(LastShot().ch[24][0], 192);
    } else {
      EXPECT_EQ(result, kMenuResultClosed);
      EXPECT_EQ(screen::ErrorCode, kErrTooTall);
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
  const Shot& s = LastShot();
  EXPECT_EQ(s.Text(1, 1, 12), "Alpha  Beta ");
  EXPECT_EQ(s.Text(2, 1, 13), "Gamma  Delta ");
  EXPECT_EQ(s.Text(3, 1, 18), std::string(18, ' '));  // the spare row
  EXPECT_EQ(s.ch[0][19], 187);
  EXPECT_EQ(s.ch[4][0], 200);
  EXPECT_EQ(s.ch[4][19], 188);
  EXPECT_EQ(s.Text(0, 8, 3), "Bar");  // ((20 - 3 - 2) / 2) + 1 = 8
  EXPECT_EQ(s.ch[5][0], ' ');
}

TEST_F(MenuLayout, HorizontalBarOfAutomaticWidth) {
  ASSERT_EQ(DefineMenuStyle("AUTO", kMenuHorizontal, -1, 0x1B, 0x71, 0x13, 0x17, 0), 0);
  MenuRecord* bar = CreateMenu(5, 4, "Unused", nullptr, "AUTO");
  AddMenuItem(bar, "Yes", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  AddMenuItem(bar, "No", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(Run(bar, "<Esc>"), kMenuResultEscape);
  const Shot& s = LastShot();
  // The labels end at 8; two columns more for the border: columns 4-14.
  EXPECT_EQ(s.ch[5][4], 201);
  EXPECT_EQ(s.ch[5][14], 187);
  EXPECT_EQ(s.Text(5, 5, 9), std::string(9, '\xCD'));  // no title flag: no title
  EXPECT_EQ(s.Text(6, 5, 9), "Yes  No  ");
  EXPECT_EQ(s.ch[8][14], 188);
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
  Shot s = LastShot();
  EXPECT_EQ(s.Text(2, 2, 3), "One");
  EXPECT_EQ(s.Text(3, 2, 3), "Two");
  for (int col = 2; col <= 4; ++col) EXPECT_EQ(s.attr[2][col], 0x71);
  EXPECT_EQ(s.attr[3][2], 0x1B);
  EXPECT_EQ(s.ch[1][2], ' ');
  EXPECT_NE(s.attr[2][5], 0x71);

  MenuRecord* bar = CreateMenu(10, 0, nullptr, nullptr, "PLAINH");
  AddMenuItem(bar, "One", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  AddMenuItem(bar, "Two", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(Run(bar, "<Esc>"), kMenuResultEscape);
  s = LastShot();
  EXPECT_EQ(s.Text(10, 0, 9), "One  Two ");
  EXPECT_EQ(s.attr[10][0], 0x71);
  EXPECT_EQ(s.attr[10][3], 0x1B);
  EXPECT_EQ(s.attr[11][0], 0x1B);  // the description row belongs to the window
  EXPECT_NE(s.attr[12][0], 0x1B);
}

TEST_F(MenuLayout, InactiveHiddenAndSeparatorInABar) {
  MenuRecord* bar = CreateMenu(0, 0, nullptr, nullptr, "STDHORIZ");
  AddMenuItem(bar, "Alpha", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  AddMenuItem(bar, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, kItemSeparator);
  AddMenuItem(bar, "Beta", nullptr, 0, nullptr, nullptr, nullptr, nullptr, kItemInactive);
  AddMenuItem(bar, "Gamma", nullptr, 0, nullptr, nullptr, nullptr, nullptr, kItemHidden);
  AddMenuItem(bar, "Delta", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(Run(bar, "<Esc>"), kMenuResultEscape);
  const Shot& s = LastShot();
  // Hidden items keep their place; separators take a column of their own.
  EXPECT_EQ(s.Text(1, 1, 27), "Alpha  \xB3 Beta         Delta");
  EXPECT_EQ(s.attr[1][8], 0x17);  // background of normalAttr, foreground of borderAttr
  EXPECT_EQ(s.ch[0][8], 205);     // no tees on a bar taller than three rows
  EXPECT_EQ(s.attr[1][10], 0x13);
  EXPECT_EQ(s.attr[1][13], 0x13);
  EXPECT_EQ(s.attr[1][23], 0x1B);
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
  EXPECT_EQ(screen::ErrorCode, kErrNotMenu);

  MenuRecord* bar = MainBar();
  bar->tag = 0;
  screen::ErrorCode = 0;
  EXPECT_EQ(Run(bar, ""), kMenuResultBadRecord);
  EXPECT_EQ(screen::ErrorCode, kErrNotMenu);
  bar->tag = kMenuRecordTag;

  // A damaged item, found while laying out a bar or drawing a list: nothing
  // is shown and no window is left open.
  MenuRecord* list = FileList(2, 2);
  for (MenuRecord* menu : {bar, list}) {
    MenuItem* second = menu->firstItem->next;
    second->tag = 1;
    screen::ErrorCode = 0;
    EXPECT_EQ(Run(menu, ""), kMenuResultBadRecord);
    EXPECT_EQ(screen::ErrorCode, kErrBadItem);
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
