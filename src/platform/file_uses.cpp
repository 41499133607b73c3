// The table of which kinds of file each use takes, and the judge that reads
// it for a name: what is there, through a link or not, and whose it is.
#include "platform/file_uses.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_names.h"
#include "platform/state.h"

namespace platform {

namespace {

struct UseRow {
  FileUse use;
  FileKinds kinds;
};

// A printer and the command line's outputs take what a printer port would:
// a file, a named pipe, a terminal or another character device; never a
// block device, whose bytes are a file system's. Only the program's own
// files in a directory others may write to refuse every link.
// clang-format off
constexpr UseRow kUses[] = {
    // use             regular fifo   char   block  links                   ours   keeps
    {FileUse::Read,    {true,  false, false, false, LinkRule::Followed,     false, false}},
    {FileUse::Rewrite, {true,  false, false, false, LinkRule::Followed,     false, false}},
    {FileUse::Input,   {true,  true,  true,  false, LinkRule::Followed,     false, false}},
    {FileUse::Printer, {true,  true,  true,  false, LinkRule::FollowedOurs, false, false}},
    {FileUse::Record,  {true,  true,  true,  false, LinkRule::FollowedOurs, false, true }},
    {FileUse::Dump,    {true,  true,  true,  false, LinkRule::FollowedOurs, false, false}},
    {FileUse::Private, {true,  false, false, false, LinkRule::Refused,      true,  false}},
    {FileUse::Lock,    {true,  false, false, false, LinkRule::Refused,      false, false}},
};
// clang-format on

constexpr bool RowsInOrder() {
  for (size_t i = 0; i < std::size(kUses); ++i)
    if (static_cast<size_t>(kUses[i].use) != i) return false;
  return true;
}
static_assert(RowsInOrder(), "one row per use, in the order of the enum");

// Reads where the link `name` points, through a descriptor of the link
// itself, so that the link whose owner is judged is the one followed. The
// target of a relative link is made relative to the link's directory.
// Empty with the reason when the link cannot be used.
std::string FollowLink(const std::string& name, const FileKinds& rule, std::string& path) {
  const int fd = ::open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    const std::string why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return why;
  }
  if (!S_ISLNK(st.st_mode)) {
    // Replaced since it was looked at: what is there now is judged.
    ::close(fd);
    path = name;
    return "";
  }
  const unsigned owner = detail::OwnerOf(st);
  if (rule.links == LinkRule::FollowedOurs && owner != ::geteuid() && owner != 0) {
    ::close(fd);
    return "Is a symbolic link another user made";
  }
  char target[4096];
  const ssize_t n = ::readlinkat(fd, "", target, sizeof target);
  const int readError = errno;
  ::close(fd);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof target)
    return std::strerror(n < 0 ? readError : ENAMETOOLONG);
  path.assign(target, static_cast<size_t>(n));
  if (path[0] != '/') {
    std::string dir, base;
    SplitPath(name, dir, base);
    path = dir + path;
  }
  return "";
}

}  // namespace

const FileKinds& KindsFor(FileUse use) {
  return kUses[static_cast<size_t>(use)].kinds;
}

std::string detail::KindProblem(FileUse use, const struct stat& st) {
  const FileKinds& rule = KindsFor(use);
  const bool taken = (S_ISREG(st.st_mode) && rule.regular) || (S_ISFIFO(st.st_mode) && rule.fifo) ||
                     (S_ISCHR(st.st_mode) && rule.characterDevice) ||
                     (S_ISBLK(st.st_mode) && rule.blockDevice);
  if (!taken) return FileKind(st.st_mode);
  if (rule.oursOnly && OwnerOf(st) != ::geteuid()) return "Belongs to another user";
  return "";
}

std::string FileUseProblem(FileUse use, const std::string& name, std::string* path) {
  const FileKinds& rule = KindsFor(use);
  std::string opened = name;
  struct stat st {};
  std::string problem;
  if (::lstat(name.c_str(), &st) != 0) {
    // Nothing there: the opener makes it, or says why it cannot.
  } else if (S_ISLNK(st.st_mode) && rule.links == LinkRule::Refused) {
    problem = "Is a symbolic link";
  } else if (S_ISLNK(st.st_mode)) {
    problem = FollowLink(name, rule, opened);
    // A link to nothing is for the opener, as a missing file is.
    if (problem.empty() && ::stat(opened.c_str(), &st) == 0) problem = detail::KindProblem(use, st);
  } else {
    problem = detail::KindProblem(use, st);
  }
  if (path != nullptr) *path = opened;
  return problem;
}

bool DosPrepareOutput(FileUse use, const std::string& name, std::string& error) {
  std::string path;
  error = FileUseProblem(use, name, &path);
  if (!error.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode) && KindsFor(use).keepsExisting) {
      error = std::strerror(EEXIST);
      return false;
    }
    if (!S_ISREG(st.st_mode)) return true;  // a pipe or a device is opened when it is written
    const int fd = detail::InjectedFault(FileOp::Create, path)
                       ? -1
                       : ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    ::close(fd);
    return true;
  }
  const int fd =
      detail::InjectedFault(FileOp::Create, path)
          ? -1
          : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace platform
