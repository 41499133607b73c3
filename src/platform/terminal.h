// The terminal backend's state, shared by its display, input and signal
// files. Only the terminal files include this.
#pragma once

#include <curses.h>
#include <signal.h>
#include <termios.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/terminal_input.h"
#include "platform/terminal_style.h"

namespace platform::detail {

struct TerminalState {
  bool active = false;
  SCREEN* screen = nullptr;
  WINDOW* pad = nullptr;  // the 80 x 25 screen; a viewport of it is shown
  int inFd = 0;
  int outFd = 1;
  bool utf8 = false;
  TerminalCaps caps;

  termios savedTermios{};  // as the shell left the terminal
  termios rawTermios{};    // as the program runs it
  // Written from signal handlers, so built in advance: leave the program's
  // terminal modes, and enter them again after a stop. The leave string
  // names the terminal's last row, so it is rebuilt after a resize into the
  // buffer not in use, and leaveIndex then switches to it.
  char leaveStrings[2][512] = {};
  size_t leaveLengths[2] = {};
  volatile sig_atomic_t leaveIndex = 0;
  char enterString[512] = {};
  size_t enterLength = 0;

  uint16_t shadow[25 * 80] = {};  // cells as last presented (char | attr << 8)
  bool shadowValid = false;
  int cursorShown = -1;  // curs_set as last set
  int viewTop = 0;
  int viewLeft = 0;

  KeyDecoder decoder;
  std::deque<Keystroke> keys;
  int escDelayMs = 25;

  int wakePipe[2] = {-1, -1};               // written by signal handlers
  volatile sig_atomic_t redrawPending = 0;  // after a stop or when continued
};

TerminalState& Term();

// signals.cpp: SIGTSTP and SIGCONT, while the terminal is ours.
void InstallJobSignalHandlers();
void RestoreJobSignalHandlers();
// Leaves the terminal as the shell had it, from anywhere (signal-safe).
void LeaveTerminalRaw();

// The codes in [first, last] that strings of the description's extended
// capabilities are bound to, ascending. False when that cannot be told (a
// string is the prefix of another key): then every code must be asked.
bool ExtendedStringKeyCodes(int first, int last, std::vector<int>& codes);

}  // namespace platform::detail
