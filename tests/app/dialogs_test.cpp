// The dialogs and the Goto command.
#include <gtest/gtest.h>

#include <cstring>

#include "app/goto_command.h"
#include "shell_fixture.h"

namespace {

using apptest::ShellScreen;

// Drives the dialog questions, notices and the Goto command with scripted keys, then checks
// results, screen rows, cursor and beeps. Each test loads its keys with test::Keys before the
// call, because the call reads them itself. When a script runs out, the next wait for a key throws
// platform::ExitRequest, which lets a test look at a dialog that is still open. Dialogs opens a
// dialog window for each test, while tests about a missing, failed or closing window start from
// ShellScreen.
class Dialogs : public ShellScreen {
 protected:
  void SetUp() override {
    ShellScreen::SetUp();
    ASSERT_GT(app::OpenDialog(), 0);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Each question uses up its keys, so the script is loaded again before the second one.
    test::Keys(c.keys);
    EXPECT_EQ(app::AskDefaultNo("Okay to delete TAX.1? "), c.defaultNo);
    test::Keys(c.keys);
    EXPECT_EQ(app::AskDefaultYes("Save first?   "), c.defaultYes);
  }
}

TEST_F(Dialogs, YesNoTextWithoutTrailingBlanksAndTheCursorOnTheDefault) {
  test::Keys("");
  // With no key to read, the question throws while its text and cursor are still on the screen.
  try {
    app::AskDefaultNo("Exit to DOS? ");
  } catch (const platform::ExitRequest&) {
  }
  // Dialog window: screen rows 1-2 from column 1; text from its column 1.
  EXPECT_EQ(test::RowTrimmed(1), "  Exit to DOS? (Y/N) N");
  int row = 0;
  int col = 0;
  platform::BiosGetCursor(row, col);
  EXPECT_EQ(row, 1);
  // The text starts at screen column 2; "Exit to DOS? " takes 13 cells and "(Y/N) " 6, so the
  // default letter is at 2 + 19 = 21.
  EXPECT_EQ(col, 21);
}

TEST_F(Dialogs, AnEmptyAnswerIsEsc) {
  // The mask has five places and a short answer is padded with blanks to that width, so the buffer
  // needs at least six bytes.
  char text[8];
  test::Keys("<Enter>");
  EXPECT_EQ(app::AskText("Name? ", text, "xxxxx"), app::kDialogEsc);
  test::Keys("ab<Enter>");
  EXPECT_EQ(app::AskText("Name? ", text, "xxxxx"), 13);
  EXPECT_STREQ(text, "ab   ");
  // Prefilled: the offered text is the answer when only Enter is pressed.
  test::Keys("<Enter>");
  EXPECT_EQ(app::AskTextPrefilled("Name? ", text, "xxxxx"), 13);
  EXPECT_STREQ(text, "ab   ");
  test::Keys("<Esc>");
  EXPECT_EQ(app::AskTextPrefilled("Name? ", text, "xxxxx"), app::kDialogEsc);
}

TEST_F(Dialogs, NoticeBeepsAndWaitsForAKey) {
  int beeps = platform::BeepCount();
  test::Keys("");
  try {
    app::ShowNotice("Something happened");
    ADD_FAILURE() << "the notice waits for a key";
  } catch (const platform::ExitRequest&) {
  }
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  EXPECT_EQ(test::RowTrimmed(1), "  Something happened");
  EXPECT_EQ(test::RowTrimmed(2), "  Press any key to continue");
}

TEST_F(Dialogs, ALongMessageKeepsItsStartAndEnd) {
  std::string name(100, 'd');
  std::string message = "The prompt File /" + name + "/TAX.pro does not exist";
  test::Keys("");
  try {
    app::ShowNotice(message.c_str());
  } catch (const platform::ExitRequest&) {
  }
  std::string row = test::RowTrimmed(1);
  EXPECT_EQ(row.substr(0, 18), "  The prompt File ");
  EXPECT_EQ(row.substr(row.size() - 23), "/TAX.pro does not exist");
  // The message has 17 + 100 + 23 = 140 characters. Two blank columns and 77 cells of text make
  // 79, so the middle of the message is cut.
  EXPECT_EQ(row.size(), 79u);
}

TEST_F(ShellScreen, WithoutADialogWindowQuestionsAreCancelled) {
  // Takes windows until none can be opened, so that OpenDialog has to fail.
  while (screen::OpenWindow(20, 0, 20, 10, nullptr, screen::WIN_VISIBLE, 0, 0) > 0) {
  }
  ASSERT_EQ(app::OpenDialog(), -1);
  char text[8];
  // The y would be a yes to either question, so the false results below show that the keys were
  // not read.
  test::Keys("yab<Enter>");
  EXPECT_EQ(app::AskText("Name? ", text, "xxxxx"), app::kDialogEsc);
  // Without a window even the question that defaults to yes gives false, unlike Esc in an open
  // dialog, which gives true.
  EXPECT_FALSE(app::AskDefaultYes("Save? "));
  EXPECT_FALSE(app::AskDefaultNo("Delete? "));
  int beeps = platform::BeepCount();
  app::ShowNotice("Lost");
  EXPECT_EQ(platform::BeepCount(), beeps + 1);
  EXPECT_TRUE(platform::BiosKeyWaiting());  // no key was taken
  app::CloseDialog();
}

TEST_F(ShellScreen, AQuestionWithNoDialogOpenGetsItsOwn) {
  Layout("groups.pro");
  std::string before = test::RowText(1);
  // The question has to open a window for itself and close it after the y, leaving row 1 and the
  // current window as they were.
  test::Keys("<Snap>y");
  EXPECT_TRUE(app::AskDefaultNo("Sure? "));
  EXPECT_EQ(test::RowText(1), before);
  EXPECT_EQ(screen::CurrentWindow(), app::gShell.mainWindow);
}

TEST_F(ShellScreen, ClosingTheDialogRestoresTheScreen) {
  Layout("groups.pro");
  std::string before = test::RowText(1);
  ASSERT_GT(app::OpenDialog(), 0);
  test::Keys("x");
  app::AskDefaultNo("Really? ");
  app::CloseDialog();
  EXPECT_EQ(test::RowText(1), before);
  EXPECT_EQ(screen::CurrentWindow(), app::gShell.mainWindow);
}

// goto.pro: A1, B1 (active only while A1 is blank), B12, and the formula C1.
class Goto : public ShellScreen {
 protected:
  void SetUp() override {
    ShellScreen::SetUp();
    Layout("goto.pro");
    list_->current = Field("A1");
  }
  // Runs Goto on `keys`; returns its result.
  int Run(const char* keys) {
    test::Keys(keys);
    return app::GotoCommand();
  }
};

TEST_F(Goto, NamesAndLettersAlone) {
  EXPECT_EQ(Run("b12<Enter>"), app::kCommandDone);
  EXPECT_EQ(NameOf(list_->current), "B12");
  // A letter alone goes to the first prompt of that letter, here B1 and not B12.
  EXPECT_EQ(Run("B<Enter>"), app::kCommandDone);
  EXPECT_EQ(NameOf(list_->current), "B1");
  EXPECT_EQ(screen::CurrentWindow(), app::gShell.mainWindow);
}

TEST_F(Goto, AnInactivePromptGoesToTheNextActiveOne) {
  Answer("A1", "x");  // B1 inactive now
  EXPECT_EQ(Run("b1<Enter>"), app::kCommandDone);
  EXPECT_EQ(NameOf(list_->current), "B12");
}

std::string gQuestionShown;
screen::KeyCode RecordQuestion(screen::KeyCode key) {
  // Each key overwrites the text, so after the run it holds the row as it stood when the last key,
  // Esc, was read.
  gQuestionShown = apptest::Cells(1, 1, 78);
  return key;
}

TEST_F(Goto, EscAndAnEmptyAnswerCancel) {
  screen::SetKeyFilter(RecordQuestion);
  EXPECT_EQ(Run("b1<Esc>"), app::kCommandCancelled);
  // The filter is global and would go on recording in later runs if it were left set.
  screen::SetKeyFilter(nullptr);
  EXPECT_EQ(gQuestionShown, " Enter field to go to B1 " + std::string(53, ' '));
  EXPECT_EQ(Run("<Enter>"), app::kCommandCancelled);
  EXPECT_EQ(NameOf(list_->current), "A1");
}

TEST_F(Goto, InvalidNamesAreReportedAndAskedAgain) {
  // A0 and A99 name no prompt, C1 is a formula, and 12 has no letter.
  for (const char* answer : {"A0", "A99", "C1", "12"}) {
    SCOPED_TRACE(answer);
    int beeps = platform::BeepCount();
    // Answer, the notice's key, then cancel the question asked again.
    EXPECT_EQ(Run((std::string(answer) + "<Enter> <Esc>").c_str()), app::kCommandCancelled);
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
    EXPECT_EQ(NameOf(list_->current), "A1");
  }
  // The script ends at Enter, so the notice's own wait throws and its text can still be read from
  // the screen.
  test::Keys("a99<Enter>");
  try {
    app::GotoCommand();
  } catch (const platform::ExitRequest&) {
  }
  EXPECT_EQ(apptest::Cells(1, 1, 22), " Invalid field number ");
}

}  // namespace
