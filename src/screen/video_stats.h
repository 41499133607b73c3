// A count of the cells written to video memory, so that benchmarks and tests
// can see how much of the screen one keystroke or command repaints.
#pragma once

#include <cstdint>

namespace screen {

// Cells stored into video memory by WriteScreenCells since the start of the
// process or the last reset (a run cut at the end of the segment counts only
// the cells that fit).
uint64_t VideoCellsWritten();
void ResetVideoCellsWritten();

}  // namespace screen
