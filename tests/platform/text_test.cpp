// ASCII classes and the edits of fixed text buffers.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(PadToWidth, CutsOrPadsWithBlanks) {
  char text[16] = "abcdef";
  platform::PadToWidth(text, 3);
  EXPECT_STREQ(text, "abc");
  platform::PadToWidth(text, 8);
  EXPECT_STREQ(text, "abc     ");
  char empty[6] = "";
  platform::PadToWidth(empty, 5);
  EXPECT_STREQ(empty, "     ");
}

}  // namespace
