// Starting and stopping the terminal backend: the description read once,
// the terminal in raw mode (Ctrl-C and Ctrl-Z are keys, as on the PC), the
// alternate screen, the keypad and xterm's key modes asked for; and at the
// end all of it given back with the same string a signal handler would
// send, so every way out leaves the terminal alike.
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/state.h"
#include "platform/terminal.h"

namespace platform::detail {

TerminalState& Term() {
  static TerminalState* term = new TerminalState;  // read by signal handlers
  return *term;
}

namespace {

// xterm: Alt sends Esc before the key (saved, then restored at exit), and
// modifyOtherKeys tells Ctrl-Enter from Enter.
constexpr char kEnterXtermModes[] = "\033[?1036s\033[?1036h\033[>4;1m";
constexpr char kLeaveXtermModes[] = "\033[>4m\033[?1036r";

size_t Append(char* buf, size_t len, size_t cap, const std::string& text) {
  for (char c : text)
    if (len + 1 < cap) buf[len++] = c;
  return len;
}

bool StartsWith(const char* s, const char* prefix) {
  return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

TerminalQuirks QuirksOf(const char* term) {
  TerminalQuirks q;
  // tmux and screen repeat only characters of one byte, whatever TERM says
  // inside them.
  if (std::getenv("TMUX") || std::getenv("STY") || StartsWith(term, "tmux") ||
      StartsWith(term, "screen"))
    q.repeatsAny = false;
  if (StartsWith(term, "linux")) {
    // The Linux console knows neither xterm mode and would misread them;
    // it shows blink as a bright background.
    q.xtermKeyModes = false;
    q.blinkIsBright = true;
  }
  return q;
}

// The way out, as Quit leaves the terminal: the screen cleared and the
// cursor on the last row (so no line of the program's screen stays behind,
// alternate screen or not), the attributes off, the cursor shown, the
// keypad and the screen given back.
void BuildLeaveString(TerminalState& t) {
  const Terminfo& ti = t.ti;
  const int next = 1 - t.leaveIndex;
  char* buf = t.leaveStrings[next];
  const size_t cap = sizeof t.leaveStrings[next];
  size_t len = 0;
  if (t.quirks.xtermKeyModes) len = Append(buf, len, cap, kLeaveXtermModes);
  len = Append(buf, len, cap, ti.sgr0);
  if (ti.sgr0.find(ti.rmacs) == std::string::npos) len = Append(buf, len, cap, ti.rmacs);
  len = Append(buf, len, cap, ti.clear);
  len = Append(buf, len, cap, Param(ti.cup, t.rows > 0 ? t.rows - 1 : 0, 0));
  for (const std::string* s : {&ti.cnorm, &ti.rmkx, &ti.rmcup}) len = Append(buf, len, cap, *s);
  t.leaveLengths[next] = len;
  t.leaveIndex = next;
}

void BuildEnterString(TerminalState& t) {
  const Terminfo& ti = t.ti;
  size_t len = 0;
  for (const std::string* s : {&ti.smcup, &ti.enacs, &ti.smkx})
    len = Append(t.enterString, len, sizeof t.enterString, *s);
  if (t.quirks.xtermKeyModes)
    len = Append(t.enterString, len, sizeof t.enterString, kEnterXtermModes);
  t.enterLength = len;
}

void ClosePipe(TerminalState& t) {
  for (int& fd : t.wakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace

void TerminalSizeChanged(TerminalState& t) {
  winsize ws{};
  int rows = 0, cols = 0;
  if (::ioctl(t.outFd, TIOCGWINSZ, &ws) == 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  if (rows <= 0 || cols <= 0) {
    const char* lines = std::getenv("LINES");
    const char* columns = std::getenv("COLUMNS");
    rows = lines ? std::atoi(lines) : 0;
    cols = columns ? std::atoi(columns) : 0;
  }
  if (rows <= 0) rows = t.ti.lines > 0 ? t.ti.lines : 24;
  if (cols <= 0) cols = t.ti.cols > 0 ? t.ti.cols : 80;
  t.rows = rows;
  t.cols = cols;
  const int shownRows = rows < kScreenRows ? rows : kScreenRows;
  const int shownCols = cols < kScreenCols ? cols : kScreenCols;
  t.writer.Start(t.ti, t.utf8, t.quirks.repeatsAny, rows, cols, shownRows, shownCols);
  t.frame.assign(static_cast<size_t>(shownRows * shownCols), TermCell{});
  BuildLeaveString(t);
}

bool TerminalStart(bool& colour, std::string& error) {
  TerminalState& t = Term();
  if (t.active) TerminalStop();
  if (!::isatty(t.inFd) || !::isatty(t.outFd)) {
    error = "standard input and output must be a terminal (use --headless otherwise)";
    return false;
  }
  // Only the character set follows the user's locale: numbers are still
  // formatted the C way everywhere else in the program.
  std::setlocale(LC_CTYPE, "");
  t.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* term = std::getenv("TERM");
  if (!LoadTerminfo(term, t.ti, error)) return false;
  if (t.ti.cup.empty()) {
    // A terminal that cannot place the cursor cannot show the screen.
    error = std::string("the terminal \"") + term + "\" cannot place the cursor";
    return false;
  }
  t.quirks = QuirksOf(term);
  t.caps = TerminalCaps{};
  t.caps.colour = t.ti.colors >= 8 && !t.ti.setaf.empty() && !t.ti.setab.empty();
  t.caps.colours = t.ti.colors;
  t.caps.blinkIsBright = t.quirks.blinkIsBright;
  colour = t.caps.colour;

  if (::pipe2(t.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot start the terminal: ") + std::strerror(errno);
    return false;
  }
  ::tcgetattr(t.inFd, &t.savedTermios);
  t.rawTermios = t.savedTermios;
  t.rawTermios.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON);
  t.rawTermios.c_oflag &= ~ONLCR;  // a line feed moves down, nothing more
  t.rawTermios.c_lflag &= ~(ISIG | ICANON | IEXTEN | ECHO | ECHONL);
  t.rawTermios.c_cc[VMIN] = 1;
  t.rawTermios.c_cc[VTIME] = 0;
  // At once: what was written before is already translated, and waiting
  // for the terminal to have read it would only delay the first frame.
  ::tcsetattr(t.inFd, TCSANOW, &t.rawTermios);

  SetUpKeys(t);
  t.keys.clear();
  t.inputState = mbstate_t{};
  t.viewTop = t.viewLeft = 0;
  t.redrawPending = 0;
  t.resizePending = 0;
  t.commandShared = false;
  t.tablesMono = -1;
  TerminalSizeChanged(t);
  BuildEnterString(t);
  InstallJobSignalHandlers();
  t.active = true;
  WriteAll(t.outFd, t.enterString, t.enterLength);
  return true;
}

void TerminalStop() {
  TerminalState& t = Term();
  if (!t.active) return;
  // From here no signal handler touches the terminal: the way out is sent
  // once.
  t.active = false;
  const int i = t.leaveIndex;
  WriteAll(t.outFd, t.leaveStrings[i], t.leaveLengths[i]);
  ::tcsetattr(t.inFd, TCSADRAIN, &t.savedTermios);
  RestoreJobSignalHandlers();
  ClosePipe(t);
  t.keys.clear();
}

}  // namespace platform::detail
