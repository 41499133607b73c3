// Files in tests: a scratch directory of a test's own, removed with all it
// holds when the test is over, and whole files written and read as bytes.
//
//   class Loader : public ::testing::Test {
//    protected:
//     void SetUp() override { ASSERT_TRUE(scratch_.Make("loader")); }
//     test::ScratchDir scratch_;
//   };
//   const std::string path = scratch_.Write("T.pro", "Title\r\n");
#pragma once

#include <string>
#include <string_view>

namespace test {

// The bytes of the file at `path`; "" when it cannot be read.
std::string ReadFile(const std::string& path);

// Writes `bytes` as the whole file at `path`; a file that cannot be
// written fails the test.
void WriteFile(const std::string& path, std::string_view bytes);

class ScratchDir {
 public:
  ScratchDir() = default;
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // Goes back to the directory it was entered from, then removes the
  // directory and all it holds; a directory that stays fails the test.
  ~ScratchDir();

  // Makes a new empty directory, named from `prefix`, in the system's
  // temporary directory; false (and a failed test) when it cannot.
  [[nodiscard]] bool Make(const char* prefix);
  // Makes it the current directory until it is removed.
  [[nodiscard]] bool Enter();

  const std::string& path() const { return path_; }
  // The path of `name` inside it.
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file in it and returns the file's path.
  std::string Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const { return ReadFile(PathOf(name)); }

 private:
  std::string path_;
  std::string entered_from_;
};

}  // namespace test
