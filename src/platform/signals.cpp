// Every way out of the program leaves the terminal as Quit does. A signal
// whose default action ends the program (a kill, a hang-up, a crash, a timer
// nobody asked for) first writes the final snapshot, runs the exit cleanups,
// gives the terminal back with strings built in advance and the saved
// termios, writes the text held back from standard output, and only then
// ends the process with that signal, as it would have without us. SIGPIPE
// and SIGXFSZ are ignored instead: a write to a closed pipe or past the file
// size limit then fails with EPIPE or EFBIG and is reported as the write
// error it is. SIGTSTP and SIGCONT leave and re-enter the terminal, and
// SIGWINCH has the screen drawn again for the new size. A signal the
// program was started with ignored stays ignored.
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/snapshot.h"
#include "platform/state.h"
#include "platform/terminal.h"

namespace platform::detail {
namespace {

// The fixed ones; the real-time signals (SIGRTMIN to SIGRTMAX) are added at
// run time. SIGKILL and SIGSTOP cannot be caught.
constexpr int kEndingSignals[] = {SIGHUP,    SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,    SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM,
#ifdef SIGSTKFLT
                                  SIGSTKFLT,
#endif
                                  SIGXCPU,   SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
constexpr int kWriteErrorSignals[] = {SIGPIPE, SIGXFSZ};
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// Dispositions as the program found them, by signal number.
struct sigaction saved[NSIG];
bool installed[NSIG];
volatile sig_atomic_t leaving = 0;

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
    WriteAll(t.outFd, t.enterString, t.enterLength);
    t.redrawPending = 1;
    if (t.wakePipe[1] >= 0) WriteAll(t.wakePipe[1], "c", 1);
  }
  errno = saved;
}

void OnResize(int sig) {
  const int saved = errno;
  TerminalState& t = Term();
  t.resizePending = 1;
  if (t.wakePipe[1] >= 0) WriteAll(t.wakePipe[1], "w", 1);
  errno = saved;
}

template <typename F>
void ForEachEndingSignal(F f) {
  for (int sig : kEndingSignals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

// While a handler runs, no other ending signal breaks in.
sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEachEndingSignal([&](int s) { sigaddset(&set, s); });
  return set;
}

// Installs `handler` for sig unless the program was started with it ignored.
void Take(int sig, void (*handler)(int), int flags) {
  if (sig <= 0 || sig >= NSIG || installed[sig]) return;
  static const sigset_t mask = EndingSignals();
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sa.sa_mask = mask;
  if (::sigaction(sig, &sa, &saved[sig]) != 0) return;
  if (saved[sig].sa_handler == SIG_IGN && handler != SIG_IGN) {
    ::sigaction(sig, &saved[sig], nullptr);  // ignored it stays
    return;
  }
  installed[sig] = true;
}

void GiveBack(int sig) {
  if (!installed[sig]) return;
  ::sigaction(sig, &saved[sig], nullptr);
  installed[sig] = false;
}

// Snapshot, cleanups, terminal, held output: once, whichever signal or
// event comes first.
void LeaveForGood() {
  if (leaving) return;
  leaving = 1;
  WriteSnapshotNow();
  RunExitCleanups();
  LeaveTerminalRaw();
  WriteHeldStdout(1);
}

void OnEndingSignal(int sig) {
  LeaveForGood();
  // The disposition the program found: the default one ends the process
  // when this handler returns (a crash faults again at once); anything else
  // (a sanitizer's report) gets the signal as if we had never been here.
  ::sigaction(sig, &saved[sig], nullptr);
  installed[sig] = false;
  ::raise(sig);
}

}  // namespace

void InstallEndingSignalHandlers() {
  leaving = 0;
  ForEachEndingSignal([](int sig) { Take(sig, OnEndingSignal, 0); });
  for (int sig : kWriteErrorSignals) Take(sig, SIG_IGN, 0);
}

void RestoreEndingSignalHandlers() {
  ForEachEndingSignal(GiveBack);
  for (int sig : kWriteErrorSignals) GiveBack(sig);
}

void InstallJobSignalHandlers() {
  Take(SIGTSTP, OnStop, 0);
  Take(SIGCONT, OnContinue, SA_RESTART);
  Take(SIGWINCH, OnResize, SA_RESTART);
}

void RestoreJobSignalHandlers() {
  for (int sig : kJobSignals) GiveBack(sig);
}

void EndAsHangUp() {
  LeaveForGood();
  // Even with SIGHUP blocked or ignored (as the parent left it), the
  // program ends as a hang-up ends it.
  ::signal(SIGHUP, SIG_DFL);
  sigset_t hup;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  ::sigprocmask(SIG_UNBLOCK, &hup, nullptr);
  ::raise(SIGHUP);
  ::_exit(128 + SIGHUP);
}

void LeaveTerminalRaw() {
  TerminalState& t = Term();
  if (!t.active) return;
  const int i = t.leaveIndex;
  WriteAll(t.outFd, t.leaveStrings[i], t.leaveLengths[i]);
  ::tcsetattr(t.inFd, TCSADRAIN, &t.savedTermios);
}

}  // namespace platform::detail
