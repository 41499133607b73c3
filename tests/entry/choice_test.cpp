// Choice lists: building and searching them, the popup's placement and keys,
// and the hand-over between the popup and free editing.
#include <cstring>
#include <string>
#include <vector>

#include "entry_fixture.h"
#include "support/cases.h"

namespace entrytest {
namespace {

using namespace entry;

// A header and choices, freed with the test.
class Choices {
 public:
  // The header becomes the list's first item, with an empty value, and the texts follow it. Each
  // text doubles as its own value, so a picked choice puts its visible text in a field.
  Choices(const char* header, std::vector<const char*> texts) {
    head_ = AddChoice(nullptr, header, "");
    for (const char* t : texts) AddChoice(head_, t, t);
  }
  ~Choices() { FreeChoiceList(head_); }
  ChoiceItem* head() { return head_; }

 private:
  // Points at the header item rather than the first choice; the popup numbers the choices after it
  // from 1.
  ChoiceItem* head_;
};

// Eight states are more than the five lines of the popup that uses them, so reaching choice 7
// forces the view to scroll.
const std::vector<const char*> kStates = {"Alabama",  "Alaska",   "Arizona", "Arkansas",
                                          "Colorado", "Delaware", "Florida", "Georgia"};

TEST(ChoiceLists, BuildRemoveFind) {
  const char* texts[] = {"one", "two", "three", nullptr};
  ChoiceItem* list = MakeChoiceList(texts);
  EXPECT_EQ(screen::ErrorCode(), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->tag, kChoiceItemTag);
  EXPECT_STREQ(list->next->value, "two");
  EXPECT_EQ(list->next->prev, list);

  // A null text is not compared, so "three" is found by its value alone. When both are given, one
  // item must match both: "two" and "three" each exist, but in different items.
  EXPECT_EQ(FindChoice(list, "", ""), list);
  EXPECT_EQ(FindChoice(list, nullptr, "three"), list->next->next);
  EXPECT_EQ(FindChoice(list, "two", "three"), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrChoiceNotFound);
  ChoiceItem notItem{};
  EXPECT_EQ(FindChoice(&notItem, "one", nullptr), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNotChoiceList);

  // Removing the first of several gives the second; the item is untouched.
  ChoiceItem* first = list;
  // RemoveChoice only unlinks. The removed item keeps its own next pointer and is not freed, so it
  // passes to the caller, which is why the three items are deleted one by one below.
  ChoiceItem* second = RemoveChoice(list, first);
  EXPECT_STREQ(second->text, "two");
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->prev, nullptr);
  EXPECT_EQ(RemoveChoice(&notItem, second), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNotChoiceList);
  EXPECT_EQ(RemoveChoice(second, &notItem), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrNotChoiceItem);
  ChoiceItem* third = second->next;
  EXPECT_EQ(RemoveChoice(second, third), second);
  EXPECT_EQ(second->next, nullptr);
  // Removing the only item empties the list.
  EXPECT_EQ(RemoveChoice(second, second), nullptr);
  EXPECT_EQ(screen::ErrorCode(), kErrChoiceListEmpty);
  delete first;
  delete second;
  delete third;

  // The pair of nulls ends the array. Here text and value differ, so "No" is looked up by its text
  // and yields "N".
  const ChoicePair pairs[] = {{"Yes", "Y"}, {"No", "N"}, {nullptr, nullptr}};
  ChoiceItem* yesNo = MakeChoicePairs(pairs);
  EXPECT_STREQ(FindChoice(yesNo, "No", nullptr)->value, "N");
  testing::internal::CaptureStdout();
  DumpChoices(yesNo);
  // The line break comes before each item, so the output starts with one and does not end with
  // one.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n'Yes'   'Y'\n'No'   'N'");
  FreeChoiceList(yesNo);
}

TEST_F(EntryTest, PopupWithOptionsPagesAndBeeps) {
  Choices choices("2 10 5 1 State", kStates);
  std::vector<int> selectedRows;
  std::string top, firstLine;
  int corner = 0;
  // The probe runs at each <F10>, four times here. The frame is read only the first time, before
  // any scrolling, while no selected row has been recorded yet.
  Probe() = [&] {
    if (selectedRows.empty()) {
      top = Cells(2, 10, 10);
      firstLine = Cells(3, 11, 8);
      corner = test::CellChar(8, 10);
    }
    // With the border on rows 2 and 8, the five choices lie on rows 3 to 7. The selected one is
    // recognised by the window's edit attribute.
    for (int r = 3; r <= 7; ++r) {
      if (test::CellAttr(r, 11) == screen::Window(screen::CurrentWindow())->editAttr) {
        selectedRows.push_back(r);
      }
    }
  };
  const int before = platform::BeepCount();
  ChoiceItem* chosen = nullptr;
  test::Keys("<F10><Home><End><F10><C-End><F10><C-Home><F10><Enter>");
  EXPECT_EQ(ShowChoices(choices.head(), &chosen), 2);
  EXPECT_EQ(platform::BeepCount() - before, 1);  // Home on the first choice
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen->text, "Alaska");
  // A bordered window at row 2, column 10, five lines, titled State.
  EXPECT_EQ(static_cast<unsigned char>(top[0]), 201);
  EXPECT_NE(top.find("State"), std::string::npos);
  EXPECT_EQ(firstLine, "Alabama ");
  EXPECT_EQ(corner, 200);  // bottom-left, after five lines
  // Selected: choice 1, choice 2, five further is choice 7 (the view has
  // scrolled, it is on the last line), five back is choice 2 on the first.
  EXPECT_EQ(selectedRows, (std::vector<int>{3, 4, 7, 3}));
  // The popup is gone afterwards.
  EXPECT_EQ(screen::OpenWindowCount(), 0);
}

// From choice 1 of five, with three lines to a page, <C-End> goes to 4, then stops short at 5
// without a beep; only the third press, which cannot move, beeps. The second popup adds two more
// beeps.
TEST_F(EntryTest, PopupPagingStopsAtTheEnds) {
  Choices choices("0 0 3 1 List", {"a", "b", "c", "d", "e"});
  ChoiceItem* chosen = nullptr;
  const int before = platform::BeepCount();
  test::Keys("<C-End><C-End><C-End><Enter>");
  EXPECT_EQ(ShowChoices(choices.head(), &chosen), 5);
  EXPECT_EQ(platform::BeepCount() - before, 1);
  test::Keys("<C-Home><End><End><End><End><End><Enter>");
  EXPECT_EQ(ShowChoices(choices.head(), &chosen), 5);
  EXPECT_EQ(platform::BeepCount() - before, 3);
}

// With a single line, the text starts at the window's own corner. Moving past either end wraps
// instead of beeping: two <End>s from "Yes" come back to it, and <Home> from "Yes" gives "No".
TEST_F(EntryTest, OneLinePopupHasNoBorderAndWraps) {
  Choices choices("0 0 1 1 Yes or no", {"Yes", "No"});
  ChoiceItem* chosen = nullptr;
  std::string line;
  Probe() = [&] { line = Cells(0, 0, 3); };
  test::Keys("<F10><End><End><Enter>");
  EXPECT_EQ(ShowChoices(choices.head(), &chosen), 1);
  EXPECT_EQ(line, "Yes");
  test::Keys("<Home><Enter>");
  EXPECT_EQ(ShowChoices(choices.head(), &chosen), 2);
  EXPECT_STREQ(chosen->text, "No");
}

TEST_F(EntryTest, PopupPlacement) {
  // The width is the longest choice or the title, plus two for the border. "Alpha" needs 7
  // columns, so column 75 moves back to 73 to end at 79; "Pick one" needs 10. The 999 lines are
  // cut to the three choices, 5 rows with the border, so row 24 moves up to 20.
  struct Case {
    const char* header;
    int top, left, bottom, right;
  } cases[] = {
      // No numbers: row 0, column 0, as many lines as choices.
      {"Pick one", 0, 0, 4, 9},
      // Too far right and down: moved left and up to fit.
      {"20 75 3 1 Far", 20, 73, 24, 79},
      {"24 0 999 1 Low", 20, 0, 24, 6},
      {"5 5 2 3 Two", 5, 5, 8, 11},
  };
  test::ForEachCase(cases, &Case::header, [&](const Case& c) {
    Choices choices(c.header, {"Alpha", "Beta", "Gamma"});
    ChoiceItem* chosen = nullptr;
    int top = -1, left = -1, bottom = -1, right = -1;
    // The window is gone once ShowChoices returns, so its corners are copied while it is open.
    Probe() = [&] {
      const screen::WindowRecord* w = screen::Window(screen::CurrentWindow());
      top = w->top;
      left = w->left;
      bottom = w->bottom;
      right = w->right;
    };
    test::Keys("<F10><Esc>");
    EXPECT_EQ(ShowChoices(choices.head(), &chosen), 0) << c.header;
    EXPECT_EQ(top, c.top) << c.header;
    EXPECT_EQ(left, c.left) << c.header;
    EXPECT_EQ(bottom, c.bottom) << c.header;
    EXPECT_EQ(right, c.right) << c.header;
  });
}

TEST_F(EntryTest, PopupResults) {
  Choices choices("3 3 Pick", {"Alpha", "Beta", "Gamma"});
  // Enter returns the choice's number and Esc 0; Up, Down and a typed character return -1, -2 and
  // -3. The selected choice is reported in every case. <F5> and <Right> do not close the popup.
  struct Case {
    const char* keys;
    int result;
    const char* chosen;
  } cases[] = {
      {"<End><Enter>", 2, "Beta"}, {"<Esc>", 0, "Alpha"},         {"<End><Up>", -1, "Beta"},
      {"<Down>", -2, "Alpha"},     {"<F5><Right>q", -3, "Alpha"},
  };
  test::ForEachCase(cases, &Case::keys, [&](const Case& c) {
    ChoiceItem* chosen = nullptr;
    test::Keys(c.keys);
    EXPECT_EQ(ShowChoices(choices.head(), &chosen), c.result) << c.keys;
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->text, c.chosen) << c.keys;
  });
  // The typed character was put back for the field editor.
  EXPECT_EQ(screen::KeyReady(), 1);
  // This relies on the "q" case being the last in the table, since its key is still waiting here.
  EXPECT_EQ(screen::GetKey(), 'q');
}

class ChoiceFieldTest : public EntryTest {
 protected:
  // Runs a one-field form at row 10, column 20, and returns the key that ended it. The caller's
  // buffer is edited and outlives the list, which is deleted here.
  int Run(char* value, const char* picture, unsigned flags, const char* keys) {
    GetList* list = CreateGetList(nullptr);
    EXPECT_EQ(atget(list, -1, 10, 20, value, picture, nullptr, nullptr, nullptr, -1, -1, -1, flags,
                    choices_.head(), nullptr, nullptr),
              0);
    test::Keys(keys);
    const int key = RunGetList(list);
    DeleteGetList(list);
    return key;
  }
  Choices choices_{"12 40 Size", {"Small", "Medium", "12.5"}};
};

TEST_F(ChoiceFieldTest, ChosenValueFillsTheField) {
  char text[] = "xxxxxxxx";
  EXPECT_EQ(Run(text, nullptr, TextValue, "<End><Enter>"), 13);
  EXPECT_STREQ(text, "Medium  ");
  char number[] = "      ";
  // The chosen "12.5" is fitted to the picture: three places before the point and two after it
  // give " 12.50".
  EXPECT_EQ(Run(number, "###.##", TextValue, "<End><End><Enter>"), 13);
  EXPECT_STREQ(number, " 12.50");
  EXPECT_EQ(Cells(10, 20, 6), " 12.50");
}

TEST_F(ChoiceFieldTest, TypedLetterStartsFreeEditing) {
  char text[] = "xxxxxxxx";
  // The "B" closes the popup and is put back, so it is typed into the field too. Three letters
  // overwrite three of the eight x's and the rest stay.
  EXPECT_EQ(Run(text, nullptr, TextValue, "Big<Enter>"), 13);
  EXPECT_STREQ(text, "Bigxxxxx");
}

TEST_F(ChoiceFieldTest, PopupKeysBecomeFieldExitKeys) {
  char text[] = "xxxxxxxx";
  EXPECT_EQ(Run(text, nullptr, TextValue, "<Esc>"), 27);
  // Down and Up each leave the popup, and with only one field the form comes back to it. The
  // selection starts again at "Small", so one <End> reaches "Medium".
  EXPECT_EQ(Run(text, nullptr, TextValue, "<Down><Up><End><Enter>"), 13);
  EXPECT_STREQ(text, "Medium  ");
}

int gPopups = 0;
// Runs when no key is waiting. It unhooks itself first, so the keys are supplied only once.
void FeedAfterDrain() {
  // Every key that was waiting has been thrown away; now the user picks.
  screen::SetIdleHook(nullptr);
  ++gPopups;
  test::Keys("<End><End><Enter>");
}

TEST_F(ChoiceFieldTest, ChoicesOnlyThrowsTypedKeysAwayAndShowsThePopupAgain) {
  gPopups = 0;
  screen::SetIdleHook(FeedAfterDrain);
  char text[] = "xxxxxxxx";
  EXPECT_EQ(Run(text, nullptr, TextValue | ChoicesOnly, "qrs<Enter>"), 13);
  // Shows that the <Enter> after "qrs" was thrown away as well: had it reached a popup, it would
  // have picked "Small" and the hook would not have run.
  EXPECT_EQ(gPopups, 1);
  EXPECT_STREQ(text, "12.5    ");
}

}  // namespace
}  // namespace entrytest
