// The whole program run in-process on the headless PC, as `vornforms
// --headless --keys=FILE PROMPT FORM` runs it, with a mark taken each time
// a key is read: the time, the cells written to video memory so far and a
// copy of the screen. The marks split a run into start-up (up to the first
// key read, when the first frame would be presented) and the work of each
// key (from its read to the read of the next one).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program_state.h"

namespace bench {

struct KeyMark {
  uint16_t key = 0;  // the KeyCode read
  std::chrono::steady_clock::time_point time;
  uint64_t cellsWritten = 0;
  std::vector<uint8_t> screen;  // the displayed video segment at the read
};

struct SessionRun {
  std::chrono::steady_clock::time_point start;  // just before the program began
  std::chrono::steady_clock::time_point end;    // when it ended (keys used up)
  int status = -1;                              // the exit status
  uint64_t startCells = 0;                      // cells written before the program began
  uint64_t cellsWritten = 0;                    // at the end
  std::vector<KeyMark> marks;                   // one per key read
};

// Runs the program in `directory` on the prompt and form files with the
// keys in `keys` (the --keys notation) until they are used up. Standard
// output is sent to /dev/null meanwhile. Every subsystem is reset before and
// after, so runs can follow each other. False with a reason when the keys
// cannot be parsed or the program did not end with status 3 (keys used up).
bool RunSession(const std::string& directory, const std::string& promptFile,
                const std::string& formFile, const std::string& keys, bool keepScreens,
                SessionRun& run, std::string& error);

// The number of cells that differ between two copies of the video segment.
int ChangedCells(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

// Resets the state of every subsystem the program uses.
using app::ResetProgramState;

}  // namespace bench
