// Signals on the way out: a signal that ends the program gives the terminal
// back first and still ends it with that signal; a signal the program was
// started with ignored (under nohup, in the background) stays ignored. Each
// case runs in a child process of its own, on a pseudo-terminal where it
// needs one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/pc.h"
#include "support/files.h"

namespace {

// What a child wrote to the pipe before it ended, and how it ended.
struct ChildEnd {
  std::string said;
  int status = 0;
};

std::string ReadAll(int fd) {
  std::string bytes;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      bytes.append(buf, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return bytes;
    }
  }
}

// Runs `child` in a child process that reports through `say` and ends as
// it ends; returns what it said and its wait status.
template <typename Child>
ChildEnd RunChild(Child child) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    auto say = [fd = pipeFds[1]](const std::string& text) {
      (void)!::write(fd, text.data(), text.size());
    };
    child(say);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  ChildEnd end;
  end.said = ReadAll(pipeFds[0]);
  ::close(pipeFds[0]);
  while (::waitpid(pid, &end.status, 0) < 0 && errno == EINTR) {
  }
  return end;
}

std::string Disposition(int sig) {
  struct sigaction now {};
  ::sigaction(sig, nullptr, &now);
  if (now.sa_handler == SIG_IGN) return "ignored";
  if (now.sa_handler == SIG_DFL) return "default";
  return "taken";
}

// Under nohup SIGHUP is ignored, and in the background (a shell without job
// control) SIGINT is: the program leaves them so, and a hang-up or a Ctrl-C
// from outside neither ends it nor takes its way out. The signals it found
// at their defaults it takes, and gives back when it stops.
TEST(Signals, ASignalIgnoredAtStartStaysIgnored) {
  test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Make("vorn_signals"));
  const std::string dump = scratch.path() + "/dump.txt";
  const ChildEnd end = RunChild([&](auto say) {
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGTERM, SIG_DFL);
    platform::PlatformOptions options;
    options.dumpFile = dump;
    std::string error;
    if (!platform::StartPlatform(options, error)) {
      say("not started: " + error);
      return;
    }
    say("HUP " + Disposition(SIGHUP) + ", INT " + Disposition(SIGINT) + ", TERM " +
        Disposition(SIGTERM));
    ::raise(SIGHUP);
    ::raise(SIGINT);
    // The way out writes the final snapshot: none yet.
    say(test::ReadFile(dump).empty() ? "; running" : "; left");
    platform::StopPlatform();
    say("; stopped: HUP " + Disposition(SIGHUP) + ", INT " + Disposition(SIGINT) + ", TERM " +
        Disposition(SIGTERM));
  });
  EXPECT_EQ(end.said,
            "HUP ignored, INT ignored, TERM taken; running; stopped: HUP ignored, INT ignored, "
            "TERM default");
  EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status;
}

// The terminal modes that matter for a shell after the program: a cooked
// terminal echoes, reads lines and makes signals of Ctrl-C.
std::string Modes(const termios& t) {
  return std::to_string(t.c_iflag) + "/" + std::to_string(t.c_oflag) + "/" +
         std::to_string(t.c_lflag) + "/" + std::to_string(t.c_cc[VMIN]);
}

// A signal that ends the program, the fixed ones and the real-time ones at
// both ends of their range: the terminal gets the way out (the key modes
// given back, the alternate screen left) and its modes as they were, and
// the program ends with that signal.
TEST(Signals, AnEndingSignalGivesTheTerminalBackFirst) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX}) {
    SCOPED_TRACE(sig);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0) << std::strerror(errno);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0) << std::strerror(errno);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(slave, TIOCSWINSZ, &size);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    const ChildEnd end = RunChild([&](auto say) {
      // As a shell starts a program, whatever the test runner was started
      // with.
      ::signal(sig, SIG_DFL);
      sigset_t unblock;
      sigemptyset(&unblock);
      sigaddset(&unblock, sig);
      ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
      ::dup2(slave, STDIN_FILENO);
      ::dup2(slave, STDOUT_FILENO);
      ::setenv("TERM", "xterm-256color", 1);
      platform::PlatformOptions options;
      options.backend = platform::Backend::Terminal;
      std::string error;
      if (!platform::StartPlatform(options, error)) {
        say("not started: " + error);
        return;
      }
      termios raw{};
      ::tcgetattr(STDIN_FILENO, &raw);
      say((raw.c_lflag & ICANON) ? "cooked" : "raw");
      ::raise(sig);
      say(", still running");
    });
    // The child has ended: what it sent is all in the master's buffer.
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    const std::string sent = ReadAll(master);
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    ::close(slave);
    ::close(master);

    EXPECT_EQ(end.said, "raw");
    EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == sig) << end.status;
    const size_t entered = sent.find("\e[?1049h");
    const size_t left = sent.find("\e[>4m\e[?1036r", entered == std::string::npos ? 0 : entered);
    EXPECT_NE(entered, std::string::npos) << "the alternate screen was not entered";
    EXPECT_NE(left, std::string::npos) << "the key modes were not given back";
    EXPECT_NE(sent.find("\e[?1049l", left == std::string::npos ? 0 : left), std::string::npos)
        << "the alternate screen was not left";
    EXPECT_EQ(Modes(after), Modes(before)) << "the terminal modes were not restored";
  }
}

}  // namespace
