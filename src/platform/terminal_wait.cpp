// The wait for a key: sleeps in poll on the terminal and the wake-up pipe
// (so no CPU is used while the user thinks), reads what the terminal sent,
// turns it into characters of the locale and those into keystrokes. An Esc
// with nothing after it within the Esc delay is the Esc key. A resize or a
// return from a stop repaints the screen. When the terminal is gone (end of
// input, EIO, a hang-up) the program ends as a hang-up ends it, whatever the
// signal mask.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cwchar>

#include "platform/state.h"
#include "platform/terminal.h"

namespace platform::detail {
namespace {

long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

constexpr int kReplacementCharacter = 0xFFFD;

void Queue(TerminalState& t, const std::vector<Keystroke>& out) {
  for (Keystroke k : out) t.keys.push_back(k);
}

// Characters of the locale from the bytes read. A byte that is not part of
// any character (a stray byte of a broken UTF-8 sequence) is no character at
// all: it comes as the replacement character, a key no field takes, never as
// the Latin-1 letter its value would be.
void Decode(TerminalState& t, const char* bytes, size_t n) {
  std::vector<Keystroke> out;
  for (size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      t.inputState = mbstate_t{};
      t.decoder.Feed(b, out);
      ++i;
      continue;
    }
    wchar_t wc = 0;
    const size_t r = std::mbrtowc(&wc, bytes + i, n - i, &t.inputState);
    if (r == static_cast<size_t>(-2)) break;  // the rest comes with the next read
    if (r == static_cast<size_t>(-1) || r == 0) {
      t.inputState = mbstate_t{};
      t.decoder.Feed(kReplacementCharacter, out);
      ++i;
      continue;
    }
    t.decoder.Feed(static_cast<int>(wc), out);
    i += r;
  }
  Queue(t, out);
}

// Reads what is there. False when the terminal is gone.
bool ReadInput(TerminalState& t) {
  char buf[512];
  for (;;) {
    const ssize_t n = ::read(t.inFd, buf, sizeof buf);
    if (n > 0) {
      Decode(t, buf, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // end of input, EIO
  }
}

void DrainWakePipe(TerminalState& t) {
  char drain[64];
  while (::read(t.wakePipe[0], drain, sizeof drain) > 0) {
  }
}

}  // namespace

bool TerminalWaitKey(int timeoutMs) {
  TerminalState& t = Term();
  if (!t.active) return false;
  const long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  for (;;) {
    if (!t.keys.empty()) return true;
    if (t.resizePending || t.redrawPending) TerminalPresent();
    long wait = -1;
    if (deadline >= 0) {
      wait = deadline - NowMs();
      if (wait < 0) wait = 0;
    }
    // The rest of an escape sequence gets its time even from a poll.
    const bool sequence = t.decoder.Pending();
    if (sequence) wait = t.escDelayMs;
    pollfd fds[2] = {{t.inFd, POLLIN, 0}, {t.wakePipe[0], POLLIN, 0}};
    const int n = ::poll(fds, 2, static_cast<int>(wait));
    if (n < 0 && errno != EINTR) EndAsHangUp();
    if (n > 0 && (fds[1].revents & POLLIN)) DrainWakePipe(t);
    if (n > 0 && (fds[0].revents & POLLIN)) {
      if (!ReadInput(t)) EndAsHangUp();
      continue;
    }
    if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) EndAsHangUp();
    if (n == 0) {
      if (sequence) {
        // The rest of the sequence did not come: a lone Esc is the key.
        std::vector<Keystroke> out;
        t.decoder.Timeout(out);
        Queue(t, out);
        if (!t.keys.empty()) return true;
      }
      if (deadline >= 0 && NowMs() >= deadline) return false;
    }
  }
}

Keystroke TerminalTakeKey() {
  TerminalState& t = Term();
  if (t.keys.empty()) return Keystroke{};
  const Keystroke k = t.keys.front();
  t.keys.pop_front();
  return k;
}

}  // namespace platform::detail
