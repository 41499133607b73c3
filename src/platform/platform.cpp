// Starting and stopping the emulated PC, standard output and process exit.
// Both backends share this: the headless one is the state alone; the
// terminal one adds the terminal (terminal_*.cpp) on top.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/file_uses.h"
#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

namespace detail {

Settings& GlobalSettings() {
  static Settings settings;
  return settings;
}

void WriteAll(int fd, const char* s, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

namespace {

// A block is filled, then its count published; a new block is linked in
// only when it holds bytes. A handler sees whole bytes or none of a write.
struct HeldBlock {
  static constexpr size_t kBytes = 4000;
  char bytes[kBytes];
  std::atomic<size_t> used{0};
  std::atomic<HeldBlock*> next{nullptr};
};
std::atomic<HeldBlock*> heldHead{nullptr};
HeldBlock* heldTail = nullptr;

}  // namespace

void HoldStdout(std::string_view text) {
  while (!text.empty()) {
    if (heldTail == nullptr || heldTail->used.load() == HeldBlock::kBytes) {
      HeldBlock* block = new HeldBlock;
      if (heldTail == nullptr)
        heldHead.store(block);
      else
        heldTail->next.store(block);
      heldTail = block;
    }
    const size_t used = heldTail->used.load();
    const size_t n = std::min(text.size(), HeldBlock::kBytes - used);
    std::memcpy(heldTail->bytes + used, text.data(), n);
    heldTail->used.store(used + n);
    text.remove_prefix(n);
  }
}

void WriteHeldStdout(int fd) {
  for (HeldBlock* b = heldHead.load(); b != nullptr; b = b->next.load())
    WriteAll(fd, b->bytes, b->used.load());
}

void ClearHeldStdout() {
  HeldBlock* b = heldHead.exchange(nullptr);
  heldTail = nullptr;
  while (b != nullptr) {
    HeldBlock* next = b->next.load();
    delete b;
    b = next;
  }
}

}  // namespace detail

using detail::State;

namespace {

void CloseFiles(detail::PlatformState& s) {
  if (s.dumpFd >= 0) ::close(s.dumpFd);
  s.dumpFd = -1;
  if (s.record) std::fclose(s.record);
  s.record = nullptr;
}

// Opens an output file the options name, for writing, as the rule of `use`
// takes it. -1 with the reason in `error`.
int OpenOutput(FileUse use, const std::string& name, int flags, std::string& error) {
  std::string path;
  error = FileUseProblem(use, name, &path);
  if (!error.empty()) return -1;
  const int fd =
      detail::InjectedFault(FileOp::Create, path)
          ? -1
          : ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC | flags, 0666);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return -1;
  }
  error = detail::KindProblem(use, st);
  if (!error.empty()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool StartPlatform(const PlatformOptions& options, std::string& error) {
  detail::PlatformState& s = State();
  if (s.started && !s.finished) StopPlatform();
  detail::AbortPrinterJob();
  CloseFiles(s);
  s = detail::PlatformState{};
  s.options = options;
  ::clock_gettime(CLOCK_REALTIME, &s.runStart);
  error.clear();
  if (!options.dumpFile.empty()) {
    std::string why;
    s.dumpFd = OpenOutput(FileUse::Dump, options.dumpFile, O_TRUNC | O_APPEND, why);
    if (s.dumpFd < 0) {
      error = "cannot create dump file \"" + options.dumpFile + "\": " + why;
      return false;
    }
  }
  if (!options.recordFile.empty()) {
    std::string why;
    const int fd = OpenOutput(FileUse::Record, options.recordFile, O_TRUNC, why);
    s.record = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (!s.record) {
      if (fd >= 0) {
        why = std::strerror(errno);
        ::close(fd);
      }
      error = "cannot create record file \"" + options.recordFile + "\": " + why;
      CloseFiles(s);
      return false;
    }
  }
  detail::ClearHeldStdout();
  // Before the terminal starts: from its first byte on, any signal that
  // ends the program gives it back.
  detail::InstallEndingSignalHandlers();
  if (options.backend == Backend::Terminal) {
    bool colour = true;
    if (!detail::TerminalStart(colour, error)) {
      detail::RestoreEndingSignalHandlers();
      CloseFiles(s);
      return false;
    }
    s.terminal = true;
    // A terminal without colours has a monochrome adapter.
    if (!colour) s.options.mono = true;
  }
  s.started = true;
  // A program that returns from main still restores the terminal and
  // leaves its final snapshot.
  static bool atExitSet = false;
  if (!atExitSet) {
    atExitSet = true;
    std::atexit(StopPlatform);
  }
  return true;
}

void StopPlatform() {
  detail::PlatformState& s = State();
  if (!s.started || s.finished) return;
  s.finished = true;
  WriteSnapshot();
  detail::RunExitCleanups();
  detail::AbortPrinterJob();
  if (s.terminal) {
    detail::TerminalStop();
    s.terminal = false;
  }
  std::fflush(stdout);
  detail::WriteHeldStdout(1);
  detail::ClearHeldStdout();
  detail::RestoreEndingSignalHandlers();
  CloseFiles(s);
}

const PlatformOptions& CurrentOptions() {
  return State().options;
}

void StdoutWrite(std::string_view text) {
  detail::PlatformState& s = State();
  if (s.stdoutBytes.size() < kStdoutKeptBytes)
    s.stdoutBytes.append(text.substr(0, kStdoutKeptBytes - s.stdoutBytes.size()));
  if (s.terminal) {
    detail::HoldStdout(text);
    return;
  }
  // Straight to the descriptor, after anything stdio still holds: the line
  // end before the screen starts is then written without setting up stdio's
  // buffer for standard output, which a session on the terminal never uses.
  std::fflush(stdout);
  detail::WriteAll(STDOUT_FILENO, text.data(), text.size());
}

const std::string& StdoutBytes() {
  return State().stdoutBytes;
}

void ClearStdoutBytes() {
  State().stdoutBytes.clear();
  State().stdoutBytes.shrink_to_fit();
}

void SetExitThrows(bool throws) {
  detail::GlobalSettings().exitThrows = throws;
}

void ProcessExit(int status) {
  StopPlatform();
  if (detail::GlobalSettings().exitThrows) throw ExitRequest{status};
  std::fflush(stdout);
  std::exit(status);
}

}  // namespace platform
