// The default printer destination.
#include "session/printer_default.h"

#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {

bool IsExecutable(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::string DefaultPrinterDestination(const char* path) {
  std::string dirs = path != nullptr ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty entry of PATH is the current directory.
    std::string candidate = end > start ? dirs.substr(start, end - start) : std::string(".");
    candidate.append("/lp");
    if (IsExecutable(candidate)) return "|lp";
    start = end + 1;
  }
  return "vornforms.prn";
}

}  // namespace session
