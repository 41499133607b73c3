// The data-entry screen: layout, the after-field hook's navigation, letter
// groups, conditions and the mode line.
#include <gtest/gtest.h>

#include "app/shell_state.h"
#include "screen/window_output.h"
#include "shell_fixture.h"

namespace {

using apptest::ShellScreen;

class Navigation : public ShellScreen {
 public:
  // The field that becomes current when `key` ends the edit of `from`.
  std::string Move(const char* from, screen::KeyCode key) {
    list_->current = Field(from);
    list_->lastKey = key;
    EXPECT_EQ(app::DataEntryKeys(list_), 1);
    return NameOf(list_->current);
  }
};

struct MoveCase {
  const char* from;
  screen::KeyCode key;
  const char* to;
};

void RunCases(Navigation& t, std::initializer_list<MoveCase> cases) {
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " key " + std::to_string(c.key));
    EXPECT_EQ(t.Move(c.from, c.key), c.to);
  }
}

// groups.pro: A1 A2 B1 B2 C1, where B1 is active only while A1 has data.
TEST_F(Navigation, KeyTableWithEveryPromptActive) {
  Layout("groups.pro");
  Answer("A1", "x");
  RunCases(*this, {
                      {"A1", 0, "A2"},  // no key: as Enter
                      {"A1", screen::kKeyEnter, "A2"},
                      {"C1", screen::kKeyEnter, "A1"},  // past the last: the first
                      {"C1", screen::kKeyDown, "C1"},
                      {"C1", screen::kKeyTab, "C1"},
                      {"A2", screen::kKeyDown, "B1"},
                      {"A1", screen::kKeyUp, "A1"},
                      {"B2", screen::kKeyUp, "B1"},
                      {"B2", screen::kKeyShiftTab, "B1"},
                      {"B2", screen::kKeyEsc, "B2"},
                      {"B2", screen::kKeyCtrlEnter, "B2"},
                      {"C1", screen::kKeyCtrlPgUp, "A1"},
                      {"A1", screen::kKeyCtrlPgDn, "C1"},
                      {"A2", screen::kKeyPgDn, "B1"},
                      {"C1", screen::kKeyPgDn, "C1"},
                      {"C1", screen::kKeyPgUp, "B1"},
                      {"B2", screen::kKeyPgUp, "A1"},
                      {"A1", screen::kKeyPgUp, "A1"},
                      {"B2", screen::kKeyHome, "B1"},
                      {"B1", screen::kKeyEnd, "B2"},
                      {"A1", screen::kKeyEnd, "A2"},
                  });
}

TEST_F(Navigation, InactivePromptsAreSkipped) {
  Layout("groups.pro");  // A1 empty: B1 inactive
  RunCases(*this, {
                      {"A2", screen::kKeyDown, "B2"},
                      {"A2", screen::kKeyEnter, "B2"},
                      {"B2", screen::kKeyUp, "A2"},
                      {"A2", screen::kKeyPgDn, "B2"},
                      // The search runs backwards from B1, the first of the group.
                      {"C1", screen::kKeyPgUp, "A2"},
                      {"B2", screen::kKeyHome, "B2"},
                  });
}

// conditions.pro: A1 needs its own answer; B2 needs B1 to start with Y.
TEST_F(Navigation, EnterOnTheLastActivePromptGoesToTheFirstEvenWhenInactive) {
  Layout("conditions.pro");
  RunCases(*this, {
                      {"B1", screen::kKeyEnter, "A1"},
                      {"B1", screen::kKeyDown, "B1"},
                      {"B1", screen::kKeyUp, "B1"},
                      {"B1", screen::kKeyCtrlPgDn, "B1"},
                  });
  Answer("B1", "yes");
  RunCases(*this, {
                      {"B1", screen::kKeyDown, "B2"},
                      {"B1", screen::kKeyUp, "B1"},
                      {"A1", screen::kKeyCtrlPgUp, "A1"},
                  });
}

TEST_F(Navigation, UnknownKeysBeepAndStay) {
  Layout("groups.pro");
  int beeps = platform::BeepCount();
  EXPECT_EQ(Move("A2", screen::kKeyF3), "A2");
  EXPECT_EQ(Move("A2", 'q'), "A2");
  EXPECT_EQ(platform::BeepCount(), beeps + 2);
}

TEST_F(ShellScreen, LayoutPutsLabelsAndFieldsOnTheirRows) {
  Layout("groups.pro");
  // Main window interior: screen row 1 on, column 1 on; fields at column 16.
  EXPECT_EQ(apptest::Cells(1, 1, 22), "First                 ");
  const screen::WindowRecord* main = screen::Window(session::gSession.mainWindow);
  EXPECT_EQ(test::CellAttr(1, 1), main->textAttr);
  EXPECT_EQ(test::CellAttr(2, 17), main->fieldAttr);
  EXPECT_NE(test::RowText(0).find(session::kBanner), std::string::npos);
  EXPECT_EQ(apptest::Cells(3, 1, 16), "Gated by A1     ");
  // Status window: title, prompt-file line and form-file line.
  EXPECT_NE(test::RowText(19).find("Status Window"), std::string::npos);
  EXPECT_EQ(apptest::Cells(20, 1, 13), "Prompt File: ");
  EXPECT_NE(apptest::Cells(20, 1, 78).find("groups.pro  Letter groups"), std::string::npos);
  EXPECT_EQ(apptest::Cells(21, 1, 11), "Form File: ");
}

TEST_F(ShellScreen, FixedWindowsTakeSlotsAndSchemesOneToThree) {
  Layout("groups.pro");
  EXPECT_EQ(session::gSession.statusWindow, 1);
  EXPECT_EQ(session::gSession.modeWindow, 2);
  EXPECT_EQ(session::gSession.mainWindow, 3);
  for (screen::WindowId id = 1; id <= 3; ++id)
    EXPECT_EQ(screen::Window(id)->textAttr, screen::ActiveScheme(id).text) << id;
  EXPECT_EQ(screen::MessageWindow(), session::gSession.statusWindow);
  EXPECT_EQ(screen::CurrentWindow(), session::gSession.mainWindow);
  // The main window's buffer has a row per prompt, at least its interior.
  EXPECT_EQ(screen::Window(session::gSession.mainWindow)->rows, 17);
}

TEST_F(ShellScreen, AnswersTypedInTheRunAreShown) {
  Layout("groups.pro");
  test::Keys("abc<Enter>de<Down><Up>");
  try {
    entry::RunGetList(list_);
    ADD_FAILURE() << "the run never ends by itself";
  } catch (const platform::ExitRequest& exit) {
    EXPECT_EQ(exit.status, 3);  // keys used up
  }
  EXPECT_EQ(apptest::Cells(1, 17, 5), "abc  ");
  EXPECT_EQ(apptest::Cells(2, 17, 5), "de   ");
  // Back on A2 after Down (B1 inactive, so B2) and Up.
  EXPECT_EQ(test::RowTrimmed(24), "Field A2:      Data Entry mode");
  // The status window's message line, row 2 from column 3, is empty for A2.
  EXPECT_EQ(apptest::Cells(22, 1, 78), std::string(78, ' '));
}

TEST_F(ShellScreen, TheCurrentPromptsMessageIsOnTheStatusLine) {
  Layout("groups.pro");
  test::Keys("");
  try {
    entry::RunGetList(list_);
  } catch (const platform::ExitRequest&) {
  }
  EXPECT_EQ(apptest::Cells(22, 1, 32), "   Message for the first prompt ");
}

TEST_F(ShellScreen, ModeLineReplacesALongerFieldName) {
  Layout("mode.pro");  // A10, then A9
  list_->current = Field("A10");
  app::ShowFieldStatus(list_);
  EXPECT_EQ(test::RowTrimmed(24), "Field A10:     Data Entry mode");
  list_->current = Field("A9");
  app::ShowFieldStatus(list_);
  EXPECT_EQ(test::RowTrimmed(24), "Field A9:      Data Entry mode");
  app::ShowMenuStatus();
  EXPECT_EQ(app::gShell.menuMode, 1);
  EXPECT_EQ(test::RowTrimmed(24),
            "Menu:          Make a selection from the menu at the top of the screen");
  EXPECT_EQ(app::ShowFieldStatus(list_), 0);
  EXPECT_EQ(app::gShell.menuMode, 0);
  EXPECT_EQ(test::RowTrimmed(24), "Field A9:      Data Entry mode");
}

TEST_F(ShellScreen, FileLinesFitTheirRowAndReplaceIt) {
  Layout("groups.pro");
  std::string longName = "/" + std::string(90, 'd') + "/TAX.frm";
  session::WriteFileLine(1, "Form File: ", longName, "Tax form");
  std::string row = apptest::Cells(21, 1, 78);
  EXPECT_EQ(row.substr(0, 14), "Form File: ...");
  EXPECT_NE(row.find("/TAX.frm  Tax form"), std::string::npos) << row;
  EXPECT_EQ(test::CellChar(21, 79), 0xBA);  // the border is left alone
  session::WriteFileLine(1, "Form File ", "W2.frm", "W2");
  EXPECT_EQ(apptest::Cells(21, 1, 78), "Form File W2.frm  W2" + std::string(58, ' '));
}

}  // namespace
