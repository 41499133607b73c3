// Start-up work put off until the first frame is out: it runs once, before
// the first key is given, whether the key comes from a script or the
// terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc.h"
#include "support/headless.h"

namespace {

std::vector<std::string> gEvents;

void Task() {
  gEvents.push_back("task");
}

TEST(AfterFirstFrame, RunsOnceBeforeTheFirstKeyIsGiven) {
  test::StartHeadless();
  std::vector<platform::ScriptItem> keys;
  std::string error;
  ASSERT_TRUE(platform::ParseKeyScript("ab", keys, error)) << error;
  platform::SetKeyScript(keys);
  gEvents.clear();
  platform::AfterFirstFrame(Task);

  EXPECT_TRUE(platform::BiosKeyWaiting());
  EXPECT_TRUE(gEvents.empty()) << "a key waiting is not a key given";
  for (int i = 0; i < 2; ++i)
    gEvents.push_back(std::string("key ") + static_cast<char>(platform::BiosReadKey().ch));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"task", "key a", "key b"}));
}

}  // namespace
