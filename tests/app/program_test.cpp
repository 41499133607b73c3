// The program's exits once the screen is up.
#include <gtest/gtest.h>

#include "app/program.h"
#include "platform/pc.h"
#include "shell_fixture.h"

namespace {

using apptest::ShellScreen;

// Returns the status carried by the ExitRequest that body throws; a body that returns normally
// fails the test and yields -1, which neither caller expects.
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
  // Without this check the last comparison would pass even if the layout had drawn nothing on row
  // 10.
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
  int status = ExitStatusOf([] { app::AbortWithText("Parser stack overflow."); });
  // No line end is added here, unlike ExitWithMessage, and the status is 2 instead of 1.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Parser stack overflow.");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(test::RowText(1), row);
  EXPECT_EQ(screen::OpenWindowCount(), 3);
}

}  // namespace
