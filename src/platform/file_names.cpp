// File-name rules (see file_names.h).
#include "platform/file_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace platform {

namespace {

// Position of the first "." of the last component, or npos.
size_t ExtensionDot(const std::string& name) {
  size_t slash = name.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  return name.find('.', start);
}

}  // namespace

std::string AddDefaultExtension(const std::string& name, const char* extension) {
  if (ExtensionDot(name) != std::string::npos) return name;
  return name + extension;
}

std::string ReplaceExtension(const std::string& name, const char* extension) {
  size_t dot = ExtensionDot(name);
  if (dot == std::string::npos) return name + extension;
  return name.substr(0, dot) + extension;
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

}  // namespace platform
