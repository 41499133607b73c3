// DOS files on the Linux file system: names found without regard to case,
// text mode (CR LF line ends, Ctrl-Z ends the file) and binary mode, atomic
// rewrites through a temporary file renamed into place, and locks shared by
// the instances of the program. Every system call that can fail here can be
// made to fail by a test (InjectFileFault).
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "platform/file_uses.h"
#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

namespace {

// What a temporary file of an atomic write is called: the target's name
// behind a dot, and this marker before mkstemp's six characters, so that a
// stale one is never mistaken for another program's file.
constexpr const char* kTempMarker = ".vorn-";
constexpr size_t kTempRandom = 6;

std::string SystemError() {
  return std::strerror(errno);
}

// A failure in these words about `file`: with errno when the words are the
// system's reason for it (and not the kind of file found, say).
Status Failure(const std::string& words, const std::string& file) {
  const int number = errno;
  return Status::FileError(words, file, 0,
                           number != 0 && words == std::strerror(number) ? number : 0);
}

std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True (with errno set) when a test asked this operation on `path` to fail.
bool Injected(FileOp op, const std::string& path) {
  std::vector<detail::FileFault>& faults = detail::State().fileFaults;
  for (size_t i = 0; i < faults.size(); ++i) {
    detail::FileFault& f = faults[i];
    if (f.op != op) continue;
    if (!f.name.empty() && ::strcasecmp(f.name.c_str(), LastComponent(path).c_str()) != 0) continue;
    if (f.skip > 0) {
      --f.skip;
      continue;
    }
    const int error = f.error;
    faults.erase(faults.begin() + static_cast<long>(i));
    errno = error;
    return true;
  }
  return false;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "Is a directory";
  if (S_ISFIFO(mode)) return "Is a named pipe";
  if (S_ISCHR(mode)) return "Is a character device";
  if (S_ISBLK(mode)) return "Is a block device";
  if (S_ISSOCK(mode)) return "Is a socket";
  return "Is not a regular file";
}

}  // namespace

namespace {

// The file a DOS name stands for, and its status: the name as given when
// something is there (ResolveDosName would keep it), else what
// ResolveDosName finds. Nonzero with errno set when that is not there.
int StatDosName(const std::string& name, std::string& path, struct stat& st) {
  if (!name.empty() && ::stat(name.c_str(), &st) == 0) {
    path = name;
    return 0;
  }
  path = ResolveDosName(name);
  return ::stat(path.c_str(), &st);
}

// Opens for reading what StatDosName found, a regular file: never a FIFO,
// which would wait for a writer, or a device, which could be anything.
// Should something else have been put under the name since, the open does
// not wait for it either, and (with `opened`) what it opened is looked at
// again. -1 with the reason in `error`.
int OpenRegular(const std::string& path, const struct stat& st, std::string& error,
                struct stat* opened = nullptr) {
  error = detail::KindProblem(FileUse::Read, st);
  if (!error.empty()) return -1;
  const int fd = Injected(FileOp::Open, path)
                     ? -1
                     : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = SystemError();
    return -1;
  }
  if (opened != nullptr) {
    if (::fstat(fd, opened) != 0) {
      error = SystemError();
      ::close(fd);
      return -1;
    }
    error = detail::KindProblem(FileUse::Read, *opened);
    if (!error.empty()) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

// Opens the file a DOS name stands for, as OpenRegular opens it. -1 with
// the reason in `error`.
int OpenDosName(const std::string& name, std::string& error, struct stat* opened = nullptr) {
  struct stat st {};
  std::string path;
  if (StatDosName(name, path, st) != 0) {
    error = SystemError();
    return -1;
  }
  return OpenRegular(path, st, error, opened);
}

}  // namespace

bool DosFileExists(const std::string& name) {
  struct stat st {};
  std::string path;
  return StatDosName(name, path, st) == 0 && S_ISREG(st.st_mode);
}

bool DosFileReadable(const std::string& name) {
  std::string error;
  const int fd = OpenDosName(name, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

Status DosReadFile(const std::string& name, std::string& bytes, size_t most) {
  std::string error;
  struct stat opened {};
  const int fd = OpenDosName(name, error, &opened);
  if (fd < 0) return Failure(error, name);
  // One read takes the whole file; a file that has grown meanwhile, or a
  // read cut short, takes more. Never more than `most`, whatever the file
  // says its size is: a sparse file can claim any.
  const size_t expected = std::min(static_cast<size_t>(opened.st_size), most);
  size_t got = 0;
  bool ok = true;
  while (got < most) {
    const size_t room = std::min(got < expected ? expected + 1 : got + got / 2 + 4096, most);
    if (bytes.size() < room) bytes.resize(room);
    const ssize_t n = ::read(fd, bytes.data() + got, room - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = SystemError();
      ok = false;
      break;
    }
    got += static_cast<size_t>(n);
    if (n == 0 || got == expected) break;
  }
  ::close(fd);
  bytes.resize(got);
  return ok ? Status() : Failure(error, name);
}

Status DosReadInput(const std::string& name, std::string& bytes, size_t most) {
  const std::string path = ResolveDosName(name);
  // Never a directory or a block device; a named pipe is waited for.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (std::string kind = detail::KindProblem(FileUse::Input, st); !kind.empty())
      return Status::FileError(kind, name);
  }
  const int fd =
      Injected(FileOp::Open, path) ? -1 : ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failure(SystemError(), name);
  std::string error;
  if (::fstat(fd, &st) != 0 || !(error = detail::KindProblem(FileUse::Input, st)).empty()) {
    const Status failed =
        error.empty() ? Failure(SystemError(), name) : Status::FileError(error, name);
    ::close(fd);
    return failed;
  }
  bytes.clear();
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = SystemError();
      ok = false;
      break;
    }
    if (n == 0) break;
    if (static_cast<size_t>(n) > most - bytes.size()) {
      error = "holds more than " + std::to_string(most) + " bytes";
      ok = false;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok ? Status() : Failure(error, name);
}

bool DosNameExists(const std::string& name) {
  struct stat st {};
  return ::stat(ResolveDosName(name).c_str(), &st) == 0;
}

std::string NotARegularFile(const std::string& name) {
  struct stat st {};
  if (::stat(ResolveDosName(name).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  return KindOf(st.st_mode);
}

namespace {

// Why an atomic write may not replace the file `st` describes at `path`.
std::string ReplaceProblem(const std::string& path, const struct stat& st) {
  if (std::string kind = detail::KindProblem(FileUse::Rewrite, st); !kind.empty()) return kind;
  // A rename replaces a file whatever its permissions say: a file that may
  // not be written is left alone (even by root, when nobody may write it).
  if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return "Is read-only";
  return "";
}

}  // namespace

std::string DosCannotReplace(const std::string& name) {
  const std::string path = ResolveDosName(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";
  return ReplaceProblem(path, st);
}

bool DosSameFile(const std::string& a, const std::string& b) {
  const std::string pa = ResolveDosName(a), pb = ResolveDosName(b);
  struct stat sa {
  }, sb{};
  const bool ea = ::stat(pa.c_str(), &sa) == 0, eb = ::stat(pb.c_str(), &sb) == 0;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (ea != eb) return false;
  std::string da, ba, db, bb;
  SplitPath(pa, da, ba);
  SplitPath(pb, db, bb);
  if (::strcasecmp(ba.c_str(), bb.c_str()) != 0) return false;
  if (::stat(da.empty() ? "." : da.c_str(), &sa) != 0) return false;
  if (::stat(db.empty() ? "." : db.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

Status DosDeleteFile(const std::string& name) {
  const std::string path = ResolveDosName(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return Status::FileError(std::strerror(EISDIR), name, 0, EISDIR);
  }
  if (Injected(FileOp::Unlink, path) || ::unlink(path.c_str()) != 0) {
    return Failure(SystemError(), name);
  }
  return {};
}

int DosRemoveStaleTemporaries(const std::string& dir, const std::string& targetPrefix) {
  std::vector<std::string> names;
  if (!DosListDirectory(dir, names)) return 0;
  const timespec& start = detail::State().runStart;
  const size_t markerLength = std::strlen(kTempMarker);
  int removed = 0;
  for (const std::string& name : names) {
    // ".TARGET.vorn-XXXXXX", TARGET not empty.
    if (name.size() < 2 + markerLength + kTempRandom || name[0] != '.') continue;
    if (name.compare(1, targetPrefix.size(), targetPrefix) != 0) continue;
    const size_t marker = name.size() - kTempRandom - markerLength;
    if (name.compare(marker, markerLength, kTempMarker) != 0) continue;
    bool random = true;
    for (size_t i = name.size() - kTempRandom; i < name.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(name[i]);
      random = random && (std::isalnum(c) != 0);
    }
    if (!random) continue;
    const std::string path = dir + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        detail::OwnerOf(st) != ::geteuid())
      continue;
    // A second of slack: file times may lag the clock by a tick, and a file
    // written as this run started may belong to another instance at work.
    if (st.st_mtim.tv_sec >= start.tv_sec - 1) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

void InjectFileFault(FileOp op, int error, const std::string& name, int skip) {
  detail::State().fileFaults.push_back({op, error, name, skip});
}

void InjectFileOwner(const std::string& name, unsigned uid) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return;
  std::vector<detail::PlatformState::OwnerFault>& faults = detail::State().ownerFaults;
  // A file made later may reuse the inode: the newest word about it counts.
  std::erase_if(faults, [&](const detail::PlatformState::OwnerFault& f) {
    return f.device == st.st_dev && f.inode == st.st_ino;
  });
  faults.push_back(
      {static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino), uid});
}

bool FileFaultPending() {
  return !detail::State().fileFaults.empty();
}

void ClearFileFaults() {
  detail::State().fileFaults.clear();
}

struct DosFile::Impl {
  Impl(std::FILE* file, DosMode how, bool forReading) : f(file), mode(how), reading(forReading) {}
  std::FILE* f = nullptr;
  DosMode mode = DosMode::Binary;
  bool reading = false;
  bool atEof = false;  // text mode: Ctrl-Z seen
  int pending = -1;    // text mode: a byte read ahead after a CR
  bool failed = false;
  std::string target;    // the file written (for an atomic write, the one to replace)
  std::string tempPath;  // atomic write: where the bytes go first
  mode_t finalMode = 0;  // atomic write: the permissions the file gets once renamed
};

namespace {

// fopen for writing, leaving the system's reason in `error` when it fails.
std::FILE* OpenStream(const std::string& path, const char* how, std::string& error) {
  std::FILE* f = Injected(FileOp::Create, path) ? nullptr : std::fopen(path.c_str(), how);
  if (!f) error = SystemError();
  return f;
}

// Copies from a text file the bytes that need no translation, up to `n`:
// it stops before the end, Ctrl-Z or a CR, which it leaves unread for the
// ordinary path, and (when `lineEnd` is given, which it then sets) after a
// line end. Stores through `dest` may alias anything, so the loop works on
// locals rather than on the file's state.
size_t TakePlainText(std::FILE* f, char* dest, size_t n, bool* lineEnd) {
  size_t got = 0;
  while (got < n) {
    const int c = getc_unlocked(f);
    if (c == EOF || c == 26 || c == '\r') {
      if (c != EOF) ungetc(c, f);
      break;
    }
    if (lineEnd != nullptr && c == '\n') {
      *lineEnd = true;
      break;
    }
    dest[got++] = static_cast<char>(c);
  }
  return got;
}

}  // namespace

DosFile::~DosFile() {
  // A caller that wanted to know closed the file itself.
  (void)Close();
}

bool DosFile::IsOpen() const {
  return impl_ != nullptr;
}

Status DosFile::OpenRead(const std::string& name, DosMode mode) {
  // A file still open from before is closed; what became of it was its
  // caller's to ask.
  (void)Close();
  error_.clear();
  errnum_ = 0;
  struct stat opened {};
  const int fd = OpenDosName(name, error_, &opened);
  if (fd < 0) return Failed();
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    SetSystemError();
    ::close(fd);
    return Failed();
  }
  impl_ = new Impl(f, mode, /*forReading=*/true);
  return {};
}

Status DosFile::OpenStandardInput(DosMode mode) {
  // A file still open from before is closed; what became of it was its
  // caller's to ask.
  (void)Close();
  error_.clear();
  errnum_ = 0;
  // A descriptor of its own, so that closing the file leaves descriptor 0.
  const int fd = Injected(FileOp::Open, "-") ? -1 : ::fcntl(0, F_DUPFD_CLOEXEC, 3);
  std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (!f) {
    SetSystemError();
    if (fd >= 0) ::close(fd);
    return Failed();
  }
  impl_ = new Impl(f, mode, /*forReading=*/true);
  return {};
}

Status DosFile::OpenWrite(const std::string& name, DosMode mode, bool atomic,
                          unsigned newFileMode) {
  return OpenWritePath(ResolveDosName(name), mode, atomic, newFileMode);
}

Status DosFile::OpenWriteAsGiven(const std::string& name, DosMode mode) {
  return OpenWritePath(name, mode, /*atomic=*/true, 0666);
}

Status DosFile::OpenWritePath(std::string path, DosMode mode, bool atomic, unsigned newFileMode) {
  // A file still open from before is closed; what became of it was its
  // caller's to ask.
  (void)Close();
  error_.clear();
  errnum_ = 0;
  struct stat link {};
  if (atomic && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // The rename must replace the file the link points to, not the link.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    error_ = std::strerror(EISDIR);
    return Failed();
  }
  std::FILE* f = nullptr;
  std::string tempPath;
  mode_t finalMode = 0;
  if (atomic) {
    if (exists) {
      error_ = ReplaceProblem(path, st);
      if (!error_.empty()) return Failed();
    }
    if (exists) {
      finalMode = st.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      finalMode = static_cast<mode_t>(newFileMode) & 0777 & ~mask;
    }
    std::string dir, base;
    SplitPath(path, dir, base);
    std::string pattern = dir + "." + base + kTempMarker + std::string(kTempRandom, 'X');
    // mkostemp makes the file 0600: nobody else reads the answers before
    // they are in place.
    const int fd = Injected(FileOp::Create, path) ? -1 : ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
      SetSystemError();
      return Failed();
    }
    // Narrower still when the file itself is to be.
    if ((finalMode & 0600) != 0600) ::fchmod(fd, finalMode & 0600);
    f = ::fdopen(fd, "wb");
    if (!f) {
      SetSystemError();
      ::close(fd);
      ::unlink(pattern.c_str());
      return Failed();
    }
    tempPath = pattern;
  } else {
    f = OpenStream(path, "wb", error_);
    if (!f) return Failed();
  }
  impl_ = new Impl(f, mode, /*forReading=*/false);
  impl_->target = path;
  impl_->tempPath = tempPath;
  impl_->finalMode = finalMode;
  return {};
}

PrivateState DosFile::OpenPrivate(const std::string& name, int64_t* modifiedNs) {
  // A file still open from before is closed; what became of it was its
  // caller's to ask.
  (void)Close();
  error_.clear();
  errnum_ = 0;
  PrivateState state = PrivateState::Refused;
  struct stat st {};
  const int fd = detail::OpenPrivateFile(name, state, error_, st);
  if (fd < 0) return state;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    SetSystemError();
    ::close(fd);
    return PrivateState::Refused;
  }
  impl_ = new Impl(f, DosMode::Text, /*forReading=*/true);
  if (modifiedNs != nullptr)
    *modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return PrivateState::Opened;
}

Status DosFile::OpenAppend(const std::string& name, DosMode mode) {
  // A file still open from before is closed; what became of it was its
  // caller's to ask.
  (void)Close();
  error_.clear();
  errnum_ = 0;
  const std::string path = ResolveDosName(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error_ = std::strerror(EISDIR);
    return Failed();
  }
  std::FILE* f = OpenStream(path, "ab", error_);
  if (!f) return Failed();
  impl_ = new Impl(f, mode, /*forReading=*/false);
  impl_->target = path;
  return {};
}

void DosFile::SetSystemError() {
  errnum_ = errno;
  error_ = std::strerror(errnum_);
}

Status DosFile::Failed() const {
  if (errnum_ != 0 && error_ == std::strerror(errnum_)) return Status::Error(error_, errnum_);
  return Failure(error_, "");
}

inline int DosFile::NextByte() {
  if (!impl_ || !impl_->reading || impl_->atEof) return -1;
  int c;
  if (impl_->pending >= 0) {
    c = impl_->pending;
    impl_->pending = -1;
  } else {
    // Files are read a byte at a time and never shared between threads: the
    // unlocked form saves a lock per byte.
    c = getc_unlocked(impl_->f);
  }
  if (c == EOF) {
    if (std::ferror(impl_->f) && error_.empty()) SetSystemError();
    return -1;
  }
  if (impl_->mode == DosMode::Binary) return c;
  if (c == 26) {
    impl_->atEof = true;
    return -1;
  }
  if (c == '\r') {
    const int next = getc_unlocked(impl_->f);
    if (next == '\n') return '\n';
    if (next != EOF) impl_->pending = next;
  }
  return c;
}

int DosFile::GetChar() {
  return NextByte();
}

size_t DosFile::ReadLinePiece(char* dest, size_t n, bool& ended) {
  ended = false;
  size_t got = 0;
  // The common case, a text file with no byte read ahead, in a loop of its
  // own.
  if (impl_ && impl_->reading && !impl_->atEof && impl_->pending < 0 &&
      impl_->mode == DosMode::Text) {
    got = TakePlainText(impl_->f, dest, n, &ended);
    if (ended) return got;
  }
  while (got < n) {
    const int c = NextByte();
    if (c < 0) break;
    if (c == '\n') {
      ended = true;
      break;
    }
    dest[got++] = static_cast<char>(c);
  }
  return got;
}

size_t DosFile::Read(char* dest, size_t n) {
  if (!impl_ || !impl_->reading) return 0;
  if (impl_->mode == DosMode::Binary) {
    const size_t got = std::fread(dest, 1, n, impl_->f);
    if (got < n && std::ferror(impl_->f) && error_.empty()) SetSystemError();
    return got;
  }
  size_t got = 0;
  // As in ReadLinePiece: the bytes that need no translation in a loop of
  // their own, the others through NextByte.
  if (!impl_->atEof && impl_->pending < 0) got = TakePlainText(impl_->f, dest, n, nullptr);
  while (got < n) {
    const int c = GetChar();
    if (c < 0) break;
    dest[got++] = static_cast<char>(c);
  }
  return got;
}

Status DosFile::Write(std::string_view bytes) {
  if (!impl_ || impl_->reading) {
    if (error_.empty()) error_ = std::strerror(EBADF);
    return Failed();
  }
  bool ok = true;
  if (Injected(FileOp::Write, impl_->target)) {
    ok = false;
  } else if (impl_->mode == DosMode::Binary) {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), impl_->f) == bytes.size();
  } else {
    size_t start = 0;
    while (ok && start < bytes.size()) {
      const size_t nl = bytes.find('\n', start);
      const size_t end = nl == std::string_view::npos ? bytes.size() : nl;
      ok = std::fwrite(bytes.data() + start, 1, end - start, impl_->f) == end - start;
      if (ok && nl != std::string_view::npos) ok = std::fwrite("\r\n", 1, 2, impl_->f) == 2;
      start = end + 1;
    }
  }
  if (!ok) {
    impl_->failed = true;
    if (error_.empty()) SetSystemError();
  }
  return ok ? Status() : Failed();
}

Status DosFile::Seek(long offset) {
  if (!impl_) return Failed();
  impl_->pending = -1;
  impl_->atEof = false;
  if (std::fseek(impl_->f, offset, SEEK_SET) != 0) {
    SetSystemError();
    return Failed();
  }
  return {};
}

long DosFile::Tell() const {
  if (!impl_) return -1;
  const long pos = std::ftell(impl_->f);
  return pos >= 0 && impl_->pending >= 0 ? pos - 1 : pos;
}

long DosFile::Size() const {
  if (!impl_) return -1;
  std::fflush(impl_->f);
  struct stat st {};
  if (::fstat(::fileno(impl_->f), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

Status DosFile::Close() {
  if (!impl_) return error_.empty() ? Status() : Failed();
  Impl* impl = impl_;
  impl_ = nullptr;
  bool ok = !impl->failed;
  const bool atomic = !impl->tempPath.empty();
  auto fail = [&] {
    ok = false;
    if (error_.empty()) SetSystemError();
  };
  if (!impl->reading && ok) {
    if (std::fflush(impl->f) != 0) fail();
    if (ok && atomic && ::fsync(::fileno(impl->f)) != 0) fail();
    if (ok && Injected(FileOp::Close, impl->target)) fail();
  }
  if (ok && atomic) {
    // Renamed while still open, so that the file gets its final permissions
    // only under its own name.
    if (Injected(FileOp::Rename, impl->target) ||
        std::rename(impl->tempPath.c_str(), impl->target.c_str()) != 0) {
      fail();
    } else {
      ::fchmod(::fileno(impl->f), impl->finalMode);
    }
  }
  if (std::fclose(impl->f) != 0 && ok && !atomic) fail();
  if (atomic) {
    if (!ok) ::unlink(impl->tempPath.c_str());
    if (ok) {
      // The new name itself must survive a crash too.
      std::string dir, base;
      SplitPath(impl->target, dir, base);
      const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
      }
    }
  }
  delete impl;
  return ok ? Status() : Failed();
}

Status DosFile::ClosePending(DosPendingFile& pending) {
  if (!impl_ || impl_->tempPath.empty()) {
    if (error_.empty()) error_ = std::strerror(EBADF);
    Abandon();
    return Failed();
  }
  Impl* impl = impl_;
  bool ok = !impl->failed;
  const auto fail = [&] {
    ok = false;
    if (error_.empty()) SetSystemError();
  };
  if (ok && std::fflush(impl->f) != 0) fail();
  if (ok && ::fsync(::fileno(impl->f)) != 0) fail();
  if (ok && Injected(FileOp::Close, impl->target)) fail();
  struct stat st {};
  if (ok && ::fstat(::fileno(impl->f), &st) != 0) fail();
  if (!ok) {
    Abandon();
    return Failed();
  }
  pending.temp = impl->tempPath;
  pending.target = impl->target;
  pending.mode = impl->finalMode;
  pending.inode = st.st_ino;
  impl_ = nullptr;
  std::fclose(impl->f);
  delete impl;
  return {};
}

Status DosCommitPending(const DosPendingFile& pending) {
  std::string error;
  // The temporary file is opened before the rename and given its
  // permissions after it, so that it has them only under its own name.
  const int fd = ::open(pending.temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_ino != pending.inode) {
    error = fd < 0 ? SystemError() : "is not the file this program wrote";
    if (fd >= 0) ::close(fd);
    return Failure(error, pending.target);
  }
  if (Injected(FileOp::Rename, pending.target) ||
      std::rename(pending.temp.c_str(), pending.target.c_str()) != 0) {
    error = SystemError();
    ::close(fd);
    return Failure(error, pending.target);
  }
  ::fchmod(fd, pending.mode);
  ::close(fd);
  return {};
}

DosFileStamp DosStamp(const std::string& path) {
  DosFileStamp stamp;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.regular = S_ISREG(st.st_mode);
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<unsigned long long>(st.st_size);
  stamp.modifiedSeconds = st.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
  stamp.owner = detail::OwnerOf(st);
  stamp.mode = st.st_mode & 07777;
  return stamp;
}

unsigned DosUser() {
  return ::geteuid();
}

Status DosLinkFile(const std::string& existing, const std::string& name) {
  std::string error;
  if (Injected(FileOp::Create, name) || ::link(existing.c_str(), name.c_str()) != 0) {
    error = SystemError();
    return Failure(error, name);
  }
  return {};
}

Status DosRenameFile(const std::string& from, const std::string& to) {
  std::string error;
  if (Injected(FileOp::Rename, to) || std::rename(from.c_str(), to.c_str()) != 0) {
    error = SystemError();
    return Failure(error, to);
  }
  return {};
}

Status DosSetMode(const std::string& path, unsigned mode) {
  std::string error;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    error = SystemError();
    if (fd >= 0) ::close(fd);
    return Failure(error, path);
  }
  ::close(fd);
  return {};
}

void DosFile::Abandon() {
  if (!impl_) return;
  Impl* impl = impl_;
  impl_ = nullptr;
  std::fclose(impl->f);
  if (!impl->tempPath.empty()) ::unlink(impl->tempPath.c_str());
  delete impl;
}

DosLock::~DosLock() {
  Release();
}

Status DosLock::Acquire(const std::string& name, long slot, int waitMs, const std::string& like) {
  Release();
  const std::string path = ResolveDosName(name);
  // The lock file is not the file the caller names to the user: a reason
  // that is about it says which file it is.
  auto cannotOpen = [&](const std::string& why) {
    return Status::FileError("cannot open " + path + ": " + why, path, 0,
                             why == SystemError() ? errno : 0);
  };
  int fd = -1;
  if (!Injected(FileOp::Lock, path)) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Whoever may write the guarded file must be able to lock it too.
      struct stat guarded {};
      if (!like.empty() && ::stat(ResolveDosName(like).c_str(), &guarded) == 0)
        ::fchmod(fd, guarded.st_mode & 0666);
    } else if (errno == EEXIST) {
      // Not through a link, and never waiting on a FIFO: the lock file is
      // nothing but a lock.
      fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
  }
  if (fd < 0) return cannotOpen(errno == ELOOP ? "Is a symbolic link" : SystemError());
  struct stat st {};
  const std::string kind =
      ::fstat(fd, &st) != 0 ? SystemError() : detail::KindProblem(FileUse::Lock, st);
  if (!kind.empty()) {
    ::close(fd);
    return cannotOpen(kind);
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = slot;
  lock.l_len = 1;
  // Open-file-description locks: owned by this open file rather than by the
  // process, so that closing another descriptor of the file in this process
  // never drops them, and two holders in one process exclude each other.
  constexpr long kStepMs = 10;
  for (long waited = 0;; waited += kStepMs) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) break;
    const int why = errno;
    if ((why != EAGAIN && why != EACCES && why != EINTR) || waited >= waitMs) {
      ::close(fd);
      return Status::FileError(
          why == EAGAIN || why == EACCES ? "it is in use by another program" : std::strerror(why),
          path, 0, why);
    }
    const timespec step = {0, kStepMs * 1000000};
    ::nanosleep(&step, nullptr);
  }
  fd_ = fd;
  return {};
}

void DosLock::Release() {
  if (fd_ < 0) return;
  // Closing the only descriptor of the description ends its lock.
  ::close(fd_);
  fd_ = -1;
}

namespace detail {

bool InjectedFault(FileOp op, const std::string& path) {
  return Injected(op, path);
}

const char* FileKind(mode_t mode) {
  return KindOf(mode);
}

unsigned OwnerOf(const struct stat& st) {
  for (const PlatformState::OwnerFault& f : State().ownerFaults) {
    if (f.device == st.st_dev && f.inode == st.st_ino) return f.owner;
  }
  return st.st_uid;
}

std::string TemporaryPattern(const std::string& path) {
  std::string dir, base;
  SplitPath(path, dir, base);
  return dir + "." + base + kTempMarker + std::string(kTempRandom, 'X');
}

}  // namespace detail

}  // namespace platform
