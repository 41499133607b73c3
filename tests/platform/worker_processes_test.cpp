// Worker processes: each worker's bytes come back whole and in its own
// order, whatever their size; a worker that crashes or ends badly comes
// back as missing without harm to the others; a worker left untaken is
// ended; a worker answers signals as a plain process does.
#include "platform/worker_processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include "platform/state.h"
#include "support/cases.h"
#include "support/files.h"

namespace {

// Bytes that tell worker i's output from any other's and show a lost or
// reordered piece: its number, then counting bytes; none for size 0.
std::string Pattern(int worker, size_t size) {
  if (size == 0) return "";
  std::string bytes = "worker " + std::to_string(worker) + ":";
  while (bytes.size() < size) bytes += static_cast<char>('a' + bytes.size() % 23);
  return bytes;
}

TEST(WorkerProcesses, EachWorkerSendsItsBytesWhole) {
  // Sizes below one piece, of several pieces, and of more than a pipe holds.
  const size_t sizes[] = {0, 10, platform::WorkerOutput::kPiece + 1, 3 * 1024 * 1024};
  constexpr int kWorkers = 4;
  platform::WorkerProcesses workers(kWorkers, [&](int i, platform::WorkerOutput& out) {
    const std::string bytes = Pattern(i, sizes[i]);
    // Handed on in uneven bits, as a part is.
    for (size_t at = 0; at < bytes.size(); at += 777) {
      out.bytes.append(bytes, at, 777);
      out.Pass();
    }
  });
  // Taken out of order: none waits for another.
  for (int i : {2, 0, 3, 1}) {
    std::string_view bytes;
    ASSERT_TRUE(workers.Take(i, bytes)) << i;
    EXPECT_EQ(bytes, Pattern(i, sizes[i])) << i;
  }
  std::string_view again;
  EXPECT_FALSE(workers.Take(1, again));  // each once
  EXPECT_FALSE(workers.Take(kWorkers, again));
}

TEST(WorkerProcesses, AWorkerThatFailsComesBackMissing) {
  platform::WorkerProcesses workers(3, [](int i, platform::WorkerOutput& out) {
    out.bytes = "sent before the end";
    out.PassAll();
    if (i == 0) std::abort();
    if (i == 1) ::_exit(3);
    out.bytes = "whole";
  });
  std::string_view bytes;
  EXPECT_FALSE(workers.Take(0, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(workers.Take(1, bytes));
  ASSERT_TRUE(workers.Take(2, bytes));
  EXPECT_EQ(bytes, "sent before the endwhole");
}

TEST(WorkerProcesses, AWorkerNotTakenIsEnded) {
  test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Make("workers"));
  const std::string pidFile = scratch.path() + "/pid";
  pid_t pid = 0;
  {
    platform::WorkerProcesses workers(1, [&](int, platform::WorkerOutput&) {
      test::WriteFile(pidFile, std::to_string(::getpid()));
      for (;;) ::pause();
    });
    for (int tries = 0; tries < 2000 && test::ReadFile(pidFile).empty(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = std::atoi(test::ReadFile(pidFile).c_str());
    ASSERT_GT(pid, 0);
  }
  // Ended and waited for: no such process is left, not even a zombie.
  errno = 0;
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(WorkerProcesses, AWorkerAnswersSignalsAsAPlainProcessDoes) {
  // The program's handlers give the terminal back and write its snapshot;
  // in a worker, a signal must do what it did before the program took it.
  constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGPIPE};
  struct sigaction before[std::size(kSignals)] = {};
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], nullptr, &before[i]);
  platform::detail::InstallEndingSignalHandlers();
  platform::WorkerProcesses workers(1, [&](int, platform::WorkerOutput& out) {
    for (size_t i = 0; i < std::size(kSignals); ++i) {
      struct sigaction now {};
      ::sigaction(kSignals[i], nullptr, &now);
      out.bytes += now.sa_handler == before[i].sa_handler ? '=' : 'x';
    }
  });
  struct sigaction here {};
  ::sigaction(SIGTERM, nullptr, &here);
  platform::detail::RestoreEndingSignalHandlers();
  EXPECT_NE(here.sa_handler, before[1].sa_handler);  // the program's own, meanwhile
  std::string_view bytes;
  ASSERT_TRUE(workers.Take(0, bytes));
  EXPECT_EQ(bytes, "=====");
}

TEST(WorkerProcesses, AControlGroupsQuotaLimitsTheProcessors) {
  test::ScratchDir root;
  ASSERT_TRUE(root.Make("cgroups"));
  auto write = [&](const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(root.path() + name).parent_path());
    test::WriteFile(root.path() + name, text + "\n");
  };
  // The unified hierarchy: the process's own group sets none, the one
  // above it a processor and a half.
  write("/a/b/cpu.max", "max 100000");
  write("/a/cpu.max", "150000 100000");
  write("/cpu.max", "max 100000");
  // The cpu controller of the first hierarchies: two and a half.
  write("/cpu,cpuacct/c/cpu.cfs_quota_us", "250000");
  write("/cpu,cpuacct/c/cpu.cfs_period_us", "100000");
  write("/cpu,cpuacct/cpu.cfs_quota_us", "-1");
  write("/cpu,cpuacct/cpu.cfs_period_us", "100000");
  struct {
    const char* membership;
    int processors;
  } const cases[] = {
      {"0::/a/b\n", 2},
      {"0::/\n", 0},
      {"0::/elsewhere\n", 0},  // no such group: nothing to go by
      {"4:memory:/m\n1:cpu,cpuacct:/c\n0::/\n", 3},
      {"1:cpu,cpuacct:/\n", 0},
      {"1:cpu,cpuacct:/c\n0::/a/b\n", 2},  // the lower quota
      {"", 0},
  };
  test::ForEachCase(
      cases, [](const auto& c) { return c.membership; },
      [&](const auto& c) {
        EXPECT_EQ(platform::QuotaProcessors(root.path(), c.membership), c.processors)
            << c.membership;
      });
}

}  // namespace
