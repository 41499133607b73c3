// DOS files on disk: text-mode translation, names without regard to case,
// atomic rewrites; and the printer's three destinations.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>

#include "platform/file_names.h"
#include "platform/pc.h"
#include "support/cases.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

using namespace platform;

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    ASSERT_TRUE(scratch_.Make("dos"));
    dir_ = scratch_.path() + "/";
  }
  std::string ReadAll(const std::string& name, DosMode mode) {
    DosFile f;
    EXPECT_TRUE(f.OpenRead(dir_ + name, mode)) << f.Error();
    std::string out;
    for (int c; (c = f.GetChar()) >= 0;) out += static_cast<char>(c);
    return out;
  }
  test::ScratchDir scratch_;
  std::string dir_;  // its path and a slash
};

TEST_F(DosFiles, TextModeTranslatesLineEndsAndStopsAtCtrlZ) {
  scratch_.Write("a.txt", "one\r\ntwo\nthree\rx\r\r\nend\x1Atrailing");
  EXPECT_EQ(ReadAll("a.txt", DosMode::Text), "one\ntwo\nthree\rx\r\nend");
  EXPECT_EQ(ReadAll("a.txt", DosMode::Binary), "one\r\ntwo\nthree\rx\r\r\nend\x1Atrailing");

  DosFile f;
  ASSERT_TRUE(f.OpenRead(dir_ + "a.txt", DosMode::Text));
  char buf[64];
  EXPECT_EQ(std::string(buf, f.Read(buf, 5)), "one\nt");
  EXPECT_EQ(std::string(buf, f.Read(buf, 64)), "wo\nthree\rx\r\nend");
  EXPECT_EQ(f.Read(buf, 64), 0u);

  DosFile w;
  ASSERT_TRUE(w.OpenWrite(dir_ + "b.txt", DosMode::Text));
  EXPECT_TRUE(w.Write("l1\nl2\n"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(scratch_.Read("b.txt"), "l1\r\nl2\r\n");
  ASSERT_TRUE(w.OpenAppend(dir_ + "b.txt", DosMode::Binary));
  EXPECT_TRUE(w.Write("\n"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(scratch_.Read("b.txt"), "l1\r\nl2\r\n\n");
}

// Names resolved together find what each finds alone, in every directory
// they name.
TEST_F(DosFiles, NamesResolvedTogetherAreTheNamesResolvedOneByOne) {
  scratch_.Write("BIG.FRM", "f");
  scratch_.Write("BIG.CTL", "c");
  scratch_.Write("exact.txt", "e");
  scratch_.Write("Dup.txt", "1");
  scratch_.Write("DUP.TXT", "2");
  ASSERT_EQ(::mkdir((dir_ + "sub").c_str(), 0755), 0);
  scratch_.Write("sub/BIG.FRM", "s");
  const std::vector<std::string> names = {dir_ + "BIG.frm",     dir_ + "big.ctl",
                                          dir_ + "exact.txt",   dir_ + "EXACT.TXT",
                                          dir_ + "dup.txt",     dir_ + "missing.ctl",
                                          dir_ + "sub/big.frm", dir_ + "nodir/BIG.FRM",
                                          dir_ + "sub/",        "",
                                          dir_ + "BIG.frm"};
  const std::vector<std::string> want = {dir_ + "BIG.FRM",     dir_ + "BIG.CTL",
                                         dir_ + "exact.txt",   dir_ + "exact.txt",
                                         dir_ + "dup.txt",     dir_ + "missing.ctl",
                                         dir_ + "sub/BIG.FRM", dir_ + "nodir/BIG.FRM",
                                         dir_ + "sub/",        "",
                                         dir_ + "BIG.FRM"};
  // Present: found as given or as the one entry of its case; not for two
  // entries alike ("dup.txt"), none, a missing directory or no name.
  const std::vector<bool> present = {true, true,  true, true,  false, false,
                                     true, false, true, false, true};
  std::vector<bool> found;
  EXPECT_EQ(ResolveDosNames(names, &found), want);
  EXPECT_EQ(found, present);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ResolveDosName(names[i]), want[i]) << i;
}

// Names there as given are found without reading their directory; within a
// lookup scope every directory is read once at most, with the answers it
// would have given read each time.
TEST_F(DosFiles, ALookupScopeReadsEachDirectoryOnceAndAnswersAsAReadWould) {
  scratch_.Write("TAX.PRO", "p");
  scratch_.Write("Gone.txt", "g");
  ASSERT_EQ(::mkdir((dir_ + "sub").c_str(), 0755), 0);
  scratch_.Write("sub/BIG.FRM", "s");
  const std::vector<std::string> names = {dir_ + "tax.pro", dir_ + "gone.txt",
                                          dir_ + "missing", dir_ + "sub/big.frm",
                                          dir_ + "nodir/x", dir_ + "TAX.PRO"};
  std::vector<bool> presentRead;
  const std::vector<std::string> read = ResolveDosNames(names, &presentRead);
  ASSERT_EQ(read[0], dir_ + "TAX.PRO");
  ASSERT_EQ(read[3], dir_ + "sub/BIG.FRM");

  size_t before = DosDirectoryScans();
  EXPECT_EQ(ResolveDosName(dir_ + "TAX.PRO"), dir_ + "TAX.PRO");
  EXPECT_TRUE(DosFileExists(dir_ + "Gone.txt"));
  EXPECT_EQ(DosDirectoryScans(), before) << "every name there as given";
  EXPECT_EQ(ResolveDosName(dir_ + "missing"), dir_ + "missing");
  EXPECT_EQ(ResolveDosName(dir_ + "MISSING"), dir_ + "MISSING");
  EXPECT_EQ(DosDirectoryScans(), before + 2) << "without a scope, a read for each";

  {
    DosLookupScope scope;
    before = DosDirectoryScans();
    std::vector<bool> present;
    EXPECT_EQ(ResolveDosNames(names, &present), read);
    EXPECT_EQ(present, presentRead);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ResolveDosName(names[i]), read[i]) << i;
    EXPECT_TRUE(DosFileExists(dir_ + "tax.PRO"));
    std::vector<std::string> listed;
    EXPECT_TRUE(DosListDirectory(dir_, listed));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Gone.txt"), listed.end());
    EXPECT_FALSE(DosListDirectory(dir_ + "nodir/", listed));
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(DosDirectoryScans(), before + 2) << "the scratch directory and sub/, once each";

    // Removed since the read: not there, as a new read would say.
    const Status removed = DosDeleteFile(dir_ + "gone.txt");
    ASSERT_TRUE(removed.ok()) << removed.message();
    EXPECT_EQ(ResolveDosName(dir_ + "gone.txt"), dir_ + "gone.txt");
    EXPECT_FALSE(DosFileExists(dir_ + "GONE.TXT"));
    {
      DosLookupScope inner;
      EXPECT_EQ(ResolveDosName(dir_ + "tax.pro"), dir_ + "TAX.PRO");
    }
    EXPECT_EQ(ResolveDosName(dir_ + "Tax.Pro"), dir_ + "TAX.PRO") << "the outer scope goes on";
    EXPECT_EQ(DosDirectoryScans(), before + 2);
  }
  before = DosDirectoryScans();
  scratch_.Write("New.txt", "n");
  EXPECT_EQ(ResolveDosName(dir_ + "new.txt"), dir_ + "New.txt") << "read again after the scope";
  EXPECT_EQ(DosDirectoryScans(), before + 1);
}

TEST_F(DosFiles, ExistingNamesAreFoundWhateverTheirCase) {
  scratch_.Write("TAX.PRO", "x");
  EXPECT_TRUE(DosFileExists(dir_ + "tax.pro"));
  EXPECT_EQ(ResolveDosName(dir_ + "Tax.Pro"), dir_ + "TAX.PRO");
  EXPECT_EQ(ReadAll("tax.pro", DosMode::Binary), "x");

  // Rewriting goes to the existing file; a new file keeps the name given.
  DosFile w;
  ASSERT_TRUE(w.OpenWrite(dir_ + "tax.pro", DosMode::Binary, true));
  EXPECT_TRUE(w.Write("new"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(scratch_.Read("TAX.PRO"), "new");
  EXPECT_FALSE(DosFileExists(dir_ + "tax.ndx"));
  ASSERT_TRUE(w.OpenWrite(dir_ + "tax.ndx", DosMode::Binary));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(ResolveDosName(dir_ + "TAX.NDX"), dir_ + "tax.ndx");

  // Two names that differ only in case: only the exact one is found.
  scratch_.Write("Dup.txt", "1");
  scratch_.Write("DUP.TXT", "2");
  EXPECT_FALSE(DosFileExists(dir_ + "dup.txt"));
  EXPECT_EQ(ReadAll("DUP.TXT", DosMode::Binary), "2");

  EXPECT_TRUE(DosDeleteFile(dir_ + "Tax.pro"));
  EXPECT_FALSE(DosFileExists(dir_ + "TAX.PRO"));
  const Status gone = DosDeleteFile(dir_ + "tax.pro");
  EXPECT_EQ(gone.message(), "No such file or directory");
  EXPECT_EQ(gone.errnum(), ENOENT);
}

TEST_F(DosFiles, FailuresCarryTheirReason) {
  DosFile f;
  EXPECT_FALSE(f.OpenRead(dir_ + "missing", DosMode::Text));
  EXPECT_EQ(f.Error(), "No such file or directory");
  EXPECT_FALSE(f.IsOpen());
  ::mkdir((dir_ + "sub").c_str(), 0755);
  EXPECT_FALSE(f.OpenRead(dir_ + "sub", DosMode::Text));
  EXPECT_EQ(f.Error(), "Is a directory");
  EXPECT_FALSE(DosFileExists(dir_ + "sub"));
  EXPECT_FALSE(f.OpenWrite(dir_ + "nodir/x", DosMode::Text));
  EXPECT_EQ(f.Error(), "No such file or directory");
  EXPECT_FALSE(f.Write("x"));
}

TEST_F(DosFiles, AtomicWriteLeavesTheOldFileUntilClose) {
  scratch_.Write("R.RSP", "old");
  ::chmod((dir_ + "R.RSP").c_str(), 0640);
  {
    DosFile w;
    ASSERT_TRUE(w.OpenWrite(dir_ + "r.rsp", DosMode::Text, true));
    EXPECT_TRUE(w.Write("new\n"));
    EXPECT_EQ(scratch_.Read("R.RSP"), "old");
    w.Abandon();
  }
  EXPECT_EQ(scratch_.Read("R.RSP"), "old");
  {
    DosFile w;
    ASSERT_TRUE(w.OpenWrite(dir_ + "r.rsp", DosMode::Text, true));
    EXPECT_TRUE(w.Write("new\n"));
    EXPECT_EQ(w.Size(), 5);
  }  // the destructor closes and keeps it
  EXPECT_EQ(scratch_.Read("R.RSP"), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir_ + "R.RSP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  const std::string ls = "ls -A '" + dir_ + "' | wc -l | grep -qx 1";
  EXPECT_EQ(std::system(ls.c_str()), 0) << "no temporary file left behind";
}

TEST_F(DosFiles, FailedAtomicWriteKeepsTheOldFile) {
  scratch_.Write("K.RSP", "old");
  DosFile w;
  ASSERT_TRUE(w.OpenWrite(dir_ + "K.RSP", DosMode::Text, true));
  EXPECT_TRUE(w.Write("new\n"));
  // The temporary file vanishes before the rename (another program, a
  // full disk cleaning up): the close fails and says why.
  const std::string rm = "rm -f '" + dir_ + "'.K.RSP.*";
  ASSERT_EQ(std::system(rm.c_str()), 0);
  EXPECT_FALSE(w.Close());
  EXPECT_EQ(w.Error(), "No such file or directory");
  EXPECT_EQ(scratch_.Read("K.RSP"), "old");
}

TEST_F(DosFiles, AtomicWriteThroughALinkRewritesItsTarget) {
  scratch_.Write("real.rsp", "old");
  ASSERT_EQ(::symlink("real.rsp", (dir_ + "LINK.RSP").c_str()), 0);
  DosFile w;
  ASSERT_TRUE(w.OpenWrite(dir_ + "link.rsp", DosMode::Binary, true)) << w.Error();
  EXPECT_TRUE(w.Write("new"));
  EXPECT_TRUE(w.Close()) << w.Error();
  EXPECT_EQ(scratch_.Read("real.rsp"), "new");
  struct stat st {};
  ASSERT_EQ(::lstat((dir_ + "LINK.RSP").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
}

// The lock file is nothing but a lock: what else is under its name is
// refused, never followed or waited on, and the reason names the lock file.
TEST_F(DosFiles, ALockFileThatIsNotAFileIsRefusedByName) {
  const std::string lock = dir_ + ".R.ndx.lock";
  const std::string victim = scratch_.Write("victim", "precious");
  const struct Case {
    const char* what;
    std::function<void()> plant;
    const char* reason;
  } cases[] = {
      {"a directory", [&] { ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0); }, "Is a directory"},
      {"a link", [&] { ASSERT_EQ(::symlink(victim.c_str(), lock.c_str()), 0); },
       "Is a symbolic link"},
      {"a link to nothing",
       [&] { ASSERT_EQ(::symlink((dir_ + "nowhere").c_str(), lock.c_str()), 0); },
       "Is a symbolic link"},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, "Is a named pipe"},
  };
  test::ForEachCase(cases, &Case::what, [&](const Case& c) {
    std::filesystem::remove_all(lock);
    c.plant();
    DosLock l;
    const Status refused = l.Acquire(lock, 0, 0);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), "cannot open " + lock + ": " + c.reason);
    EXPECT_EQ(scratch_.Read("victim"), "precious");
    EXPECT_FALSE(std::filesystem::exists(dir_ + "nowhere"));
  });
}

// Every operation a test can make fail fails as the system would: with the
// reason of its errno, once, leaving the old file and no temporary one.
TEST_F(DosFiles, InjectedFaultsFailTheirOperationOnce) {
  scratch_.Write("R.RSP", "old");
  const std::string file = dir_ + "r.rsp";
  // Each gives the Status of its first failure.
  auto rewrite = [&] {
    DosFile w;
    Status status = w.OpenWrite(file, DosMode::Text, true);
    if (status) status = w.Write("one\n");
    if (status) status = w.Write("two\n");
    const Status closed = w.Close();
    return status ? closed : status;
  };
  auto read = [&] {
    DosFile r;
    return r.OpenRead(file, DosMode::Text);
  };
  auto remove = [&] { return DosDeleteFile(file); };
  auto lock = [&] {
    DosLock l;
    return l.Acquire(dir_ + "LOCK", 0, 0);
  };
  const struct {
    const char* what;
    FileOp op;
    int error;
    std::function<Status()> run;
  } cases[] = {
      {"open", FileOp::Open, EACCES, read},       {"create", FileOp::Create, EACCES, rewrite},
      {"write", FileOp::Write, ENOSPC, rewrite},  {"close", FileOp::Close, EIO, rewrite},
      {"rename", FileOp::Rename, EXDEV, rewrite}, {"unlink", FileOp::Unlink, EPERM, remove},
      {"lock", FileOp::Lock, ENOLCK, lock},
  };
  test::ForEachCase(
      cases, [](const auto& c) { return c.what; },
      [&](const auto& c) {
        SCOPED_TRACE(c.what);
        InjectFileFault(c.op, c.error);
        EXPECT_TRUE(FileFaultPending());
        const Status failed = c.run();
        EXPECT_FALSE(failed.ok());
        // A lock's reason names the lock file, which is not the file the user
        // knows.
        EXPECT_EQ(failed.message(),
                  (c.op == FileOp::Lock ? "cannot open " + dir_ + "LOCK: " : std::string()) +
                      std::strerror(c.error));
        EXPECT_EQ(failed.errnum(), c.error);
        EXPECT_FALSE(FileFaultPending());
        EXPECT_EQ(scratch_.Read("R.RSP"), "old");
        EXPECT_EQ(std::system(("ls -A '" + dir_ + "' | grep -q vorn-").c_str()), 256)
            << "no temporary file left behind";
        if (c.op != FileOp::Unlink) {
          const Status again = c.run();
          EXPECT_TRUE(again.ok()) << again.message();
        }
        scratch_.Write("R.RSP", "old");
      });
  ::unlink((dir_ + "LOCK").c_str());

  // A fault names its file, and lets the first `skip` operations through:
  // a disk that fills up in the middle of a file.
  InjectFileFault(FileOp::Write, ENOSPC, "R.RSP", 1);
  DosFile other;
  ASSERT_TRUE(other.OpenWrite(dir_ + "other", DosMode::Text, true));
  EXPECT_TRUE(other.Write("a\n") && other.Write("b\n") && other.Close());
  DosFile w;
  ASSERT_TRUE(w.OpenWrite(file, DosMode::Text, true));
  EXPECT_TRUE(w.Write("one\n"));
  EXPECT_FALSE(w.Write("two\n"));
  EXPECT_FALSE(w.Close());
  EXPECT_EQ(w.Error(), "No space left on device");
  EXPECT_EQ(scratch_.Read("R.RSP"), "old");
  EXPECT_EQ(scratch_.Read("other"), "a\r\nb\r\n");
}

// An atomic write replaces a regular file and nothing else: a rename would
// put a file in the place of a device, a FIFO or a read-only file.
TEST_F(DosFiles, AtomicWriteReplacesOnlyAWritableRegularFile) {
  ASSERT_EQ(::mkfifo((dir_ + "FIFO").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir_ + "NULL").c_str()), 0);
  ASSERT_EQ(::mkdir((dir_ + "DIR").c_str(), 0755), 0);
  scratch_.Write("RO", "kept");
  ::chmod((dir_ + "RO").c_str(), 0444);
  const struct {
    const char* name;
    const char* error;
  } cases[] = {
      {"FIFO", "Is a named pipe"},
      {"NULL", "Is a character device"},
      {"DIR", "Is a directory"},
      {"RO", "Is read-only"},
  };
  test::ForEachCase(
      cases, [](const auto& c) { return c.name; },
      [&](const auto& c) {
        DosFile w;
        EXPECT_FALSE(w.OpenWrite(dir_ + c.name, DosMode::Text, true)) << c.name;
        EXPECT_EQ(w.Error(), c.error) << c.name;
      });
  struct stat st {};
  ASSERT_EQ(::stat((dir_ + "FIFO").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat((dir_ + "NULL").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(scratch_.Read("RO"), "kept");
  // Read, a FIFO says what it is rather than waiting for a writer.
  DosFile r;
  EXPECT_FALSE(r.OpenRead(dir_ + "FIFO", DosMode::Text));
  EXPECT_EQ(r.Error(), "Is a named pipe");
  EXPECT_EQ(NotARegularFile(dir_ + "fifo"), "Is a named pipe");
  EXPECT_EQ(NotARegularFile(dir_ + "RO"), "");
  EXPECT_EQ(NotARegularFile(dir_ + "missing"), "");
}

// A whole file read in one go, and the check that a file can be read,
// find, refuse and explain every name as OpenRead does: no FIFO waited
// for, no device opened.
TEST_F(DosFiles, WholeFileReadsRefuseWhatOpenReadRefuses) {
  ASSERT_EQ(::mkfifo((dir_ + "FIFO").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir_ + "ZERO").c_str()), 0);
  ASSERT_EQ(::symlink("nothing", (dir_ + "DANGLING").c_str()), 0);
  ASSERT_EQ(::mkdir((dir_ + "DIR").c_str(), 0755), 0);
  scratch_.Write("Mixed.Rsp", "mixed\r\n");
  scratch_.Write("EMPTY", "");
  ASSERT_EQ(::symlink("Mixed.Rsp", (dir_ + "LINK").c_str()), 0);
  std::string bytes = "left from before";
  for (const char* name :
       {"fifo", "ZERO", "DANGLING", "DIR", "missing", "MIXED.RSP", "EMPTY", "LINK", ""}) {
    SCOPED_TRACE(name);
    const std::string path = *name ? dir_ + name : "";
    DosFile file;
    const bool opened = file.OpenRead(path, DosMode::Binary).ok();
    std::string read, error;
    for (int c; opened && (c = file.GetChar()) >= 0;) read += static_cast<char>(c);
    const Status whole = DosReadFile(path, bytes);
    error = whole.message();
    EXPECT_EQ(whole.ok(), opened);
    EXPECT_EQ(DosFileReadable(path), opened);
    if (opened) {
      EXPECT_EQ(bytes, read);
    } else {
      EXPECT_EQ(error, file.Error());
    }
  }
  // Its storage serves the next file, larger or smaller.
  scratch_.Write("BIG", std::string(100000, 'b'));
  ASSERT_TRUE(DosReadFile(dir_ + "BIG", bytes));
  EXPECT_EQ(bytes, std::string(100000, 'b'));
  ASSERT_TRUE(DosReadFile(dir_ + "MIXED.RSP", bytes));
  EXPECT_EQ(bytes, "mixed\r\n");

  // A file that cannot be opened is told so, by both.
  InjectFileFault(FileOp::Open, EACCES, "Mixed.Rsp");
  const Status refused = DosReadFile(dir_ + "mixed.rsp", bytes);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), std::strerror(EACCES));
  EXPECT_EQ(refused.errnum(), EACCES);
  EXPECT_EQ(refused.file(), dir_ + "mixed.rsp");
  InjectFileFault(FileOp::Open, EACCES, "Mixed.Rsp");
  EXPECT_FALSE(DosFileReadable(dir_ + "mixed.rsp"));
  EXPECT_FALSE(FileFaultPending());
}

TEST_F(DosFiles, TemporaryFileIsPrivateUntilRenamed) {
  const mode_t mask = ::umask(022);
  scratch_.Write("SHARED", "old");
  ::chmod((dir_ + "SHARED").c_str(), 0664);
  for (const char* name : {"SHARED", "NEW"}) {
    DosFile w;
    ASSERT_TRUE(w.OpenWrite(dir_ + name, DosMode::Text, true));
    EXPECT_TRUE(w.Write("123-45-6789\n"));
    int temps = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      if (e.path().filename().string().find(".vorn-") == std::string::npos) continue;
      ++temps;
      struct stat st {};
      ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    EXPECT_EQ(temps, 1);
    EXPECT_TRUE(w.Close());
  }
  struct stat st {};
  ASSERT_EQ(::stat((dir_ + "SHARED").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
  ASSERT_EQ(::stat((dir_ + "NEW").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  DosFile w;
  ASSERT_TRUE(w.OpenWrite(dir_ + "PRIVATE", DosMode::Text, true, 0600));
  EXPECT_TRUE(w.Close());
  ASSERT_EQ(::stat((dir_ + "PRIVATE").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::umask(mask);
}

TEST_F(DosFiles, StaleTemporariesOfAnEarlierRunAreRemoved) {
  const struct {
    const char* name;
    bool old;
    bool removed;
  } cases[] = {
      {".SMITH.RSP.vorn-a1B2c3", true, true},
      {".TAX.ndx.vorn-ZZZZZZ", true, true},
      {".SMITH.RSP.vorn-a1B2c3", false, false},  // written during this run
      {".SMITH.RSP.vorn-a1B2", true, false},
      {".SMITH.RSP.a1B2c3", true, false},
      {".vorn-a1B2c3", true, false},
      {"SMITH.RSP", true, false},
  };
  test::ForEachCase(
      cases, [](const auto& c) { return c.name; },
      [&](const auto& c) {
        const std::string path = dir_ + c.name;
        scratch_.Write(c.name, "answers");
        if (c.old) {
          const timespec times[2] = {{std::time(nullptr) - 3600, 0},
                                     {std::time(nullptr) - 3600, 0}};
          ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        EXPECT_EQ(DosRemoveStaleTemporaries(dir_), c.removed ? 1 : 0) << c.name;
        EXPECT_EQ(::access(path.c_str(), F_OK) != 0, c.removed) << c.name;
        ::unlink(path.c_str());
      });
}

TEST_F(DosFiles, LocksExcludeOtherHoldersWithoutHanging) {
  const std::string name = dir_ + ".TAX.ndx.lock";
  DosLock a, b, c;
  ASSERT_TRUE(a.Acquire(name, 0, 0));
  const auto start = std::chrono::steady_clock::now();
  const Status busy = b.Acquire(name, 0, 200);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(busy.message(), "it is in use by another program");
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  EXPECT_LT(waited, std::chrono::seconds(2));
  EXPECT_FALSE(b.Held());
  EXPECT_TRUE(c.Acquire(name, 1, 0)) << "another slot is free";
  a.Release();
  EXPECT_TRUE(b.Acquire(name, 0, 0));
  // A new lock file takes the permissions of the file it guards.
  scratch_.Write("W.ndx", "");
  ::chmod((dir_ + "W.ndx").c_str(), 0664);
  DosLock d;
  ASSERT_TRUE(d.Acquire(dir_ + ".W.ndx.lock", 0, 0, dir_ + "W.ndx"));
  struct stat st {};
  ASSERT_EQ(::stat((dir_ + ".W.ndx.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
  // A link in its place is refused.
  ASSERT_EQ(::symlink("W.ndx", (dir_ + "LINKED").c_str()), 0);
  DosLock e;
  EXPECT_FALSE(e.Acquire(dir_ + "LINKED", 0, 0));
}

TEST_F(DosFiles, SeekAndTellInBinaryMode) {
  scratch_.Write("idx", "0123456789");
  DosFile f;
  ASSERT_TRUE(f.OpenRead(dir_ + "idx", DosMode::Binary));
  EXPECT_EQ(f.Size(), 10);
  EXPECT_TRUE(f.Seek(7));
  EXPECT_EQ(f.GetChar(), '7');
  EXPECT_EQ(f.Tell(), 8);
}

// The help viewer keeps byte offsets of its topics and reads them in text
// mode: positions count the file's own bytes (a CR LF is two).
TEST_F(DosFiles, SeekAndTellInTextMode) {
  scratch_.Write("h.hlp",
                 "ab\r\ncd\rx\r\n\x1A"
                 "after");
  DosFile f;
  ASSERT_TRUE(f.OpenRead(dir_ + "h.hlp", DosMode::Text));
  const struct {
    int ch;
    long tell;
  } steps[] = {{'a', 1}, {'b', 2}, {'\n', 4}, {'c', 5}, {'d', 6}, {'\r', 7}, {'x', 8}, {'\n', 10}};
  for (const auto& step : steps) {
    EXPECT_EQ(f.GetChar(), step.ch) << step.tell;
    EXPECT_EQ(f.Tell(), step.tell);
  }
  EXPECT_EQ(f.GetChar(), -1) << "Ctrl-Z ends the text";
  // Back to a remembered offset, even after the end was reached.
  ASSERT_TRUE(f.Seek(4));
  char buf[16];
  EXPECT_EQ(std::string(buf, f.Read(buf, sizeof buf)), "cd\rx\n");
  // Into the middle of a line end: the LF alone.
  ASSERT_TRUE(f.Seek(3));
  EXPECT_EQ(f.GetChar(), '\n');
  // A seek drops the byte read ahead after a lone CR.
  ASSERT_TRUE(f.Seek(6));
  EXPECT_EQ(f.GetChar(), '\r');
  ASSERT_TRUE(f.Seek(0));
  EXPECT_EQ(f.GetChar(), 'a');
}

TEST_F(DosFiles, PrinterDestinations) {
  std::string error;
  // In memory.
  ASSERT_TRUE(PrinterOpen(error)) << error;
  EXPECT_TRUE(PrinterWrite("a\r\n\f"));
  EXPECT_TRUE(PrinterClose(error));
  EXPECT_EQ(PrinterBytes(), "a\r\n\f");

  // A file: each job appended.
  SetPrinterDestination(dir_ + "lpt");
  for (const char* job : {"one\f", "two\f"}) {
    ASSERT_TRUE(PrinterOpen(error)) << error;
    EXPECT_TRUE(PrinterWrite(job));
    EXPECT_TRUE(PrinterClose(error)) << error;
  }
  EXPECT_EQ(scratch_.Read("lpt"), "one\ftwo\f");
  SetPrinterDestination(dir_ + "nodir/lpt");
  EXPECT_FALSE(PrinterOpen(error));
  EXPECT_NE(error.find(dir_ + "nodir/lpt"), std::string::npos) << error;

  // A command: its output captured, never shown; a failure reported.
  SetPrinterDestination("|cat > '" + dir_ + "piped'; echo noise; echo more noise >&2");
  {
    // Whatever the command says stays off the program's own output.
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = ::dup(1), err = ::dup(2);
    const int seen = ::open((dir_ + "seen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(seen, 0);
    ::dup2(seen, 1);
    ::dup2(seen, 2);
    const bool opened = PrinterOpen(error);
    const bool written = PrinterWrite("job\r\n");
    const bool closed = PrinterClose(error);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(out);
    ::close(err);
    ::close(seen);
    EXPECT_TRUE(opened && written && closed) << error;
    EXPECT_EQ(scratch_.Read("seen"), "");
  }
  EXPECT_EQ(scratch_.Read("piped"), "job\r\n");
  SetPrinterDestination("|cat >/dev/null; echo 'lpr: no such printer' >&2; exit 4");
  ASSERT_TRUE(PrinterOpen(error));
  PrinterWrite("x");
  EXPECT_FALSE(PrinterClose(error));
  EXPECT_EQ(error,
            "printer command \"cat >/dev/null; echo 'lpr: no such printer' >&2; exit 4\" failed "
            "with status 4: lpr: no such printer");
  // A command that reads nothing must not kill the program.
  SetPrinterDestination("|exit 0");
  ASSERT_TRUE(PrinterOpen(error));
  ::usleep(100000);
  EXPECT_FALSE(PrinterWrite(std::string(200000, 'x')));
  EXPECT_FALSE(PrinterClose(error));
  EXPECT_NE(error.find("Broken pipe"), std::string::npos) << error;
  SetPrinterDestination("");
}

}  // namespace
