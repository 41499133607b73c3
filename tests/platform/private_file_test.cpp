// The program's private files in a directory others may write to: written
// whole, mode 0600, locked by their writer; never through a link or over
// what the writer did not write; read back only when they are the user's
// own and nobody keeps them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/pc.h"
#include "support/cases.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

using namespace platform;
using Result = DosPrivateFile::Result;

// Drives the private file's writer and reader against real files in a scratch directory. The tests
// share one path, name_: a test puts something under it, calls Write on a DosPrivateFile or the
// fixture's Read, then compares the result, the reason and what is on disk. A writer keeps its
// file from the moment Write succeeds until Release, so a test that wants to read the file back
// must release it first. Failures and foreign owners are injected through the platform layer,
// because a normal user cannot produce them on demand.
class PrivateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with an empty
    // name_.
    ASSERT_TRUE(scratch_.Make("private"));
    name_ = scratch_.PathOf(".R.journal.1");
  }
  // The file's bytes as OpenPrivate reads them, or its state.
  PrivateState Read(std::string& text, std::string* error = nullptr) {
    DosFile f;
    const PrivateState state = f.OpenPrivate(name_);
    if (error) *error = f.Error();
    text.clear();
    // The loop runs whatever the state is, so a file that was not opened has to give no
    // characters. A negative value ends it.
    for (int c; (c = f.GetChar()) >= 0;) text += static_cast<char>(c);
    return state;
  }
  bool TemporaryLeft() {
    // The pipeline's status is that of grep: 0 when some name contains "vorn-". -A is needed to
    // list names that begin with a dot. The path stands in single quotes, so it must not contain
    // one.
    return std::system(("ls -A '" + scratch_.path() + "' | grep -q vorn-").c_str()) == 0;
  }
  test::ScratchDir scratch_;
  std::string name_;
};

TEST_F(PrivateFiles, WrittenWholeMode0600AndKeptWhileHeld) {
  // The mask takes away the owner's write bit too: 0600 created under 0277 would come out as 0400.
  // It applies to the whole process, so it is put back right after the write.
  const mode_t mask = ::umask(0277);
  DosPrivateFile w;
  std::string error;
  EXPECT_EQ(w.Write(name_, "a\nb\n", error), Result::Written) << error;
  ::umask(mask);
  // Write turns each line feed into CR LF on disk, and GetChar gives a plain line feed back, so
  // the two checks of the same text differ.
  EXPECT_EQ(scratch_.Read(".R.journal.1"), "a\r\nb\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(name_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "whatever the umask";

  std::string text;
  // Reader and writer live in one process here, so the hold has to work between two objects and
  // not just between two programs.
  EXPECT_EQ(Read(text, &error), PrivateState::InUse) << "its writer keeps it";
  EXPECT_EQ(error, "it is in use by another program");
  // Rewritten over itself, and still kept: the new file was locked before
  // it had the name.
  EXPECT_EQ(w.Write(name_, "c\n", error), Result::Written) << error;
  EXPECT_EQ(Read(text), PrivateState::InUse);
  DosPrivateFile other;
  EXPECT_EQ(other.Write(name_, "theirs\n", error), Result::InUse);
  EXPECT_EQ(scratch_.Read(".R.journal.1"), "c\r\n");

  // Release gives up the hold and leaves the file in place. From then on the object has no claim
  // to the name, so the Remove below must do nothing.
  w.Release();
  EXPECT_EQ(Read(text), PrivateState::Opened);
  EXPECT_EQ(text, "c\n");
  EXPECT_FALSE(TemporaryLeft());
  w.Remove();
  EXPECT_EQ(scratch_.Read(".R.journal.1"), "c\r\n") << "released: not the holder's any more";
}

// Whatever is under the name that this holder did not write stays as it
// is; a link's target is never touched.
TEST_F(PrivateFiles, NeverWritesThroughALinkOrOverWhatItDidNotWrite) {
  const std::string victim = scratch_.Write("victim", "precious");
  const struct Case {
    const char* what;
    std::function<void()> plant;
    Result result;
    const char* reason;
  } cases[] = {
      {"a link", [&] { ASSERT_EQ(::symlink(victim.c_str(), name_.c_str()), 0); }, Result::Refused,
       "Is a symbolic link"},
      {"a link to nothing",
       [&] { ASSERT_EQ(::symlink(scratch_.PathOf("nowhere").c_str(), name_.c_str()), 0); },
       Result::Refused, "Is a symbolic link"},
      {"another user's file",
       [&] {
         test::WriteFile(name_, "theirs");
         ASSERT_EQ(::chmod(name_.c_str(), 0600), 0);
         // Giving a file away needs privileges, so the other owner is injected. The mode is
         // already 0600, which leaves the owner as the one thing wrong.
         platform::InjectFileOwner(name_, 65534);
       },
       Result::Refused, "Belongs to another user"},
      {"a directory", [&] { ASSERT_EQ(::mkdir(name_.c_str(), 0700), 0); }, Result::Refused,
       "Is a directory"},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(name_.c_str(), 0600), 0); }, Result::Refused,
       "Is a named pipe"},
      {"the user's own file, not written by this holder",
       [&] {
         test::WriteFile(name_, "mine");
         ASSERT_EQ(::chmod(name_.c_str(), 0600), 0);
         // It may reuse the inode of the file another user was said to own.
         platform::InjectFileOwner(name_, ::geteuid());
       },
       Result::Refused, "Is not a file this program wrote"},
  };
  // The second round starts with a holder that has written the name, then lost it to something
  // else. It must recognise its file, not just the name it once wrote.
  for (const bool heldBefore : {false, true}) {
    test::ForEachCase(cases, &Case::what, [&](const Case& c) {
      SCOPED_TRACE(heldBefore ? "in place of the file written" : "before the first write");
      // remove_all also clears the directory case, removes a link without following it, and
      // accepts a name that is not there.
      std::filesystem::remove_all(name_);
      DosPrivateFile w;
      std::string error;
      if (heldBefore) {
        ASSERT_EQ(w.Write(name_, "first\n", error), Result::Written) << error;
        ::unlink(name_.c_str());
      }
      c.plant();
      struct stat before {};
      // lstat looks at the link itself; stat would fail on the link to nothing. It also catches a
      // plant that failed, since an ASSERT inside the lambda leaves just the lambda.
      ASSERT_EQ(::lstat(name_.c_str(), &before), 0);
      EXPECT_EQ(w.Write(name_, "answers\n", error), c.result);
      EXPECT_EQ(error, c.reason);
      struct stat after {};
      ASSERT_EQ(::lstat(name_.c_str(), &after), 0);
      // A replacement renamed over the name would bring another inode, even with the same bytes.
      EXPECT_EQ(after.st_ino, before.st_ino) << "left as it was";
      EXPECT_EQ(scratch_.Read("victim"), "precious");
      EXPECT_FALSE(std::filesystem::exists(scratch_.PathOf("nowhere")));
      EXPECT_FALSE(TemporaryLeft());
      w.Remove();
      EXPECT_EQ(::lstat(name_.c_str(), &after), 0) << "not the holder's to remove";
    });
  }
}

// Only a regular file of this user, mode 0600, with one name, is read back.
TEST_F(PrivateFiles, OnlyTheUsersOwnPrivateFileIsOpened) {
  const std::string other = scratch_.Write("other", "x\n");
  const struct Case {
    const char* what;
    std::function<void()> plant;
    PrivateState state;
    const char* reason;
  } cases[] = {
      {"nothing", [] {}, PrivateState::Missing, "No such file or directory"},
      {"a private file",
       [&] {
         test::WriteFile(name_, "x\r\n");
         ASSERT_EQ(::chmod(name_.c_str(), 0600), 0);
       },
       PrivateState::Opened, ""},
      {"one others may read",
       [&] {
         test::WriteFile(name_, "x\r\n");
         ASSERT_EQ(::chmod(name_.c_str(), 0644), 0);
       },
       PrivateState::Refused, "Its permissions are not 0600"},
      {"a link to a private file",
       [&] {
         // The target gets the right mode first, so the link and not the permissions is the reason
         // for the refusal. The hard link below does the same.
         ASSERT_EQ(::chmod(other.c_str(), 0600), 0);
         ASSERT_EQ(::symlink(other.c_str(), name_.c_str()), 0);
       },
       PrivateState::Refused, "Is a symbolic link"},
      {"a second name of a private file",
       [&] {
         ASSERT_EQ(::chmod(other.c_str(), 0600), 0);
         ASSERT_EQ(::link(other.c_str(), name_.c_str()), 0);
       },
       PrivateState::Refused, "Has other names"},
      {"a named pipe, without waiting for a writer",
       [&] { ASSERT_EQ(::mkfifo(name_.c_str(), 0600), 0); }, PrivateState::Refused,
       "Is a named pipe"},
  };
  test::ForEachCase(cases, &Case::what, [&](const Case& c) {
    std::filesystem::remove_all(name_);
    c.plant();
    std::string text, error;
    EXPECT_EQ(Read(text, &error), c.state);
    EXPECT_EQ(error, c.reason);
    EXPECT_EQ(text, c.state == PrivateState::Opened ? "x\n" : "");
  });
}

// Every failure of a write leaves the file as it was, and no temporary.
TEST_F(PrivateFiles, AFailedWriteLeavesTheOldFile) {
  DosPrivateFile w;
  std::string error;
  ASSERT_EQ(w.Write(name_, "old\n", error), Result::Written) << error;
  for (const FileOp op : {FileOp::Create, FileOp::Write, FileOp::Close, FileOp::Rename}) {
    SCOPED_TRACE(static_cast<int>(op));
    InjectFileFault(op, ENOSPC, ".R.journal.1");
    EXPECT_EQ(w.Write(name_, "new\n", error), Result::Failed);
    EXPECT_EQ(error, std::strerror(ENOSPC));
    // The fault has been used up: Write did reach this step, and nothing is left over to upset the
    // next round.
    EXPECT_FALSE(FileFaultPending());
    EXPECT_EQ(scratch_.Read(".R.journal.1"), "old\r\n");
    EXPECT_FALSE(TemporaryLeft());
    std::string text;
    EXPECT_EQ(Read(text), PrivateState::InUse) << "still kept";
  }
  // After four failures the holder still knows the old file as its own, or this would be refused.
  EXPECT_EQ(w.Write(name_, "new\n", error), Result::Written) << error;
  EXPECT_EQ(scratch_.Read(".R.journal.1"), "new\r\n");
}

}  // namespace
