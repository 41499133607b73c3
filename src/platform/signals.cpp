// The terminal is given back on every way out. ncurses restores it only at
// endwin; these handlers cover the rest: termination signals (SIGTERM,
// SIGHUP, SIGQUIT, SIGINT from kill) and crashes (SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE) leave a final snapshot, restore the terminal with strings built in
// advance and the saved termios, and end the process with the signal.
// SIGTSTP and SIGCONT leave and re-enter the terminal cleanly.
#include <signal.h>
#include <unistd.h>
#include <cerrno>

#include <cstring>

#include "platform/snapshot.h"
#include "platform/state.h"
#include "platform/terminal.h"

namespace platform::detail {
namespace {

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGINT,
                                 SIGSEGV, SIGABRT, SIGBUS,  SIGFPE};
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT};

struct sigaction savedFatal[sizeof kFatalSignals / sizeof kFatalSignals[0]];
struct sigaction savedJob[sizeof kJobSignals / sizeof kJobSignals[0]];
volatile sig_atomic_t leaving = 0;

void WriteRaw(int fd, const char* s, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void OnFatalSignal(int sig) {
  if (!leaving) {
    leaving = 1;
    WriteSnapshotNow();
    RunExitCleanups();
    LeaveTerminalRaw();
    // Text held back while the screen was shown (a fatal message).
    const std::string& held = State().heldStdout;
    WriteRaw(1, held.data(), held.size());
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void OnStop(int sig) {
  const int saved = errno;
  LeaveTerminalRaw();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(SIGTSTP);
  // Continued: OnContinue has run, the terminal is ours again.
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGTSTP, &sa, nullptr);
  errno = saved;
}

void OnContinue(int sig) {
  const int saved = errno;
  TerminalState& t = Term();
  if (t.active) {
    ::tcsetattr(t.inFd, TCSADRAIN, &t.rawTermios);
    WriteRaw(t.outFd, t.enterString, t.enterLength);
    t.redrawPending = 1;
    if (t.wakePipe[1] >= 0) WriteRaw(t.wakePipe[1], "c", 1);
  }
  errno = saved;
}

}  // namespace

void LeaveTerminalRaw() {
  TerminalState& t = Term();
  if (!t.active) return;
  WriteRaw(t.outFd, t.leaveString, t.leaveLength);
  ::tcsetattr(t.inFd, TCSADRAIN, &t.savedTermios);
}

void InstallSignalHandlers() {
  leaving = 0;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnFatalSignal;
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &sa, &savedFatal[i]);
  sa.sa_handler = OnStop;
  ::sigaction(SIGTSTP, &sa, &savedJob[0]);
  sa.sa_handler = OnContinue;
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGCONT, &sa, &savedJob[1]);
}

void RestoreSignalHandlers() {
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &savedFatal[i], nullptr);
  for (size_t i = 0; i < sizeof kJobSignals / sizeof kJobSignals[0]; ++i)
    ::sigaction(kJobSignals[i], &savedJob[i], nullptr);
}

}  // namespace platform::detail
