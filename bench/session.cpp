// The program run in-process with a key filter that marks every key read
// (see session.h).
#include "bench/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/pc.h"
#include "program/program.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/video_stats.h"

namespace bench {
namespace {

// The run being marked; the key filter is a plain function.
SessionRun* gRun = nullptr;
bool gKeepScreens = false;

screen::KeyCode MarkKey(screen::KeyCode key) {
  KeyMark mark;
  mark.time = std::chrono::steady_clock::now();
  mark.key = key;
  mark.cellsWritten = screen::VideoCellsWritten();
  if (gKeepScreens) {
    const uint8_t* video = platform::VideoMemory(screen::Video().segment);
    mark.screen.assign(video, video + platform::kVideoBytes);
  }
  gRun->marks.push_back(std::move(mark));
  return key;
}

// Standard output to /dev/null for the life of the object: the program
// writes a line end at start-up, which would land among the results.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = ::dup(1);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, 1);
      ::close(null);
    }
  }
  ~QuietStdout() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      ::dup2(saved_, 1);
      ::close(saved_);
    }
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_ = -1;
};

// The current directory for the life of the object.
class InDirectory {
 public:
  explicit InDirectory(const std::string& directory) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~InDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path old_;
};

}  // namespace

int ChangedCells(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  int changed = 0;
  for (size_t i = 0; i + 1 < before.size() && i + 1 < after.size(); i += 2) {
    if (before[i] != after[i] || before[i + 1] != after[i + 1]) ++changed;
  }
  return changed;
}

bool RunSession(const std::string& directory, const std::string& promptFile,
                const std::string& formFile, const std::string& keys, bool keepScreens,
                SessionRun& run, std::string& error) {
  std::vector<platform::ScriptItem> parsed;
  if (!platform::ParseKeyScript(keys, parsed, error)) return false;
  InDirectory here(directory);
  const std::string keyFile = "bench-keys.txt";
  {
    std::ofstream out(keyFile, std::ios::binary | std::ios::trunc);
    out << keys;
  }
  std::string keysOption = "--keys=" + keyFile;
#ifdef VORN_PROGRAM
  // The built program's path, beside which the help files are found.
  std::string program = VORN_PROGRAM;
#else
  std::string program = "vornforms";
#endif
  std::string headless = "--headless";
  std::string prompt = promptFile;
  std::string form = formFile;
  char* argv[] = {program.data(), headless.data(), keysOption.data(),
                  prompt.data(),  form.data(),     nullptr};

  run = SessionRun{};
  ResetProgramState();
  platform::SetExitThrows(true);
  gRun = &run;
  gKeepScreens = keepScreens;
  screen::SetKeyFilter(MarkKey);
  {
    QuietStdout quiet;
    run.startCells = screen::VideoCellsWritten();
    run.start = std::chrono::steady_clock::now();
    try {
      run.status = program::RunProgram(5, argv);
    } catch (const platform::ExitRequest& exit) {
      run.status = exit.status;
    }
    run.end = std::chrono::steady_clock::now();
  }
  run.cellsWritten = screen::VideoCellsWritten();
  screen::SetKeyFilter(nullptr);
  gRun = nullptr;
  ResetProgramState();
  std::remove(keyFile.c_str());
  if (run.status != 3) {
    error = "the program ended with status " + std::to_string(run.status) +
            " before its keys were used up";
    return false;
  }
  return true;
}

}  // namespace bench
