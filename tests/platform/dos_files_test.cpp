// DOS files on disk: text-mode translation, names without regard to case,
// atomic rewrites; and the printer's three destinations.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/pc.h"
#include "support/headless.h"

namespace {

using namespace platform;

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    std::string pattern = std::string(::testing::TempDir()) + "/dosXXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  void TearDown() override {
    const std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string ReadAll(const std::string& name, DosMode mode) {
    DosFile f;
    EXPECT_TRUE(f.OpenRead(dir_ + name, mode)) << f.Error();
    std::string out;
    for (int c; (c = f.GetChar()) >= 0;) out += static_cast<char>(c);
    return out;
  }
  std::string dir_;
};

TEST_F(DosFiles, TextModeTranslatesLineEndsAndStopsAtCtrlZ) {
  Put("a.txt", "one\r\ntwo\nthree\rx\r\r\nend\x1Atrailing");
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
  EXPECT_EQ(Get("b.txt"), "l1\r\nl2\r\n");
  ASSERT_TRUE(w.OpenAppend(dir_ + "b.txt", DosMode::Binary));
  EXPECT_TRUE(w.Write("\n"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(Get("b.txt"), "l1\r\nl2\r\n\n");
}

TEST_F(DosFiles, ExistingNamesAreFoundWhateverTheirCase) {
  Put("TAX.PRO", "x");
  EXPECT_TRUE(DosFileExists(dir_ + "tax.pro"));
  EXPECT_EQ(ResolveDosName(dir_ + "Tax.Pro"), dir_ + "TAX.PRO");
  EXPECT_EQ(ReadAll("tax.pro", DosMode::Binary), "x");

  // Rewriting goes to the existing file; a new file keeps the name given.
  DosFile w;
  ASSERT_TRUE(w.OpenWrite(dir_ + "tax.pro", DosMode::Binary, true));
  EXPECT_TRUE(w.Write("new"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(Get("TAX.PRO"), "new");
  EXPECT_FALSE(DosFileExists(dir_ + "tax.ndx"));
  ASSERT_TRUE(w.OpenWrite(dir_ + "tax.ndx", DosMode::Binary));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(ResolveDosName(dir_ + "TAX.NDX"), dir_ + "tax.ndx");

  // Two names that differ only in case: only the exact one is found.
  Put("Dup.txt", "1");
  Put("DUP.TXT", "2");
  EXPECT_FALSE(DosFileExists(dir_ + "dup.txt"));
  EXPECT_EQ(ReadAll("DUP.TXT", DosMode::Binary), "2");

  std::string error;
  EXPECT_TRUE(DosDeleteFile(dir_ + "Tax.pro", error)) << error;
  EXPECT_FALSE(DosFileExists(dir_ + "TAX.PRO"));
  EXPECT_FALSE(DosDeleteFile(dir_ + "tax.pro", error));
  EXPECT_EQ(error, "No such file or directory");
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
  Put("R.RSP", "old");
  ::chmod((dir_ + "R.RSP").c_str(), 0640);
  {
    DosFile w;
    ASSERT_TRUE(w.OpenWrite(dir_ + "r.rsp", DosMode::Text, true));
    EXPECT_TRUE(w.Write("new\n"));
    EXPECT_EQ(Get("R.RSP"), "old");
    w.Abandon();
  }
  EXPECT_EQ(Get("R.RSP"), "old");
  {
    DosFile w;
    ASSERT_TRUE(w.OpenWrite(dir_ + "r.rsp", DosMode::Text, true));
    EXPECT_TRUE(w.Write("new\n"));
    EXPECT_EQ(w.Size(), 5);
  }  // the destructor closes and keeps it
  EXPECT_EQ(Get("R.RSP"), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir_ + "R.RSP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  const std::string ls = "ls -A '" + dir_ + "' | wc -l | grep -qx 1";
  EXPECT_EQ(std::system(ls.c_str()), 0) << "no temporary file left behind";
}

TEST_F(DosFiles, FailedAtomicWriteKeepsTheOldFile) {
  Put("K.RSP", "old");
  DosFile w;
  ASSERT_TRUE(w.OpenWrite(dir_ + "K.RSP", DosMode::Text, true));
  EXPECT_TRUE(w.Write("new\n"));
  // The temporary file vanishes before the rename (another program, a
  // full disk cleaning up): the close fails and says why.
  const std::string rm = "rm -f '" + dir_ + "'.K.RSP.*";
  ASSERT_EQ(std::system(rm.c_str()), 0);
  EXPECT_FALSE(w.Close());
  EXPECT_EQ(w.Error(), "No such file or directory");
  EXPECT_EQ(Get("K.RSP"), "old");
}

TEST_F(DosFiles, AtomicWriteThroughALinkRewritesItsTarget) {
  Put("real.rsp", "old");
  ASSERT_EQ(::symlink("real.rsp", (dir_ + "LINK.RSP").c_str()), 0);
  DosFile w;
  ASSERT_TRUE(w.OpenWrite(dir_ + "link.rsp", DosMode::Binary, true)) << w.Error();
  EXPECT_TRUE(w.Write("new"));
  EXPECT_TRUE(w.Close()) << w.Error();
  EXPECT_EQ(Get("real.rsp"), "new");
  struct stat st {};
  ASSERT_EQ(::lstat((dir_ + "LINK.RSP").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
}

TEST_F(DosFiles, SeekAndTellInBinaryMode) {
  Put("idx", "0123456789");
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
  Put("h.hlp",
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
  EXPECT_EQ(Get("lpt"), "one\ftwo\f");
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
    EXPECT_EQ(Get("seen"), "");
  }
  EXPECT_EQ(Get("piped"), "job\r\n");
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
