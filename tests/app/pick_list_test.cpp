// The pick list: its window, moving with the arrow keys, and choosing by
// typing the start of a name.
#include "app/pick_list.h"
#include "app/response_commands.h"
#include "responses_screen_fixture.h"

namespace responses_test {
namespace {

// What the pick list showed when each key was read: the highlighted entry,
// the window cursor and the beeps so far.
struct PickState {
  int highlighted;
  int cursorRow;
  int cursorCol;
  int beeps;
  std::vector<std::string> screen;  // the character bytes of every row
};
std::vector<PickState> gStates;

std::vector<std::string> ScreenBytes() {
  std::vector<std::string> rows(platform::kScreenRows, std::string(platform::kScreenCols, ' '));
  for (int r = 0; r < platform::kScreenRows; ++r) {
    for (int c = 0; c < platform::kScreenCols; ++c) rows[r][c] = platform::ScreenChar(r, c);
  }
  return rows;
}

screen::KeyCode RecordPickState(screen::KeyCode key) {
  const screen::WindowRecord* w = screen::Window(screen::CurrentWindow());
  int highlighted = -1;
  for (int row = 0; row < w->rows; ++row) {
    if (w->buffer[row * w->cols].attr == w->editAttr) highlighted = row;
  }
  gStates.push_back(
      {highlighted, w->cursorRow, w->cursorCol, platform::BeepCount(), ScreenBytes()});
  return key;
}

class PickListTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    gStates.clear();
    screen::SetKeyFilter(RecordPickState);
  }
  void Index(const std::vector<std::string>& names) {
    for (const std::string& n : names) responses::AddIndexEntry(n.c_str(), ("title " + n).c_str());
  }
  int Pick(char* name) {
    return Run([name] { return app::PickResponseFile(name) == app::PickResult::Chosen ? 1 : 0; });
  }
};

TEST_F(PickListTest, EscChoosesNothing) {
  Index({"ADAMS", "BAKER"});
  test::Keys("<Esc>");
  char name[21] = "unchanged";
  EXPECT_EQ(Pick(name), 0);
  EXPECT_STREQ(name, "unchanged");
  ASSERT_EQ(gStates.size(), 1u);
  EXPECT_EQ(gStates[0].highlighted, 0);
  // The window is closed again; the keys saw it while it was up.
  EXPECT_EQ(screen::OpenWindowCount(), 0);
}

TEST_F(PickListTest, WindowLayout) {
  Index({"ADAMS"});
  test::Keys("<Enter>");
  char name[21] = {};
  EXPECT_EQ(Pick(name), 1);
  EXPECT_STREQ(name, "ADAMS");
  ASSERT_EQ(gStates.size(), 1u);
  EXPECT_NE(gStates[0].screen[4].find("Pick a response file from the following list"),
            std::string::npos);
  const std::string& row = gStates[0].screen[5];  // interior row 0, after the border
  EXPECT_EQ(row.substr(1, 5), "ADAMS");
  EXPECT_EQ(row.substr(22, 8), "03/07/88");
  EXPECT_EQ(row.substr(31, 5), "09:05");
  EXPECT_EQ(row.substr(37, 11), "title ADAMS");
}

TEST_F(PickListTest, TypingMovesToTheFirstMatchingName) {
  Index({"ADAMS", "BAKER", "BARNES"});
  test::Keys("BARXb<Enter>");
  char name[21] = {};
  EXPECT_EQ(Pick(name), 1);
  EXPECT_STREQ(name, "BARNES");
  ASSERT_EQ(gStates.size(), 6u);
  const int b0 = gStates[0].beeps;
  struct Expect {
    int highlighted, row, col, beeps;
  } expected[] = {
      {0, 0, 0, 0},  // before B
      {1, 1, 1, 0},  // B: BAKER, cursor after the B
      {1, 1, 2, 0},  // A: still BAKER
      {2, 2, 3, 0},  // R: BARNES
      {2, 2, 0, 1},  // X: no match, beep, prefix emptied
      {2, 2, 0, 2},  // b: case matters
  };
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(gStates[i].highlighted, expected[i].highlighted) << i;
    EXPECT_EQ(gStates[i].cursorRow, expected[i].row) << i;
    EXPECT_EQ(gStates[i].cursorCol, expected[i].col) << i;
    EXPECT_EQ(gStates[i].beeps - b0, expected[i].beeps) << i;
  }
}

TEST_F(PickListTest, ArrowsStopAtTheEndsWithABeep) {
  Index({"ADAMS", "BAKER", "BARNES"});
  test::Keys("<Up><Down><Tab><Down><S-Tab>B<Up><F1><Enter>");
  char name[21] = {};
  EXPECT_EQ(Pick(name), 1);
  EXPECT_STREQ(name, "ADAMS");
  ASSERT_EQ(gStates.size(), 9u);
  const int b0 = gStates[0].beeps;
  int highlighted[] = {0, 0, 1, 2, 2, 1, 1, 0, 0};
  int beeps[] = {0, 1, 1, 1, 2, 2, 2, 2, 3};  // Up at the top, Down at the bottom, F1
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(gStates[i].highlighted, highlighted[i]) << i;
    EXPECT_EQ(gStates[i].beeps - b0, beeps[i]) << i;
  }
  EXPECT_EQ(gStates[7].cursorCol, 0);  // a move empties the typed prefix
}

TEST_F(PickListTest, ALongListScrollsWithTheHighlight) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("R" + std::to_string(10 + i));
  Index(names);
  std::string keys;
  for (int i = 0; i < 19; ++i) keys += "<Down>";
  test::Keys((keys + "<Enter>").c_str());
  char name[21] = {};
  EXPECT_EQ(Pick(name), 1);
  EXPECT_STREQ(name, "R29");
  ASSERT_EQ(gStates.size(), 20u);
  EXPECT_EQ(gStates.back().highlighted, 19);
  // The 18 visible rows end with the last entry (interior rows are 5-22).
  EXPECT_EQ(gStates.back().screen[22].substr(1, 3), "R29");
  EXPECT_EQ(gStates.back().screen[5].substr(1, 3), "R12");
  EXPECT_EQ(gStates[0].screen[5].substr(1, 3), "R10");
}

}  // namespace
}  // namespace responses_test

namespace responses_test {
namespace {

TEST_F(PickListTest, NoRoomForThePickWindowEndsTheProgram) {
  test::WriteFile("ADAMS", "x\r\n");
  test::WriteFile("TAX.ndx", Record("ADAMS", "01/01/88", "10:00", "a"));
  while (screen::OpenWindow(0, 0, 1, 1, nullptr, screen::WIN_VISIBLE, 0, 0) > 0) {
  }
  char name[21] = {};
  EXPECT_EQ(app::PickResponseFile(name), app::PickResult::NoWindow);
  try {
    app::RetrieveResponsesCommand();
    ADD_FAILURE() << "the program went on";
  } catch (const platform::ExitRequest& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_NE(platform::StdoutBytes().find("not enough memory to pick a file\n"), std::string::npos);
}

}  // namespace
}  // namespace responses_test
