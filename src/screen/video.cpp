// Adapter detection, the colour schemes, cell access to video memory in the
// two video I/O modes, and the BIOS services the screen layer uses.
#include "screen/video.h"

#include <cstring>

#include "screen/fatal_error.h"
#include "screen/screen_state.h"
#include "screen/video_stats.h"

namespace screen {

const ColorScheme kColorSchemes[kSchemeCount] = {
    // border fill  text  field edit  title
    {0x0B, 0x0A, 0x0A, 0x0B, 0x0E, 0x0B},  // 0
    {0x70, 0x1E, 0x1E, 0x1F, 0x70, 0x70},  // 1
    {0x47, 0x74, 0x74, 0x70, 0x4F, 0x74},  // 2
    {0x1F, 0x0B, 0x0B, 0x0E, 0x1E, 0x71},  // 3
    {0x2F, 0x0A, 0x0A, 0x0E, 0x2F, 0x2F},  // 4
    {0x0F, 0x0E, 0x0E, 0x0B, 0x30, 0x0F},  // 5
    {0x74, 0x0F, 0x0F, 0x04, 0x71, 0x4F},  // 6
    {0x1B, 0x1F, 0x1F, 0x1B, 0x70, 0x1B},  // 7
    {0x70, 0x2F, 0x2F, 0x20, 0x70, 0x07},  // 8
    {0x6F, 0x76, 0x76, 0x70, 0x60, 0x6F},  // 9
};

const ColorScheme kMonoScheme = {0x0F, 0x07, 0x07, 0x01, 0x70, 0x0F};

VideoSettings& Video() {
  return State().video;
}

const ColorScheme& ActiveScheme(int scheme) {
  int row = scheme % kSchemeCount;
  if (row < 0) row += kSchemeCount;
  return State().video.active[row];
}

void DetectVideo() {
  VideoSettings& v = Video();
  bool mono = false;
  switch ((platform::BiosEquipmentWord() >> 4) & 3) {
    case 3:  // 80 x 25 monochrome
      v.VIDEO_IO = 1;
      v.segment = platform::kMonoSegment;
      v.statusPort = 0x3BA;
      mono = true;
      break;
    case 1:
    case 2:  // 40- or 80-column colour
      v.VIDEO_IO = 2;
      v.segment = platform::kColorSegment;
      v.statusPort = 0x3DA;
      break;
    default:  // an adapter with its own BIOS says in the data area what it shows
      v.VIDEO_IO = 1;
      mono = (platform::BiosDataByte(0x87) & 1) == 0;
      break;
  }
  v.monoSchemes = mono;
  if (mono) {
    for (ColorScheme& row : v.active) row = kMonoScheme;
  }
}

namespace {

// Kept beside the one function that stores cells, outside ScreenState, so a
// reset of the window layer between two measurements leaves it alone.
uint64_t gCellsWritten = 0;

constexpr char kInvalidMode[] = "Invalid Video I/O Mode (VIDEO_IO)";

// The byte offset of (row, col) and the number of cells that fit from there
// to the end of the segment; runs that would leave the segment are cut.
int FittingCells(int row, int col, int n, const VideoSettings& v, size_t& offset) {
  long start = (static_cast<long>(row) * v.screenCols + col) * 2;
  if (row < 0 || col < 0 || n <= 0 || start >= platform::kVideoBytes) return 0;
  offset = static_cast<size_t>(start);
  long room = (platform::kVideoBytes - start) / 2;
  return n < room ? n : static_cast<int>(room);
}

// Records n cells from the byte offset as what the screen now shows.
void RecordShown(size_t offset, const Cell* cells, int n) {
  ScreenState& s = State();
  const size_t first = offset / 2;
  for (int i = 0; i < n; ++i) {
    const size_t at = first + static_cast<size_t>(i);
    (&s.shown[0][0])[at] = cells[i];
    (&s.shownKnown[0][0])[at] = true;
  }
}

}  // namespace

void WriteScreenCells(int row, int col, const Cell* src, int n) {
  const VideoSettings& v = Video();
  if (v.VIDEO_IO != 1 && v.VIDEO_IO != 2) FatalError(kInvalidMode);
  size_t offset = 0;
  int count = FittingCells(row, col, n, v, offset);
  uint8_t* video = platform::VideoMemory(v.segment);
  if (!video || count == 0) return;
  gCellsWritten += static_cast<uint64_t>(count);
  RecordShown(offset, src, count);
  if (v.VIDEO_IO == 1) {
    std::memcpy(video + offset, src, static_cast<size_t>(count) * 2);
    return;
  }
  for (int i = 0; i < count; ++i) {
    platform::WaitHorizontalRetrace(v.statusPort);
    video[offset + 2 * i] = src[i].ch;
    video[offset + 2 * i + 1] = src[i].attr;
  }
}

void ReadScreenCells(int row, int col, Cell* dest, int n) {
  const VideoSettings& v = Video();
  if (v.VIDEO_IO != 1 && v.VIDEO_IO != 2) FatalError(kInvalidMode);
  size_t offset = 0;
  int count = FittingCells(row, col, n, v, offset);
  const uint8_t* video = platform::VideoMemory(v.segment);
  if (!video || count == 0) return;
  if (v.VIDEO_IO == 1) {
    std::memcpy(dest, video + offset, static_cast<size_t>(count) * 2);
  } else {
    for (int i = 0; i < count; ++i) {
      platform::WaitHorizontalRetrace(v.statusPort);
      dest[i].ch = video[offset + 2 * i];
      dest[i].attr = video[offset + 2 * i + 1];
    }
  }
  RecordShown(offset, dest, count);
}

bool ScreenShows(int row, int col, Cell cell) {
  const ScreenState& s = State();
  const Cell& shown = s.shown[row][col];
  return s.shownKnown[row][col] && shown.ch == cell.ch && shown.attr == cell.attr;
}

uint64_t VideoCellsWritten() {
  return gCellsWritten;
}

void ResetVideoCellsWritten() {
  gCellsWritten = 0;
}

void SetHardwareCursor(int row, int col) {
  platform::BiosSetCursor(row, col);
}

void BiosScrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  platform::BiosScrollUp(top, left, bottom, right, lines, attr);
  ScreenState& s = State();
  std::memset(s.shownKnown, 0, sizeof s.shownKnown);
}

platform::Keystroke BiosReadKey() {
  return platform::BiosReadKey();
}

int BiosKeyWaiting() {
  return platform::BiosKeyWaiting() ? 1 : 0;
}

}  // namespace screen
