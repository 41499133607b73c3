// The one record of the emulated PC's state, shared by the files of this
// folder and reset by StartPlatform. Nothing outside src/platform/ sees it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"

namespace platform::detail {

struct PrinterJob {
  bool open = false;
  int fd = -1;              // a file destination, or a command's stdin
  pid_t pid = -1;           // a command destination: the shell running it, its group leader
  int pidFd = -1;           // ... readable once it has ended, where the system has them
  int captureFd = -1;       // ... its stdout and stderr
  std::string captured;     // ... the first kPrinterOutputKept bytes of them
  std::string writeError;   // first write failure of the job
  bool cancelled = false;   // the user ended the job
  long busyMs = 0;          // time spent waiting for the destination
  bool hookCalled = false;  // the wait hook was told of a wait
};

// An injected file fault (see InjectFileFault).
struct FileFault {
  FileOp op;
  int error;
  std::string name;
  int skip;
};

struct PlatformState {
  PlatformOptions options;
  bool started = false;
  bool finished = false;  // final snapshot written, terminal restored

  uint8_t colorVideo[kVideoBytes] = {};
  uint8_t monoVideo[kVideoBytes] = {};
  uint8_t statusColor = 0;  // last value read from 0x3DA
  uint8_t statusMono = 0;   // ... and from 0x3BA
  int cursorRow = 0;
  int cursorCol = 0;

  std::vector<ScriptItem> script;
  size_t scriptPos = 0;
  std::vector<Keystroke> kept;  // BiosKeepKey: given back before new keys
  int beeps = 0;

  bool clockFixed = false;
  DosDate fixedDate;
  DosTime fixedTime;

  std::string printerBytes;
  PrinterJob printerJob;
  std::vector<std::string> printedDestinations;

  std::string stdoutBytes;  // what StdoutWrite was given, up to kStdoutKeptBytes

  int dumpFd = -1;
  std::FILE* record = nullptr;
  int recordColumn = 0;  // to break long lines of the record file

  bool terminal = false;  // the terminal backend is active
  void (*afterFirstFrame)() = nullptr;

  std::vector<FileFault> fileFaults;
  // Files whose owner the file layer is told is another (see InjectFileOwner):
  // device, inode and the owner reported.
  struct OwnerFault {
    unsigned long device = 0;
    unsigned long inode = 0;
    unsigned owner = 0;
  };
  std::vector<OwnerFault> ownerFaults;
  timespec runStart = {};  // when this run started: older temporary files are stale
};

// The file layer's own helpers, for the files of this folder that build on
// it (dos_files.cpp holds them).
bool InjectedFault(FileOp op, const std::string& path);  // see InjectFileFault
unsigned OwnerOf(const struct stat& st);                 // st_uid, or the injected owner
const char* FileKind(mode_t mode);                       // "Is a directory" ...
// The mkstemp pattern of a temporary beside `path`, as the stale-temporary
// sweep knows them.
std::string TemporaryPattern(const std::string& path);
// Opens `name` for reading as a private file (see PrivateState) with a
// shared lock on it; -1 unless Opened, with the reason in `error`. `st`
// gets the file's status.
[[nodiscard]] int OpenPrivateFile(const std::string& name, PrivateState& state, std::string& error,
                                  struct stat& st);

// Allocated once and never freed: signal handlers may read it at any time.
// Inline, as it is asked for at every port read and cell of the emulated PC.
inline PlatformState& State() {
  static PlatformState* const state = new PlatformState;
  return *state;
}
// Settings that outlive a restart of the platform.
struct Settings {
  bool exitThrows = false;
  std::string printerDestination;
  PrinterWaitHook printerWaitHook = nullptr;
};
Settings& GlobalSettings();

// The segment the display shows.
inline uint8_t* DisplayedVideo() {
  PlatformState& s = State();
  return s.options.mono ? s.monoVideo : s.colorVideo;
}

// Writes all n bytes unless the descriptor fails; retries after a signal.
// Safe inside a signal handler.
void WriteAll(int fd, const char* s, size_t n);

// Standard output held back while the terminal shows the screen. It is kept
// in blocks that never move once written, because a signal handler may
// write it out at any moment (WriteHeldStdout is signal-safe).
void HoldStdout(std::string_view text);
void WriteHeldStdout(int fd);
void ClearHeldStdout();

// signals.cpp. The signals whose default action ends the program, for the
// whole run of the platform, either backend: see signals.cpp.
void InstallEndingSignalHandlers();
void RestoreEndingSignalHandlers();
// The terminal hung up or its input ended: ends the program as SIGHUP
// would, even when SIGHUP is blocked or ignored.
[[noreturn]] void EndAsHangUp();

// Printer: ends any job left open (at stop and restart).
void AbortPrinterJob();

// Cleanups run on every way out of the program: by StopPlatform (Quit,
// ProcessExit, a return from main) before the terminal is restored, and by
// the handler of every signal that ends the program. A cleanup may therefore
// run inside a signal handler: it may only make async-signal-safe calls
// (kill, close, write, waitpid with WNOHANG) and read state that is never
// reallocated, and it must be harmless when there is nothing to clean up or
// when it runs twice. Registering the same function again has no effect;
// false when the list (8 entries) is full.
using ExitCleanup = void (*)();
bool AddExitCleanup(ExitCleanup cleanup);
void RunExitCleanups();

// The terminal backend (terminal_*.cpp, signals.cpp).
[[nodiscard]] bool TerminalStart(bool& colour, std::string& error);
void TerminalStop();
void TerminalPresent();
// Waits up to timeoutMs (-1: forever) for a decoded keystroke; true when one
// is queued.
bool TerminalWaitKey(int timeoutMs);
Keystroke TerminalTakeKey();
void TerminalBell();
// A command that may write to the terminal is about to run: the terminal's
// attributes go back to normal, and the screen is painted whole again at
// the next present and at the first after the command has ended.
void TerminalBeforeCommand();

}  // namespace platform::detail
