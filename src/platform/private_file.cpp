// The files the program keeps for itself beside the index (the journal), in
// a directory every clerk may write to, so that any of them could plant
// something under their names: each is this user's, mode 0600, written
// whole through a temporary and renamed only over what this instance made,
// and locked by its writer for as long as it keeps it, so that another
// instance sees it is in use. Nothing here follows a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_names.h"
#include "platform/file_uses.h"
#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

namespace {

// A lock on the whole file, owned by this open file description.
bool LockWhole(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether what `st` (of the name itself, never followed) describes could be
// a private file of this user; Refused with the reason when not.
PrivateState Judge(const struct stat& st, std::string& error) {
  if (S_ISLNK(st.st_mode)) {
    error = "Is a symbolic link";
  } else if (error = detail::KindProblem(FileUse::Private, st); !error.empty()) {
  } else if ((st.st_mode & 07777) != 0600) {
    error = "Its permissions are not 0600";
  } else if (st.st_nlink != 1) {
    error = "Has other names";
  } else {
    return PrivateState::Opened;
  }
  return PrivateState::Refused;
}

// What holds `name` that this holder did not write: another instance's
// file at work, or something else.
DosPrivateFile::Result WhatIsThere(const std::string& name, std::string& error) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) {
    error = std::strerror(errno);
    return DosPrivateFile::Result::Failed;
  }
  if (Judge(st, error) != PrivateState::Opened) return DosPrivateFile::Result::Refused;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const bool kept = fd >= 0 && !LockWhole(fd, F_RDLCK);
  if (fd >= 0) ::close(fd);
  if (kept) {
    error = "it is in use by another program";
    return DosPrivateFile::Result::InUse;
  }
  error = "Is not a file this program wrote";
  return DosPrivateFile::Result::Refused;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

int detail::OpenPrivateFile(const std::string& name, PrivateState& state, std::string& error,
                            struct stat& st) {
  state = PrivateState::Refused;
  // Looked at before it is opened, so that a device or a FIFO is never
  // opened at all, and again once open, in case the name changed hands.
  if (::lstat(name.c_str(), &st) != 0) {
    error = std::strerror(errno);
    if (errno == ENOENT) state = PrivateState::Missing;
    return -1;
  }
  if (Judge(st, error) != PrivateState::Opened) return -1;
  const struct stat named = st;
  const int fd =
      InjectedFault(FileOp::Open, name)
          ? -1
          : ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ELOOP ? "Is a symbolic link" : std::strerror(errno);
    if (errno == ENOENT) state = PrivateState::Missing;
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!SameFile(st, named)) {
    error = "Was replaced while it was opened";
    ::close(fd);
    return -1;
  }
  if (Judge(st, error) != PrivateState::Opened) {
    ::close(fd);
    return -1;
  }
  if (!LockWhole(fd, F_RDLCK)) {
    const int why = errno;
    ::close(fd);
    if (why == EAGAIN || why == EACCES) {
      error = "it is in use by another program";
      state = PrivateState::InUse;
    } else {
      error = std::strerror(why);
    }
    return -1;
  }
  state = PrivateState::Opened;
  return fd;
}

DosPrivateFile::~DosPrivateFile() {
  Release();
}

void DosPrivateFile::Release() {
  // Closing the only descriptor of the description ends its lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  name_.clear();
}

void DosPrivateFile::Remove() {
  if (fd_ < 0) return;
  struct stat held {
  }, there{};
  // Only while the name is still the file written: whatever else is there
  // now is not this holder's to remove.
  if (::fstat(fd_, &held) == 0 && ::lstat(name_.c_str(), &there) == 0 && SameFile(held, there))
    ::unlink(name_.c_str());
  Release();
}

DosPrivateFile::Result DosPrivateFile::Write(const std::string& name, std::string_view text,
                                             std::string& error) {
  error.clear();
  if (fd_ >= 0 && name != name_) Release();
  std::string temp = detail::TemporaryPattern(name);
  const int fd =
      detail::InjectedFault(FileOp::Create, name) ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return Result::Failed;
  }
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  // Private and kept from the first byte: the umask has no say, and the
  // file is locked before its name is given to it.
  bool ok = ::fchmod(fd, 0600) == 0 && LockWhole(fd, F_WRLCK);
  ok = ok && !detail::InjectedFault(FileOp::Write, name) && WriteAll(fd, bytes);
  ok = ok && !detail::InjectedFault(FileOp::Close, name) && ::fsync(fd) == 0;
  Result result = ok ? Result::Written : Result::Failed;
  if (!ok) error = std::strerror(errno);
  if (ok && detail::InjectedFault(FileOp::Rename, name)) {
    error = std::strerror(errno);
    result = Result::Failed;
  } else if (ok) {
    // Over the file this holder wrote last, when that is still what the
    // name holds (should it be swapped for a link meanwhile, a rename
    // replaces the link, never what it points to) ...
    struct stat held {
    }, there{};
    bool placed = false;
    if (fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::lstat(name.c_str(), &there) == 0 &&
        SameFile(held, there)) {
      placed = ::rename(temp.c_str(), name.c_str()) == 0;
      if (!placed) result = Result::Failed;
    } else {
      // ... else over nothing at all.
      Release();
      placed = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0;
      if (!placed && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without it: a link is never made over a name either.
        placed = ::link(temp.c_str(), name.c_str()) == 0;
        if (placed) ::unlink(temp.c_str());
      }
      if (!placed) result = errno == EEXIST ? WhatIsThere(name, error) : Result::Failed;
    }
    if (!placed && error.empty()) error = std::strerror(errno);
  }
  if (result != Result::Written) {
    ::unlink(temp.c_str());
    ::close(fd);
    return result;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  name_ = name;
  // The new name itself must survive a crash too.
  std::string dir, base;
  SplitPath(name, dir, base);
  const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return Result::Written;
}

}  // namespace platform
