// The printer bytes of a job against the pages they lay out: each run of
// text with its position, cell width, face, underline and characters.
#include "pdf/job_layout.h"
#include "support/cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

using Pages = std::vector<std::vector<std::string>>;

// "x,y width face text": face R, B, I or BI, with _ after it when underlined.
std::string Describe(const pdf::TextRun& run) {
  static const char* kFaces[] = {"R", "B", "I", "BI"};
  std::string s = std::to_string(run.x) + "," + std::to_string(run.y) + " " +
                  std::to_string(run.cellWidth) + " " + kFaces[static_cast<int>(run.face)];
  // The mark joins the face name before the space, so underlined bold reads "B_" and cannot be
  // mistaken for part of the text.
  if (run.underline) s += "_";
  // The run holds code page 437 bytes; converting them lets the expectations be written as
  // readable UTF-8.
  return s + " " + pdf::Utf8FromCp437(run.text);
}

// 80 columns of 10-pitch type and 54 lines of 6 per inch, as on letter paper.
constexpr pdf::PageFrame kFrame{90, 360, 2880, 3240 + 270};

// Feeds the pieces one by one to a single layout, so a caller can cut the byte stream anywhere,
// and returns the pages in the order they were sent.
Pages Lay(const std::vector<std::string>& pieces, pdf::PageFrame frame = kFrame) {
  Pages pages;
  // An entry is added before its runs are looked at, so a page without text still appears, as an
  // empty list. The callback holds a reference to pages, which is declared first and so outlives
  // the layout.
  pdf::JobLayout layout(frame, [&pages](const pdf::Page& page) {
    pages.emplace_back();
    for (const pdf::TextRun& run : page.runs) pages.back().push_back(Describe(run));
  });
  for (const std::string& piece : pieces) layout.Feed(piece);
  // Sends a page that no form feed has ended: "A\fB" gets its second page only here.
  layout.Finish();
  EXPECT_EQ(layout.pagesSent(), static_cast<int>(pages.size()));
  return pages;
}

// In pages, {} means that no page comes out, while {{}} means one page with nothing on it.
struct Case {
  const char* name;
  std::string bytes;
  Pages pages;
};

// A macro, so that it joins the literals beside it. A hex escape takes in every hex digit that
// follows, so ESC must end its own literal: "\x1bE" would be read as one escape. The split
// literals in the table have the same reason.
#define ESC "\x1b"

// The s suffix keeps NUL bytes inside the strings; a plain literal would end at the first one.
// Positions and widths are in 1/360 inch, so a 10-pitch cell is 36 and a line of 1/6 inch is 60.
// Three leading blanks therefore put text at 3 * 36 = 108. Tab stops follow the current cell:
// after B ends at 324, condensed stops lie 8 * 21 = 168 apart, and the next is 336. In "line
// spacing", C at 105 moves 45 to 150, then 20/180 inch, which is 40, puts D at 190.
const Case kCases[] = {
    {"lines", "AB\r\nCD\r\n\r\nEF\r\n\f"s, {{"0,0 36 R AB", "0,60 36 R CD", "0,180 36 R EF"}}},
    {"blanks around text only move", "   A  B   \r\n"s, {{"108,0 36 R A  B"}}},
    {"bold", "a" ESC "Eb" ESC "Fc"s, {{"0,0 36 R a", "36,0 36 B b", "72,0 36 R c"}}},
    {"double strike is bold", ESC "GAB" ESC "H C"s, {{"0,0 36 B AB", "108,0 36 R C"}}},
    {"italic and bold italic",
     ESC "4a" ESC "Eb" ESC "5c" ESC "F"s,
     {{"0,0 36 I a", "36,0 36 BI b", "72,0 36 B c"}}},
    {"underline takes blanks",
     ESC "-\x01"
         "A B " ESC "-0 C"s,
     {{"0,0 36 R_ A B ", "180,0 36 R C"}}},
    {"underline in digits", ESC "-1x" ESC "-\x00y"s, {{"0,0 36 R_ x", "36,0 36 R y"}}},
    {"double width",
     "A" ESC "W1BC" ESC "W\x00"
     "D"s,
     {{"0,0 36 R A", "36,0 72 R BC", "180,0 36 R D"}}},
    {"SO lasts to the line's end",
     "A\x0e"
     "BC\r\nD"s,
     {{"0,0 36 R A", "36,0 72 R BC", "0,60 36 R D"}}},
    {"DC4 ends SO",
     "\x0e"
     "A\x14"
     "B"s,
     {{"0,0 72 R A", "72,0 36 R B"}}},
    {"ESC SO is SO",
     ESC "\x0e"
         "A"s,
     {{"0,0 72 R A"}}},
    {"condensed",
     "\x0f"
     "AB\x12"
     "C"s,
     {{"0,0 21 R AB", "42,0 36 R C"}}},
    {"pitches", ESC "MAB" ESC "gC" ESC "PD"s, {{"0,0 30 R AB", "60,0 24 R C", "84,0 36 R D"}}},
    {"condensed elite and micron",
     ESC "M\x0f"
         "A" ESC "gB"s,
     {{"0,0 18 R A", "18,0 24 R B"}}},
    {"condensed double width", "\x0f" ESC "W1A"s, {{"0,0 42 R A"}}},
    {"master select",
     ESC "!\x88"
         "AB" ESC "!\x00"
         "C" ESC "!\x21"
         "D" ESC "!\x44"
         "E" ESC "!\x10"
         "F"s,
     {{"0,0 36 B_ AB", "72,0 36 R C", "108,0 60 R D", "168,0 21 I E", "189,0 36 B F"}}},
    {"initialise",
     ESC "E" ESC "W1" ESC "0" ESC "-1A" ESC "@B\r\nC"s,
     {{"0,0 72 B_ A", "72,0 36 R B", "0,60 36 R C"}}},
    {"line spacing",
     "A\n" ESC "0B\nC\n" ESC "3\x14\nD\n" ESC "A\x0a\nE" ESC "+\x05\nF" ESC "1\nG" ESC "2\nH"s,
     {{"0,0 36 R A", "0,60 36 R B", "0,105 36 R C", "0,190 36 R D", "0,290 36 R E", "0,295 36 R F",
       "0,330 36 R G", "0,390 36 R H"}}},
    {"VT is a line feed", "A\vB"s, {{"0,0 36 R A", "0,60 36 R B"}}},
    {"CR prints over", "AB\rC"s, {{"0,0 36 R AB", "0,0 36 R C"}}},
    {"BS prints over", "A\b_\b\bB"s, {{"0,0 36 R A", "0,0 36 R _", "0,0 36 R B"}}},
    {"tab every 8 characters", "A\tB\x0f\tC"s, {{"0,0 36 R A", "288,0 36 R B", "336,0 21 R C"}}},
    {"form feeds", "A\fB\f"s, {{"0,0 36 R A"}, {"0,0 36 R B"}}},
    {"a form feed alone is a blank page", "\f"s, {{}}},
    {"text after the last form feed", "A\fB"s, {{"0,0 36 R A"}, {"0,0 36 R B"}}},
    {"nothing", ""s, {}},
    {"blanks only", "   \r\n\r\n"s, {}},
    {"ignored control codes",
     "A\x00\x07\x11\x13\x18\x7f"
     "B"s,
     {{"0,0 36 R AB"}}},
    {"code page 437", "\xc9\xcd\xbb \x82t\x82 \xb0\xdb"s, {{"0,0 36 R ╔═╗ été ░█"}}},
    // Commands passed over with their parameters: the text around them
    // stays one run.
    {"fixed parameters",
     "A" ESC "Q\x50" ESC "$\x10\x00" ESC "X\x00\x0a\x00" ESC " \x05"
     "B"s,
     {{"0,0 36 R AB"}}},
    {"unknown letter", "A" ESC "zB"s, {{"0,0 36 R AB"}}},
    {"extended command",
     "A" ESC "(U\x01\x00\x0a" ESC "(C\x02\x00\x70\x0c"
     "B"s,
     {{"0,0 36 R AB"}}},
    {"bit images",
     "A" ESC "*\x00\x03\x00"
     "EEE" ESC "*\x27\x02\x00"
     "EEEEEE" ESC "*\x48\x01\x00"
     "EEEEEE" ESC "K\x02\x00"
     "EE" ESC "Z\x01\x00"
     "E" ESC "^\x00\x02\x00"
     "EEEE"
     "B"s,
     {{"0,0 36 R AB"}}},
    {"tab lists end with NUL",
     "A" ESC "D\x08\x10\x18\x00" ESC "B\x05\x00" ESC "b\x01\x05\x00"
     "B"s,
     {{"0,0 36 R AB"}}},
    {"page length",
     "A" ESC "C\x42" ESC "C\x00\x0b"
     "B"s,
     {{"0,0 36 R AB"}}},
    {"user-defined characters",
     "A" ESC "&\x00"
     "AB"
     "\x00\x02\x00"
     "EEEEEE"
     "\x00\x00\x00"
     "B"s,
     {{"0,0 36 R AB"}}},
    {"raster graphics",
     "A" ESC ".\x00\x0a\x0a\x02\x10\x00"
     "EEEE" ESC ".\x01\x0a\x0a\x01\x18\x00"
     "\x01"
     "EE"
     "\xff"
     "E"
     "B"s,
     {{"0,0 36 R AB"}}},
};

TEST(JobLayout, Cases) {
  test::ForEachCase(kCases, &Case::name,
                    [&](const Case& c) { EXPECT_EQ(Lay({c.bytes}), c.pages) << c.name; });
}

TEST(JobLayout, SequencesSplitBetweenWrites) {
  // The bit image announces 5 + 256 * 0 = 5 data bytes, which arrive as three and two, so the B
  // after them is text again. The bold command is also cut, after its ESC, and still applies to C.
  const Pages want = {{"0,0 36 R AB", "72,0 36 B C"}};
  EXPECT_EQ(Lay({"A" ESC, "*\x00\x05"s,
                 "\x00"
                 "EEE"s,
                 "EE"
                 "B" ESC,
                 "E", "C"}),
            want);
  // An unfinished sequence at the end of the job is dropped.
  EXPECT_EQ(Lay({"A" ESC "K\x05\x00"
                 "EE"s}),
            Pages({{"0,0 36 R A"}}));
}

TEST(JobLayout, LongLinesGoOnTheNextLine) {
  // 80 cells of 36 fill the frame's 2880 exactly, so the 81st character is the first that does not
  // fit. Condensed, 132 * 21 = 2772 stays inside.
  const Pages pages = Lay({std::string(81, 'x')});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0],
            std::vector<std::string>({"0,0 36 R " + std::string(80, 'x'), "0,60 36 R x"}));
  // 132 condensed characters fit on one line.
  EXPECT_EQ(Lay({"\x0f" + std::string(132, 'y')}), Pages({{"0,0 21 R " + std::string(132, 'y')}}));
}

TEST(JobLayout, TextBelowTheBottomStartsAPage) {
  // Lines start at 0 and 60; a third at 120 would reach 180, past the height of 150, so C opens
  // the next page. The blank lines after C also run past the bottom but open no page. Positions
  // count from the frame's corner, which is why A is at 0,0 despite the margins of 36 and 90.
  const pdf::PageFrame small{36, 90, 2880, 150};
  EXPECT_EQ(Lay({"A\r\nB\r\nC\r\n\r\n\r\n"}, small),
            Pages({{"0,0 36 R A", "0,60 36 R B"}, {"0,0 36 R C"}}));
}

// 80 columns and 54 lines fit every sheet, with at least 6 mm at each side
// and a quarter inch above and below; a sheet too small for that has the
// frame drawn smaller, by one factor.
TEST(JobLayout, FrameForPaper) {
  // Sheet sizes are in points, the frame in 1/360 inch; the frame's width and height are measured
  // before its scale is applied.
  struct Paper {
    const char* name;
    double width, height;
    pdf::PageFrame frame;
  };
  // A4 traced: 595.2756 * 5 = 2976.38 across, less two margins of 85.04, leaves 2806.30, and
  // 2806.30 / 2880 = 0.97441. Down, 4209.45 less 54 lines of 60 * 0.97441 is 1052.36, half of it
  // above: 526.18. The height runs on to a quarter inch (90) from the bottom edge: (4209.45 -
  // 526.18 - 90) / 0.97441, cut to 3687.
  const Paper papers[] = {
      {"letter", 612, 792, {90, 360, 2880, 3510, 1}},  // an inch above and below
      {"A4", 595.2756, 841.8898, {85.04, 526.18, 2880, 3687, 0.97441}},
      {"A5", 419.5276, 595.2756, {85.04, 403.94, 2880, 3709, 0.66929}},
      {"A6", 297.6378, 419.5276, {85.04, 307.38, 2880, 3714, 0.45768}},
  };
  constexpr double kSixMillimetres = 360 * 6 / 25.4;
  for (const Paper& p : papers) {
    const pdf::PageFrame f = pdf::FrameForPaper(p.width, p.height);
    EXPECT_NEAR(f.left, p.frame.left, 0.01) << p.name;
    EXPECT_NEAR(f.top, p.frame.top, 0.01) << p.name;
    EXPECT_EQ(f.width, p.frame.width) << p.name;
    EXPECT_EQ(f.height, p.frame.height) << p.name;
    EXPECT_NEAR(f.scale, p.frame.scale, 0.00001) << p.name;
    // 360 units per inch over 72 points per inch gives 5.
    const double sheetWidth = p.width * 5;
    EXPECT_GE(f.left, kSixMillimetres - 1e-9) << p.name;
    // The width has to be scaled before it is compared with the sheet. On the narrow sheets the
    // frame takes all the space between the margins, so the tolerance only absorbs rounding.
    EXPECT_GE(sheetWidth - f.left - f.width * f.scale, kSixMillimetres - 1e-6) << p.name;
    // Both sides are unscaled here: 54 lines of 60 are 3240.
    EXPECT_GE(f.height, 54 * 60) << p.name;
  }
}

}  // namespace
