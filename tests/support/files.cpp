// Files in tests (see files.h).
#include "support/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace test {

namespace fs = std::filesystem;

// A stream that failed to open yields no characters, so a missing file and an empty one give the
// same result; a test that must tell them apart has to check for the file itself.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches errors that only appear when the
  // bytes are really written.
  out.close();
  EXPECT_FALSE(out.fail()) << "cannot write " << path;
}

ScratchDir::~ScratchDir() {
  // Make never succeeded, so there is nothing to remove.
  if (path_.empty()) return;
  std::error_code ec;
  // Leaves the directory before removing it, so the process does not stay in a deleted one.
  if (!entered_from_.empty()) fs::current_path(entered_from_, ec);
  // A test may have taken away the directory's own permissions.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
  EXPECT_FALSE(fs::exists(path_)) << "cannot remove " << path_ << ": " << ec.message();
}

bool ScratchDir::Make(const char* prefix) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / prefix).string() + "-XXXXXX";
  // mkdtemp replaces the six X's in place, so afterwards the pattern holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a scratch directory " << pattern << ": " << std::strerror(errno);
    return false;
  }
  path_ = pattern;
  return true;
}

bool ScratchDir::Enter() {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (!ec) fs::current_path(path_, ec);
  if (ec) {
    ADD_FAILURE() << "cannot enter " << path_ << ": " << ec.message();
    return false;
  }
  // Set only after the change succeeded; the destructor takes an empty value as never entered.
  entered_from_ = here.string();
  return true;
}

std::string ScratchDir::Write(const std::string& name, std::string_view bytes) const {
  if (path_.empty()) {
    ADD_FAILURE() << "no scratch directory to write " << name << " in";
    return {};
  }
  const std::string path = PathOf(name);
  WriteFile(path, bytes);
  return path;
}

}  // namespace test
