// Whole screens in tests: a block of rows compared with a raw string
// literal, and the attributes of a block as a map of letters. On a failure
// the whole actual block is printed as a raw string literal, ready to paste
// into the test.
//
//   EXPECT_TRUE(test::ScreenShows(0, R"(
//   ╔══ Files Menu ══╗
//   ║ Open  Save     ║
//   ╚════════════════╝
//   )"));
//   EXPECT_TRUE(test::AttrsShow(1, "n=1b h=71", R"(
//   nhhhhnnnnnnnnnnnnn
//   )"));
//
// The first line break of the literal (right after its opening) is not a
// row; each row is compared without its trailing blanks, and the literal's
// lines say how many rows are compared.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace test {

// The characters and attributes of every cell of a screen, as the display
// showed them at one moment.
struct ScreenImage {
  uint8_t ch[25][80] = {};
  uint8_t attr[25][80] = {};
};
// What the display shows now.
ScreenImage DisplayedScreen();

// Rows [top, top + rows) and columns [left, left + cols) of an image: each
// cell as its CP437 glyph in UTF-8 (character 0 as a blank), each row
// without its trailing blanks and ended by a line feed.
std::string BlockText(const ScreenImage& image, int top, int rows, int left = 0, int cols = 80);

// The attributes of the same block: each cell as the letter that `legend`
// gives its attribute ("n=1b h=71": n for 0x1B, h for 0x71), '?' for an
// attribute the legend does not name.
std::string BlockAttrs(const ScreenImage& image, std::string_view legend, int top, int rows,
                       int left = 0, int cols = 80);

// The block from row `top` (and columns [left, left + cols)) against a raw
// string literal, on an image or on the display.
::testing::AssertionResult BlockIs(const ScreenImage& image, int top, std::string_view expected,
                                   int left = 0, int cols = 80);
::testing::AssertionResult ScreenShows(int top, std::string_view expected, int left = 0,
                                       int cols = 80);

// A legend of attributes known only when the test runs (a window's own):
// Legend({{'t', Window(id)->textAttr}, {'r', 0x4F}}) is "t=1e r=4f" when the
// text attribute is 0x1E. Two letters for one attribute fail the test, as a
// map could not tell them apart.
std::string Legend(std::initializer_list<std::pair<char, int>> letters);

// The attribute map of the block against a raw string literal of letters.
::testing::AssertionResult AttrsAre(const ScreenImage& image, int top, std::string_view legend,
                                    std::string_view expected, int left = 0, int cols = 80);
::testing::AssertionResult AttrsShow(int top, std::string_view legend, std::string_view expected,
                                     int left = 0, int cols = 80);

}  // namespace test
