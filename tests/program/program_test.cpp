// The program's exits once the screen is up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "app/terminal_program.h"
#include "platform/file_names.h"
#include "platform/pc.h"
#include "program/program.h"
#include "session/start_up.h"
#include "support/cases.h"
#include "support/files.h"

namespace {

using apptest::ShellScreen;

int ExitStatusOf(void (*body)()) {
  try {
    body();
  } catch (const platform::ExitRequest& exit) {
    return exit.status;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

TEST_F(ShellScreen, ExitWithMessageClosesTheWindowsFirst) {
  std::string cleared = test::RowText(10);
  Layout("groups.pro");
  ASSERT_NE(test::RowText(10), cleared);
  testing::internal::CaptureStdout();
  int status = ExitStatusOf([] { app::ExitWithMessage("Unable to open the pick list"); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open the pick list\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(screen::OpenWindowCount(), 0);
  EXPECT_EQ(test::RowText(10), cleared);
}

TEST_F(ShellScreen, AbortWithTextLeavesTheScreenAlone) {
  Layout("groups.pro");
  std::string row = test::RowText(1);
  testing::internal::CaptureStdout();
  int status = ExitStatusOf([] { session::AbortWithText("Parser stack overflow."); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Parser stack overflow.");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(test::RowText(1), row);
  EXPECT_EQ(screen::OpenWindowCount(), 3);
}

// A start in a directory of many answer sets reads that directory once at
// most, and not at all when every file is there under the name looked for;
// the first frame is the same either way.
TEST(ProgramStart, ReadsItsDirectoryOnceAtMost) {
  struct Case {
    const char* name;
    const char* controlFile;  // the form's control file under this name
    bool index;               // whether the index is there
    size_t scans;
  };
  // The names looked for are TAX.ctl and TAX.ndx, the extensions the
  // program adds; the example is shipped with TAX.CTL.
  const Case cases[] = {
      {"every name as looked for", "TAX.ctl", true, 0},
      {"the control file in capitals", "TAX.CTL", true, 1},
      {"no index yet, the control file in capitals", "TAX.CTL", false, 1},
  };
  const std::string examples = std::string(VORN_SOURCE_DIR) + "/examples/tax/";
  std::string firstRow;
  test::ForEachCase(cases, &Case::name, [&](const Case& c) {
    test::StartHeadless();
    app::ResetProgramState();
    test::ScratchDir scratch;
    ASSERT_TRUE(scratch.Make("start"));
    for (const char* file : {"TAX.PRO", "TAX.FRM"})
      scratch.Write(file, test::ReadFile(examples + file));
    scratch.Write(c.controlFile, test::ReadFile(examples + "TAX.CTL"));
    // Found here, they are not looked for beside the program.
    for (const char* file : {"VRNHELP.HLP", "VRNHELP.NDX"}) scratch.Write(file, "");
    if (c.index) scratch.Write("TAX.ndx", "");
    for (int i = 0; i < 50; ++i) scratch.Write("S" + std::to_string(i) + ".RSP", "T\r\n");
    scratch.Write("start.keys", "x<Snap>");
    ASSERT_TRUE(scratch.Enter());

    std::vector<std::string> args = {"vornforms", "--headless", "--keys=start.keys", "TAX.PRO",
                                     "TAX.FRM"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    platform::SetExitThrows(true);
    const size_t before = platform::DosDirectoryScans();
    int status = 0;
    try {
      status = program::RunProgram(static_cast<int>(args.size()), argv.data());
    } catch (const platform::ExitRequest& exit) {
      status = exit.status;
    }
    EXPECT_EQ(status, 3) << "the keys ran out";
    EXPECT_EQ(platform::DosDirectoryScans() - before, c.scans);
    if (firstRow.empty()) firstRow = test::RowText(3);
    EXPECT_EQ(test::RowText(3), firstRow);
    app::ResetProgramState();
  });
}

}  // namespace
