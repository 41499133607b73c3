// The dialog window: the yes/no questions, text questions and notices asked
// in it, and what it leaves on the screen.
#include "dialogs/dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "entry/edit_loop.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
#include "support/cases.h"
#include "support/headless.h"

namespace {

// A headless screen with one full-width window current, as the commands
// find it, and no dialog open.
class DialogScreen : public ::testing::Test {
 protected:
  // The entry, screen and dialog state outlives a test, so it is cleared before the screen is set
  // up and again in TearDown.
  void SetUp() override {
    test::StartHeadless();
    ResetAll();
    screen::InitScreen(0);
    main_ =
        screen::OpenWindow(0, 0, 18, 79, nullptr, screen::WIN_VISIBLE | screen::WIN_CURSOR, 0, 0);
    ASSERT_GT(main_, 0);
    // Puts text on screen row 1, which the dialog covers, so the tests that compare that row
    // before and after would notice if it were not put back.
    screen::WriteAt(1, 1, "underneath");
  }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    entry::ResetEntryState();
    screen::ResetScreenState();
    dialogs::ResetDialogs();
  }
  screen::WindowId main_ = 0;
};

// Tests on this fixture start with the dialog window already open; those that need it closed, or
// unable to open, use DialogScreen directly.
class Dialogs : public DialogScreen {
 protected:
  void SetUp() override {
    DialogScreen::SetUp();
    ASSERT_GT(dialogs::OpenDialog(), 0);
  }
};

TEST_F(Dialogs, YesNoQuestionsAndTheirDefaults) {
  struct Case {
    const char* keys;
    bool defaultNo;
    bool defaultYes;
  };
  const Case cases[] = {
      {"y", true, true},        {"Y", true, true},      {"n", false, false}, {"N", false, false},
      {"<Enter>", false, true}, {"<Esc>", false, true}, {"x", false, true},  {"<F1>", false, true},
  };
  test::ForEachCase(cases, &Case::keys, [&](const Case& c) {
    SCOPED_TRACE(c.keys);
    test::Keys(c.keys);
    EXPECT_EQ(dialogs::AskDefaultNo("Okay to delete TAX.1? "), c.defaultNo);
    test::Keys(c.keys);
    EXPECT_EQ(dialogs::AskDefaultYes("Save first?   "), c.defaultYes);
  });
}

TEST_F(Dialogs, YesNoTextWithoutTrailingBlanksAndTheCursorOnTheDefault) {
  // With no keys queued, waiting for one throws ExitRequest, which leaves the question on the
  // screen to be examined.
  test::Keys("");
  try {
    dialogs::AskDefaultNo("Exit to DOS? ");
  } catch (const platform::ExitRequest&) {
  }
  // Dialog window: screen rows 1-2 from column 1; text from its column 1.
  EXPECT_EQ(test::RowTrimmed(1), "  Exit to DOS? (Y/N) N");
  int row = 0;
  int col = 0;
  platform::BiosGetCursor(row, col);
  EXPECT_EQ(row, 1);
  // The text starts at screen column 2: 12 characters of question, a blank, "(Y/N)" and another
  // blank put the default N at column 21.
  EXPECT_EQ(col, 21);
}

TEST_F(Dialogs, AnEmptyAnswerIsEsc) {
  char text[8];
  test::Keys("<Enter>");
  EXPECT_EQ(dialogs::AskText("Name? ", text, "xxxxx"), dialogs::kDialogEsc);
  test::Keys("ab<Enter>");
  // 13 is the code of Enter. The answer comes back padded to the picture's width, so "ab" under
  // five x's fills five characters plus the terminator.
  EXPECT_EQ(dialogs::AskText("Name? ", text, "xxxxx"), 13);
  EXPECT_STREQ(text, "ab   ");
  // Prefilled: the offered text is the answer when only Enter is pressed.
  test::Keys("<Enter>");
  // The text offered here is the "ab   " left in the buffer by the question above, so the order of
  // these steps matters.
  EXPECT_EQ(dialogs::AskTextPrefilled("Name? ", text, "xxxxx"), 13);
  EXPECT_STREQ(text, "ab   ");
  test::Keys("<Esc>");
  EXPECT_EQ(dialogs::AskTextPrefilled("Name? ", text, "xxxxx"), dialogs::kDialogEsc);
}

TEST_F(Dialogs, NoticeBeepsAndWaitsForAKey) {
  int beeps = platform::BeepCount();
  test::Keys("");
  try {
    dialogs::ShowNotice("Something happened");
    ADD_FAILURE() << "the notice waits for a key";
  } catch (const platform::ExitRequest&) {
  }
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  EXPECT_EQ(test::RowTrimmed(1), "  Something happened");
  EXPECT_EQ(test::RowTrimmed(2), "  Press any key to continue");
}

// The message is 17 + 100 + 23 = 140 characters, but the row has room for 77 after its two leading
// blanks, so the cut has to fall inside the long name.
TEST_F(Dialogs, ALongMessageKeepsItsStartAndEnd) {
  std::string name(100, 'd');
  std::string message = "The prompt File /" + name + "/TAX.pro does not exist";
  test::Keys("");
  try {
    dialogs::ShowNotice(message.c_str());
  } catch (const platform::ExitRequest&) {
  }
  std::string row = test::RowTrimmed(1);
  EXPECT_EQ(row.substr(0, 18), "  The prompt File ");
  EXPECT_EQ(row.substr(row.size() - 23), "/TAX.pro does not exist");
  EXPECT_EQ(row.size(), 79u);
}

// A message as long as the dialog's line is shown whole; one character more
// and its middle gives way to "...".
TEST_F(Dialogs, AMessageThatFitsIsNotCut) {
  for (const size_t length : {77u, 78u}) {
    SCOPED_TRACE(length);
    std::string message = "Start";
    while (message.size() < length - 3) message += static_cast<char>('a' + message.size() % 26);
    message += "End";
    test::Keys("");
    try {
      dialogs::ShowNotice(message.c_str());
    } catch (const platform::ExitRequest&) {
    }
    const std::string row = test::RowTrimmed(1);
    if (length == 77) {
      EXPECT_EQ(row, "  " + message);
    } else {
      EXPECT_EQ(row, "  " + message.substr(0, 37) + "..." + message.substr(length - 37));
    }
  }
}

// A message of words is cut between words on both sides of the "...", so
// that no word is left cut in two (a printer command's "failed with status 1"
// stays whole or goes whole); a side without a word end near the cut is cut
// where the room ends.
TEST_F(Dialogs, ALongMessageIsCutBetweenWords) {
  const std::string printer =
      "printer command \"lp -d office-printer-on-the-second-floor\" failed with status 1: lp: "
      "The printer or class does not exist.";
  const std::string oneSide =
      "Unable to write " + std::string(60, 'x') + " because the disk is full";
  struct Case {
    std::string message;
    std::string shown;
  };
  const Case cases[] = {
      {"printer command \"lp\" failed with status 1: lp: Error - The printer or class does not "
       "exist.",
       "printer command \"lp\" failed with ... The printer or class does not exist."},
      {printer, "printer command \"lp -d ... The printer or class does not exist."},
      {oneSide, "Unable to write " + std::string(21, 'x') + "... because the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    test::Keys("");
    try {
      dialogs::ShowNotice(c.message.c_str());
    } catch (const platform::ExitRequest&) {
    }
    const std::string row = test::RowTrimmed(1);
    EXPECT_EQ(row, "  " + c.shown);
    EXPECT_LE(row.size(), 79u);
  }
}

TEST_F(DialogScreen, WithoutADialogWindowQuestionsAreCancelled) {
  // Uses up the windows until opening one fails, so that OpenDialog has none left to take.
  while (screen::OpenWindow(20, 0, 20, 10, nullptr, screen::WIN_VISIBLE, 0, 0) > 0) {
  }
  ASSERT_EQ(dialogs::OpenDialog(), -1);
  char text[8];
  test::Keys("yab<Enter>");
  EXPECT_EQ(dialogs::AskText("Name? ", text, "xxxxx"), dialogs::kDialogEsc);
  // A cancelled question answers no even where the default is yes, so a caller cannot take a
  // failed dialog for consent.
  EXPECT_FALSE(dialogs::AskDefaultYes("Save? "));
  EXPECT_FALSE(dialogs::AskDefaultNo("Delete? "));
  int beeps = platform::BeepCount();
  dialogs::ShowNotice("Lost");
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  EXPECT_TRUE(platform::BiosKeyWaiting());  // no key was taken
  dialogs::CloseDialog();
}

// The question opens a dialog for itself and closes it once answered, so row 1 and the current
// window end up as they were.
TEST_F(DialogScreen, AQuestionWithNoDialogOpenGetsItsOwn) {
  std::string before = test::RowText(1);
  test::Keys("<Snap>y");
  EXPECT_TRUE(dialogs::AskDefaultNo("Sure? "));
  EXPECT_EQ(test::RowText(1), before);
  EXPECT_EQ(screen::CurrentWindow(), main_);
}

TEST_F(DialogScreen, ClosingTheDialogRestoresTheScreen) {
  std::string before = test::RowText(1);
  ASSERT_GT(dialogs::OpenDialog(), 0);
  // Neither Y nor N, so the question ends on its default; only what CloseDialog restores matters
  // here.
  test::Keys("x");
  dialogs::AskDefaultNo("Really? ");
  dialogs::CloseDialog();
  EXPECT_EQ(test::RowText(1), before);
  EXPECT_EQ(screen::CurrentWindow(), main_);
}

}  // namespace
