// vornforms: fills in the prompts of a prompt file and merges the answers
// into forms, at a terminal, in batch commands, or for web browsers
// (--serve). The entry sits above the three front-ends and hands each start
// to one of them.
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "program/command_line.h"
#include "program/program.h"
#include "session/command_line.h"
#include "session/file_names.h"
#include "web/server.h"
#include "web/worker.h"

namespace {

// Whether the arguments ask for the server or its worker: only then is the
// command line parsed here; every other start goes on as it always has.
bool ForTheBrowser(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--serve" || arg.starts_with("--serve=") || arg.starts_with("--web-worker"))
      return true;
  }
  return false;
}

std::string ThisProgram(const char* argv0) {
  char path[PATH_MAX];
  if (::realpath("/proc/self/exe", path) != nullptr) return path;
  return argv0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ForTheBrowser(argc, argv)) return program::RunProgram(argc, argv);
  session::CommandLine line;
  std::string error;
  if (!program::ParseCommandLine(argc, argv, line, error)) {
    std::fprintf(stderr, "vornforms: %s\n%s", error.c_str(), program::UsageLine());
    return 1;
  }
  if (line.promptFile.empty()) {
    std::fprintf(stderr, "You must specify the name of the Prompt file to be loaded.\n");
    return 1;
  }
  session::DeriveFileNames(line.promptFile.c_str(),
                           line.formFile.empty() ? nullptr : line.formFile.c_str());
  const std::string program = ThisProgram(argv[0]);
  if (line.workerFd >= 0) return web::RunWorker(line, program);
  return web::RunServer(line, program);
}
