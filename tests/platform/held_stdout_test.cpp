// Standard output held back while the terminal shows the screen: a signal
// handler may write it out at any moment, even in the middle of holding more.
// The allocator of this test program raises SIGUSR1 at every allocation and
// after every release while text is being held, so the handler reads the
// storage exactly where a growing buffer would have moved or freed it (the
// sanitizer build reports any read of freed memory).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/state.h"

namespace {

volatile sig_atomic_t raiseInAllocator = 0;
int handlerRuns = 0;
int outFd = -1;

void WriteHeldOnSignal(int) {
  ++handlerRuns;
  platform::detail::WriteHeldStdout(outFd);
  platform::detail::WriteAll(outFd, "|", 1);
}

void MaybeRaise() {
  if (raiseInAllocator) ::raise(SIGUSR1);
}

}  // namespace

void* operator new(std::size_t n) {
  MaybeRaise();
  void* p = std::malloc(n ? n : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept {
  std::free(p);
  MaybeRaise();
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
  MaybeRaise();
}
// The rest of the family, so that every allocation of this program meets
// the same allocator (a sorting buffer takes the nothrow form).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  MaybeRaise();
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

std::string ReadAll(int fd) {
  ::lseek(fd, 0, SEEK_SET);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

TEST(HeldStdout, ASignalWhileMoreIsHeldWritesOnlyWholeEarlierText) {
  std::FILE* file = std::tmpfile();  // a pipe would fill up
  ASSERT_NE(file, nullptr);
  outFd = ::fileno(file);
  struct sigaction sa {
  }, old{};
  sa.sa_handler = WriteHeldOnSignal;
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &sa, &old), 0);

  platform::detail::ClearHeldStdout();
  std::string all;
  handlerRuns = 0;
  // Pieces of every size around the storage's blocks, 30 KB in all.
  for (int i = 0; i < 60; ++i) {
    const std::string piece(static_cast<size_t>(1 + (i * 977) % 1500),
                            static_cast<char>('a' + i % 26));
    raiseInAllocator = 1;
    platform::detail::HoldStdout(piece);
    raiseInAllocator = 0;
    all += piece;
  }
  platform::detail::WriteHeldStdout(outFd);
  platform::detail::ClearHeldStdout();
  platform::detail::WriteHeldStdout(outFd);  // nothing after the clear
  const std::string got = ReadAll(outFd);
  std::fclose(file);
  ::sigaction(SIGUSR1, &old, nullptr);

  ASSERT_GT(handlerRuns, 0) << "holding 30 KB never allocated";
  // Every write the handler made is a prefix of all that was held.
  size_t start = 0;
  for (int run = 0; run < handlerRuns; ++run) {
    const size_t bar = got.find('|', start);
    ASSERT_NE(bar, std::string::npos);
    const std::string seen = got.substr(start, bar - start);
    EXPECT_EQ(seen, all.substr(0, seen.size())) << "handler run " << run;
    start = bar + 1;
  }
  EXPECT_EQ(got.substr(start), all) << "the held text, whole, once";
}

}  // namespace
