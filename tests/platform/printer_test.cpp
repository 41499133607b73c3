// Printer destinations that would keep the program waiting: a command that
// never reads or never ends, one that writes without end, a named pipe with
// no reader; and write errors that must come back as failed prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/pc.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

// What the wait hook saw, and when it cancels.
std::vector<long> gWaits;
long gCancelAfterMs = -1;
// When set, the cancel also waits for this file to hold something: a
// command cancelled before it wrote its process number leaves nothing to
// look for, which a loaded machine's slow start would otherwise make.
std::string gCancelOnceWritten;

bool RecordWait(long waitedMs) {
  gWaits.push_back(waitedMs);
  if (gCancelAfterMs < 0 || waitedMs < gCancelAfterMs) return false;
  if (gCancelOnceWritten.empty()) return true;
  std::ifstream written(gCancelOnceWritten);
  return written.peek() != std::ifstream::traits_type::eof();
}

class Printer : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartHeadless();
    ASSERT_TRUE(scratch_.Make("lpt"));
    dir_ = scratch_.path() + "/";
    gWaits.clear();
    gCancelAfterMs = -1;
    gCancelOnceWritten.clear();
    SetPrinterWaitHook(RecordWait);
  }
  void TearDown() override {
    SetPrinterWaitHook(nullptr);
    SetPrinterDestination("");
  }
  // The process whose number the command wrote to `name`, waited for until
  // it is gone (true) or two seconds have passed (false, and it is killed,
  // so that no test leaves it behind).
  bool Ends(const std::string& name) {
    const pid_t pid = std::atoi(scratch_.Read(name).c_str());
    EXPECT_GT(pid, 1) << name;
    if (pid <= 1) return false;
    for (int i = 0; i < 200; ++i) {
      // Gone, or a zombie about to be reaped by whoever inherited it.
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      const size_t paren = text.rfind(')');
      if (!stat || (paren != std::string::npos && text.compare(paren + 2, 1, "Z") == 0))
        return true;
      ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    return false;
  }
  test::ScratchDir scratch_;
  std::string dir_;  // its path and a slash
};

// A command that never ends, a grandchild of its own included: Esc (the
// hook) ends the job, the whole group goes, and the notice says so.
TEST_F(Printer, CommandThatNeverEndsIsCancelledWithItsWholeGroup) {
  const std::string command =
      "sleep 1000 & echo $! > '" + dir_ + "child'; echo $$ > '" + dir_ + "shell'; wait";
  SetPrinterDestination("|" + command);
  std::string error;
  ASSERT_TRUE(PrinterOpen(error)) << error;
  EXPECT_TRUE(PrinterWrite("form\f"));
  gCancelAfterMs = 300;
  gCancelOnceWritten = dir_ + "shell";  // written after child
  const auto start = Clock::now();
  EXPECT_FALSE(PrinterClose(error));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(error, "printer command \"" + command + "\" was cancelled");
  ASSERT_GE(gWaits.size(), 3u);
  EXPECT_GE(gWaits[gWaits.size() - 2], 300);
  EXPECT_EQ(gWaits.back(), -1) << "told the wait is over";
  EXPECT_TRUE(Ends("shell"));
  EXPECT_TRUE(Ends("child"));
}

// A command that reads nothing fills its pipe: the write waits, the user can
// cancel it there, and nothing more is sent.
TEST_F(Printer, FullPipeWaitsAndCanBeCancelled) {
  SetPrinterDestination("|echo $$ > '" + dir_ + "shell'; exec sleep 1000");
  std::string error;
  ASSERT_TRUE(PrinterOpen(error)) << error;
  gCancelAfterMs = 200;
  gCancelOnceWritten = dir_ + "shell";
  EXPECT_FALSE(PrinterWrite(std::string(1 << 20, 'x')));
  EXPECT_FALSE(gWaits.empty());
  EXPECT_FALSE(PrinterWrite("more"));
  EXPECT_FALSE(PrinterClose(error));
  EXPECT_NE(error.find("was cancelled"), std::string::npos) << error;
  EXPECT_TRUE(Ends("shell"));
}

// What a command writes is kept only up to a bound; the rest is read and
// dropped, so the command neither blocks nor fills memory or a disk. A
// reason written after the bound is therefore not seen.
TEST_F(Printer, CommandOutputIsKeptOnlyUpToABound) {
  const std::string chatty = "head -c 70000 /dev/zero | tr '\\0' '\\n'; echo late $((6*7)); exit 3";
  SetPrinterDestination("|" + chatty);
  std::string error;
  ASSERT_TRUE(PrinterOpen(error));
  EXPECT_FALSE(PrinterClose(error));
  EXPECT_EQ(error, "printer command \"" + chatty + "\" failed with status 3");
  // Within the bound, the reason is seen.
  SetPrinterDestination("|head -c 60000 /dev/zero | tr '\\0' '\\n'; echo late $((6*7)); exit 3");
  ASSERT_TRUE(PrinterOpen(error));
  EXPECT_FALSE(PrinterClose(error));
  EXPECT_NE(error.find("exit 3\" failed with status 3: late 42"), std::string::npos) << error;

  SetPrinterDestination("|echo $$ > '" + dir_ + "shell'; exec yes");
  ASSERT_TRUE(PrinterOpen(error));
  gCancelAfterMs = 300;
  EXPECT_FALSE(PrinterClose(error));
  EXPECT_NE(error.find("was cancelled"), std::string::npos) << error;
  EXPECT_TRUE(Ends("shell"));
}

TEST_F(Printer, NamedPipeWithoutAReaderIsRefusedInAMoment) {
  const std::string fifo = dir_ + "lp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  SetPrinterDestination(fifo);
  std::string error;
  const auto start = Clock::now();
  EXPECT_FALSE(PrinterOpen(error));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(error,
            "cannot open printer file \"" + fifo + "\": no program reads from the named pipe");

  // With a reader, the job goes to it.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(PrinterOpen(error)) << error;
  EXPECT_TRUE(PrinterWrite("job\f"));
  EXPECT_TRUE(PrinterClose(error)) << error;
  char buffer[16] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "job\f");
  ::close(reader);
}

// With SIGXFSZ ignored (as the program has it), a file past `ulimit -f` is a
// write error, reported as a failed print.
TEST_F(Printer, FileTooLargeIsAFailedPrint) {
  SetPrinterDestination(dir_ + "lpt");
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit limit{}, saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  limit.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string error;
  const bool opened = PrinterOpen(error);
  PrinterWrite(std::string(5000, 'x'));
  const bool closed = PrinterClose(error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(closed);
  EXPECT_EQ(error, "cannot write to printer \"" + dir_ + "lpt\": File too large");
}

// The program ends while a command runs: by its way out, or killed outright.
TEST_F(Printer, CommandEndsWithTheProgram) {
  SetPrinterDestination("|echo $$ > '" + dir_ + "shell'; exec sleep 1000");
  std::string error;
  ASSERT_TRUE(PrinterOpen(error));
  PrinterWrite("x");
  while (scratch_.Read("shell").empty()) ::usleep(10000);
  StopPlatform();
  EXPECT_TRUE(Ends("shell"));

  // Killed outright, with the command's shell waiting for a child of its
  // own: neither outlives the program.
  ::unlink((dir_ + "shell").c_str());
  SetPrinterDestination("|echo $$ > '" + dir_ + "shell'; sh -c 'echo $$ > \"" + dir_ +
                        "child\"; exec sleep 1000'; echo done");
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    SetPrinterWaitHook(nullptr);
    std::string e;
    // Only the parent's view of the job is looked at.
    (void)PrinterOpen(e);
    (void)PrinterWrite("x");
    (void)PrinterClose(e);
    ::_exit(0);
  }
  while (scratch_.Read("child").empty()) ::usleep(10000);
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  EXPECT_TRUE(Ends("shell"));
  EXPECT_TRUE(Ends("child"));
}

}  // namespace
