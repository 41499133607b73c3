// Starting and stopping the emulated PC, standard output and process exit.
// Both backends share this: the headless one is the state alone; the
// terminal one adds the terminal (terminal_*.cpp) on top.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

namespace detail {

PlatformState& State() {
  // Allocated once and never freed: signal handlers may read it at any time.
  static PlatformState* state = new PlatformState;
  return *state;
}

Settings& GlobalSettings() {
  static Settings settings;
  return settings;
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

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t w = ::write(fd, text.data(), text.size());
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    text.remove_prefix(static_cast<size_t>(w));
  }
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
    s.dumpFd =
        ::open(options.dumpFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    if (s.dumpFd < 0) {
      error = "cannot create dump file \"" + options.dumpFile + "\": " + std::strerror(errno);
      return false;
    }
  }
  if (!options.recordFile.empty()) {
    s.record = std::fopen(options.recordFile.c_str(), "we");
    if (!s.record) {
      error = "cannot create record file \"" + options.recordFile + "\": " + std::strerror(errno);
      CloseFiles(s);
      return false;
    }
  }
  if (options.backend == Backend::Terminal) {
    bool colour = true;
    if (!detail::TerminalStart(colour, error)) {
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
  WriteAll(1, s.heldStdout);
  s.heldStdout.clear();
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
    s.heldStdout.append(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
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
