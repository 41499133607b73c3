// The page model of a printed job: what one sheet holds, as runs of text in
// one style on the printer's grid. Positions are in 1/360 inch, the finest
// unit of the printer's own commands, so every pitch and line spacing the
// job can choose is a whole number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

constexpr int kUnitsPerInch = 360;
// A line of text as the printer's default spacing gives it: 6 lines per
// inch. Glyphs keep this height whatever the spacing.
constexpr int kLineUnits = 60;

enum class Face : uint8_t { Regular, Bold, Italic, BoldItalic };

struct TextRun {
  int x = 0;          // left edge of the first character, from the left margin
  int y = 0;          // top of the line, from the top margin
  int cellWidth = 0;  // advance of each character
  Face face = Face::Regular;
  bool underline = false;
  std::string text;  // the characters, code page 437, one per cell
};

struct Page {
  std::vector<TextRun> runs;
};

// Where the printer may print on a sheet: the margins on the sheet, and the
// printable width and height in the printer's units, which are drawn
// `scale` times their size (1 unless the sheet is too small for the frame).
struct PageFrame {
  double left = 0;
  double top = 0;
  int width = 0;
  int height = 0;
  double scale = 1;
};

// The frame for a sheet of the given size in points: 80 columns at 10
// characters per inch (wider than 132 condensed ones) centred across the
// sheet, and 54 lines at 6 per inch centred down it, with at least 6 mm to
// the left and right (what most printers can reach) and a quarter inch at
// the top and bottom. A sheet too small for that (A4 across, A5) gets the
// frame made smaller to fit, by one factor across and down, so that the form
// keeps its lines and its proportions; the printable height runs down to the
// bottom margin.
PageFrame FrameForPaper(double widthPoints, double heightPoints);

// Text of code page 437 as UTF-8.
std::string Utf8FromCp437(std::string_view text);

}  // namespace pdf
