// DOS files on the Linux file system: names found without regard to case,
// text mode (CR LF line ends, Ctrl-Z ends the file) and binary mode, and
// atomic rewrites through a temporary file renamed into place.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pc.h"

namespace platform {

namespace {

std::string SystemError() {
  return std::strerror(errno);
}

void SplitPath(const std::string& name, std::string& dir, std::string& base) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    base = name;
  } else {
    dir = name.substr(0, slash + 1);
    base = name.substr(slash + 1);
  }
}

}  // namespace

std::string ResolveDosName(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::lstat(name.c_str(), &st) == 0) return name;
  std::string dir, base;
  SplitPath(name, dir, base);
  if (base.empty()) return name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::string found;
  int matches = 0;
  while (const dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, base.c_str()) == 0) {
      found = e->d_name;
      ++matches;
    }
  }
  ::closedir(d);
  return matches == 1 ? dir + found : name;
}

bool DosFileExists(const std::string& name) {
  struct stat st {};
  return ::stat(ResolveDosName(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DosDeleteFile(const std::string& name, std::string& error) {
  const std::string path = ResolveDosName(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = std::strerror(EISDIR);
    return false;
  }
  if (::unlink(path.c_str()) != 0) {
    error = SystemError();
    return false;
  }
  error.clear();
  return true;
}

struct DosFile::Impl {
  Impl(std::FILE* file, DosMode how, bool forReading) : f(file), mode(how), reading(forReading) {}
  std::FILE* f = nullptr;
  DosMode mode = DosMode::Binary;
  bool reading = false;
  bool atEof = false;  // text mode: Ctrl-Z seen
  int pending = -1;    // text mode: a byte read ahead after a CR
  bool failed = false;
  std::string target;    // atomic write: the file to replace
  std::string tempPath;  // atomic write: where the bytes go first
};

namespace {

// fopen, leaving the system's reason in `error` when it fails.
std::FILE* OpenStream(const std::string& path, const char* how, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), how);
  if (!f) error = SystemError();
  return f;
}

}  // namespace

DosFile::~DosFile() {
  Close();
}

bool DosFile::IsOpen() const {
  return impl_ != nullptr;
}

bool DosFile::OpenRead(const std::string& name, DosMode mode) {
  Close();
  error_.clear();
  const std::string path = ResolveDosName(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error_ = SystemError();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error_ = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  std::FILE* f = OpenStream(path, "rb", error_);
  if (!f) return false;
  impl_ = new Impl(f, mode, /*forReading=*/true);
  return true;
}

bool DosFile::OpenWrite(const std::string& name, DosMode mode, bool atomic) {
  Close();
  error_.clear();
  std::string path = ResolveDosName(name);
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
    return false;
  }
  std::FILE* f = nullptr;
  std::string tempPath;
  if (atomic) {
    std::string dir, base;
    SplitPath(path, dir, base);
    std::string pattern = dir + "." + base + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
      error_ = SystemError();
      return false;
    }
    // The new file gets the old one's permissions, or the usual ones.
    mode_t perms = 0666;
    if (exists) {
      perms = st.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      perms &= ~mask;
    }
    ::fchmod(fd, perms);
    f = ::fdopen(fd, "wb");
    if (!f) {
      error_ = SystemError();
      ::close(fd);
      ::unlink(pattern.c_str());
      return false;
    }
    tempPath = pattern;
  } else {
    f = OpenStream(path, "wb", error_);
    if (!f) return false;
  }
  impl_ = new Impl(f, mode, /*forReading=*/false);
  impl_->target = path;
  impl_->tempPath = tempPath;
  return true;
}

bool DosFile::OpenAppend(const std::string& name, DosMode mode) {
  Close();
  error_.clear();
  const std::string path = ResolveDosName(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error_ = std::strerror(EISDIR);
    return false;
  }
  std::FILE* f = OpenStream(path, "ab", error_);
  if (!f) return false;
  impl_ = new Impl(f, mode, /*forReading=*/false);
  return true;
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
    if (std::ferror(impl_->f) && error_.empty()) error_ = SystemError();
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
  // own: stores through `dest` may alias anything, so the state is kept in
  // locals rather than read again for every byte.
  if (impl_ && impl_->reading && !impl_->atEof && impl_->pending < 0 &&
      impl_->mode == DosMode::Text) {
    std::FILE* const f = impl_->f;
    while (got < n) {
      const int c = getc_unlocked(f);
      if (c == EOF || c == 26 || c == '\r') {
        // The end, an error, Ctrl-Z or a CR: the ordinary path decides.
        if (c != EOF) ungetc(c, f);
        break;
      }
      if (c == '\n') {
        ended = true;
        return got;
      }
      dest[got++] = static_cast<char>(c);
    }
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
    if (got < n && std::ferror(impl_->f) && error_.empty()) error_ = SystemError();
    return got;
  }
  size_t got = 0;
  while (got < n) {
    const int c = GetChar();
    if (c < 0) break;
    dest[got++] = static_cast<char>(c);
  }
  return got;
}

bool DosFile::Write(std::string_view bytes) {
  if (!impl_ || impl_->reading) {
    if (error_.empty()) error_ = std::strerror(EBADF);
    return false;
  }
  bool ok = true;
  if (impl_->mode == DosMode::Binary) {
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
    if (error_.empty()) error_ = SystemError();
  }
  return ok;
}

bool DosFile::Seek(long offset) {
  if (!impl_) return false;
  impl_->pending = -1;
  impl_->atEof = false;
  if (std::fseek(impl_->f, offset, SEEK_SET) != 0) {
    error_ = SystemError();
    return false;
  }
  return true;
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

bool DosFile::Close() {
  if (!impl_) return error_.empty();
  Impl* impl = impl_;
  impl_ = nullptr;
  bool ok = !impl->failed;
  if (!impl->reading) {
    if (std::fflush(impl->f) != 0) ok = false;
    if (ok && !impl->tempPath.empty() && ::fsync(::fileno(impl->f)) != 0) ok = false;
    if (!ok && error_.empty()) error_ = SystemError();
  }
  if (std::fclose(impl->f) != 0 && ok) {
    ok = false;
    if (error_.empty()) error_ = SystemError();
  }
  if (!impl->tempPath.empty()) {
    if (ok && std::rename(impl->tempPath.c_str(), impl->target.c_str()) != 0) {
      ok = false;
      if (error_.empty()) error_ = SystemError();
    }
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
  return ok;
}

void DosFile::Abandon() {
  if (!impl_) return;
  Impl* impl = impl_;
  impl_ = nullptr;
  std::fclose(impl->f);
  if (!impl->tempPath.empty()) ::unlink(impl->tempPath.c_str());
  delete impl;
}

}  // namespace platform
