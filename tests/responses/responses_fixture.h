// Shared set-up of the response storage tests: a fresh headless PC, a fixed
// clock and an empty scratch directory as the working directory, so that
// response files and the index are plain relative names as users type them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/pc.h"
#include "responses/response_index.h"
#include "support/files.h"
#include "support/headless.h"

namespace responses_test {

namespace fs = std::filesystem;

// Temporary files of atomic writes left in the current directory.
inline int TemporaryFiles() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("."))
    n += e.path().filename().string().find(".vorn-") != std::string::npos;
  return n;
}

// One 77-byte record as it lies in an index file.
inline std::string Record(const std::string& name, const std::string& date, const std::string& time,
                          const std::string& title) {
  std::string r(77, '\0');
  r.replace(0, name.size(), name);
  r.replace(21, date.size(), date);
  r.replace(30, time.size(), time);
  r.replace(36, title.size(), title);
  return r;
}

class ResponsesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    platform::SetFixedClock({1988, 3, 7}, {9, 5, 3, 7});
    responses::ResetResponseIndex();

    ASSERT_TRUE(scratch_.Make("vorn-responses"));
    ASSERT_TRUE(scratch_.Enter());
  }

  void TearDown() override { responses::ResetResponseIndex(); }

  void Touch(const std::string& name, const std::string& bytes = "T\r\n") {
    test::WriteFile(name, bytes);
  }

  test::ScratchDir scratch_;
};

}  // namespace responses_test
