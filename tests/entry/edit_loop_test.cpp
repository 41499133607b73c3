// The edit loop: navigation without hooks, skipped fields, paging between
// windows, the list hooks, messages and help topics, ReadValue.
#include <cstring>
#include <string>
#include <vector>

#include "entry_fixture.h"
#include "support/cases.h"

namespace entrytest {
namespace {

using namespace entry;

// Three text fields, one per row, each holding three dots, so a result such as "Z.." shows which
// positions were typed over.
class LoopTest : public EntryTest {
 protected:
  // The base set-up resets the entry state, so the list can be made only after it; TearDown goes
  // the other way round.
  void SetUp() override {
    EntryTest::SetUp();
    list_ = CreateGetList(nullptr);
    for (int k = 0; k < 3; ++k) {
      std::strcpy(values_[k], "...");
      Add(values_[k], k);
    }
  }
  void TearDown() override {
    DeleteGetList(list_);
    EntryTest::TearDown();
  }
  void Add(char* value, int row, unsigned flags = TextValue, int window = -1) {
    ASSERT_EQ(atget(list_, window, row, 0, value, nullptr, nullptr, nullptr, nullptr, -1, -1, -1,
                    flags, nullptr, nullptr, nullptr),
              0);
  }
  // The list is kept after the run, so a test can look at its buffers or run it again.
  int Run(const char* keys) {
    test::Keys(keys);
    return RunGetList(list_);
  }
  GetList* list_ = nullptr;
  char values_[3][4] = {};
};

TEST_F(LoopTest, NavigationWithoutHooks) {
  struct Case {
    const char* keys;
    int result;
    const char* stored[3];
  } cases[] = {
      // Down on the last field stays there; Enter on the last ends the run.
      {"<Down><Down><Down>Z<Enter>", 13, {"...", "...", "Z.."}},
      // Up on the first field stays there.
      {"<Up>Q<Enter><Enter><Enter>", 13, {"Q..", "...", "..."}},
      {"<Down>B<Up>A<Enter><Enter><Enter>", 13, {"A..", "B..", "..."}},
      // Ctrl-Enter stores every value; Esc none.
      {"A<Down>B<C-Enter>", 10, {"A..", "B..", "..."}},
      {"A<Down>B<Esc>", 27, {"...", "...", "..."}},
  };
  test::ForEachCase(cases, &Case::keys, [&](const Case& c) {
    for (auto& v : values_) std::strcpy(v, "...");
    for (GetField* f = list_->first; f != nullptr; f = f->next) std::strcpy(f->buffer, "...");
    EXPECT_EQ(Run(c.keys), c.result) << c.keys;
    for (int k = 0; k < 3; ++k) EXPECT_STREQ(values_[k], c.stored[k]) << c.keys << " field " << k;
  });
  EXPECT_EQ(list_->runCount, 5);
}

TEST_F(LoopTest, EscKeepsTheEditsInTheBuffersAndOnScreen) {
  EXPECT_EQ(Run("xy<Esc>"), 27);
  // Esc skips the copy from buffer to variable, so the two now differ.
  EXPECT_STREQ(values_[0], "...");
  EXPECT_STREQ(list_->first->buffer, "xy.");
  EXPECT_EQ(Cells(0, 0, 3), "xy.");
}

TEST_F(LoopTest, OtherExitKeysEnterTheSameFieldAgain) {
  for (const char* key : {"<Home>", "<End>", "<Tab>", "<S-Tab>", "<C-PgUp>", "<C-PgDn>"}) {
    std::strcpy(list_->first->buffer, "...");
    // Right puts the a at index 1, giving ".a.". The exit key enters the field afresh at index 0,
    // so b gives "ba."; had the cursor stayed, the result would be ".ab".
    const std::string keys = std::string("<Right>a") + key + "b<C-Enter>";
    EXPECT_EQ(Run(keys.c_str()), 10) << key;
    // The cursor came back to the first position.
    EXPECT_STREQ(values_[0], "ba.") << key;
  }
}

TEST_F(LoopTest, NoAccessFieldIsPassedOverInTheDirectionOfTravel) {
  // The access level shares the flags word with the type flag, so it can be or-ed into a field
  // made with level 0.
  list_->first->next->flags |= 11;  // neither editable nor visible at level 0
  // Enter from the first skips the second; Up from the third skips it back.
  EXPECT_EQ(Run("a<Enter>c<Up>A<Down>C<Enter>"), 13);
  EXPECT_STREQ(values_[0], "A..");
  EXPECT_STREQ(values_[1], "...");
  EXPECT_STREQ(values_[2], "C..");
}

// The run starts on the second field, because the first cannot be entered. After Up the same field
// is entered again, B replaces b, and two Enters go through the third field and out.
TEST_F(LoopTest, NoAccessFirstFieldDoesNotHoldTheLoop) {
  list_->first->flags |= 11;
  // Up from the second field finds nothing editable behind it and turns
  // forward again.
  EXPECT_EQ(Run("b<Up>B<Enter><Enter>"), 13);
  EXPECT_STREQ(values_[1], "B..");
}

TEST_F(EntryTest, PageKeysMoveBetweenWindows) {
  const screen::WindowId one = screen::OpenSimpleWindow(0, 0, 5, 30, "One");
  char a[] = "...", b[] = "...", c[] = "...", d[] = "...";
  GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atgetIn(list, one, 0, 0, a, nullptr, nullptr, nullptr, nullptr, -1, -1), 0);
  ASSERT_EQ(atgetIn(list, one, 1, 0, b, nullptr, nullptr, nullptr, nullptr, -1, -1), 0);
  const int before = platform::BeepCount();
  // All in one window: PgDn and PgUp beep and stay.
  test::Keys("<PgDn><PgUp>X<C-Enter>");
  EXPECT_EQ(RunGetList(list), 10);
  EXPECT_STREQ(a, "X..");
  EXPECT_EQ(platform::BeepCount() - before, 2);

  // Opening a window makes it current, which is why the second one is expected to be current after
  // the run.
  const screen::WindowId two = screen::OpenSimpleWindow(10, 0, 15, 30, "Two");
  ASSERT_EQ(atgetIn(list, two, 0, 0, c, nullptr, nullptr, nullptr, nullptr, -1, -1), 0);
  ASSERT_EQ(atgetIn(list, two, 1, 0, d, nullptr, nullptr, nullptr, nullptr, -1, -1), 0);
  // From b: PgDn to c (first of the next window); from d: PgUp to a.
  test::Keys("<Down><PgDn>C<Down>D<PgUp>A<C-Enter>");
  EXPECT_EQ(RunGetList(list), 10);
  EXPECT_STREQ(a, "A..");
  EXPECT_STREQ(c, "C..");
  EXPECT_STREQ(d, "D..");
  // The fields were edited in their own windows.
  EXPECT_EQ(Cells(11, 1, 3), "C..");
  // Window One has its corner at (0, 0) and a border, so its field position (0, 0) is screen cell
  // (1, 1). Window Two starts ten rows lower.
  EXPECT_EQ(Cells(1, 1, 3), "A..");
  // The window current before the run is current again.
  EXPECT_EQ(screen::CurrentWindow(), two);
  DeleteGetList(list);
}

struct HookLog {
  std::vector<int> keys;
  int before = 0;
  int endCalls = 0;
};
// The hooks are plain functions that capture nothing, so they record here. A test that uses it
// must clear it first, or counts from an earlier test change what the hooks do.
HookLog gLog;

// Returning 1 tells the loop that the hook has done the navigation itself. A null current then
// ends the run, and the last key becomes its result.
int ReverseAfterHook(GetList* list) {
  gLog.keys.push_back(list->lastKey);
  if (list->lastKey == screen::kKeyEnter) {
    list->current = list->current->prev;
  } else {
    list->current = nullptr;
  }
  return 1;
}

TEST_F(LoopTest, AfterFieldHookTakesOverNavigation) {
  gLog = {};
  SetAfterFieldHook(ReverseAfterHook);
  // The run begins at start instead of the first field. Enter moves from the third field to the
  // second, and Down there makes the hook end the run; both fields are stored.
  list_->start = list_->last;
  // Enter goes backwards now; Down is no longer handled by the loop.
  EXPECT_EQ(Run("c<Enter>b<Down>"), screen::kKeyDown);
  EXPECT_EQ(gLog.keys, (std::vector<int>{screen::kKeyEnter, screen::kKeyDown}));
  EXPECT_STREQ(values_[2], "c..");
  EXPECT_STREQ(values_[1], "b..");
}

// Returning 1 after moving current drops the edit and makes the loop begin again with the new
// field, for which this hook is called too. Returning 0 lets the edit go ahead.
int SkipFirstBeforeHook(GetList* list) {
  ++gLog.before;
  if (list->current == list->first) {
    list->current = list->first->next;
    return 1;
  }
  return 0;
}

// Returning 1 with current set carries the run on from that field; returning 0 lets it end. The
// counter makes it give way the second time, since otherwise Enter on the last field could not end
// the run.
int ReviveOnceEndHook(GetList* list) {
  if (gLog.endCalls++ > 0) return 0;
  list->current = list->last;
  return 1;
}

TEST_F(LoopTest, BeforeFieldAndEndOfListHooks) {
  gLog = {};
  SetBeforeFieldHook(SkipFirstBeforeHook);
  SetEndOfListHook(ReviveOnceEndHook);
  // The first field is skipped; past the end the hook brings the user back
  // to the last field once.
  EXPECT_EQ(Run("b<Enter>c<Enter>C<Enter>"), 13);
  EXPECT_STREQ(values_[0], "...");
  EXPECT_STREQ(values_[1], "b..");
  EXPECT_STREQ(values_[2], "C..");
  // Four calls: the skipped first field, the second, the third, and the third again after the end
  // hook has brought it back.
  EXPECT_EQ(gLog.before, 4);
  EXPECT_EQ(gLog.endCalls, 2);
}

// Moves current but returns 0, so the edit is not dropped as in SkipFirstBeforeHook but goes ahead
// in the new field.
int RedirectOnceBeforeHook(GetList* list) {
  if (gLog.before++ == 0) list->current = list->last;
  return 0;
}

void JumpToLastLeaveHook(GetList* list) {
  list->current = list->last;
}

TEST_F(LoopTest, HooksThatMoveCurrentAreFollowed) {
  // A before-field hook that moves `current` and lets the edit go ahead:
  // the field it chose is the one edited, and Enter there ends the run.
  gLog = {};
  SetBeforeFieldHook(RedirectOnceBeforeHook);
  // Only c and the first Enter are used: the hook sends the run to the last field, where Enter
  // ends it. Without the redirection c would land in the first field.
  EXPECT_EQ(Run("c<Enter>a<Enter>b<Enter>"), 13);
  EXPECT_STREQ(values_[0], "...");
  EXPECT_STREQ(values_[2], "c..");
  SetBeforeFieldHook(nullptr);

  // A leave hook that moves `current`: the key is acted on from there.
  for (auto& v : values_) std::strcpy(v, "...");
  for (GetField* f = list_->first; f != nullptr; f = f->next) std::strcpy(f->buffer, "...");
  // Leaving the first field stores "a.." and moves current to the last. Enter is then acted on
  // from the last field and ends the run, so b and c reach no field.
  list_->first->leaveHook = JumpToLastLeaveHook;
  EXPECT_EQ(Run("a<Enter>b<Enter>c<Enter>"), 13);
  EXPECT_STREQ(values_[0], "a..");
  EXPECT_STREQ(values_[1], "...");
  EXPECT_STREQ(values_[2], "...");
}

int ToSecondWindowBeforeHook(GetList* list) {
  if (list->current == list->first) list->current = list->last;
  return 0;
}

// The hook picks a field in another window after the loop has already chosen one, so the window
// has to follow the hook's choice and not the loop's.
TEST_F(EntryTest, FieldChosenByTheBeforeHookIsEditedInItsOwnWindow) {
  const screen::WindowId one = screen::OpenSimpleWindow(0, 0, 5, 30, "One");
  const screen::WindowId two = screen::OpenSimpleWindow(10, 0, 15, 30, "Two");
  char a[] = "...";
  char amount[] = "     ";
  GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atgetIn(list, one, 0, 0, a, nullptr, nullptr, nullptr, nullptr, -1, -1), 0);
  ASSERT_EQ(atgetIn(list, two, 1, 0, amount, "##.##", nullptr, nullptr, nullptr, -1, -1), 0);
  // Makes the other window current, so an edit that failed to switch windows would show up in it.
  screen::SelectWindow(one);
  SetBeforeFieldHook(ToSecondWindowBeforeHook);
  screen::WindowId during = 0;
  Probe() = [&] { during = screen::CurrentWindow(); };
  // The point ends the whole part, so 3 moves next to it and 5 becomes the first decimal: " 3.50".
  test::Keys("3.<F10>5<Enter>");
  EXPECT_EQ(RunGetList(list), 13);
  EXPECT_EQ(during, two);
  EXPECT_STREQ(amount, " 3.50");
  EXPECT_STREQ(a, "...");
  // The decimal places were typed in the second window, not over the first.
  EXPECT_EQ(Cells(12, 1, 5), " 3.50");
  // Row 1 of window One is screen row 2, the place where the digits would appear if that window
  // had stayed current.
  EXPECT_EQ(Cells(2, 1, 6), "      ");
  DeleteGetList(list);
}

TEST_F(EntryTest, MessageAndHelpTopicWhileTheFieldIsCurrent) {
  const screen::WindowId status =
      screen::OpenWindow(24, 0, 24, 79, nullptr, screen::WIN_VISIBLE, 0, 0);
  screen::SetMessageWindow(status);
  screen::SetMessagePosition(0, 2);
  const screen::WindowId main = screen::OpenSimpleWindow(2, 0, 20, 79, "Main");
  screen::SetHelpTopic("general help");
  char name[] = "     ";
  GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atgetIn(list, main, 0, 0, name, nullptr, nullptr, "Type your name", "names", -1, -1),
            0);
  std::string topic, message;
  // Both are read in the middle of the edit, because leaving the field clears the message and
  // brings back the general topic.
  Probe() = [&] {
    topic = screen::HelpTopic();
    // The status window has no border, so message position (0, 2) is screen cell (24, 2); the text
    // is 14 characters long.
    message = Cells(24, 2, 14);
  };
  test::Keys("Al<F10><Enter>");
  EXPECT_EQ(RunGetList(list), 13);
  EXPECT_EQ(topic, "names");
  EXPECT_EQ(message, "Type your name");
  EXPECT_STREQ(screen::HelpTopic(), "general help");
  EXPECT_EQ(Cells(24, 2, 14), std::string(14, ' '));
  EXPECT_STREQ(name, "Al   ");
  DeleteGetList(list);
}

int gHookCalls = 0;
// A valid hook accepts with 0. Any other value here refuses the text and gives the position,
// counted from 1, where the cursor goes.
int RefuseTwice(char* text, GetList*) {
  return ++gHookCalls <= 2 ? 2 : 0;
}
int AlwaysRefuse(char*, GetList*) {
  return 1;
}

TEST_F(EntryTest, ValidHookKeepsTheUserInTheFieldAtItsPosition) {
  gHookCalls = 0;
  char value[] = "abcd";
  // Position 2 is the hint: the next character lands on index 1.
  EXPECT_EQ(RunOne(value, nullptr, "<Enter>X<Enter>Y<Enter>", TextValue, RefuseTwice), 13);
  EXPECT_STREQ(value, "aYcd");
  EXPECT_EQ(gHookCalls, 3);
  char stuck[] = "ab";
  // Enter and Down are both held back by the hook, but Ctrl-Enter gets out although the hook would
  // still refuse, and the value is stored.
  EXPECT_EQ(RunOne(stuck, nullptr, "<Enter><Down>x<C-Enter>", TextValue, AlwaysRefuse), 10);
  EXPECT_STREQ(stuck, "xb");
}

TEST_F(EntryTest, ReadValueCopiesBackEvenAfterEsc) {
  // ReadValue takes no position; it edits at the cursor.
  screen::SetCursor(3, 5);
  char text[] = "     ";
  test::Keys("ab<Esc>");
  EXPECT_EQ(ReadValue(text, nullptr), 27);
  // Unlike a list run, which leaves the variable alone on Esc, the typed text is copied back.
  EXPECT_STREQ(text, "ab   ");
  EXPECT_EQ(Cells(3, 5, 5), "ab   ");
  char date[] = "        ";
  test::Keys("1225<Enter>");
  EXPECT_EQ(ReadValue(date, "99/99/99"), 13);
  // The digits fill the 9 positions and pass over the slashes; the two positions not reached stay
  // blank.
  EXPECT_STREQ(date, "12/25/  ");
}

TEST_F(EntryTest, RunCurrentGetListClearsTheListAndKeepsItCurrent) {
  char a[] = "..", b[] = "..";
  ASSERT_EQ(atgetSimple(0, 0, a, nullptr), 0);
  ASSERT_EQ(atgetSimple(1, 0, b, nullptr), 0);
  GetList* list = CurrentGetList();
  test::Keys("x<Enter>y<Enter>");
  EXPECT_EQ(RunCurrentGetList(), 13);
  EXPECT_STREQ(a, "x.");
  EXPECT_STREQ(b, "y.");
  EXPECT_EQ(CurrentGetList(), list);
  // The fields are gone but the list itself stays current, so the same pointer can still be used.
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(list->runCount, 1);
}

TEST_F(EntryTest, BadFieldTagEndsTheRun) {
  char a[] = "..";
  GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atgetIn(list, -1, 0, 0, a, nullptr, nullptr, nullptr, nullptr, -1, -1), 0);
  list->first->tag = 0;
  EXPECT_EQ(RunGetList(list), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrBadField);
  EXPECT_EQ(EditText(list, list->first, -1), 0);
  EXPECT_EQ(screen::ErrorCode(), kErrBadField);
  list->first->tag = kGetFieldTag;
  DeleteGetList(list);
}

}  // namespace
}  // namespace entrytest

namespace entrytest {
namespace {

// The count goes up only when the first field is current, because the left side of the condition
// is tested first. A later return to that field would not be skipped.
int SkipOnceHook(entry::GetList* list) {
  if (list->current == list->first && gLog.before++ == 0) {
    list->current = list->first->next;
    return 1;
  }
  return 0;
}

TEST_F(EntryTest, SkippedFieldLeavesNoMessageOrTopicBehind) {
  const screen::WindowId status =
      screen::OpenWindow(24, 0, 24, 79, nullptr, screen::WIN_VISIBLE, 0, 0);
  screen::SetMessageWindow(status);
  const screen::WindowId main = screen::OpenSimpleWindow(2, 0, 20, 79, "Main");
  screen::SetHelpTopic("general help");
  char a[] = "..", b[] = "..";
  entry::GetList* list = entry::CreateGetList(nullptr);
  ASSERT_EQ(entry::atgetIn(list, main, 0, 0, a, nullptr, nullptr, "Skipped", "skipped", -1, -1), 0);
  ASSERT_EQ(entry::atgetIn(list, main, 1, 0, b, nullptr, nullptr, nullptr, nullptr, -1, -1), 0);
  gLog = {};
  entry::SetBeforeFieldHook(SkipOnceHook);
  std::string topic, message;
  Probe() = [&] {
    topic = screen::HelpTopic();
    message = Cells(24, 0, 7);
  };
  // The probe runs while b is being edited. That field has no message or topic of its own, so
  // whatever shows then would be left over from a; seven cells cover the word Skipped.
  test::Keys("<F10><C-Enter>");
  EXPECT_EQ(entry::RunGetList(list), 10);
  EXPECT_EQ(topic, "general help");
  EXPECT_EQ(message, std::string(7, ' '));
  entry::DeleteGetList(list);
}

TEST_F(EntryTest, ShowNumberFormatsWithoutAField) {
  int16_t whole = 1234;
  double real = 3.14159;
  EXPECT_EQ(entry::ShowNumber(0, 0, &whole, "$###,###", entry::IntValue), 0);
  // The dollar sign moves up against the first digit, so the eight-character picture leaves two
  // blanks in front.
  EXPECT_EQ(Cells(0, 0, 8), "  $1,234");
  EXPECT_EQ(test::CellAttr(0, 2), 0x07);
  EXPECT_EQ(entry::ShowNumber(1, 5, &real, "###.##", entry::RealValue, 0x1F), 0);
  EXPECT_EQ(Cells(1, 5, 6), "  3.14");
  EXPECT_EQ(test::CellAttr(1, 5), 0x1F);
  EXPECT_EQ(entry::ShowNumber(2, 0, &real, nullptr, entry::RealValue), 0);
  // Without a picture the number is set to the right in 20 cells and its decimals are not shown.
  EXPECT_EQ(Cells(2, 0, 20), std::string(19, ' ') + "3");
  // With neither a picture nor a type flag there is no way to tell what the pointer refers to, so
  // the call fails.
  EXPECT_EQ(entry::ShowNumber(3, 0, &real, nullptr, 0), -1);
}

}  // namespace
}  // namespace entrytest
