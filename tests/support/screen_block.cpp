// Whole screens in tests (see screen_block.h).
#include "support/screen_block.h"

#include <cstdio>
#include <map>
#include <vector>

#include "platform/pc.h"

namespace test {
namespace {

// The lines of a raw string literal: the line break right after its opening
// is not a line, and a last line without a line break still is one.
std::vector<std::string> LiteralLines(std::string_view text) {
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  std::vector<std::string> lines;
  while (!text.empty()) {
    // "\nab\n" gives the one line "ab", as nothing is left after its line break. "\nab\n  " gives
    // a second line of two blanks, so indenting the literal's closing adds a row to compare.
    const size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string CutTrailingBlanks(std::string line) {
  // A line of nothing but blanks finds no end and is erased whole. Cutting bytes is sound in UTF-8
  // too, where a blank's byte is never part of a longer character.
  const size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
  return line;
}

// Gives the expected lines the same form as BlockText and BlockAttrs give the actual ones, cut and
// each ended by a line feed, so that Compare can match plain strings. No lines at all give "",
// which Compare never accepts.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += CutTrailingBlanks(line) + "\n";
  return text;
}

// An empty literal compares nothing and so never passes: it shows every row
// from `top` down, to be pasted in as the expected block.
int RowsToCompare(const std::vector<std::string>& lines, int top) {
  // With top 20 an empty literal shows the 5 rows 20 to 24.
  return lines.empty() ? 25 - top : static_cast<int>(lines.size());
}

::testing::AssertionResult Compare(const char* what, int top, int rows, int left, int cols,
                                   const std::string& actual, const std::string& expected) {
  // The second condition matters when the block lies outside the screen: both texts are then empty
  // and equal, and the comparison still fails.
  if (actual == expected && !expected.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << " of rows " << top << "-" << top + rows - 1 << ", columns " << left << "-"
         << left + cols - 1 << " are\nR\"(\n"
         << actual << ")\"\nand not\nR\"(\n"
         << expected << ")\"";
}

// "n=1b h=71": a letter, "=", and the attribute in two hex digits, the
// pairs apart by blanks.
std::map<uint8_t, char> ParseLegend(std::string_view legend) {
  std::map<uint8_t, char> letters;
  while (!legend.empty()) {
    const size_t end = legend.find(' ');
    const std::string_view pair = legend.substr(0, end);
    // Exactly four characters are taken, so the two digits always fit a byte: "h=71" files the
    // letter h under 0x71. Two blanks in a row give an empty pair, which is passed over without a
    // failure.
    if (pair.size() == 4 && pair[1] == '=') {
      letters[static_cast<uint8_t>(std::stoi(std::string(pair.substr(2)), nullptr, 16))] = pair[0];
    } else if (!pair.empty()) {
      ADD_FAILURE() << "legend pair \"" << pair << "\" is not like \"h=71\"";
    }
    if (end == std::string_view::npos) break;
    legend.remove_prefix(end + 1);
  }
  return letters;
}

}  // namespace

std::string Legend(std::initializer_list<std::pair<char, int>> letters) {
  std::map<int, char> seen;
  std::string legend;
  for (const auto& [letter, attr] : letters) {
    // Keyed by attribute, not by letter, so that a second letter for the same attribute is caught
    // here. Only the low byte counts: 0x14F and 0x4F are the same attribute.
    const auto [at, fresh] = seen.emplace(attr & 0xFF, letter);
    if (!fresh) {
      ADD_FAILURE() << "the legend gives '" << at->second << "' and '" << letter
                    << "' the same attribute";
    }
    char pair[8];
    // Two padded digits make every pair the four characters that ParseLegend asks for: 't' with
    // 0x0E becomes "t=0e".
    std::snprintf(pair, sizeof pair, "%c=%02x", letter, attr & 0xFF);
    if (!legend.empty()) legend += ' ';
    legend += pair;
  }
  return legend;
}

// Copies the cells out, so that characters and attributes can be checked against one moment even
// if the display changes afterwards.
ScreenImage DisplayedScreen() {
  ScreenImage image;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      image.ch[r][c] = platform::ScreenChar(r, c);
      image.attr[r][c] = platform::ScreenAttr(r, c);
    }
  }
  return image;
}

std::string BlockText(const ScreenImage& image, int top, int rows, int left, int cols) {
  std::string text;
  // Rows below the screen are left out instead of read past the array. From top 24, a literal of
  // two lines meets one actual row and so fails.
  for (int r = top; r < top + rows && r < 25; ++r) {
    std::string line;
    for (int c = left; c < left + cols && c < 80; ++c) {
      const uint8_t ch = image.ch[r][c];
      // One cell may take several bytes in UTF-8, so columns are counted in cells of the image and
      // never in bytes of the line.
      platform::AppendUtf8(line, ch == 0 ? U' ' : platform::Cp437ToUnicode(ch));
    }
    text += CutTrailingBlanks(line) + "\n";
  }
  return text;
}

std::string BlockAttrs(const ScreenImage& image, std::string_view legend, int top, int rows,
                       int left, int cols) {
  const std::map<uint8_t, char> letters = ParseLegend(legend);
  std::string text;
  for (int r = top; r < top + rows && r < 25; ++r) {
    std::string line;
    for (int c = left; c < left + cols && c < 80; ++c) {
      const auto found = letters.find(image.attr[r][c]);
      // An attribute without a letter still takes up its column, so the letters after it stay
      // lined up with the cells.
      line += found != letters.end() ? found->second : '?';
    }
    text += CutTrailingBlanks(line) + "\n";
  }
  return text;
}

::testing::AssertionResult BlockIs(const ScreenImage& image, int top, std::string_view expected,
                                   int left, int cols) {
  const std::vector<std::string> lines = LiteralLines(expected);
  // The literal is split first because its line count decides how many rows of the image are
  // turned into text.
  const int rows = RowsToCompare(lines, top);
  return Compare("the characters", top, rows, left, cols, BlockText(image, top, rows, left, cols),
                 Joined(lines));
}

::testing::AssertionResult ScreenShows(int top, std::string_view expected, int left, int cols) {
  return BlockIs(DisplayedScreen(), top, expected, left, cols);
}

::testing::AssertionResult AttrsAre(const ScreenImage& image, int top, std::string_view legend,
                                    std::string_view expected, int left, int cols) {
  const std::vector<std::string> lines = LiteralLines(expected);
  const int rows = RowsToCompare(lines, top);
  // The legend is added to whatever result Compare returns, so that the letters of a failed map
  // can be read back as attributes.
  return Compare("the attributes", top, rows, left, cols,
                 BlockAttrs(image, legend, top, rows, left, cols), Joined(lines))
         << "\nwith the legend " << legend;
}

::testing::AssertionResult AttrsShow(int top, std::string_view legend, std::string_view expected,
                                     int left, int cols) {
  // Each call takes a new copy of the display. To check text and attributes of the same moment,
  // take one DisplayedScreen and pass it to BlockIs and AttrsAre.
  return AttrsAre(DisplayedScreen(), top, legend, expected, left, cols);
}

}  // namespace test
