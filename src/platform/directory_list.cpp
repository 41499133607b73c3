// Reading a directory's names, for the callers outside this folder.
#include "platform/directory_list.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>

#include "platform/state.h"

namespace platform {

// Opens, reads and closes the directory in one call; a failed open leaves `names` empty, a read
// error midway leaves those gathered so far.
bool DosListDirectory(const std::string& dir, const std::string& prefix,
                      std::vector<std::string>& names, std::string& error) {
  names.clear();
  const std::string where = dir.empty() ? "." : dir;
  DIR* d = detail::InjectedFault(FileOp::Open, where) ? nullptr : ::opendir(where.c_str());
  if (d == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  // readdir returns null both at the end and on an error; errno, zeroed first, tells them apart.
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != ".." && name.compare(0, prefix.size(), prefix) == 0)
      names.push_back(name);
  }
  // Saved before closedir, which may change errno.
  const int readError = errno;
  ::closedir(d);
  if (readError != 0) {
    error = std::strerror(readError);
    return false;
  }
  return true;
}

}  // namespace platform
