// Test helpers: a fresh headless PC for each test, and the screen read back.
//
//   TEST(Window, Opens) {
//     test::StartHeadless();
//     ...
//     EXPECT_EQ(test::RowTrimmed(0), "File  Edit");
//     EXPECT_EQ(test::CellAttr(0, 0), 0x70);
//   }
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/pc.h"

namespace test {

// A test that starts the platform stops it when it ends: its signal
// handlers, its files and its exit cleanups are not left to the tests that
// come after it in the same program (a test that looks at the signals the
// process was given would otherwise see the handlers of the one before).
// Every test program that includes this header stops the platform after
// each test.
class StopPlatformAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { platform::StopPlatform(); }
};
inline const bool kPlatformStoppedAfterEachTest = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new StopPlatformAfterEachTest);
  return true;
}();

// Starts the headless backend with zeroed video memory, no keys, no beeps,
// the in-memory printer and an exit that throws platform::ExitRequest; the
// other options (a dump file, say) as `options` gives them. The platform is
// stopped when the test ends.
inline void StartHeadless(platform::PlatformOptions options) {
  options.backend = platform::Backend::Headless;
  std::string error;
  ASSERT_TRUE(platform::StartPlatform(options, error)) << error;
  platform::SetExitThrows(true);
  platform::SetPrinterDestination("");
}
inline void StartHeadless(bool mono = false) {
  platform::PlatformOptions options;
  options.mono = mono;
  StartHeadless(options);
}

// Parses `notation` and makes it the key script; fails the test if malformed.
inline void Keys(std::string_view notation) {
  std::vector<platform::ScriptItem> items;
  std::string error;
  ASSERT_TRUE(platform::ParseKeyScript(notation, items, error)) << error;
  platform::SetKeyScript(std::move(items));
}

// Runs `command` on the scripted keys and returns what it returns. A
// command that asks for more keys than the script holds ends the headless
// run: that fails the test, instead of passing unseen, and `outOfKeys`
// stands for the result.
template <typename Command, typename Result>
Result RunOnKeys(Command command, Result outOfKeys) {
  try {
    return command();
  } catch (const platform::ExitRequest& exit) {
    ADD_FAILURE() << "ran out of keys (exit " << exit.status << ")";
    return outOfKeys;
  }
}

// The displayed row, 80 cells as UTF-8.
inline std::string RowText(int row) {
  return platform::ScreenRowText(row);
}

// The displayed row without its trailing blanks.
inline std::string RowTrimmed(int row) {
  std::string text = platform::ScreenRowText(row);
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

inline uint8_t CellAttr(int row, int col) {
  return platform::ScreenAttr(row, col);
}
inline uint8_t CellChar(int row, int col) {
  return platform::ScreenChar(row, col);
}

}  // namespace test
