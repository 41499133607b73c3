// The batch commands (see batch_commands.h).
#include "app/batch_commands.h"

#include <cstdio>
#include <string>

#include "app/check_command.h"
#include "platform/pc.h"

namespace app {

namespace {

constexpr int kFailureStatus = 1;

void WriteOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int RunBatchCommand(const CommandLine& line, const char* programPath) {
  // The headless PC: its screen is memory only, and the loaders and
  // commands run on it unchanged.
  platform::PlatformOptions options;
  options.backend = platform::Backend::Headless;
  std::string error;
  if (!platform::StartPlatform(options, error)) {
    std::fprintf(stderr, "vornforms: %s\n", error.c_str());
    return kFailureStatus;
  }
  std::string out;
  int status = kFailureStatus;
  if (line.check) status = RunCheck(programPath, out);
  WriteOut(out);
  return status;
}

}  // namespace app
