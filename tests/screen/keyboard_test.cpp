// The key reader: pushed keys before typed ones, the queue limit, extended
// keys, the key filter, the idle hook, the help and move hot keys with their
// guards, and the beep.
#include "screen_fixture.h"
#include "support/cases.h"

namespace screentest {
namespace {

using namespace screen;

// Pushed keys come back in the order they were pushed, ahead of typed keys that were already
// waiting. LastKeyExtended describes the key GetKey returned last, so it has to be read before the
// next GetKey.
TEST_F(ScreenTest, PushedKeysComeBeforeTypedOnes) {
  test::Keys("a<Down>");
  EXPECT_EQ(PushKey(kKeyEnter), 0);
  EXPECT_EQ(PushKey(kKeyUp), 0);
  EXPECT_EQ(GetKey(), kKeyEnter);
  EXPECT_EQ(LastKeyExtended(), 0);
  EXPECT_EQ(GetKey(), kKeyUp);
  EXPECT_EQ(LastKeyExtended(), 1);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(LastKeyExtended(), 0);
  EXPECT_EQ(GetKey(), kKeyDown);
  EXPECT_EQ(LastKeyExtended(), 1);
}

TEST_F(ScreenTest, TheQueueHoldsNinetyNineKeys) {
  // The digits repeat every ten keys, so a lost or swapped key shows up as a wrong digit on the
  // way out.
  for (int i = 0; i < 99; ++i) ASSERT_EQ(PushKey(static_cast<KeyCode>('0' + i % 10)), 0);
  // The hundredth key is refused with -1 and not stored: the reads below find 'y' right behind the
  // 98 digits left, with no 'x' between.
  EXPECT_EQ(PushKey('x'), -1);
  EXPECT_EQ(GetKey(), '0');
  // Reading one key freed one place, so a push succeeds again.
  EXPECT_EQ(PushKey('y'), 0);
  for (int i = 1; i < 99; ++i) ASSERT_EQ(GetKey(), '0' + i % 10);
  EXPECT_EQ(GetKey(), 'y');
}

TEST_F(ScreenTest, PushedValuesKeepTheirKeyBits) {
  struct Case {
    KeyCode pushed, returned;
    int extended;
  };
  // Nine bits of a pushed value survive, and bit 0x100 is the extended mark. 0x241 loses 0x200 and
  // leaves 0x41, which is 65 and not extended; 0x3FF leaves 0x1FF, which is 511 and extended.
  const Case cases[] = {
      {0x1FF, 511, 1}, {0x241, 65, 0}, {0x3FF, 511, 1}, {65, 65, 0}, {kKeyF1, kKeyF1, 1}};
  test::ForEachCase(cases, &Case::pushed, [&](const Case& c) {
    PushKey(c.pushed);
    EXPECT_EQ(GetKey(), c.returned) << c.pushed;
    EXPECT_EQ(LastKeyExtended(), c.extended) << c.pushed;
  });
}

TEST_F(ScreenTest, KeyReadyDoesNotConsume) {
  EXPECT_EQ(KeyReady(), 0);
  PushKey('p');
  EXPECT_EQ(KeyReady(), 1);
  EXPECT_EQ(GetKey(), 'p');
  test::Keys("k");
  EXPECT_EQ(KeyReady(), 1);
  EXPECT_EQ(KeyReady(), 1);
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_EQ(KeyReady(), 0);
}

// A filter returns the key to deliver, or 0 to discard it.
KeyCode DropXTurnAIntoB(KeyCode key) {
  if (key == 'x') return 0;
  if (key == 'a') return 'b';
  return key;
}

TEST_F(ScreenTest, KeyFilterDiscardsAndReplaces) {
  EXPECT_EQ(SetKeyFilter(DropXTurnAIntoB), nullptr);
  // The first GetKey runs through both discarded x keys and returns the replaced 'a', so a
  // discarded key does not end the read.
  test::Keys("xxac");
  EXPECT_EQ(GetKey(), 'b');
  EXPECT_EQ(GetKey(), 'c');
  // Setting a filter hands back the one it replaces; nullptr leaves none installed.
  EXPECT_EQ(SetKeyFilter(nullptr), DropXTurnAIntoB);
}

int idleCalls = 0;
// The hook takes no arguments, so its count lives in a variable that the test must reset first. It
// pushes on the first call alone.
void IdlePushesAKey() {
  if (++idleCalls == 1) PushKey('i');
}

TEST_F(ScreenTest, IdleHookRunsOnlyWhileNoKeyIsWaiting) {
  idleCalls = 0;
  EXPECT_EQ(SetIdleHook(IdlePushesAKey), nullptr);
  test::Keys("t");
  EXPECT_EQ(GetKey(), 't');
  EXPECT_EQ(idleCalls, 0);
  // Nothing is waiting now, so GetKey calls the hook and then returns the key pushed from inside
  // it.
  EXPECT_EQ(GetKey(), 'i');
  EXPECT_EQ(idleCalls, 1);
  SetIdleHook(nullptr);
}

int quietCalls = 0;
void QuietIdle() {
  ++quietCalls;
}

// Between calls of the hook the reader sleeps in the platform's wait, which
// on the headless PC with no keys left ends the run: one call, no spinning.
TEST_F(ScreenTest, IdleHookWaitsBetweenCalls) {
  quietCalls = 0;
  SetIdleHook(QuietIdle);
  try {
    GetKey();
    FAIL() << "returned";
  } catch (const platform::ExitRequest& e) {
    // The end of the run arrives as an exception carrying status 3, so GetKey does not return
    // here.
    EXPECT_EQ(e.status, 3);
  }
  EXPECT_EQ(quietCalls, 1);
  SetIdleHook(nullptr);
}

TEST_F(ScreenTest, ReadingWithNothingLeftEndsTheHeadlessRun) {
  try {
    GetKey();
    FAIL() << "returned";
  } catch (const platform::ExitRequest& e) {
    EXPECT_EQ(e.status, 3);
  }
}

// A help hook that opens a window, reads a key inside (where F1 is an
// ordinary key) and closes the window again.
int helpCalls = 0;
KeyCode keyInsideHelp = 0;
// The GetKey in here runs inside the outer GetKey that met the help key.
void HelpHook() {
  ++helpCalls;
  WindowId w = OpenSimpleWindow(5, 5, 10, 40, "Help");
  WindowWriteText(w, 0, 0, "help text");
  keyInsideHelp = GetKey();
  CloseWindow(w);
}

TEST_F(ScreenTest, HelpKeyRunsTheHookOnceAndIsConsumed) {
  helpCalls = 0;
  keyInsideHelp = 0;
  WindowId main = OpenSimpleWindow(0, 0, 20, 79, "Main");
  SetCursor(2, 3);
  SetHelpHook(HelpHook);
  SetHelpTopic("general help");
  auto before = VideoBytes();
  // The first F1 opens help, the second is read by the hook's own GetKey, and 'z' goes to the
  // outer call.
  test::Keys("<F1><F1>z");
  EXPECT_EQ(GetKey(), 'z');
  EXPECT_EQ(helpCalls, 1);
  EXPECT_EQ(keyInsideHelp, kKeyF1) << "F1 inside the hook reaches its own key loop";
  EXPECT_EQ(CurrentWindow(), main);
  EXPECT_EQ(ScreenCursorRow(), 2);
  EXPECT_EQ(ScreenCursorCol(), 3);
  EXPECT_EQ(HardwareCursor(), std::make_pair(3, 4));
  // Closing the help window must put back every byte it covered.
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
}

// Help opens and closes a window of its own; afterwards the cursor stands
// exactly where it stood before the help key, however it was put there.
TEST_F(ScreenTest, HelpPutsTheCursorBackWhereItStood) {
  struct Case {
    const char* name;
    void (*place)();
  };
  const Case cases[] = {
      {"field cursor put by SetWindowCursor",
       [] {
         WindowId main = OpenSimpleWindow(0, 0, 18, 79, "Main");
         SetCursor(14, 16);  // the screen cursor lags behind the window's cursor
         SetWindowCursor(main, 0, 16);
       }},
      {"view scrolled sideways",
       [] {
         WindowId main = OpenWindow(2, 0, 8, 9, "Narrow", 0x000E, 0, 78);
         SetWindowCursor(main, 3, 40);
       }},
      {"dialog over the main window",
       [] {
         OpenSimpleWindow(0, 0, 18, 79, "Main");
         SetCursor(0, 16);
         WindowId dialog = OpenSimpleWindow(0, 0, 3, 79, "Dialog");
         WindowWriteText(dialog, 0, 1, "Goto which field? ");
       }},
      {"window without a cursor",
       [] {
         WindowId list = OpenWindow(4, 0, 23, 79, "List", 0x0006, 0, 0);
         SetWindowCursor(list, 1, 0);
       }},
      {"no window open", [] { SetCursor(7, 9); }},
  };
  test::ForEachCase(cases, &Case::name, [&](const Case& c) {
    // Each case leaves its windows, hook and topic behind, so the screen starts afresh before the
    // next one.
    ResetScreenState();
    InitScreen(0);
    c.place();
    // The state is taken after the case has placed its cursor and before help opens, to compare
    // with afterwards.
    const WindowId current = CurrentWindow();
    const int openCount = OpenWindowCount();
    const auto cursor = HardwareCursor();
    SetHelpHook(HelpHook);
    SetHelpTopic("general help");
    // Esc is the key the hook waits for before closing its window; 'z' ends the outer read.
    test::Keys("<F1><Esc>z");
    EXPECT_EQ(GetKey(), 'z') << c.name;
    EXPECT_EQ(HardwareCursor(), cursor) << c.name;
    EXPECT_EQ(CurrentWindow(), current) << c.name;
    EXPECT_EQ(OpenWindowCount(), openCount) << c.name;
  });
}

TEST_F(ScreenTest, HelpKeyIsAnOrdinaryKeyWithoutTopicOrHook) {
  helpCalls = 0;
  test::Keys("<F1><F1><F1><F5>wz");
  EXPECT_EQ(GetKey(), kKeyF1) << "no topic, no hook";
  SetHelpHook(HelpHook);
  EXPECT_EQ(GetKey(), kKeyF1) << "hook but no topic";
  // Setters return the previous value, nullptr here because no topic was set.
  EXPECT_EQ(SetHelpTopic("general help"), nullptr);
  EXPECT_EQ(SetHelpHook(nullptr), HelpHook);
  EXPECT_EQ(GetKey(), kKeyF1) << "topic but no hook";
  // Another help key can be chosen.
  SetHelpHook(HelpHook);
  // The help key moves from F1 to F5, and the setter returns the old one.
  EXPECT_EQ(SetHelpKey(kKeyF1 + 4), KeyHelp);
  // This single call meets F5, runs the hook, which takes 'w', and then returns 'z'.
  EXPECT_EQ(GetKey(), 'z');
  EXPECT_EQ(keyInsideHelp, 'w') << "F5 opened help, whose loop read the next key";
  EXPECT_EQ(helpCalls, 1);
  EXPECT_EQ(HelpTopic(), std::string("general help"));
}

TEST_F(ScreenTest, MoveKeyWithNoWindowOpenIsReturned) {
  test::Keys("<F2>");
  EXPECT_EQ(GetKey(), kKeyF2);
}

// With a window open the move key is swallowed even when that window cannot move, so the caller
// sees just the letter after it.
TEST_F(ScreenTest, MoveKeyOnAFixedOrHiddenWindowIsConsumed) {
  OpenWindow(2, 2, 8, 30, "Fixed", 0x1006, 0, 0);
  auto before = VideoBytes();
  test::Keys("<F2>a");
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
  // The screen bytes were saved before this window opened, so the last check also shows that
  // opening it hidden draws nothing.
  OpenWindow(2, 2, 8, 30, "Hidden", 0x000A, 0, 0);
  test::Keys("<F2>b");
  EXPECT_EQ(GetKey(), 'b');
  EXPECT_TRUE(Changed(before, VideoBytes()).empty());
}

TEST_F(ScreenTest, BeepSoundsOnce) {
  // The count is compared with its earlier value, as it need not start at zero.
  int before = platform::BeepCount();
  Beep();
  EXPECT_EQ(platform::BeepCount(), before + 1);
}

}  // namespace
}  // namespace screentest
