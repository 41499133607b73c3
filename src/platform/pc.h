// The emulated PC: every BIOS and DOS service the system calls, and nothing
// more. Two backends play it: a headless one (all in memory, keys from a
// script, beeps counted) for tests and --headless, and a terminal one
// (terminfo) that presents video memory and reads the keyboard.
//
// Everything above this layer talks to the PC only through these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {

// ---------------------------------------------------------------------------
// Video memory, ports, BIOS data
// ---------------------------------------------------------------------------

constexpr uint16_t kColorSegment = 0xB800;
constexpr uint16_t kMonoSegment = 0xB000;
constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr int kVideoBytes = kScreenRows * kScreenCols * 2;  // (character, attribute) pairs

// The 4000 bytes of a text-mode video segment, or nullptr for any other
// segment. Both segments always exist; the display shows the detected
// adapter's one (colour 0xB800, monochrome 0xB000).
uint8_t* VideoMemory(uint16_t segment);

// Reads an I/O port. The display status ports 0x3DA and 0x3BA toggle bit 0
// on every read, so a wait for the start of a horizontal retrace ends.
// Any other port reads 0xFF.
uint8_t InPort(uint16_t port);
// Reads the status port until bit 0 is 0 (not in retrace), then until it is
// 1 (a horizontal retrace has begun): the wait before each cell of a
// synchronised copy, the same reads as InPort in a loop, in one call. A
// port no adapter answers returns at once.
void WaitHorizontalRetrace(uint16_t port);

// int 11h: the BIOS equipment word. Bits 4-5 are the initial video mode:
// 10 (colour 80 columns) for the colour adapter, 11 for the monochrome one.
uint16_t BiosEquipmentWord();

// A byte of the BIOS data area at segment 0x40 (the system reads 0x87).
uint8_t BiosDataByte(uint16_t offset);

// int 10h, function 02h: place the hardware cursor. Row 25, column 81 (or any
// position off the 80 x 25 screen) hides it.
void BiosSetCursor(int row, int col);
// The hardware cursor as last placed (row 25, column 81 when hidden).
void BiosGetCursor(int& row, int& col);

// int 10h, function 06h: scroll the rectangle up by `lines` rows, filling
// with blanks in `attr`; lines == 0 clears the whole rectangle. Columns past
// 79 and rows past 24 are clipped.
void BiosScrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr);

// ---------------------------------------------------------------------------
// Keyboard (int 16h)
// ---------------------------------------------------------------------------

struct Keystroke {
  uint8_t scan = 0;  // BIOS scan code
  uint8_t ch = 0;    // character byte; 0 for function and cursor keys
};

// Function 00h: waits for a keystroke and removes it. Before it waits, the
// terminal backend presents the screen. In headless mode, a wait with the
// script used up ends the program with status 3 (after the final snapshot).
Keystroke BiosReadKey();

// Function 01h: true when a keystroke is waiting; does not remove it. In
// headless mode, with the script used up, answers false.
bool BiosKeyWaiting();

// Gives a keystroke read back to the keyboard's type-ahead: the reads that
// follow return the kept keystrokes first, in the order they were kept,
// before any key typed after them. For a loop that must look at what was
// typed (for Esc) without taking the keys from the program, which reads them
// behind any key the program pushes itself.
void BiosKeepKey(Keystroke key);

// Sleeps until a keystroke is waiting or `timeoutMs` has passed; true when a
// keystroke is waiting. Lets the key reader call an idle hook without
// spinning a CPU. Presents the screen first, as BiosReadKey does. In headless
// mode nothing more can come once the script is used up, so this wait ends
// the program with status 3 as BiosReadKey would. A negative timeout waits
// without limit.
bool WaitForKeystroke(int timeoutMs);

// Start-up work that shows nothing until a key asks for it (opening the help
// files): run once, just after the first frame reaches the terminal and
// before any key is given, so that the screen does not wait for it. A second
// call before the first key replaces the task.
void AfterFirstFrame(void (*task)());

// ---------------------------------------------------------------------------
// Speaker
// ---------------------------------------------------------------------------

// Sounds the speaker at `hz` for `ms` milliseconds. The terminal backend rings
// the terminal bell once; the headless backend counts it.
void SpeakerTone(int hz, int ms);
// Tones sounded since the platform started (shown in snapshots as "beeps").
int BeepCount();

// ---------------------------------------------------------------------------
// DOS clock (int 21h, functions 2Ah and 2Ch)
// ---------------------------------------------------------------------------

struct DosDate {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
};
struct DosTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};
DosDate DosGetDate();
DosTime DosGetTime();
// Tests fix the clock; the clock then answers these values until reset.
void SetFixedClock(const DosDate& date, const DosTime& time);

// ---------------------------------------------------------------------------
// DOS files
// ---------------------------------------------------------------------------

// Names are found as ResolveDosName (platform/file_names.h) finds them.
bool DosFileExists(const std::string& name);  // an existing regular file
// An existing regular file that can be opened for reading.
bool DosFileReadable(const std::string& name);
// The whole of a regular file, in binary mode, opened as DosFile::OpenRead
// opens it: `bytes` becomes the file's bytes (its storage is reused, so
// reading many files allocates once); of a longer file than `most` bytes,
// the first `most`. Fails with the system's reason (or the kind of what is
// there instead).
Status DosReadFile(const std::string& name, std::string& bytes,
                   size_t most = static_cast<size_t>(-1));
// The bytes of a file named on the command line for input, whatever it is:
// a regular file, a named pipe (which waits for its writer) or a device,
// read to its end. Fails with the reason, also when it holds more than
// `most` bytes: a file without end (/dev/zero) is read no further.
Status DosReadInput(const std::string& name, std::string& bytes, size_t most);
// Anything at all under the name: a file, a directory, a named pipe, a
// device. A file that cannot be opened for this is there, not missing.
bool DosNameExists(const std::string& name);
// Delete; fails with the reason.
Status DosDeleteFile(const std::string& name);

// Why `name` cannot be read or replaced as a DOS file when it exists but is
// not a regular file ("Is a directory", "Is a named pipe", ...); empty for a
// regular file or a name that does not exist. Links are followed.
std::string NotARegularFile(const std::string& name);

// Why an atomic write would refuse to replace `name` (see DosFile::OpenWrite:
// "Is a directory", "Is a named pipe", "Is read-only", ...); empty when it
// may (a writable regular file, or no file at all).
std::string DosCannotReplace(const std::string& name);

// True when the two names are one file: the same file on disk when both
// exist (through links too), else the same name, case ignored, in the same
// directory.
bool DosSameFile(const std::string& a, const std::string& b);

// Removes the temporary files that atomic writes of an earlier run of this
// program left in `dir` ("" for the current directory) when it was killed
// before it could rename them: only files of this process's owner, named as
// this program names them, and last written before this run started; with
// `targetPrefix`, only those of files whose names begin with it. Returns how
// many were removed.
int DosRemoveStaleTemporaries(const std::string& dir, const std::string& targetPrefix = "");

enum class DosMode { Text, Binary };
struct DosPendingFile;

// The files the program keeps for itself in a directory others may write
// to (the journal): made by this user alone, mode 0600, each locked by the
// instance that wrote it for as long as it keeps it. Nothing of them is
// ever followed through a link, and nothing another made is replaced.
enum class PrivateState {
  Opened,   // a file of this user, mode 0600, that nobody keeps
  Missing,  // nothing has the name
  InUse,    // such a file, kept (locked) by an instance at work
  Refused,  // anything else: a link, another's file, a directory, a device...
};

// One open DOS file. Text mode writes CR LF for "\n", and on reading drops a
// CR before an LF and ends the file at the first Ctrl-Z (26). Closed by the
// destructor. Each operation that can fail returns its Status; a read, which
// returns what it read, leaves its reason (the system's words) in Error(),
// as every failure does.
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Opens an existing file (found with ResolveDosName) for reading. A
  // directory or a missing file fails.
  Status OpenRead(const std::string& name, DosMode mode);
  // Reads what the program's standard input gives (a file, a pipe, a
  // terminal), from where it stands; closing leaves standard input open.
  Status OpenStandardInput(DosMode mode);
  // Creates or truncates for writing. An existing file of that DOS name is
  // the one rewritten. With `atomic`, the bytes go to a temporary file in the
  // same directory, and Close() flushes it to disk and renames it over the
  // target, so a crash or full disk never leaves a half-written file; if
  // anything fails the old file is left as it was. An atomic write replaces
  // only a regular file (a link to one rewrites its target) that may be
  // written: a directory, device, FIFO or read-only file is refused. The
  // temporary file is never readable by others before it is renamed; the
  // file then has the old file's permissions, or for a new file
  // `newFileMode` less the umask.
  Status OpenWrite(const std::string& name, DosMode mode, bool atomic = false,
                   unsigned newFileMode = 0666);
  // An atomic OpenWrite of a file the user named for output: exactly that
  // name is written, never a file whose name differs only in case.
  Status OpenWriteAsGiven(const std::string& name, DosMode mode);
  // Opens for appending (created when missing).
  Status OpenAppend(const std::string& name, DosMode mode);
  // Opens for reading, in text mode, the private file `name` (exactly that
  // name, see PrivateState) that an instance left, and holds a shared lock
  // on it while it is open, so that no instance starts to keep it meanwhile.
  // Anything but Opened leaves the file closed with the reason in Error().
  // `modifiedNs` gets when it was last written, in nanoseconds.
  [[nodiscard]] PrivateState OpenPrivate(const std::string& name, int64_t* modifiedNs = nullptr);

  bool IsOpen() const;
  // Next byte (0-255), or -1 at end of file or on error.
  int GetChar();
  // Reads up to n bytes (text-mode translation applies); returns the count.
  size_t Read(char* dest, size_t n);
  // GetChar until n bytes are stored, the end of the file, or a line feed
  // (read, not stored; `ended` says so). Returns the count stored.
  size_t ReadLinePiece(char* dest, size_t n, bool& ended);
  Status Write(std::string_view bytes);
  // Byte position in the file itself, for random access in either mode: in
  // text mode a CR LF counts two bytes, and a seek clears the end found at a
  // Ctrl-Z.
  Status Seek(long offset);
  long Tell() const;
  long Size() const;
  // Flushes and closes (and for an atomic write, renames into place). Fails
  // when any write or the close failed.
  Status Close();
  // Closes without keeping anything of an atomic write.
  void Abandon();
  // Flushes an atomic write to disk and closes it without the rename: the
  // bytes stay in the private temporary file until DosCommitPending puts
  // them in place (or DosDeleteFile drops them). Fails as Close.
  Status ClosePending(DosPendingFile& pending);
  const std::string& Error() const { return error_; }

 private:
  struct Impl;
  int NextByte();
  Status OpenWritePath(std::string path, DosMode mode, bool atomic, unsigned newFileMode);
  Status Failed() const;
  void SetSystemError();
  Impl* impl_ = nullptr;
  std::string error_;
  int errnum_ = 0;  // behind error_, when the system gave it
};

// An atomic write whose bytes are on disk but not yet in place: several
// files can then be put in place together, in a few renames.
struct DosPendingFile {
  std::string temp;    // the temporary file beside the target, readable by its owner alone
  std::string target;  // the file it replaces or makes (for a link, the file it names)
  unsigned mode = 0;   // the permissions it gets in place
  unsigned long long inode = 0;  // the temporary file's, which the target has once in place
};
// Renames the temporary file over its target and gives it its permissions.
Status DosCommitPending(const DosPendingFile& pending);

// What is under a name itself (a link is not followed; no DOS name is
// looked for): enough to tell whether a file is the one seen before.
struct DosFileStamp {
  bool exists = false;
  bool regular = false;  // a regular file, not a link
  unsigned long long device = 0, inode = 0, size = 0;
  long long modifiedSeconds = 0, modifiedNanoseconds = 0;
  unsigned owner = 0;
  unsigned mode = 0;  // permission bits
  bool operator==(const DosFileStamp&) const = default;
};
DosFileStamp DosStamp(const std::string& path);
// The user the program runs as, the owner of what it makes.
unsigned DosUser();
// Another name for an existing file (a hard link; the name must be free),
// and a rename; neither looks for DOS names.
Status DosLinkFile(const std::string& existing, const std::string& name);
Status DosRenameFile(const std::string& from, const std::string& to);
// Changes a file's permission bits (the file itself, not through a link).
Status DosSetMode(const std::string& path, unsigned mode);

// A lock on a file shared by every instance of the program (DOS function
// 5Ch, played by fcntl record locks, which also hold over NFS). Each lock
// belongs to its DosLock, so two in one process exclude each other too.
// Released by Release() or the destructor.
class DosLock {
 public:
  DosLock() = default;
  ~DosLock();
  DosLock(const DosLock&) = delete;
  DosLock& operator=(const DosLock&) = delete;

  // Locks byte `slot` of the file `name` for this holder alone. A missing
  // lock file is created empty, with the permissions of the file `like`
  // when that exists. When another holder has the byte, tries again until
  // `waitMs` have passed; then it fails with the reason, as for any failure.
  Status Acquire(const std::string& name, long slot, int waitMs, const std::string& like = "");
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

// One private file kept by this instance. Write makes or rewrites it whole
// through a temporary beside it (locked and mode 0600 from the start),
// renamed into place only when whole: over nothing, or over the file this
// holder wrote last and nothing else. Released (the file stays, unlocked)
// by Release() or the destructor.
class DosPrivateFile {
 public:
  DosPrivateFile() = default;
  ~DosPrivateFile();
  DosPrivateFile(const DosPrivateFile&) = delete;
  DosPrivateFile& operator=(const DosPrivateFile&) = delete;

  enum class Result {
    Written,
    Failed,   // a write failed: the old file is left as it was
    InUse,    // the name holds another instance's private file
    Refused,  // the name holds something else this holder did not write
  };
  // Writes `text` as a DOS text file (CR LF for "\n") under `name`. What
  // the name holds when it is not written is left as it is; `error` says
  // why it was not.
  [[nodiscard]] Result Write(const std::string& name, std::string_view text, std::string& error);
  // Removes the file this holder wrote, if that is still under its name.
  void Remove();
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;  // the file as last written, locked
  std::string name_;
};

// Fault injection for tests, so that every failure path of the file layer
// runs whoever runs the tests: the next operation `op` on a file whose last
// name component is `name` (case ignored; "" for any file) fails with errno
// `error`, after `skip` such operations have succeeded. Each fault fails
// once. Open is an open for reading (OpenPrivate too); Create one for
// writing or appending (for an atomic or private write, of its temporary
// file; DosLinkFile, of the new name); Write each DosFile::Write and
// private write; Close the flush and close; Rename the rename of an atomic
// or private write, DosCommitPending (of its target) and DosRenameFile (of
// `to`); Unlink DosDeleteFile; Lock DosLock::Acquire (the open of its lock
// file). StartPlatform clears them.
enum class FileOp { Open, Create, Write, Close, Rename, Unlink, Lock };
void InjectFileFault(FileOp op, int error, const std::string& name = "", int skip = 0);
// True while an injected fault has not been used.
bool FileFaultPending();
// Drops the injected faults not yet used.
void ClearFileFaults();
// From now on the file layer sees the file now under `name` (the name itself,
// a link not followed) as owned by `uid`, whoever owns it, so that a test can
// show another user's file without giving one away. StartPlatform clears it.
void InjectFileOwner(const std::string& name, unsigned uid);

// ---------------------------------------------------------------------------
// Printer (DOS handle 4), standard output, exit
// ---------------------------------------------------------------------------

// Where printer output goes: "" (headless: kept in memory, see PrinterBytes),
// a file path (each job's bytes are appended; a named pipe must have a
// reader), or "|COMMAND" (each job is piped to COMMAND run by /bin/sh in a
// process group of its own; what it writes is captured, never shown, and
// only its first kPrinterOutputKept bytes are kept).
void SetPrinterDestination(const std::string& destination);
const std::string& PrinterDestination();
constexpr size_t kPrinterOutputKept = 64 * 1024;
// One print command is one job. Open fails with a reason naming the
// destination; Close fails when a write failed (a full disk, a file past
// the size limit, a command that stopped reading), when the command exits
// non-zero (the reason holds the first line of what it wrote) or when the
// job was cancelled. The command's whole process group is ended when the job
// is cancelled and on every way out of the program.
[[nodiscard]] bool PrinterOpen(std::string& error);
bool PrinterWrite(std::string_view bytes);
[[nodiscard]] bool PrinterClose(std::string& error);
// Called about every 100 ms while the printer keeps the program waiting (a
// command that does not read, or has not ended; a pipe that is full), with
// the time the job has waited so far: the caller shows that it is printing
// and answers true to cancel the job. Called once more with -1 when the job
// is over, to take down what it showed. Null (the default) waits.
using PrinterWaitHook = bool (*)(long waitedMs);
void SetPrinterWaitHook(PrinterWaitHook hook);
// Every byte printed to the in-memory printer since the platform started.
const std::string& PrinterBytes();
// The destinations that took a whole job since the platform started, each
// once, in the order of their first job.
const std::vector<std::string>& PrintedDestinations();

// Standard output: the usage message and fatal texts. In terminal mode, text
// written while the screen is active is held and written after the terminal
// is restored, so it is never drawn over the screen.
void StdoutWrite(std::string_view text);
// What StdoutWrite was given since the platform started or the last
// ClearStdoutBytes, for tests: the first kStdoutKeptBytes of it, so that a
// long in-process run (a fuzzer) does not grow without bound. Bytes past
// that are still written, only not kept.
constexpr size_t kStdoutKeptBytes = 1 << 20;
const std::string& StdoutBytes();
void ClearStdoutBytes();

// Ends the process with `status`: restores the terminal, writes the final
// snapshot, and exits. Inside an in-process test (see SetExitThrows) it
// throws ExitRequest instead, so the test gets control back.
[[noreturn]] void ProcessExit(int status);
struct ExitRequest {
  int status;
};
void SetExitThrows(bool throws);

// ---------------------------------------------------------------------------
// Backends, scripted keys, snapshots
// ---------------------------------------------------------------------------

enum class Backend { Headless, Terminal };

struct PlatformOptions {
  Backend backend = Backend::Headless;
  bool mono = false;  // report the monochrome adapter
  // Snapshots are appended here ("" = none); the file is emptied at start.
  std::string dumpFile;
  // Every key BiosReadKey gives (script or keyboard) is written here in the
  // key notation, so the file alone replays the session.
  std::string recordFile;
};

// Starts the chosen backend. Returns false with a reason (the terminal could
// not be opened, a file could not be created). Starting again resets all
// emulated state: zeroed video memory, empty key script, no beeps.
[[nodiscard]] bool StartPlatform(const PlatformOptions& options, std::string& error);
// Writes the final snapshot and restores the terminal (idempotent). Called by
// ProcessExit, and at exit when main returns without it.
void StopPlatform();
const PlatformOptions& CurrentOptions();

// One item of a key script: a keystroke, or a request for a snapshot (taken
// when the program next reads a key, so it shows the screen the key meets).
struct ScriptItem {
  enum Kind { Key, Snap } kind = Key;
  uint16_t keyCode = 0;  // KeyCode: character byte, or 256 + scan code
};

// Parses the key notation: every byte is the key of that character except
// CR and LF (ignored), NUL (refused: no key has the character 0) and <Name>
// tokens, case-insensitive: Enter Esc Tab S-Tab
// BS Up Down Left Right Home End PgUp PgDn Ins Del F1-F10 C-Left C-Right C-End
// C-PgDn C-Home C-PgUp C-Enter, A-a ... A-z (Alt and a letter), C-a ... C-z,
// lt (the character <), Snap (a snapshot) and a decimal KeyCode 1-511 (<300>).
// On a malformed token returns false with "line L, column C: ..." in `error`
// and no items.
[[nodiscard]] bool ParseKeyScript(std::string_view text, std::vector<ScriptItem>& items,
                                  std::string& error);
// The notation of one KeyCode, which ParseKeyScript reads back as it: the
// character for 32-126 ("a"), the first name above where one fits
// ("<Enter>", "<BS>" for 8, "<C-Enter>" for 10, "<lt>", "<F1>", "<A-z>" for
// 300, "<C-c>" for 3), else the number ("<389>", "<179>").
std::string KeyNotation(uint16_t keyCode);
// Keys to play before the keyboard (in terminal mode the keyboard takes over
// when they are used up; headless ends with status 3).
void SetKeyScript(std::vector<ScriptItem> items);
// The BIOS keystroke that a KeyCode stands for (the inverse of the key reader).
Keystroke KeystrokeFor(uint16_t keyCode);

// The snapshot of the displayed screen, in the dump format, every line
// ended by LF:
//   screen
//   25 lines of 80 glyphs each, as UTF-8 (CP437; character 0 as a blank)
//   cursor ROW COL        (0-based), or: cursor hidden
//   beeps N               (tones since the platform started)
//   attributes
//   25 lines of 80 attribute bytes each, as two lower-case hex digits
//   end
std::string Snapshot();
// Appends a snapshot to the dump file, if one is set.
void WriteSnapshot();

// For tests: the displayed row as UTF-8 text (CP437 glyphs; character 0 as a
// blank) and a cell's attribute byte.
std::string ScreenRowText(int row);
uint8_t ScreenAttr(int row, int col);
uint8_t ScreenChar(int row, int col);

// CP437 to Unicode for a cell's character byte.
char32_t Cp437ToUnicode(uint8_t ch);
// The CP437 byte for a Unicode character, or -1 when the code page has none.
int UnicodeToCp437(char32_t c);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace platform
