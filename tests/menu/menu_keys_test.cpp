// The menu driver's key loop: moving with wrap-around past items that may
// not become current, choosing by hot key and first letter, submenus and
// Escape, action results that close or keep a menu, redrawing, toggles,
// descriptions and help topics, and the hooks that steer the driver.
#include <cctype>

#include "menu/menu_fixture.h"
#include "support/cases.h"

namespace menutest {
namespace {

class MenuKeys : public MenuDriverTest {
 protected:
  // Keys that end with Enter on a menu whose actions close it, and the one
  // item they choose.
  struct Choice {
    const char* keys;
    const char* chosen;
  };
  // Runs each case on a fresh menu from `build`.
  template <typename Build, typename Cases>
  static void ExpectChoices(Build build, const Cases& cases) {
    test::ForEachCase(cases, &Choice::keys, [&](const Choice& c) {
      Fresh();
      EXPECT_EQ(Run(build(), c.keys), kMenuResultClosed);
      EXPECT_EQ(Rec().chosen, std::vector<std::string>{c.chosen});
      EXPECT_EQ(screen::OpenWindowCount(), 0);
    });
  }
};

// Which item Enter chooses after the keys before it (each action closes).
TEST_F(MenuKeys, MovingAndChoosingOnTheBar) {
  const Choice cases[] = {
      {"<Enter>", "Files"},
      {"<Right><Enter>", "Print"},
      {"<Right><Right><Right><Enter>", "Goto"},
      {"<Left><Enter>", "Quit"},  // wraps from the first to the last
      {"<Right><Right><Right><Right><Right><Right><Enter>", "Files"},  // and back
      {"<Left><Right><Enter>", "Files"},
      {"q<Enter>", "Quit"},  // first letter, either case
      {"O<Enter>", "Options"},
      {"cg<Enter>", "Goto"},
      {"f<Enter>", "Files"},                 // only the current item starts with F: no move
      {"<Up><Down><Tab>z<Enter>", "Files"},  // not movement keys on a bar
  };
  ExpectChoices(MainBar, cases);
}

TEST_F(MenuKeys, ItemsThatMayNotBecomeCurrentArePassedOver) {
  auto build = [] {
    MenuRecord* bar = CreateMenu(0, 0, "Bar", nullptr, "STDHORIZ");
    AddMenuItem(bar, "Hidden", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, kItemHidden);
    AddMenuItem(bar, "Alpha", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
    AddMenuItem(bar, nullptr, nullptr, 0, RecordAction, nullptr, nullptr, nullptr, kItemSeparator);
    AddMenuItem(bar, "Beta", nullptr, screen::kKeyF3, RecordAction, nullptr, nullptr, nullptr,
                kItemInactive);
    AddMenuItem(bar, "Gamma", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, kItemHidden);
    AddMenuItem(bar, "Delta", nullptr, screen::kKeyF4, RecordAction, nullptr, nullptr, nullptr, 0);
    AddMenuItem(bar, "Epsilon", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, kItemInactive);
    return bar;
  };
  const Choice cases[] = {
      {"<Enter>", "Alpha"},  // the first item that may become current
      {"<Right><Enter>", "Delta"},
      {"<Right><Right><Enter>", "Alpha"},
      {"<Left><Enter>", "Delta"},
      {"b<Enter>", "Alpha"},     // an inactive item is not found by its letter
      {"g<Enter>", "Alpha"},     // nor a hidden one
      {"<F3><Enter>", "Alpha"},  // nor by its hot key
      {"<F4><Enter>", "Delta"},  // hot key
      {"<F4><F4><Enter>", "Delta"},
      {"d<Enter>", "Delta"},
  };
  ExpectChoices(build, cases);
}

// The search starts after the current item and wraps; hot keys are
// searched before first letters.
TEST_F(MenuKeys, ChoosingByKey) {
  const Choice cases[] = {
      {"a<Enter>", "Avocado"},
      {"aa<Enter>", "Apple"},
      {"<Right><Right>a<Enter>", "Apple"},
      {"<Right>A<Enter>", "Apple"},
      {"y<Enter>", "Zebra"},  // Zebra's hot key is y, found before
                              // Yak's letter
      {"Y<Enter>", "Yak"},
  };
  ExpectChoices(
      [] {
        MenuRecord* bar = CreateMenu(0, 0, nullptr, nullptr, "STDHORIZ");
        AddMenuItem(bar, "Apple", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
        AddMenuItem(bar, "Avocado", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
        AddMenuItem(bar, "Banana", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
        AddMenuItem(bar, "Yak", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
        AddMenuItem(bar, "Zebra", nullptr, 'y', RecordAction, nullptr, nullptr, nullptr, 0);
        return bar;
      },
      cases);
}

TEST_F(MenuKeys, MovingInAVerticalList) {
  auto build = [] {
    MenuRecord* list = CreateMenu(3, 3, nullptr, nullptr, "DEFAULT");
    AddMenuItem(list, "Open", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
    AddMenuItem(list, "Save", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
    AddMenuItem(list, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, kItemSeparator);
    AddMenuItem(list, "Exit", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
    return list;
  };
  const Choice cases[] = {
      {"<Down><Enter>", "Save"},
      {"<Down><Down><Enter>", "Exit"},
      {"<Down><Down><Down><Enter>", "Open"},
      {"<Up><Enter>", "Exit"},
      {"<Up><Up><Enter>", "Save"},
      {"<Right><Left><Enter>", "Open"},  // not movement keys in a list
      {"e<Enter>", "Exit"},
  };
  ExpectChoices(build, cases);
  // The highlight follows: Save's row, then Exit's, skipping the separator.
  Fresh();
  Run(build(), "<Down><Down><Enter>");
  ASSERT_EQ(Rec().shots.size(), 3u);
  EXPECT_EQ(Rec().shots[1].attr[5][4], 0x71);
  EXPECT_EQ(Rec().shots[1].attr[4][4], 0x1B);
  EXPECT_EQ(Rec().shots[2].attr[7][4], 0x71);
  EXPECT_EQ(Rec().shots[2].attr[5][4], 0x1B);
}

// Both layout flags make a bar; neither makes a list.
TEST_F(MenuKeys, MenusWithBothOrNeitherLayoutFlag) {
  ASSERT_EQ(DefineMenuStyle("BOTH", kMenuHorizontal | kMenuVertical, -1, 0x1B, 0x71, 0x13, 9, 0),
            0);
  ASSERT_EQ(DefineMenuStyle("NEITHER", 0, -1, 0x1B, 0x71, 0x13, 9, 0), 0);
  struct Case {
    const char* style;
    const char* keys;
    const char* chosen;
  };
  const Case cases[] = {
      {"BOTH", "<Right><Enter>", "Two"},
      {"BOTH", "<Down><Enter>", "One"},
      {"NEITHER", "<Down><Enter>", "Two"},
      {"NEITHER", "<Right><Enter>", "One"},
  };
  test::ForEachCase(cases, &Case::style, [&](const Case& c) {
    SCOPED_TRACE(std::string(c.style) + c.keys);
    Rec() = Recorder{};
    MenuRecord* menu = CreateMenu(5, 5, nullptr, nullptr, c.style);
    AddMenuItem(menu, "One", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
    AddMenuItem(menu, "Two", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(Run(menu, c.keys), kMenuResultClosed);
    ASSERT_EQ(Rec().chosen.size(), 1u);
    EXPECT_EQ(Rec().chosen[0], c.chosen);
  });
}

TEST_F(MenuKeys, OnlyOneItemToChoose) {
  MenuRecord* bar = CreateMenu(0, 0, nullptr, nullptr, "STDHORIZ");
  AddMenuItem(bar, "Inactive", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, kItemInactive);
  AddMenuItem(bar, "Only", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
  static uint16_t errorSeen = 0;
  GetMenuHooks().AfterKeyHook = [](MenuRecord* menu) -> uint16_t {
    if (menu->key == screen::kKeyEnter) errorSeen = screen::ErrorCode();
    return 0;
  };
  EXPECT_EQ(Run(bar, "<Right><Enter>"), kMenuResultClosed);
  EXPECT_EQ(Rec().chosen, std::vector<std::string>{"Only"});
  EXPECT_EQ(errorSeen, kErrNoOtherItem);
}

// A menu in which nothing may be chosen shows no highlight and runs nothing.
TEST_F(MenuKeys, NothingToChoose) {
  MenuRecord* bar = CreateMenu(0, 0, nullptr, nullptr, "STDHORIZ");
  AddMenuItem(bar, "Off", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, kItemInactive);
  AddMenuItem(bar, nullptr, nullptr, 0, RecordAction, nullptr, nullptr, nullptr, kItemSeparator);
  EXPECT_EQ(Run(bar, "<Enter><Right>o<Esc>"), kMenuResultEscape);
  EXPECT_TRUE(Rec().chosen.empty());
  for (const Shot& s : Rec().shots) {
    EXPECT_EQ(s.Text(1, 1, 3), "Off");
    EXPECT_EQ(s.attr[1][1], 0x13);
  }
}

// The application's kind of tree: the main bar, a Files bar over it with an
// item without a submenu, and a Response Files bar below that.
class MenuTree : public MenuKeys {
 protected:
  void SetUp() override {
    MenuKeys::SetUp();
    main = CreateMenu(0, 0, "VORN Forms Main Menu", "main menu", "STDHORIZ");
    files = CreateMenu(0, 0, "Files Menu", "files menu", "STDHORIZ");
    responses = CreateMenu(0, 0, "Response Files Menu", "rf menu", "STDHORIZ");
    AddMenuItem(main, "Files", nullptr, 0, nullptr, files, "Files things", "files menu",
                kItemSubmenu);
    AddMenuItem(main, "Print", nullptr, 0, RecordAction, nullptr, "Print things", nullptr,
                kItemCommand);
    AddMenuItem(files, "Prompt files ", nullptr, 0, nullptr, nullptr, "Prompts", "retrieve prompts",
                kItemSubmenu);
    AddMenuItem(files, "Form files", nullptr, 0, RecordAction, nullptr, "Forms", "retrieve form",
                kItemCommand);
    AddMenuItem(files, "Response files", nullptr, 0, nullptr, responses, "Responses", "rf menu",
                kItemSubmenu);
    AddMenuItem(responses, "Save", nullptr, 0, RecordAction, nullptr, "Save them", nullptr,
                kItemCommand);
  }
  MenuRecord* main = nullptr;
  MenuRecord* files = nullptr;
  MenuRecord* responses = nullptr;
};

TEST_F(MenuTree, EscapeInASubmenuReturnsToTheSameItem) {
  screen::SetHelpTopic("general help");
  EXPECT_EQ(Run(main, "<Enter><Esc><Esc>"), kMenuResultEscape);
  EXPECT_EQ(main->actionResult, kMenuResultEscape);  // what the submenu returned
  ASSERT_EQ(Rec().shots.size(), 3u);
  const Shot& inSub = Rec().shots[1];
  EXPECT_EQ(Rec().menus[1], files);
  EXPECT_EQ(Rec().parents[1], main);
  EXPECT_EQ(Rec().parents[0], nullptr);
  EXPECT_EQ(inSub.Text(0, 35, 10), "Files Menu");
  EXPECT_EQ(inSub.Text(1, 1, 41), "Prompt files   Form files  Response files");
  EXPECT_EQ(inSub.Text(2, 3, 8), "Prompts ");
  EXPECT_EQ(inSub.topic, "retrieve prompts");

  // Back in the main bar, on Files, redrawn and highlighted, with its own
  // description and topic.
  const Shot& back = Rec().shots[2];
  EXPECT_EQ(Rec().menus[2], main);
  EXPECT_EQ(back.Text(0, 30, 20), "VORN Forms Main Menu");
  EXPECT_EQ(back.Text(1, 1, 12), "Files  Print");
  EXPECT_EQ(back.attr[1][1], 0x71);
  EXPECT_EQ(back.attr[1][8], 0x1B);
  EXPECT_EQ(back.Text(2, 3, 14), "Files things  ");
  EXPECT_EQ(back.topic, "files menu");
  EXPECT_EQ(files->parent, nullptr);
  EXPECT_STREQ(screen::HelpTopic(), "general help");
  EXPECT_EQ(screen::OpenWindowCount(), 0);
}

// A submenu's result never closes its parent: Form files closes the Files bar
// and leaves the main bar up.
TEST_F(MenuTree, ActionClosesOnlyItsOwnMenu) {
  EXPECT_EQ(Run(main, "<Enter><Right><Enter><Esc>"), kMenuResultEscape);
  EXPECT_EQ(Rec().chosen, std::vector<std::string>{"Form files"});
  EXPECT_EQ(main->actionResult, kMenuResultClosed);
  EXPECT_EQ(Rec().menus.back(), main);

  // Two levels down and back up, one bar at a time.
  Rec() = Recorder{};
  Rec().actionResult = 0;  // Save leaves its bar up
  EXPECT_EQ(Run(main, "<Enter>r<Enter><Enter><Esc><Esc><Esc>"), kMenuResultEscape);
  EXPECT_EQ(Rec().chosen, std::vector<std::string>{"Save"});
  const std::vector<MenuRecord*> expected = {main, files, files, responses, responses, files, main};
  EXPECT_EQ(Rec().menus, expected);
  EXPECT_EQ(Rec().parents[3], files);
  EXPECT_EQ(Rec().shots[3].Text(0, 30, 19), "Response Files Menu");
}

// "Prompt files " has no submenu: it runs nothing and the bar stays on it.
TEST_F(MenuTree, SubmenuItemWithoutSubmenu) {
  EXPECT_EQ(Run(files, "<Enter><Esc>"), kMenuResultEscape);
  EXPECT_EQ(files->actionResult, kMenuResultBadRecord);
  ASSERT_EQ(Rec().shots.size(), 2u);
  EXPECT_EQ(Rec().shots[1].Text(1, 1, 13), "Prompt files ");
  EXPECT_EQ(Rec().shots[1].attr[1][1], 0x71);
  EXPECT_EQ(Rec().shots[1].Text(0, 35, 10), "Files Menu");

  // A submenu pointer to something that is not a menu is refused alike.
  static uint16_t notAMenu[64] = {};
  MenuRecord* bad = CreateMenu(0, 0, nullptr, nullptr, "STDHORIZ");
  AddMenuItem(bad, "Broken", nullptr, 0, nullptr, notAMenu, nullptr, nullptr, kItemSubmenu);
  EXPECT_EQ(Run(bad, "<Enter><Esc>"), kMenuResultEscape);
  EXPECT_EQ(bad->actionResult, kMenuResultBadRecord);
  for (uint16_t word : notAMenu) EXPECT_EQ(word, 0);
}

// Whether a menu closes after its action, by the item's flag and the
// action's result.
TEST_F(MenuKeys, ActionResultsCloseOrKeepTheMenu) {
  struct Case {
    uint16_t itemFlags;
    uint16_t actionResult;
    bool closes;
  };
  const Case cases[] = {
      {0, kActionClose, true},
      {0, 0, false},
      {0, kMenuResultEscape, false},
      {0, kMenuResultBadRecord, false},
      {kItemCloses, 0, true},
      {kItemCloses, kActionKeepOpen, false},
      {kItemCloses, kActionKeepOpen | kActionClose, true},
      {0, kActionKeepOpen | kActionClose, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.itemFlags << "/" << c.actionResult);
    Fresh();
    Rec().actionResult = c.actionResult;
    MenuRecord* bar = CreateMenu(0, 0, nullptr, nullptr, "STDHORIZ");
    AddMenuItem(bar, "Act", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, c.itemFlags);
    AddMenuItem(bar, "Other", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    const uint16_t result = Run(bar, "<Enter><Esc>");
    EXPECT_EQ(result, c.closes ? kMenuResultClosed : kMenuResultEscape);
    EXPECT_EQ(Rec().chosen.size(), 1u);
    EXPECT_EQ(bar->actionResult, c.actionResult);
    ASSERT_EQ(Rec().shots.size(), c.closes ? 1u : 2u);
    if (!c.closes) {
      EXPECT_EQ(Rec().shots[1].attr[1][1], 0x71);  // redrawn, highlighted
    }
  }
}

TEST_F(MenuKeys, TogglesShowAndFlipTheirFlag) {
  static uint16_t bold = 1;
  static uint16_t italic = 0;
  bold = 1;
  italic = 0;
  MenuRecord* list = CreateMenu(2, 0, nullptr, nullptr, "DEFAULT");
  AddMenuItem(list, "Bold", nullptr, 0, nullptr, &bold, nullptr, nullptr, kItemToggle);
  AddMenuItem(list, "Italic", nullptr, 0, nullptr, &italic, nullptr, nullptr, kItemToggle);
  AddMenuItem(list, "Done", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(Run(list, "<Down><Enter><Enter><Up><Enter><Down><Down><Enter>"), kMenuResultClosed);
  EXPECT_EQ(bold, 0);
  EXPECT_EQ(italic, 0);
  const auto& shots = Rec().shots;
  ASSERT_EQ(shots.size(), 8u);
  // The mark column comes first; the list is one column wider for it.
  EXPECT_EQ(shots[0].Text(3, 1, 6),
            "\xAF"
            "Bold ");
  EXPECT_EQ(shots[0].Text(4, 1, 7), " Italic");
  EXPECT_EQ(shots[0].Text(5, 1, 7), " Done  ");  // every label after the mark column
  EXPECT_EQ(shots[0].ch[2][8], 191);
  EXPECT_EQ(shots[2].Text(4, 1, 7),
            "\xAF"
            "Italic");  // flipped on
  EXPECT_EQ(shots[2].attr[4][1], 0x71);
  EXPECT_EQ(shots[3].Text(4, 1, 7), " Italic");  // and off again
  EXPECT_EQ(shots[5].Text(3, 1, 5), " Bold");
}

// A toggle item with an action leaves the flag to the action.
TEST_F(MenuKeys, ToggleWithAnActionIsNotFlippedByTheDriver) {
  static uint16_t flag = 0;
  flag = 0;
  Rec().actionResult = 0;
  MenuRecord* list = CreateMenu(2, 0, nullptr, nullptr, "DEFAULT");
  AddMenuItem(list, "Mode", nullptr, 0, RecordAction, &flag, nullptr, nullptr, kItemToggle);
  EXPECT_EQ(Run(list, "<Enter><Esc>"), kMenuResultEscape);
  EXPECT_EQ(Rec().chosen.size(), 1u);
  EXPECT_EQ(flag, 0);
}

// Item 1's action flips item 2's flag; item 2 shows it only when every item
// is redrawn.
TEST_F(MenuKeys, RedrawingEveryItem) {
  static uint16_t flag = 0;
  static uint16_t result = 0;
  struct Case {
    uint16_t menuFlags;
    uint16_t itemFlags;
    uint16_t actionResult;
    bool redrawn;
  };
  const Case cases[] = {
      {0, 0, 0, false},
      {kMenuRedrawAll, 0, 0, true},
      {0, kItemRedrawAll, 0, true},
      {0, 0, kActionRedrawAll, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menuFlags << "/" << c.itemFlags << "/" << c.actionResult);
    Fresh();
    flag = 0;
    result = c.actionResult;
    ASSERT_EQ(DefineMenuStyle("L", kMenuVertical | c.menuFlags, -1, 0x1B, 0x71, 0x13, 9, 0), 0);
    MenuRecord* list = CreateMenu(2, 0, nullptr, nullptr, "L");
    AddMenuItem(
        list, "Flip", nullptr, 0, [](MenuRecord*) -> uint16_t { return flag = 1, result; }, nullptr,
        nullptr, nullptr, c.itemFlags);
    AddMenuItem(list, "Shown", nullptr, 0, nullptr, &flag, nullptr, nullptr, kItemToggle);
    EXPECT_EQ(Run(list, "<Enter><Esc>"), kMenuResultEscape);
    ASSERT_EQ(Rec().shots.size(), 2u);
    EXPECT_EQ(Rec().shots[1].ch[4][1], c.redrawn ? 175 : ' ');
    EXPECT_EQ(Rec().shots[1].attr[3][2], 0x71);  // Flip is still current
  }
}

// Item flag 0x0040 hides the menu window while the action or submenu runs.
TEST_F(MenuKeys, MenuHiddenWhileTheActionRuns) {
  Rec().actionResult = 0;
  MenuRecord* list = CreateMenu(2, 0, nullptr, nullptr, "DEFAULT");
  AddMenuItem(list, "Hide", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, kItemHideMenu);
  AddMenuItem(list, "Stay", nullptr, 0, RecordAction, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(Run(list, "<Enter><Down><Enter><Esc>"), kMenuResultEscape);
  ASSERT_EQ(Rec().inAction.size(), 2u);
  EXPECT_EQ(Rec().inAction[0].Text(3, 1, 4), "    ");
  EXPECT_EQ(Rec().inAction[0].ch[2][0], ' ');
  EXPECT_EQ(Rec().inAction[1].Text(4, 1, 4), "Stay");
  ASSERT_EQ(Rec().shots.size(), 4u);
  EXPECT_EQ(Rec().shots[1].Text(3, 1, 4), "Hide");  // shown again afterwards
  EXPECT_EQ(Rec().shots[1].attr[3][1], 0x71);
}

// Each description replaces the last on the message line, and an item
// without one clears it.
TEST_F(MenuKeys, DescriptionsOnTheMessageLine) {
  MenuRecord* bar = MainBar();
  FindMenuItem(bar, "Goto")->description = nullptr;
  Run(bar, "<Right><Right><Right><Right><Esc>");
  const auto& shots = Rec().shots;
  ASSERT_EQ(shots.size(), 5u);
  const std::string files = "Save and retrieve Form, Prompt and Response files";
  const std::string print = "Print completed forms on printer or screen";
  EXPECT_EQ(shots[0].Text(2, 3, 76), files + std::string(76 - files.size(), ' '));
  EXPECT_EQ(shots[1].Text(2, 3, 76), print + std::string(76 - print.size(), ' '));
  EXPECT_EQ(shots[3].Text(2, 1, 78), std::string(78, ' '));  // Goto has none
  EXPECT_EQ(shots[4].Text(2, 3, 27), "Erase all current responses");
  EXPECT_EQ(shots[4].ch[2][79], 186);
}

// The topic follows the current item, then the menu, then what was set
// before the menu; it comes back when the menu closes.
TEST_F(MenuKeys, HelpTopicsFollowTheCurrentItem) {
  struct Case {
    const char* menuTopic;
    const char* outer;
    const char* expected[3];
  };
  const Case cases[] = {
      {"the menu", "general help", {"first", "the menu", "third"}},
      {nullptr, "general help", {"first", "general help", "third"}},
      {nullptr, nullptr, {"first", "", "third"}},
  };
  test::ForEachCase(cases, &Case::menuTopic, [&](const Case& c) {
    SCOPED_TRACE(c.menuTopic != nullptr ? c.menuTopic : "no menu topic");
    Fresh();
    screen::SetHelpTopic(c.outer);
    MenuRecord* bar = CreateMenu(0, 0, nullptr, c.menuTopic, "STDHORIZ");
    AddMenuItem(bar, "One", nullptr, 0, nullptr, nullptr, nullptr, "first", 0);
    AddMenuItem(bar, "Two", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    AddMenuItem(bar, "Three", nullptr, 0, nullptr, nullptr, nullptr, "third", 0);
    EXPECT_EQ(Run(bar, "<Right><Right><Esc>"), kMenuResultEscape);
    ASSERT_EQ(Rec().shots.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Rec().shots[i].topic, c.expected[i]) << i;
    EXPECT_EQ(screen::HelpTopic(), c.outer);
  });
}

// F1 in a menu reaches the help hook with the current item's topic.
TEST_F(MenuKeys, HelpKeyShowsTheCurrentTopic) {
  static std::vector<std::string> asked;
  asked.clear();
  screen::SetHelpHook([] { asked.emplace_back(screen::HelpTopic()); });
  screen::SetHelpTopic("general help");
  EXPECT_EQ(Run(MainBar(), "<F1><Right><F1><Esc>"), kMenuResultEscape);
  EXPECT_EQ(asked, (std::vector<std::string>{"files menu", "printer menu"}));
  EXPECT_STREQ(screen::HelpTopic(), "general help");
}

// An after-key hook like the application's key filter: a letter chooses its
// item at once by pushing Enter, Down becomes Enter and Up becomes Escape.
uint16_t KeyFilter(MenuRecord* menu) {
  const KeyCode key = menu->key;
  if (key < 128 && std::isalpha(key)) {
    HighlightItem(menu, false);
    if (FindItemByKey(menu)) screen::PushKey(screen::kKeyEnter);
    HighlightItem(menu, true);
    return 1;
  }
  if (key == screen::kKeyDown) menu->key = screen::kKeyEnter;
  if (key == screen::kKeyUp) menu->key = screen::kKeyEsc;
  return 0;
}

TEST_F(MenuKeys, KeyFilterHookPushesAndRewritesKeys) {
  GetMenuHooks().AfterKeyHook = KeyFilter;
  struct Case {
    const char* keys;
    uint16_t result;
    const char* chosen;  // "" for none
  };
  const Case cases[] = {
      {"c", kMenuResultClosed, "Clear"},
      {"<Right><Down>", kMenuResultClosed, "Print"},
      {"<Up>", kMenuResultEscape, ""},
      {"fx<Esc>", kMenuResultEscape, ""},  // letters that find nothing choose nothing
  };
  test::ForEachCase(cases, &Case::keys, [&](const Case& c) {
    SCOPED_TRACE(c.keys);
    Fresh();
    GetMenuHooks().AfterKeyHook = KeyFilter;
    EXPECT_EQ(Run(MainBar(), c.keys), c.result);
    if (*c.chosen == '\0') {
      EXPECT_TRUE(Rec().chosen.empty());
    } else {
      EXPECT_EQ(Rec().chosen, std::vector<std::string>{c.chosen});
    }
  });
}

// A before-select hook that handles Enter leaves the item unhighlighted
// until something redraws it; an after-select hook that handles the return
// keeps the menu open whatever the action returned.
TEST_F(MenuKeys, SelectHooks) {
  GetMenuHooks().BeforeSelectHook = [](MenuRecord*) -> uint16_t { return 1; };
  EXPECT_EQ(Run(MainBar(), "<Enter><Esc>"), kMenuResultEscape);
  EXPECT_TRUE(Rec().chosen.empty());
  ASSERT_EQ(Rec().shots.size(), 2u);
  EXPECT_EQ(Rec().shots[1].attr[1][1], 0x1B);

  Fresh();
  static int afterCalls = 0;
  afterCalls = 0;
  GetMenuHooks().AfterSelectHook = [](MenuRecord* menu) -> uint16_t {
    ++afterCalls;
    return menu->actionResult == kActionClose ? 1 : 0;
  };
  EXPECT_EQ(Run(MainBar(), "<Enter><Right><Enter><Esc>"), kMenuResultEscape);
  EXPECT_EQ(Rec().chosen, (std::vector<std::string>{"Files", "Print"}));
  EXPECT_EQ(afterCalls, 2);
}

// A before-key hook that handles the step is asked again before a key is
// read; an after-key hook that handles a key keeps the driver from acting.
TEST_F(MenuKeys, KeyHooksSkipTheStep) {
  static int beforeCalls = 0;
  beforeCalls = 0;
  GetMenuHooks().BeforeKeyHook = [](MenuRecord*) -> uint16_t { return ++beforeCalls < 3 ? 1 : 0; };
  GetMenuHooks().AfterKeyHook = [](MenuRecord* menu) -> uint16_t {
    return menu->key == screen::kKeyRight ? 1 : 0;
  };
  EXPECT_EQ(Run(MainBar(), "<Right><Enter>"), kMenuResultClosed);
  EXPECT_EQ(Rec().chosen, std::vector<std::string>{"Files"});
  EXPECT_EQ(beforeCalls, 4);
}

}  // namespace
}  // namespace menutest
