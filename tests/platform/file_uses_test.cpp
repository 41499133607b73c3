// The rule of which kinds of file each use takes, and the openers that read
// it: the printer, the outputs of the command line, the key script, the
// listing of a directory and the scratch file of a print job.
#include "platform/file_uses.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_names.h"
#include "platform/pc.h"
#include "platform/scratch_file.h"
#include "support/cases.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

using platform::FileUse;

class FileUses : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    ASSERT_TRUE(scratch_.Make("uses"));
    ASSERT_TRUE(scratch_.Enter());
  }
  void TearDown() override { platform::SetPrinterDestination(""); }
  test::ScratchDir scratch_;
};

// The table itself, on the kinds no test could make under a name as any
// user: what each use takes and the words of what it refuses.
TEST(FileUseRule, EachUseTakesItsKinds) {
  struct Case {
    const char* what;
    FileUse use;
    mode_t type;
    bool others;  // owned by another user
    const char* problem;
  };
  const Case cases[] = {
      {"prompt file", FileUse::Read, S_IFREG, true, ""},
      {"read pipe", FileUse::Read, S_IFIFO, false, "Is a named pipe"},
      {"read device", FileUse::Read, S_IFCHR, false, "Is a character device"},
      {"rewrite pipe", FileUse::Rewrite, S_IFIFO, false, "Is a named pipe"},
      {"rewrite directory", FileUse::Rewrite, S_IFDIR, false, "Is a directory"},
      {"keys pipe", FileUse::Input, S_IFIFO, false, ""},
      {"keys terminal", FileUse::Input, S_IFCHR, false, ""},
      {"keys disk", FileUse::Input, S_IFBLK, false, "Is a block device"},
      {"printer file", FileUse::Printer, S_IFREG, true, ""},
      {"printer port", FileUse::Printer, S_IFCHR, false, ""},
      {"printer pipe", FileUse::Printer, S_IFIFO, false, ""},
      {"printer disk", FileUse::Printer, S_IFBLK, false, "Is a block device"},
      {"printer socket", FileUse::Printer, S_IFSOCK, false, "Is a socket"},
      {"record disk", FileUse::Record, S_IFBLK, false, "Is a block device"},
      {"dump disk", FileUse::Dump, S_IFBLK, false, "Is a block device"},
      {"journal", FileUse::Private, S_IFREG, false, ""},
      {"another's journal", FileUse::Private, S_IFREG, true, "Belongs to another user"},
      {"journal pipe", FileUse::Private, S_IFIFO, false, "Is a named pipe"},
      {"lock device", FileUse::Lock, S_IFCHR, false, "Is a character device"},
  };
  test::ForEachCase(cases, &Case::what, [](const Case& c) {
    struct stat st {};
    st.st_mode = c.type | 0644;
    st.st_uid = c.others ? ::geteuid() + 1 : ::geteuid();
    EXPECT_EQ(platform::detail::KindProblem(c.use, st), c.problem);
  });
}

// Links: followed by the printer when the user made them, from the very
// link judged; refused when another user did; never followed for the
// program's private files.
TEST_F(FileUses, LinksAreJudgedByTheirMaker) {
  ASSERT_EQ(::mkdir("out", 0700), 0);
  ASSERT_EQ(::symlink("jobs.prn", "out/mine"), 0);
  std::string path = "unchanged";
  EXPECT_EQ(platform::FileUseProblem(FileUse::Printer, "out/mine", &path), "");
  EXPECT_EQ(path, "out/jobs.prn");

  ASSERT_EQ(::symlink("victim", "planted"), 0);
  platform::InjectFileOwner("planted", ::geteuid() + 1);
  EXPECT_EQ(platform::FileUseProblem(FileUse::Printer, "planted"),
            "Is a symbolic link another user made");
  EXPECT_EQ(platform::FileUseProblem(FileUse::Read, "planted"), "");
  EXPECT_EQ(platform::FileUseProblem(FileUse::Private, "out/mine"), "Is a symbolic link");

  EXPECT_EQ(platform::FileUseProblem(FileUse::Printer, "missing", &path), "");
  EXPECT_EQ(path, "missing");
}

// The raw printer appends only where its rule allows: not through another
// user's link, whose target stays as it was, but through the user's own.
TEST_F(FileUses, PrinterFileFollowsOnlyTheUsersLinks) {
  test::WriteFile("victim", "theirs");
  ASSERT_EQ(::symlink("victim", "planted.prn"), 0);
  platform::InjectFileOwner("planted.prn", ::geteuid() + 1);
  platform::SetPrinterDestination("planted.prn");
  std::string error;
  EXPECT_FALSE(platform::PrinterOpen(error));
  EXPECT_EQ(error,
            "cannot open printer file \"planted.prn\": Is a symbolic link another user made");
  EXPECT_EQ(test::ReadFile("victim"), "theirs");

  ASSERT_EQ(::symlink("jobs.prn", "mine.prn"), 0);
  platform::SetPrinterDestination("mine.prn");
  ASSERT_TRUE(platform::PrinterOpen(error)) << error;
  EXPECT_TRUE(platform::PrinterWrite("form\f"));
  EXPECT_TRUE(platform::PrinterClose(error)) << error;
  EXPECT_EQ(test::ReadFile("jobs.prn"), "form\f");

  platform::InjectFileFault(platform::FileOp::Create, ENOSPC, "jobs.prn");
  EXPECT_FALSE(platform::PrinterOpen(error));
  EXPECT_EQ(error, "cannot open printer file \"mine.prn\": No space left on device");
}

// The outputs of the command line: a recording is never written over an
// earlier one, a missing file is made empty, a pipe is left for its reader.
TEST_F(FileUses, OutputsArePreparedByTheirRule) {
  std::string error;
  test::WriteFile("old.rec", "abc");
  EXPECT_FALSE(platform::DosPrepareOutput(FileUse::Record, "old.rec", error));
  EXPECT_EQ(error, "File exists");
  EXPECT_EQ(test::ReadFile("old.rec"), "abc");
  EXPECT_TRUE(platform::DosPrepareOutput(FileUse::Dump, "old.rec", error)) << error;
  EXPECT_EQ(test::ReadFile("old.rec"), "abc");

  EXPECT_TRUE(platform::DosPrepareOutput(FileUse::Record, "new.rec", error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat("new.rec", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 0);

  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  EXPECT_TRUE(platform::DosPrepareOutput(FileUse::Record, "pipe", error)) << error;
  ASSERT_EQ(::mkdir("dir", 0700), 0);
  EXPECT_FALSE(platform::DosPrepareOutput(FileUse::Dump, "dir", error));
  EXPECT_EQ(error, "Is a directory");

  platform::InjectFileFault(platform::FileOp::Create, EACCES, "made.txt");
  EXPECT_FALSE(platform::DosPrepareOutput(FileUse::Dump, "made.txt", error));
  EXPECT_EQ(error, "Permission denied");
  EXPECT_FALSE(platform::DosNameExists("made.txt"));
}

// The outputs refuse what their rule refuses: another user's link before
// anything runs, and what no printer port could be when the platform
// opens them.
TEST_F(FileUses, OutputsRefuseWhatTheirRuleRefuses) {
  test::WriteFile("victim", "theirs");
  ASSERT_EQ(::symlink("victim", "keys.rec"), 0);
  platform::InjectFileOwner("keys.rec", ::geteuid() + 1);
  std::string error;
  EXPECT_FALSE(platform::DosPrepareOutput(FileUse::Record, "keys.rec", error));
  EXPECT_EQ(error, "Is a symbolic link another user made");
  EXPECT_EQ(test::ReadFile("victim"), "theirs");

  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "sock");
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const bool dump : {true, false}) {
    platform::PlatformOptions options;
    (dump ? options.dumpFile : options.recordFile) = "sock";
    EXPECT_FALSE(platform::StartPlatform(options, error));
    EXPECT_EQ(error, std::string("cannot create ") + (dump ? "dump" : "record") +
                         " file \"sock\": Is a socket");
  }
  ::close(sock);
  test::StartHeadless();
}

TEST_F(FileUses, KeyScriptIsNeverADirectory) {
  ASSERT_EQ(::mkdir("keys", 0700), 0);
  std::string bytes;
  const platform::Status read = platform::DosReadInput("keys", bytes, 100);
  EXPECT_FALSE(read.ok());
  EXPECT_EQ(read.message(), "Is a directory");
}

TEST_F(FileUses, DirectoryListingAndScratchFileFailAsTheyAreMadeTo) {
  test::WriteFile("TAX.journal.1", "");
  test::WriteFile("TAX.journal.2", "");
  test::WriteFile("OTHER", "");
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(platform::DosListDirectory("", names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{".", "..", "OTHER", "TAX.journal.1", "TAX.journal.2"}));

  platform::InjectFileFault(platform::FileOp::Open, EIO);
  EXPECT_FALSE(platform::DosListDirectory("", names));
  EXPECT_TRUE(names.empty());

  std::FILE* scratch = platform::DosScratchFile(error);
  ASSERT_NE(scratch, nullptr) << error;
  EXPECT_GE(std::fputs("pdf", scratch), 0);
  std::rewind(scratch);
  char back[4] = {};
  EXPECT_EQ(std::fread(back, 1, 3, scratch), 3u);
  EXPECT_STREQ(back, "pdf");
  std::fclose(scratch);
  platform::InjectFileFault(platform::FileOp::Create, EMFILE);
  EXPECT_EQ(platform::DosScratchFile(error), nullptr);
  EXPECT_EQ(error, "Too many open files");
}

}  // namespace
