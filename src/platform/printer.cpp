// The DOS printer device (handle 4). One print command is one job, sent to
// the destination chosen at start-up: kept in memory, appended to a file, or
// piped to a shell command whose output is captured so that nothing it says
// is drawn over the screen.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

using detail::State;

namespace {

std::string CommandOf(const std::string& dest) {
  return dest.substr(1);
}

bool IsCommand(const std::string& dest) {
  return !dest.empty() && dest[0] == '|';
}

// The first line the command wrote, for the failure message.
std::string FirstCapturedLine(std::FILE* capture) {
  std::string line;
  if (!capture) return line;
  std::rewind(capture);
  int c;
  while ((c = std::fgetc(capture)) != EOF) {
    if (c == '\n') {
      if (!line.empty()) break;
      continue;
    }
    if (c != '\r' && line.size() < 200) line += static_cast<char>(c);
  }
  return line;
}

// Waits for the command; its exit status, or -1 when it died of a signal.
int WaitCommand(pid_t pid, int& signalNumber) {
  int status = 0;
  signalNumber = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFSIGNALED(status)) {
    signalNumber = WTERMSIG(status);
    return -1;
  }
  return WEXITSTATUS(status);
}

bool StartCommand(const std::string& command, detail::PrinterJob& job, std::string& error) {
  std::FILE* capture = std::tmpfile();
  if (!capture) {
    error = "cannot start printer command \"" + command + "\": " + std::strerror(errno);
    return false;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = "cannot start printer command \"" + command + "\": " + std::strerror(errno);
    std::fclose(capture);
    return false;
  }
  const int captureFd = ::fileno(capture);
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = "cannot start printer command \"" + command + "\": " + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    std::fclose(capture);
    return false;
  }
  if (pid == 0) {
    ::dup2(fds[0], 0);
    ::dup2(captureFd, 1);
    ::dup2(captureFd, 2);
    ::signal(SIGPIPE, SIG_DFL);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  // A command that stops reading must not kill the program with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  job.pipeFd = fds[1];
  job.pid = pid;
  job.capture = capture;
  return true;
}

}  // namespace

void SetPrinterDestination(const std::string& destination) {
  detail::GlobalSettings().printerDestination = destination;
}

const std::string& PrinterDestination() {
  return detail::GlobalSettings().printerDestination;
}

bool PrinterOpen(std::string& error) {
  detail::PrinterJob& job = State().printerJob;
  detail::AbortPrinterJob();
  error.clear();
  const std::string& dest = PrinterDestination();
  if (IsCommand(dest)) {
    if (!StartCommand(CommandOf(dest), job, error)) return false;
  } else if (!dest.empty()) {
    job.file = std::fopen(dest.c_str(), "ab");
    if (!job.file) {
      error = "cannot open printer file \"" + dest + "\": " + std::strerror(errno);
      return false;
    }
  }
  job.open = true;
  job.writeError.clear();
  return true;
}

bool PrinterWrite(std::string_view bytes) {
  detail::PrinterJob& job = State().printerJob;
  if (!job.open) return false;
  if (!job.writeError.empty()) return false;
  if (job.file) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), job.file) != bytes.size())
      job.writeError = std::strerror(errno);
  } else if (job.pipeFd >= 0) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t w = ::write(job.pipeFd, bytes.data() + done, bytes.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        job.writeError = std::strerror(errno);
        break;
      }
      done += static_cast<size_t>(w);
    }
  } else {
    State().printerBytes.append(bytes);
  }
  return job.writeError.empty();
}

bool PrinterClose(std::string& error) {
  detail::PrinterJob& job = State().printerJob;
  error.clear();
  if (!job.open) return true;
  const std::string& dest = PrinterDestination();
  bool ok = job.writeError.empty();
  if (!ok) error = "cannot write to printer \"" + dest + "\": " + job.writeError;
  if (job.file) {
    if (std::fclose(job.file) != 0 && ok) {
      ok = false;
      error = "cannot write to printer \"" + dest + "\": " + std::strerror(errno);
    }
    job.file = nullptr;
  } else if (job.pid > 0) {
    ::close(job.pipeFd);
    job.pipeFd = -1;
    int sig = 0;
    const int status = WaitCommand(job.pid, sig);
    job.pid = -1;
    if (status != 0) {
      // The command's own words say best what went wrong.
      std::string why = FirstCapturedLine(job.capture);
      std::string what = sig ? "was killed by signal " + std::to_string(sig)
                             : "failed with status " + std::to_string(status);
      error = "printer command \"" + CommandOf(dest) + "\" " + what;
      if (!why.empty()) error += ": " + why;
      ok = false;
    }
    std::fclose(job.capture);
    job.capture = nullptr;
  }
  job.open = false;
  return ok;
}

const std::string& PrinterBytes() {
  return State().printerBytes;
}

namespace detail {

void AbortPrinterJob() {
  PrinterJob& job = State().printerJob;
  if (job.file) std::fclose(job.file);
  if (job.pipeFd >= 0) ::close(job.pipeFd);
  if (job.pid > 0) {
    int sig = 0;
    WaitCommand(job.pid, sig);
  }
  if (job.capture) std::fclose(job.capture);
  job = PrinterJob{};
}

}  // namespace detail
}  // namespace platform
