// Shared set-up of the response storage tests: a fresh headless PC, a fixed
// clock and an empty scratch directory as the working directory, so that
// response files and the index are plain relative names as users type them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/pc.h"
#include "responses/response_index.h"

namespace responses_test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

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
    std::string error;
    platform::PlatformOptions options;
    options.backend = platform::Backend::Headless;
    ASSERT_TRUE(platform::StartPlatform(options, error)) << error;
    platform::SetExitThrows(true);
    platform::SetFixedClock({1988, 3, 7}, {9, 5, 3, 7});
    responses::ResetResponseIndex();

    char tmpl[] = "/tmp/vorn-responses-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    oldDir_ = fs::current_path();
    fs::current_path(dir_);
  }

  void TearDown() override {
    responses::ResetResponseIndex();
    fs::current_path(oldDir_);
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  void Touch(const std::string& name, const std::string& bytes = "T\r\n") {
    WriteBytes(name, bytes);
  }

  std::string dir_;
  fs::path oldDir_;
};

}  // namespace responses_test
