// The Goto command: the field asked for, letters alone, inactive prompts and
// the names it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/goto_command.h"
#include "shell_fixture.h"

namespace {

using apptest::ShellScreen;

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
  EXPECT_EQ(Run("B<Enter>"), app::kCommandDone);
  EXPECT_EQ(NameOf(list_->current), "B1");
  EXPECT_EQ(screen::CurrentWindow(), session::gSession.mainWindow);
}

TEST_F(Goto, AnInactivePromptGoesToTheNextActiveOne) {
  Answer("A1", "x");  // B1 inactive now
  EXPECT_EQ(Run("b1<Enter>"), app::kCommandDone);
  EXPECT_EQ(NameOf(list_->current), "B12");
}

// The first dialog line at each key read.
std::vector<std::string> gDialogLines;
screen::KeyCode RecordQuestion(screen::KeyCode key) {
  gDialogLines.push_back(apptest::Cells(1, 1, 78));
  return key;
}

TEST_F(Goto, EscAndAnEmptyAnswerCancel) {
  gDialogLines.clear();
  screen::SetKeyFilter(RecordQuestion);
  EXPECT_EQ(Run("b1<Esc>"), app::kCommandCancelled);
  screen::SetKeyFilter(nullptr);
  ASSERT_FALSE(gDialogLines.empty());
  EXPECT_EQ(gDialogLines.back(), " Enter field to go to B1 " + std::string(53, ' '));
  EXPECT_EQ(Run("<Enter>"), app::kCommandCancelled);
  EXPECT_EQ(NameOf(list_->current), "A1");
}

TEST_F(Goto, InvalidNamesAreReportedAndAskedAgain) {
  for (const char* answer : {"A0", "A99", "C1", "12"}) {
    SCOPED_TRACE(answer);
    int beeps = platform::BeepCount();
    // Answer, the notice's key, then cancel the question asked again.
    EXPECT_EQ(Run((std::string(answer) + "<Enter> <Esc>").c_str()), app::kCommandCancelled);
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
    EXPECT_EQ(NameOf(list_->current), "A1");
  }
  gDialogLines.clear();
  screen::SetKeyFilter(RecordQuestion);
  Run("a99<Enter> <Esc>");
  screen::SetKeyFilter(nullptr);
  // The keys: a, 9, 9, Enter, the notice's blank, Esc.
  ASSERT_EQ(gDialogLines.size(), 6u);
  EXPECT_EQ(gDialogLines[4].substr(0, 22), " Invalid field number ");
}

}  // namespace
