// Styles, menus and items: the style list with its built-in head, creating
// menus from styles, adding and finding items, and the tags that refuse
// damaged records.
#include <gtest/gtest.h>

#include "menu/menu.h"
#include "screen/error_code.h"

namespace {

using namespace menu;

// Builds styles, menus and items through the menu engine and checks the lists that link them. A
// refused call returns -1 or a null pointer and leaves its reason in the screen's error code, so
// the tests set that code to 0 where an earlier reason could be mistaken for a new one. Damage is
// imitated by zeroing a record's tag and putting it back afterwards. The engine's state is shared
// by all tests, which is why it is reset both before and after each one.
class MenuBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMenuEngine();
    screen::SetErrorCode(0);
  }
  void TearDown() override { ResetMenuEngine(); }

  // After the name come the flags, the width, the normal, highlight, inactive and border
  // attributes, and the spare value. A second call in the same test returns -1, as the name is
  // then taken.
  static int DefineStdHoriz() {
    return DefineMenuStyle("STDHORIZ", 33, 80, 0x1B, 0x71, 0x13, 0x17, 0);
  }
};

TEST_F(MenuBuild, DefaultStyleIsBuiltIn) {
  MenuStyle* style = FindMenuStyle("DEFAULT");
  ASSERT_NE(style, nullptr);
  // Written as a number, not as kMenuStyleTag, so that a changed constant is noticed here.
  EXPECT_EQ(style->tag, 209);
  EXPECT_EQ(style->flags, 2);
  EXPECT_EQ(style->width, -1);
  EXPECT_EQ(style->normalAttr, 0x1B);
  EXPECT_EQ(style->highlightAttr, 0x71);
  EXPECT_EQ(style->inactiveAttr, 0x13);
  EXPECT_EQ(style->borderAttr, 0x09);
  EXPECT_EQ(style->spare, 0);
  // After a reset the list holds the built-in head alone.
  EXPECT_EQ(style->next, nullptr);
}

TEST_F(MenuBuild, DefineAndFindStyle) {
  static const char kName[] = "STDHORIZ";
  ASSERT_EQ(DefineMenuStyle(kName, 33, 80, 0x1B, 0x71, 0x13, 0x17, 5), 0);
  MenuStyle* style = FindMenuStyle("STDHORIZ");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->name, kName);  // the name is kept, not copied
  EXPECT_EQ(style->tag, 209);
  EXPECT_EQ(style->flags, 33);
  EXPECT_EQ(style->width, 80);
  EXPECT_EQ(style->borderAttr, 0x17);
  EXPECT_EQ(style->spare, 5);
  EXPECT_EQ(FindMenuStyle("DEFAULT")->next, style);  // appended after the head

  EXPECT_EQ(FindMenuStyle("stdhoriz"), nullptr);  // names are case-sensitive
  EXPECT_EQ(screen::ErrorCode(), kErrNoSuchStyle);
}

TEST_F(MenuBuild, StyleNamesAreUnique) {
  ASSERT_EQ(DefineStdHoriz(), 0);
  EXPECT_EQ(DefineStdHoriz(), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrStyleExists);
  screen::SetErrorCode(0);
  // The built-in head's name counts as taken too, although removal never looks at it.
  EXPECT_EQ(DefineMenuStyle("DEFAULT", 1, 10, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrStyleExists);
}

TEST_F(MenuBuild, RemoveStyle) {
  // With no other style in the list the answer is kErrOnlyDefault, whatever follows below for the
  // same name in a longer list.
  EXPECT_EQ(RemoveMenuStyle("DEFAULT"), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrOnlyDefault);

  // Three styles give B a neighbour on each side, so that removing it shows whether A is linked on
  // to C.
  ASSERT_EQ(DefineMenuStyle("A", 1, -1, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(DefineMenuStyle("B", 2, -1, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(DefineMenuStyle("C", 2, -1, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(RemoveMenuStyle("DEFAULT"), -1);  // the head is never compared
  EXPECT_EQ(screen::ErrorCode(), kErrNoSuchStyle);
  screen::SetErrorCode(0);
  EXPECT_EQ(RemoveMenuStyle("X"), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrNoSuchStyle);

  EXPECT_EQ(RemoveMenuStyle("B"), 0);
  EXPECT_EQ(FindMenuStyle("B"), nullptr);
  ASSERT_NE(FindMenuStyle("C"), nullptr);
  EXPECT_EQ(FindMenuStyle("A")->next, FindMenuStyle("C"));
  EXPECT_NE(FindMenuStyle("DEFAULT"), nullptr);
  // A removed name may be defined again.
  EXPECT_EQ(DefineMenuStyle("B", 2, -1, 0, 0, 0, 0, 0), 0);
}

// A damaged record anywhere in the style list stops every style operation.
TEST_F(MenuBuild, DamagedStyleList) {
  ASSERT_EQ(DefineMenuStyle("A", 1, -1, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(DefineMenuStyle("B", 1, -1, 0, 0, 0, 0, 0), 0);
  // Both records stand before B, so each walk towards B, or to the end for the new style C, has to
  // pass the damaged one.
  for (const char* damaged : {"DEFAULT", "A"}) {
    SCOPED_TRACE(damaged);
    // Fetched while the tag is still good: once it is zeroed, the style can no longer be looked up
    // to repair it.
    MenuStyle* style = FindMenuStyle(damaged);
    ASSERT_NE(style, nullptr);
    style->tag = 0;
    screen::SetErrorCode(0);
    EXPECT_EQ(DefineMenuStyle("C", 1, -1, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(screen::ErrorCode(), kErrBadStyleList);
    screen::SetErrorCode(0);
    EXPECT_EQ(FindMenuStyle("B"), nullptr);
    EXPECT_EQ(screen::ErrorCode(), kErrBadStyleList);
    screen::SetErrorCode(0);
    EXPECT_EQ(RemoveMenuStyle("B"), -1);
    EXPECT_EQ(screen::ErrorCode(), kErrBadStyleList);
    screen::SetErrorCode(0);
    // CreateMenu looks its style up by name, so it fails with the style list's error, not one of
    // its own.
    EXPECT_EQ(CreateMenu(0, 0, "M", nullptr, "B"), nullptr);
    EXPECT_EQ(screen::ErrorCode(), kErrBadStyleList);
    // Without this the next round could not find "A", nor the last check "B".
    style->tag = kMenuStyleTag;
  }
  EXPECT_NE(FindMenuStyle("B"), nullptr);
}

TEST_F(MenuBuild, CreateMenuCopiesTheStyle) {
  // The attributes and the spare value all differ, so two fields swapped in the copying would
  // show.
  ASSERT_EQ(DefineMenuStyle("S", 0x0121, 40, 1, 2, 3, 4, 9), 0);
  static const char kTitle[] = "Title";
  static const char kTopic[] = "topic";
  MenuRecord* menu = CreateMenu(3, 7, kTitle, kTopic, "S");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->tag, 619);
  EXPECT_EQ(menu->row, 3);
  EXPECT_EQ(menu->column, 7);
  EXPECT_EQ(menu->title, kTitle);
  EXPECT_EQ(menu->helpTopic, kTopic);
  EXPECT_EQ(menu->flags, 0x0121);
  EXPECT_EQ(menu->width, 40);
  EXPECT_EQ(menu->normalAttr, 1);
  EXPECT_EQ(menu->highlightAttr, 2);
  EXPECT_EQ(menu->inactiveAttr, 3);
  EXPECT_EQ(menu->borderAttr, 4);
  EXPECT_EQ(menu->spare, 9);
  EXPECT_EQ(menu->itemCount, 0);
  EXPECT_EQ(menu->firstItem, nullptr);

  // Removing the style later leaves the menu as it was made.
  ASSERT_EQ(RemoveMenuStyle("S"), 0);
  EXPECT_EQ(menu->width, 40);

  EXPECT_EQ(CreateMenu(0, 0, "X", nullptr, "NOSUCH"), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNoSuchStyle);
}

TEST_F(MenuBuild, MenuListIsNewestFirst) {
  MenuRecord* first = CreateMenu(0, 0, "Same", nullptr, "DEFAULT");
  MenuRecord* other = CreateMenu(0, 0, "Other", nullptr, "DEFAULT");
  MenuRecord* second = CreateMenu(0, 0, "Same", nullptr, "DEFAULT");
  // A menu may have no title; it is then found by passing a null pointer.
  MenuRecord* untitled = CreateMenu(0, 0, nullptr, nullptr, "DEFAULT");
  EXPECT_EQ(FindMenu("Same"), second);
  EXPECT_EQ(FindMenu("Other"), other);
  EXPECT_EQ(FindMenu(nullptr), untitled);
  EXPECT_EQ(second->next, other);
  EXPECT_EQ(other->next, first);
  EXPECT_EQ(first->previous, other);
  EXPECT_EQ(FindMenu("same"), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNotFound);

  other->tag = 0;  // a damaged record stops the walk before it reaches `first`
  screen::SetErrorCode(0);
  // The walk passes `untitled` and `second`, then meets `other` and reports kErrNotMenu where an
  // intact list would give kErrNotFound. "Same" is still found below, as `second` comes before the
  // damage.
  EXPECT_EQ(FindMenu("Nothing"), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNotMenu);
  EXPECT_EQ(FindMenu("Same"), second);
  other->tag = kMenuRecordTag;
}

TEST_F(MenuBuild, ItemsKeepTheirOrderAndWidths) {
  ASSERT_EQ(DefineStdHoriz(), 0);
  MenuRecord* menu = CreateMenu(0, 0, "Main", "main", "STDHORIZ");
  ASSERT_NE(menu, nullptr);
  const char* labels[] = {"Files", "Print", "Options", "Goto", "Clear", "Quit"};
  MenuItem* items[6];
  for (int i = 0; i < 6; ++i) {
    items[i] = AddMenuItem(menu, labels[i], nullptr, 0, nullptr, nullptr, "d", "t", 4);
    ASSERT_NE(items[i], nullptr);
  }
  EXPECT_EQ(menu->itemCount, 6);
  EXPECT_EQ(menu->maxLabelLength, 7);  // Options
  EXPECT_EQ(menu->maxHotTextLength, 0);
  EXPECT_EQ(menu->hasToggles, 0);
  EXPECT_EQ(menu->firstItem, items[0]);
  EXPECT_EQ(menu->lastItem, items[5]);
  int number = 1;
  const MenuItem* previous = nullptr;
  for (const MenuItem* item = menu->firstItem; item != nullptr; item = item->next) {
    EXPECT_EQ(item->number, number);
    EXPECT_EQ(item->label, labels[number - 1]);  // the pointer given, not a copy
    EXPECT_EQ(item->tag, 6809);
    EXPECT_EQ(item->previous, previous);
    previous = item;
    ++number;
  }
  // The count starts at 1 and goes up once per item, so 7 means the chain held exactly six items
  // and then ended.
  EXPECT_EQ(number, 7);

  uint16_t flag = 0;
  MenuItem* toggle =
      AddMenuItem(menu, "T", "Ctrl-F10", screen::kKeyF10, nullptr, &flag, nullptr, nullptr, 0x0200);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(menu->hasToggles, 1);
  EXPECT_EQ(menu->maxHotTextLength, 8);
  EXPECT_EQ(menu->maxLabelLength, 7);
  EXPECT_EQ(toggle->hotKey, screen::kKeyF10);
  EXPECT_EQ(ToggleFlagOf(toggle), &flag);

  MenuItem* simple = AddSimpleMenuItem(menu, "Simple", nullptr, nullptr, "desc", 8);
  ASSERT_NE(simple, nullptr);
  EXPECT_EQ(simple->hotText, nullptr);
  EXPECT_EQ(simple->hotKey, 0);
  EXPECT_EQ(simple->helpTopic, nullptr);
  EXPECT_STREQ(simple->description, "desc");
  EXPECT_EQ(simple->flags, 8);
  // Numbers count from 1 in the order of adding: six labels, the toggle as 7, then this one.
  EXPECT_EQ(simple->number, 8);
}

TEST_F(MenuBuild, FindMenuItem) {
  MenuRecord* menu = CreateMenu(0, 0, "M", nullptr, "DEFAULT");
  MenuItem* a = AddSimpleMenuItem(menu, "Alpha", nullptr, nullptr, nullptr, 0);
  MenuItem* b = AddSimpleMenuItem(menu, "Beta", nullptr, nullptr, nullptr, 0);
  AddSimpleMenuItem(menu, "Alpha", nullptr, nullptr, nullptr, 0);
  MenuItem* c = AddSimpleMenuItem(menu, "Gamma", nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(FindMenuItem(menu, "Alpha"), a);  // the first of two
  EXPECT_EQ(FindMenuItem(menu, "Gamma"), c);
  EXPECT_EQ(FindMenuItem(menu, "alpha"), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNotFound);

  // Beta stands between the first Alpha and Gamma, so the search for Gamma meets the damaged item
  // first.
  b->tag = 0;
  screen::SetErrorCode(0);
  EXPECT_EQ(FindMenuItem(menu, "Gamma"), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrBadItem);
  b->tag = kMenuItemTag;

  menu->tag = 0;
  screen::SetErrorCode(0);
  // The menu's own tag is checked as well: Alpha is intact and first in the list, yet is not
  // found.
  EXPECT_EQ(FindMenuItem(menu, "Alpha"), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNotMenu);
  screen::SetErrorCode(0);
  EXPECT_EQ(AddSimpleMenuItem(menu, "More", nullptr, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNotMenu);
  menu->tag = kMenuRecordTag;
  // The refused item was not counted: Alpha, Beta, the second Alpha and Gamma make 4.
  EXPECT_EQ(menu->itemCount, 4);

  screen::SetErrorCode(0);
  // A null menu is refused with the same error as a damaged one.
  EXPECT_EQ(AddSimpleMenuItem(nullptr, "X", nullptr, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNotMenu);
}

}  // namespace
