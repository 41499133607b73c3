// The terminal backend's state, shared by its files: start and stop
// (terminal_start.cpp), the keys of the description (terminal_keys.cpp),
// the wait for a key (terminal_wait.cpp), drawing (terminal_display.cpp)
// and the signals (signals.cpp). Only those files include this.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstdint>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

#include "platform/terminal_input.h"
#include "platform/terminal_style.h"
#include "platform/terminal_writer.h"
#include "platform/terminfo.h"

namespace platform::detail {

// How this terminal differs from the others, decided once at start from
// its name; the rest of the backend asks these flags, never the name.
struct TerminalQuirks {
  bool xtermKeyModes = true;   // takes xterm's Alt-sends-Esc and modifyOtherKeys modes
  bool blinkIsBright = false;  // shows blink as a bright background
  bool repeatsAny = true;      // its rep repeats a character of any length
};

struct TerminalState {
  bool active = false;
  int inFd = 0;
  int outFd = 1;
  bool utf8 = false;
  Terminfo ti;
  TerminalQuirks quirks;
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

  int rows = 0, cols = 0;  // the terminal's size
  TerminalWriter writer;
  std::vector<TermCell> frame;  // the part of the screen shown, as cells
  TermCell glyphs[256];         // each character byte's glyph
  CellStyle styles[256];        // each attribute's look
  int tablesMono = -1;          // the adapter the tables are for (-1: none yet)
  std::string output;           // bytes of one update
  int viewTop = 0;
  int viewLeft = 0;
  bool commandShared = false;  // a printer command runs, or ran since the last present

  KeyDecoder decoder;
  std::deque<Keystroke> keys;
  int escDelayMs = 25;
  mbstate_t inputState{};  // a multibyte character cut between reads

  int wakePipe[2] = {-1, -1};               // written by signal handlers
  volatile sig_atomic_t redrawPending = 0;  // after a stop
  volatile sig_atomic_t resizePending = 0;  // SIGWINCH came
};

TerminalState& Term();

// terminal_start.cpp
// Reads the terminal's size (rows, cols) and builds the leave string for it.
void TerminalSizeChanged(TerminalState& t);

// terminal_keys.cpp: the keys of the description, into the decoder.
void SetUpKeys(TerminalState& t);

// terminal_display.cpp
// The next present repaints the whole terminal.
void RepaintAll(TerminalState& t);

// signals.cpp: SIGTSTP, SIGCONT and SIGWINCH, while the terminal is ours.
void InstallJobSignalHandlers();
void RestoreJobSignalHandlers();
// Leaves the terminal as the shell had it, from anywhere (signal-safe).
void LeaveTerminalRaw();

}  // namespace platform::detail
