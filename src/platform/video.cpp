// The display adapter as the program sees it: the two text-mode video
// segments, the display status ports, the equipment word and BIOS data area,
// and the BIOS video services (cursor, scroll). Tests read the displayed
// segment back through ScreenRowText and ScreenAttr.
#include <cstring>

#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

using detail::State;

uint8_t* VideoMemory(uint16_t segment) {
  if (segment == kColorSegment) return State().colorVideo;
  if (segment == kMonoSegment) return State().monoVideo;
  return nullptr;
}

uint8_t InPort(uint16_t port) {
  // Bit 0 (horizontal retrace) alternates on every read, so both waits of a
  // synchronised write end after one read each.
  if (port == 0x3DA) return State().statusColor ^= 0x01;
  if (port == 0x3BA) return State().statusMono ^= 0x01;
  return 0xFF;
}

void WaitHorizontalRetrace(uint16_t port) {
  detail::PlatformState& s = State();
  uint8_t* status = port == 0x3DA ? &s.statusColor : port == 0x3BA ? &s.statusMono : nullptr;
  if (status == nullptr) return;  // no adapter answers there: nothing to wait for
  // Read as InPort reads, toggling bit 0 each time, until it is 0 and then
  // until it is 1: that always ends with bit 0 set, after three reads from
  // 0 or two from 1, and those are all the reads leave behind.
  *status |= 0x01;
}

uint16_t BiosEquipmentWord() {
  // Bits 4-5: initial video mode, 10 = 80x25 colour, 11 = 80x25 monochrome.
  return State().options.mono ? 0x0030 : 0x0020;
}

uint8_t BiosDataByte(uint16_t offset) {
  // No adapter with a BIOS of its own: the EGA information byte (0x87) and
  // everything else read as zero.
  return 0;
}

void BiosSetCursor(int row, int col) {
  detail::PlatformState& s = State();
  if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) {
    s.cursorRow = 25;
    s.cursorCol = 81;
  } else {
    s.cursorRow = row;
    s.cursorCol = col;
  }
}

void BiosGetCursor(int& row, int& col) {
  row = State().cursorRow;
  col = State().cursorCol;
}

void BiosScrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  if (top < 0) top = 0;
  if (left < 0) left = 0;
  if (bottom > kScreenRows - 1) bottom = kScreenRows - 1;
  if (right > kScreenCols - 1) right = kScreenCols - 1;
  if (top > bottom || left > right) return;
  uint8_t* video = detail::DisplayedVideo();
  const int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  const size_t width = static_cast<size_t>(right - left + 1) * 2;
  for (int row = top; row + lines <= bottom; ++row)
    std::memmove(video + (row * kScreenCols + left) * 2,
                 video + ((row + lines) * kScreenCols + left) * 2, width);
  for (int row = bottom - lines + 1; row <= bottom; ++row) {
    uint8_t* cell = video + (row * kScreenCols + left) * 2;
    for (int col = left; col <= right; ++col, cell += 2) {
      cell[0] = ' ';
      cell[1] = attr;
    }
  }
}

uint8_t ScreenChar(int row, int col) {
  if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) return 0;
  return detail::DisplayedVideo()[(row * kScreenCols + col) * 2];
}

uint8_t ScreenAttr(int row, int col) {
  if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) return 0;
  return detail::DisplayedVideo()[(row * kScreenCols + col) * 2 + 1];
}

std::string ScreenRowText(int row) {
  std::string text;
  if (row < 0 || row >= kScreenRows) return text;
  for (int col = 0; col < kScreenCols; ++col)
    AppendUtf8(text, Cp437ToUnicode(ScreenChar(row, col)));
  return text;
}

}  // namespace platform
