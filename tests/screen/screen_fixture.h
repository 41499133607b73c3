// A fresh headless PC and a fresh screen layer for every test, and helpers
// that read cells back from the displayed video memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "support/headless.h"

namespace screentest {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(false); }
  void TearDown() override { screen::ResetScreenState(); }

  void Start(bool mono) {
    test::StartHeadless(mono);
    screen::ResetScreenState();
    screen::InitScreen(0);
  }
};

// The raw character bytes of n cells from (row, col) of the displayed screen.
inline std::string Chars(int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(test::CellChar(row, col + i));
  return s;
}

// The whole displayed segment, to compare before and after.
inline std::vector<uint8_t> VideoBytes(uint16_t segment = platform::kColorSegment) {
  const uint8_t* v = platform::VideoMemory(segment);
  return std::vector<uint8_t>(v, v + platform::kVideoBytes);
}

// Cells that differ between two copies of video memory, as "row,col" strings.
inline std::vector<std::string> Changed(const std::vector<uint8_t>& a,
                                        const std::vector<uint8_t>& b) {
  std::vector<std::string> out;
  for (int i = 0; i < platform::kVideoBytes; i += 2) {
    if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
      out.push_back(std::to_string(i / 160) + "," + std::to_string((i / 2) % 80));
    }
  }
  return out;
}

// True when every changed cell lies inside the rectangle.
inline bool AllInside(const std::vector<std::string>& cells, int top, int left, int bottom,
                      int right) {
  for (const std::string& c : cells) {
    int row = std::stoi(c.substr(0, c.find(',')));
    int col = std::stoi(c.substr(c.find(',') + 1));
    if (row < top || row > bottom || col < left || col > right) return false;
  }
  return true;
}

inline std::pair<int, int> HardwareCursor() {
  int row = 0, col = 0;
  platform::BiosGetCursor(row, col);
  return {row, col};
}

}  // namespace screentest
