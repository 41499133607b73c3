// The terminal backend: starts ncursesw, presents the displayed video
// segment and the hardware cursor on the terminal before every wait for a
// key, and restores the terminal at the end. The 80 x 25 screen is an
// ncurses pad: it stands at the top left of a larger terminal, and on a
// smaller one the part around the cursor is shown. Only cells that changed
// since the last frame are touched, so ncurses sends only those.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/state.h"
#include "platform/terminal.h"

namespace platform::detail {

TerminalState& Term() {
  static TerminalState* term = new TerminalState;  // read by signal handlers
  return *term;
}

namespace {

// ASCII look-alikes of the code page for terminals without UTF-8. Box
// drawing and blocks go through ncurses' line-drawing set (letters of the
// VT100 alternate character set, '.' for none).
constexpr char kAsciiLow[] = " ooo*+++#o#MFdd*><|!PS_|^v><L-^v";
constexpr char kAsciiHigh[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl00000"
    "aBGpSstuFTOd8fen"
    "=+><()/~o..Vn2# ";
constexpr bool IsLineDrawing(int ch) {
  return ch >= 0xB0 && ch <= 0xDF;
}

// Removes the padding marks ($<5>) of a terminfo string.
size_t AppendCap(char* buf, size_t len, size_t cap, const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return len;
  for (size_t i = 0; s[i] && len + 1 < cap; ++i) {
    if (s[i] == '$' && s[i + 1] == '<') {
      const char* end = std::strchr(s + i, '>');
      if (end) {
        i = static_cast<size_t>(end - s);
        continue;
      }
    }
    buf[len++] = s[i];
  }
  return len;
}

size_t AppendText(char* buf, size_t len, size_t cap, const char* text) {
  for (; *text && len + 1 < cap; ++text) buf[len++] = *text;
  return len;
}

// xterm: Alt sends Esc before the key (saved, then restored at exit), and
// modifyOtherKeys tells Ctrl-Enter from Enter. The Linux console has
// neither and would misread them.
const char* EnterModes(const TerminalState& t) {
  return t.caps.linuxConsole ? "" : "\033[?1036s\033[?1036h\033[>4;1m";
}
const char* LeaveModes(const TerminalState& t) {
  return t.caps.linuxConsole ? "" : "\033[>4m\033[?1036r";
}

// The way out, as Quit leaves the terminal: the screen cleared and the
// cursor on the last row (so no line of the program's screen stays behind,
// alternate screen or not), the cursor shown, the keypad and the screen
// given back. It names the last row, so a resize builds it again, into the
// buffer not in use.
void BuildLeaveString(TerminalState& t) {
  const int next = 1 - t.leaveIndex;
  char* buf = t.leaveStrings[next];
  const size_t cap = sizeof t.leaveStrings[next];
  size_t len = AppendText(buf, 0, cap, LeaveModes(t));
  for (const char* cap0 : {"sgr0", "clear"}) len = AppendCap(buf, len, cap, cap0);
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup != nullptr && cup != reinterpret_cast<char*>(-1) && LINES > 0)
    len = AppendText(buf, len, cap, tiparm(cup, LINES - 1, 0));
  for (const char* cap0 : {"cnorm", "rmkx", "rmcup"}) len = AppendCap(buf, len, cap, cap0);
  t.leaveLengths[next] = len;
  t.leaveIndex = next;
}

// The ncurses code for `seq`: the one it has, or a new one that no key of
// the terminal's description uses (ncurses numbers the extended ones above
// KEY_MAX at run time).
int DefineSequence(const char* seq) {
  const int known = key_defined(seq);
  if (known > 0) return known;
  static int next = KEY_MAX + 1;
  for (;; ++next) {
    char* bound = keybound(next, 0);
    if (!bound) break;
    std::free(bound);
  }
  define_key(seq, next);
  return next++;
}

void DefineKeys(TerminalState& t) {
  // Keys of the terminal's description known only by name (kLFT5, kcbt2 ...):
  // ncurses numbers them above KEY_MAX when it starts. Only codes bound to one of the description's
  // extended strings can have such a name; asking keyname() about all 2,047 would take
  // milliseconds.
  const int first = KEY_MAX + 1, last = KEY_MAX + 2047;
  std::vector<int> codes;
  if (!ExtendedStringKeyCodes(first, last, codes)) {
    codes.clear();
    for (int code = first; code <= last; ++code) codes.push_back(code);
  }
  for (int code : codes) {
    const char* name = keyname(code);
    Keystroke k;
    if (name && ExtendedCapKeystroke(name, k)) t.decoder.SetKeyCode(code, k);
  }
  // xterm's forms of the modified keys, where the description lacks them
  // (TERM=screen has none, yet tmux sends them).
  static const struct {
    const char* cap;
    const char* format;
    int n;
  } kForms[] = {{"kUP", "\033[1;%d%c", 'A'},  {"kDN", "\033[1;%d%c", 'B'},
                {"kRIT", "\033[1;%d%c", 'C'}, {"kLFT", "\033[1;%d%c", 'D'},
                {"kHOM", "\033[1;%d%c", 'H'}, {"kEND", "\033[1;%d%c", 'F'},
                {"kIC", "\033[%d;%d~", 2},    {"kDC", "\033[%d;%d~", 3},
                {"kPRV", "\033[%d;%d~", 5},   {"kNXT", "\033[%d;%d~", 6}};
  for (const auto& form : kForms)
    for (int m = 2; m <= 8; ++m) {
      char cap[8];
      std::snprintf(cap, sizeof cap, "%s%d", form.cap, m);
      char seq[16];
      if (form.format[2] == '1')
        std::snprintf(seq, sizeof seq, form.format, m, form.n);
      else
        std::snprintf(seq, sizeof seq, form.format, form.n, m);
      Keystroke k;
      if (ExtendedCapKeystroke(cap, k) && key_defined(seq) == 0)
        t.decoder.SetKeyCode(DefineSequence(seq), k);
    }
}

void InitColours(TerminalState& t) {
  t.caps.colour = has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64;
  // Pair 0 becomes the terminal's own colours. No cell of the colour adapter
  // uses it (each has a pair of its own), but ncurses returns to it after
  // every update: as white on black that costs a colour change per frame,
  // as the default colours only the reset. The monochrome adapter's cells
  // and the terminal beyond the 80 x 25 screen show in the user's colours.
  if (has_colors()) use_default_colors();
  if (!t.caps.colour) return;
  t.caps.colours = COLORS;
  t.caps.pairs = COLOR_PAIRS;
  const int fgs = PairForegrounds(t.caps), bgs = PairBackgrounds(t.caps);
  for (int bg = 0; bg < bgs; ++bg)
    for (int fg = 0; fg < fgs; ++fg) {
      const short pair = PairFor(fg, bg, t.caps);
      if (pair != 0)
        init_pair(pair, static_cast<short>(PcToAnsi(fg)), static_cast<short>(PcToAnsi(bg)));
    }
}

void DrawCell(TerminalState& t, int row, int col, uint8_t ch, uint8_t attr) {
  const CellStyle style = StyleFor(attr, State().options.mono, t.caps);
  attr_t attrs = style.attrs;
  wchar_t text[2] = {L' ', 0};
  if (!style.blank) {
    if (t.utf8) {
      text[0] = static_cast<wchar_t>(Cp437ToUnicode(ch));
    } else if (ch >= 0x80 && IsLineDrawing(ch) && kAsciiHigh[ch - 0x80] != '.') {
      // ncurses' line-drawing characters, with our attributes.
      const chtype acs = NCURSES_ACS(kAsciiHigh[ch - 0x80]);
      text[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
      attrs |= acs & A_ALTCHARSET;
    } else if (ch >= 0x80) {
      text[0] = static_cast<wchar_t>(kAsciiHigh[ch - 0x80]);
    } else if (ch < 0x20) {
      text[0] = static_cast<wchar_t>(kAsciiLow[ch]);
    } else {
      text[0] = static_cast<wchar_t>(ch == 0x7F ? '^' : ch);
    }
  }
  cchar_t cell;
  setcchar(&cell, text, attrs, style.pair, nullptr);
  // The bottom-right cell cannot move the cursor on; ncurses says ERR but
  // has drawn it.
  mvwadd_wch(t.pad, row, col, &cell);
}

void ClampViewport(TerminalState& t, int cursorRow, int cursorCol, bool cursorShown) {
  const int rows = LINES < kScreenRows ? LINES : kScreenRows;
  const int cols = COLS < kScreenCols ? COLS : kScreenCols;
  if (rows <= 0 || cols <= 0) return;
  if (cursorShown) {
    if (cursorRow < t.viewTop) t.viewTop = cursorRow;
    if (cursorRow >= t.viewTop + rows) t.viewTop = cursorRow - rows + 1;
    if (cursorCol < t.viewLeft) t.viewLeft = cursorCol;
    if (cursorCol >= t.viewLeft + cols) t.viewLeft = cursorCol - cols + 1;
  }
  if (t.viewTop > kScreenRows - rows) t.viewTop = kScreenRows - rows;
  if (t.viewLeft > kScreenCols - cols) t.viewLeft = kScreenCols - cols;
  if (t.viewTop < 0) t.viewTop = 0;
  if (t.viewLeft < 0) t.viewLeft = 0;
}

// Repaints the whole terminal at the next present (after a resize, a stop).
void ScheduleFullRedraw(TerminalState& t) {
  werase(stdscr);
  wnoutrefresh(stdscr);
  clearok(curscr, TRUE);
}

void HandleRedrawRequests(TerminalState& t) {
  if (!t.redrawPending) return;
  t.redrawPending = 0;
  ScheduleFullRedraw(t);
}

// Reads whatever input is there, without waiting, and decodes it.
// Returns how many units ncurses gave.
int DrainInput(TerminalState& t) {
  std::vector<Keystroke> out;
  int units = 0;
  for (;;) {
    wint_t wc = 0;
    const int r = wget_wch(t.pad, &wc);
    if (r == ERR) break;
    ++units;
    if (r == KEY_CODE_YES && wc == KEY_RESIZE) {
      BuildLeaveString(t);
      ScheduleFullRedraw(t);
      TerminalPresent();
      continue;
    }
    t.decoder.Feed(TermInput{r == KEY_CODE_YES, static_cast<int>(wc)}, out);
  }
  for (Keystroke k : out) t.keys.push_back(k);
  return units;
}

// The terminal went away (hang-up, end of input): end as a hang-up does.
void TerminalLost() {
  EndAsHangUp();
}

long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

}  // namespace

bool TerminalStart(bool& colour, std::string& error) {
  TerminalState& t = Term();
  if (t.active) TerminalStop();
  if (!::isatty(0) || !::isatty(1)) {
    error = "standard input and output must be a terminal (use --headless otherwise)";
    return false;
  }
  // Only the character set follows the user's locale: numbers are still
  // formatted the C way everywhere else in the program.
  std::setlocale(LC_CTYPE, "");
  t.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  ::tcgetattr(0, &t.savedTermios);
  const char* term = std::getenv("TERM");
  t.caps = TerminalCaps{};
  t.caps.linuxConsole = term && std::strncmp(term, "linux", 5) == 0;

  if (::pipe2(t.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot start the terminal: ") + std::strerror(errno);
    return false;
  }
  // Our handlers go in first, so ncurses leaves these signals to us (the
  // ending ones are in already).
  InstallJobSignalHandlers();
  t.screen = newterm(nullptr, stdout, stdin);
  if (!t.screen) {
    RestoreJobSignalHandlers();
    ::close(t.wakePipe[0]);
    ::close(t.wakePipe[1]);
    t.wakePipe[0] = t.wakePipe[1] = -1;
    error = std::string("cannot open the terminal \"") + (term ? term : "") + "\"";
    return false;
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    // A terminal that cannot place the cursor cannot show the screen.
    endwin();
    delscreen(t.screen);
    t.screen = nullptr;
    RestoreJobSignalHandlers();
    ::close(t.wakePipe[0]);
    ::close(t.wakePipe[1]);
    t.wakePipe[0] = t.wakePipe[1] = -1;
    error = std::string("the terminal \"") + (term ? term : "") + "\" cannot place the cursor";
    return false;
  }
  // Raw: Ctrl-C and Ctrl-Z are keys (3 and 26), as on the PC.
  raw();
  noecho();
  nonl();
  if (!std::getenv("ESCDELAY")) set_escdelay(25);
  t.escDelayMs = get_escdelay();
  t.pad = newpad(kScreenRows, kScreenCols);
  keypad(t.pad, TRUE);
  nodelay(t.pad, TRUE);
  InitColours(t);
  colour = t.caps.colour;
  t.decoder = KeyDecoder{};
  DefineKeys(t);
  t.keys.clear();
  t.shadowValid = false;
  t.cursorShown = -1;
  t.viewTop = t.viewLeft = 0;
  t.redrawPending = 0;
  ::tcgetattr(0, &t.rawTermios);

  BuildLeaveString(t);
  const char* enterModes = EnterModes(t);
  t.enterLength = 0;
  for (const char* cap : {"smcup", "smkx"})
    t.enterLength = AppendCap(t.enterString, t.enterLength, sizeof t.enterString, cap);
  t.enterLength = AppendText(t.enterString, t.enterLength, sizeof t.enterString, enterModes);

  std::fflush(stdout);
  WriteAll(t.outFd, enterModes, std::strlen(enterModes));
  t.active = true;
  ScheduleFullRedraw(t);
  return true;
}

void TerminalStop() {
  TerminalState& t = Term();
  if (!t.active) return;
  TerminalPresent();
  t.active = false;
  curs_set(1);
  // endwin puts the cursor on the last row; the screen is cleared first,
  // as on every other way out.
  char clear[64];
  const size_t clearLength = AppendCap(clear, 0, sizeof clear, "clear");
  std::fflush(stdout);
  WriteAll(t.outFd, clear, clearLength);
  endwin();
  std::fflush(stdout);
  const char* leaveModes = LeaveModes(t);
  WriteAll(t.outFd, leaveModes, std::strlen(leaveModes));
  RestoreJobSignalHandlers();
  delwin(t.pad);
  t.pad = nullptr;
  delscreen(t.screen);
  t.screen = nullptr;
  ::close(t.wakePipe[0]);
  ::close(t.wakePipe[1]);
  t.wakePipe[0] = t.wakePipe[1] = -1;
  t.keys.clear();
}

void TerminalPresent() {
  TerminalState& t = Term();
  if (!t.active) return;
  HandleRedrawRequests(t);
  const uint8_t* video = DisplayedVideo();
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col) {
      const int i = row * kScreenCols + col;
      const uint16_t cell = static_cast<uint16_t>(video[i * 2] | (video[i * 2 + 1] << 8));
      if (t.shadowValid && t.shadow[i] == cell) continue;
      t.shadow[i] = cell;
      DrawCell(t, row, col, video[i * 2], video[i * 2 + 1]);
    }
  t.shadowValid = true;

  int row = 0, col = 0;
  BiosGetCursor(row, col);
  const bool shown = row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
  ClampViewport(t, row, col, shown);
  if (shown) wmove(t.pad, row, col);
  if (t.cursorShown != (shown ? 1 : 0)) {
    curs_set(shown ? 1 : 0);
    t.cursorShown = shown ? 1 : 0;
  }
  leaveok(t.pad, shown ? FALSE : TRUE);
  const int rows = LINES < kScreenRows ? LINES : kScreenRows;
  const int cols = COLS < kScreenCols ? COLS : kScreenCols;
  if (rows > 0 && cols > 0) pnoutrefresh(t.pad, t.viewTop, t.viewLeft, 0, 0, rows - 1, cols - 1);
  doupdate();
}

bool TerminalWaitKey(int timeoutMs) {
  TerminalState& t = Term();
  if (!t.active) return false;
  const long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  for (;;) {
    const int units = DrainInput(t);
    if (!t.keys.empty()) return true;
    if (t.decoder.LoneEsc()) {
      // ncurses gives an Esc only after waiting the Esc delay for a key
      // sequence to follow: nothing did, so it is the Esc key, now.
      std::vector<Keystroke> out;
      t.decoder.Timeout(out);
      for (Keystroke k : out) t.keys.push_back(k);
      return true;
    }
    if (t.redrawPending) TerminalPresent();
    long wait = -1;
    if (deadline >= 0) {
      wait = deadline - NowMs();
      if (wait < 0) wait = 0;
    }
    const bool sequence = t.decoder.Pending();
    // The rest of an escape sequence gets its time even from a poll.
    if (sequence) wait = t.escDelayMs;
    pollfd fds[2] = {{t.inFd, POLLIN, 0}, {t.wakePipe[0], POLLIN, 0}};
    const int n = ::poll(fds, 2, static_cast<int>(wait));
    if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) TerminalLost();
    if (n > 0 && (fds[0].revents & POLLIN) && units == 0) {
      // Readable, yet ncurses read nothing the last time: end of input.
      int pending = 0;
      if (::ioctl(t.inFd, FIONREAD, &pending) == 0 && pending == 0) {
        pollfd again = {t.inFd, POLLIN, 0};
        if (::poll(&again, 1, 0) == 1 && DrainInput(t) == 0) TerminalLost();
      }
    }
    if (n > 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (::read(t.wakePipe[0], drain, sizeof drain) > 0) {
      }
    }
    if (n == 0) {
      if (sequence) {
        // The rest of the sequence did not come: a lone Esc is the key.
        std::vector<Keystroke> out;
        t.decoder.Timeout(out);
        for (Keystroke k : out) t.keys.push_back(k);
        if (!t.keys.empty()) return true;
      }
      if (deadline >= 0 && NowMs() >= deadline) return false;
    }
    // A signal (window size change) or input: read again.
  }
}

Keystroke TerminalTakeKey() {
  TerminalState& t = Term();
  if (t.keys.empty()) return Keystroke{};
  const Keystroke k = t.keys.front();
  t.keys.pop_front();
  return k;
}

void TerminalBell() {
  if (Term().active) beep();
}

}  // namespace platform::detail
