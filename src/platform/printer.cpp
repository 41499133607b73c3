// The DOS printer device (handle 4). One print command is one job, sent to
// the destination chosen at start-up: kept in memory, appended to a file, or
// piped to a shell command whose output is captured so that nothing it says
// is drawn over the screen.
//
// A destination may keep the program waiting: a command that never reads
// or never ends, a named pipe nobody reads. Every wait polls, so that the
// wait hook can show that the program is printing and let the user cancel;
// a cancelled command is ended with its whole process group, and so is one
// still running when the program ends, whichever way it ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_uses.h"
#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

using detail::State;

namespace {

constexpr int kTickMs = 100;
// A named pipe gets this long to find a reader.
constexpr int kFifoOpenMs = 2000;
// A cancelled command gets this long to end on SIGTERM before SIGKILL.
constexpr int kTermGraceMs = 500;

// The process group of the running command, for the exit cleanup, which may
// run in a signal handler: a plain word, never a field of a growing record.
volatile sig_atomic_t gCommandGroup = 0;

void EndCommandGroup() {
  const pid_t group = gCommandGroup;
  if (group > 0) ::kill(-group, SIGKILL);
}

std::string CommandOf(const std::string& dest) {
  return dest.substr(1);
}

bool IsCommand(const std::string& dest) {
  return !dest.empty() && dest[0] == '|';
}

long NowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

void Sleep(int ms) {
  const timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  ::nanosleep(&t, nullptr);
}

// The first line the command wrote, for the failure message.
std::string FirstCapturedLine(const std::string& captured) {
  std::string line;
  for (const char c : captured) {
    if (c == '\n') {
      if (!line.empty()) break;
      continue;
    }
    if (c != '\r' && line.size() < 200) line += c;
  }
  return line;
}

// Reads what the command wrote so far; the bytes past the kept ones are
// read and dropped, so that a chatty command neither blocks nor fills memory.
void DrainCapture(detail::PrinterJob& job) {
  if (job.captureFd < 0) return;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(job.captureFd, buffer, sizeof buffer);
    if (n > 0) {
      const size_t room = kPrinterOutputKept - std::min(job.captured.size(), kPrinterOutputKept);
      job.captured.append(buffer, std::min(room, static_cast<size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      // Everyone who could write has closed it.
      ::close(job.captureFd);
      job.captureFd = -1;
    }
    return;
  }
}

// True once the command has ended (status in `status`).
bool Reaped(detail::PrinterJob& job, int& status, bool block) {
  for (;;) {
    const pid_t r = ::waitpid(job.pid, &status, block ? 0 : WNOHANG);
    if (r == job.pid) {
      job.pid = -1;
      gCommandGroup = 0;
      return true;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      // Not ours to wait for any more.
      status = 0;
      job.pid = -1;
      gCommandGroup = 0;
      return true;
    }
    return false;
  }
}

// Ends a cancelled command with its whole group: SIGTERM, then SIGKILL for
// whatever is left once the shell has ended or its grace is over. The shell
// is reaped last: until then its number cannot name another group.
void EndCommand(detail::PrinterJob& job) {
  if (job.pid <= 0) return;
  const pid_t group = job.pid;
  ::kill(-group, SIGTERM);
  for (int waited = 0; waited < kTermGraceMs; waited += 10) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(group), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == group)
      break;
    Sleep(10);
  }
  ::kill(-group, SIGKILL);
  int status = 0;
  Reaped(job, status, true);
}

// One tick of waiting for the destination: `fd` to become ready for
// `events`, or (fd -1) the command to end. Returns false when the user
// cancelled the job.
bool WaitTick(detail::PrinterJob& job, int fd, short events) {
  pollfd fds[3] = {};
  nfds_t n = 0;
  if (fd >= 0) fds[n++] = {fd, events, 0};
  if (job.captureFd >= 0) fds[n++] = {job.captureFd, POLLIN, 0};
  if (job.pidFd >= 0) fds[n++] = {job.pidFd, POLLIN, 0};
  const long start = NowMs();
  // Without a descriptor for the command's end, its end is looked for often.
  const int timeout = fd < 0 && job.pidFd < 0 ? 10 : kTickMs;
  if (n > 0) {
    ::poll(fds, n, timeout);
  } else {
    Sleep(timeout);
  }
  DrainCapture(job);
  job.busyMs += NowMs() - start;
  if (fd >= 0 && (fds[0].revents & (events | POLLERR | POLLHUP))) return true;
  if (job.pidFd >= 0 && (fds[n - 1].revents & POLLIN)) return true;
  PrinterWaitHook hook = detail::GlobalSettings().printerWaitHook;
  if (!hook) return true;
  job.hookCalled = true;
  if (hook(job.busyMs)) {
    job.cancelled = true;
    return false;
  }
  return true;
}

std::string CannotStart(const std::string& command) {
  return "cannot start printer command \"" + command + "\": " + std::strerror(errno);
}

// Passes the shell's end on as the guard's own, so that the program reads
// the command's status from the guard: the same exit status, or the same
// signal (without a core file of the guard's).
[[noreturn]] void EndAsTheShell(int status) {
  if (!WIFSIGNALED(status)) ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
  const int sig = WTERMSIG(status);
  const rlimit noCore = {0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::kill(::getpid(), sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + sig);
}

// The first process of the command's group, between the program and the
// shell: the kernel tells it when the program ends, however it ends (a
// SIGKILL included), and it then ends the whole group, the shell's children
// too. The program reads the command's end from it. Runs with every signal
// blocked (it inherits none of the program's handlers' work) and only calls
// what is safe in a forked child.
[[noreturn]] void GuardCommand(pid_t parent, const char* command, int input, int output,
                               const sigset_t& programMask) {
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(127);
  // The shell's end must come as a status to wait for, whatever the
  // program was started with.
  ::signal(SIGCHLD, SIG_DFL);
  const pid_t shell = ::fork();
  if (shell < 0) ::_exit(127);
  if (shell == 0) {
    ::dup2(input, 0);
    ::dup2(output, 1);
    ::dup2(output, 2);
    // Ignored signals stay ignored across exec: the command gets its own.
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &programMask, nullptr);
    ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Nothing of the program's stays open here: a pipe end held by the guard
  // would keep the command or a worker from seeing its end.
  if (::close_range(0, ~0U, 0) != 0) {
    for (int fd = 0; fd < 65536; ++fd) ::close(fd);
  }
  sigset_t wanted;
  sigemptyset(&wanted);
  sigaddset(&wanted, SIGCHLD);
  sigaddset(&wanted, SIGTERM);
  for (;;) {
    // The second's timeout is only a fallback: the signals wake it.
    const timespec second = {1, 0};
    ::sigtimedwait(&wanted, nullptr, &second);
    if (::getppid() != parent) {
      ::kill(0, SIGKILL);
      ::_exit(127);
    }
    int status = 0;
    if (::waitpid(shell, &status, WNOHANG) == shell) EndAsTheShell(status);
  }
}

bool StartCommand(const std::string& command, detail::PrinterJob& job, std::string& error) {
  int input[2];
  if (::pipe2(input, O_CLOEXEC) != 0) {
    error = CannotStart(command);
    return false;
  }
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) {
    error = CannotStart(command);
    ::close(input[0]);
    ::close(input[1]);
    return false;
  }
  detail::AddExitCleanup(EndCommandGroup);
  // The command shares the terminal and may write to it.
  detail::TerminalBeforeCommand();
  const pid_t parent = ::getpid();
  // Blocked across the fork, so that no handler of the program's ever runs
  // in the guard.
  sigset_t all, programMask;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &programMask);
  const pid_t pid = ::fork();
  if (pid == 0) GuardCommand(parent, command.c_str(), input[0], output[1], programMask);
  ::sigprocmask(SIG_SETMASK, &programMask, nullptr);
  if (pid < 0) {
    error = CannotStart(command);
    for (const int fd : {input[0], input[1], output[0], output[1]}) ::close(fd);
    return false;
  }
  // Also here, so that a cancel straight after the fork finds the group.
  ::setpgid(pid, pid);
  gCommandGroup = pid;
  // Readable once the command has ended (Linux 5.3 and later).
  job.pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  ::close(input[0]);
  ::close(output[1]);
  ::fcntl(input[1], F_SETFL, O_NONBLOCK);
  ::fcntl(output[0], F_SETFL, O_NONBLOCK);
  // A command that stops reading must not kill the program with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  job.fd = input[1];
  job.pid = pid;
  job.captureFd = output[0];
  return true;
}

// Opens a file destination for appending. A named pipe without a reader
// would block the open: it is opened without waiting, and given a moment
// to find one.
bool OpenFile(const std::string& dest, detail::PrinterJob& job, std::string& error) {
  std::string path;
  std::string problem = FileUseProblem(FileUse::Printer, dest, &path);
  if (!problem.empty()) {
    error = "cannot open printer file \"" + dest + "\": " + problem;
    return false;
  }
  const long start = NowMs();
  for (;;) {
    const int fd =
        detail::InjectedFault(FileOp::Create, path)
            ? -1
            : ::open(path.c_str(),
                     O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) problem = detail::KindProblem(FileUse::Printer, st);
    if (fd >= 0 && !problem.empty()) {
      // Put under the name since it was judged.
      ::close(fd);
      error = "cannot open printer file \"" + dest + "\": " + problem;
      return false;
    }
    if (fd >= 0) {
      job.fd = fd;
      return true;
    }
    if (errno != ENXIO) {
      error = "cannot open printer file \"" + dest + "\": " + std::strerror(errno);
      return false;
    }
    if (NowMs() - start >= kFifoOpenMs) {
      error = "cannot open printer file \"" + dest + "\": no program reads from the named pipe";
      return false;
    }
    Sleep(50);
  }
}

// Tells the hook the job is over.
void EndWait() {
  if (PrinterWaitHook hook = detail::GlobalSettings().printerWaitHook) hook(-1);
}

}  // namespace

void SetPrinterDestination(const std::string& destination) {
  detail::GlobalSettings().printerDestination = destination;
}

const std::string& PrinterDestination() {
  return detail::GlobalSettings().printerDestination;
}

void SetPrinterWaitHook(PrinterWaitHook hook) {
  detail::GlobalSettings().printerWaitHook = hook;
}

bool PrinterOpen(std::string& error) {
  detail::PrinterJob& job = State().printerJob;
  detail::AbortPrinterJob();
  error.clear();
  const std::string& dest = PrinterDestination();
  if (IsCommand(dest)) {
    if (!StartCommand(CommandOf(dest), job, error)) return false;
  } else if (!dest.empty()) {
    if (!OpenFile(dest, job, error)) return false;
  }
  job.open = true;
  return true;
}

bool PrinterWrite(std::string_view bytes) {
  detail::PrinterJob& job = State().printerJob;
  if (!job.open || job.cancelled || !job.writeError.empty()) return false;
  if (job.fd < 0) {
    State().printerBytes.append(bytes);
    return true;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(job.fd, bytes.data() + done, bytes.size() - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      if (!WaitTick(job, job.fd, POLLOUT)) return false;
      continue;
    }
    // EPIPE: the command stopped reading; EFBIG: past the size limit;
    // ENOSPC: the disk is full.
    job.writeError = std::strerror(w < 0 ? errno : EIO);
    return false;
  }
  // A command that only ever writes must not grow its pipe until it blocks.
  DrainCapture(job);
  return true;
}

bool PrinterClose(std::string& error) {
  detail::PrinterJob& job = State().printerJob;
  error.clear();
  if (!job.open) return true;
  const std::string& dest = PrinterDestination();
  bool ok = job.writeError.empty();
  if (!ok) error = "cannot write to printer \"" + dest + "\": " + job.writeError;
  if (job.fd >= 0) {
    if (::close(job.fd) != 0 && ok && job.pid <= 0) {
      ok = false;
      error = "cannot write to printer \"" + dest + "\": " + std::strerror(errno);
    }
    job.fd = -1;
  }
  if (job.pid > 0) {
    int status = 0;
    while (!job.cancelled && !Reaped(job, status, false)) WaitTick(job, -1, 0);
    if (job.cancelled) {
      EndCommand(job);
      error = "printer command \"" + CommandOf(dest) + "\" was cancelled";
      ok = false;
    } else if (WIFSIGNALED(status) || WEXITSTATUS(status) != 0) {
      DrainCapture(job);
      // The command's own words say best what went wrong.
      const std::string why = FirstCapturedLine(job.captured);
      const std::string what = WIFSIGNALED(status)
                                   ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                   : "failed with status " + std::to_string(WEXITSTATUS(status));
      if (ok) {
        error = "printer command \"" + CommandOf(dest) + "\" " + what;
        if (!why.empty()) error += ": " + why;
      }
      ok = false;
    }
  } else if (job.cancelled) {
    error = "printing to \"" + dest + "\" was cancelled";
    ok = false;
  }
  const bool waited = job.hookCalled;
  detail::AbortPrinterJob();
  if (waited) EndWait();
  std::vector<std::string>& printed = State().printedDestinations;
  if (ok && !dest.empty() && std::find(printed.begin(), printed.end(), dest) == printed.end())
    printed.push_back(dest);
  return ok;
}

const std::string& PrinterBytes() {
  return State().printerBytes;
}

const std::vector<std::string>& PrintedDestinations() {
  return State().printedDestinations;
}

namespace detail {

void AbortPrinterJob() {
  PrinterJob& job = State().printerJob;
  if (job.fd >= 0) ::close(job.fd);
  if (job.pid > 0) {
    // Left open (the program stops or starts again): not waited for.
    job.cancelled = true;
    EndCommand(job);
  }
  if (job.captureFd >= 0) ::close(job.captureFd);
  if (job.pidFd >= 0) ::close(job.pidFd);
  job = PrinterJob{};
}

}  // namespace detail
}  // namespace platform
