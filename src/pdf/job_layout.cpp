// Interpreting the printer bytes of a job into pages.
#include "pdf/job_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/pc.h"

namespace pdf {
namespace {

// Turns a stream of printer bytes into text runs with fixed positions and hands them on a page at
// a time. Byte sends each byte to the escape reader, Control or Print; the first two change the
// position and style that Print reads. Print gathers characters in run_, CloseRun moves that run
// to page_, and EndPage gives page_ to the sink. All state lives in the object between calls to
// Feed, so input may be cut anywhere, and Finish must come last to bring out the text still held.
constexpr uint8_t kBS = 8, kHT = 9, kLF = 10, kVT = 11, kFF = 12, kCR = 13, kSO = 14, kSI = 15,
                  kDC2 = 18, kDC4 = 20, kESC = 27, kDEL = 127;

constexpr int kPica = 36, kElite = 30, kMicron = 24;  // 10, 12 and 15 characters per inch
constexpr int kTabCells = 8;

// The characters of code page 437 as UTF-8, built once.
const std::array<std::string, 256>& Utf8Table() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int i = 0; i < 256; ++i) {
      platform::AppendUtf8(t[i], platform::Cp437ToUnicode(static_cast<uint8_t>(i)));
    }
    return t;
  }();
  return table;
}

// Takes the number or its ASCII digit. A value that is neither on nor off leaves the setting as it
// was.
bool On(uint8_t n) {
  return n == 1 || n == '1';
}
bool Off(uint8_t n) {
  return n == 0 || n == '0';
}

}  // namespace

PageFrame FrameForPaper(double widthPoints, double heightPoints) {
  constexpr double kUnitsPerPoint = kUnitsPerInch / 72.0;
  const double width = widthPoints * kUnitsPerPoint;
  const double height = heightPoints * kUnitsPerPoint;
  // Margins kept on any paper: 6 mm at the sides, a quarter inch at top and bottom.
  constexpr double kSide = kUnitsPerInch * 6 / 25.4, kEnd = kUnitsPerInch / 4.0;
  constexpr double kColumns = 80 * kPica, kLines = 54 * kLineUnits;
  PageFrame frame;
  // Shrinks the page until 80 pica columns and 54 lines fit, but never enlarges it. Paper 595
  // points wide is 2975 units, less 170 for the sides, over 2880: about 0.974 if the height
  // allows. The lower bound keeps the divisions below valid for tiny paper.
  frame.scale =
      std::clamp(std::min((width - 2 * kSide) / kColumns, (height - 2 * kEnd) / kLines), 0.01, 1.0);
  frame.left = std::max(kSide, (width - kColumns * frame.scale) / 2);
  frame.top = std::max(kEnd, (height - kLines * frame.scale) / 2);
  // Whole units, without losing one to rounding (a frame made to fit is
  // 2880 wide exactly).
  frame.width =
      std::max(0, static_cast<int>(std::floor((width - 2 * frame.left) / frame.scale + 1e-6)));
  // Measured down to the bottom margin, so tall paper holds more than 54 lines.
  frame.height =
      std::max(0, static_cast<int>(std::floor((height - frame.top - kEnd) / frame.scale + 1e-6)));
  return frame;
}

std::string Utf8FromCp437(std::string_view text) {
  std::string utf8;
  for (char c : text) utf8 += Utf8Table()[static_cast<uint8_t>(c)];
  return utf8;
}

JobLayout::JobLayout(const PageFrame& frame, PageSink sink)
    : frame_(frame), sink_(std::move(sink)) {}

void JobLayout::Feed(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<uint8_t>(c));
}

// A page holding only plain blanks has no runs and is not sent here, whereas a form feed sends
// even an empty page.
void JobLayout::Finish() {
  inEscape_ = false;
  CloseRun();
  if (!page_.runs.empty()) EndPage();
}

void JobLayout::Byte(uint8_t b) {
  if (inEscape_) {
    if (escape_.Take(b)) {
      inEscape_ = false;
      Escape();
    }
    return;
  }
  if (b == kESC) {
    inEscape_ = true;
    escape_.Start();
  } else if (b < 32 || b == kDEL) {
    Control(b);
  } else {
    Print(b);
  }
}

void JobLayout::Control(uint8_t b) {
  switch (b) {
    case kCR:
      x_ = 0;
      break;
    case kLF:
    case kVT:
      LineFeed();
      break;
    case kFF:
      EndPage();
      break;
    case kHT: {
      const int stop = kTabCells * CellWidth();
      // Moves on even from a stop: in pica the stops are 288 apart, so 100 goes to 288 and 288 to
      // 576. A tab that would reach the margin does nothing.
      const int next = (x_ / stop + 1) * stop;
      if (next < frame_.width) x_ = next;
      break;
    }
    case kBS:
      x_ = std::max(0, x_ - CellWidth());
      break;
    case kSO:
      lineDoubleWidth_ = true;
      break;
    case kDC4:
      lineDoubleWidth_ = false;
      break;
    case kSI:
      condensed_ = true;
      break;
    case kDC2:
      condensed_ = false;
      break;
    default:
      break;
  }
}

void JobLayout::Escape() {
  const std::string& p = escape_.parameters();
  const uint8_t n = p.empty() ? 0 : static_cast<uint8_t>(p[0]);
  switch (escape_.command()) {
    case 'E':
      bold_ = true;
      break;
    case 'F':
      bold_ = false;
      break;
    case 'G':
      doubleStrike_ = true;
      break;
    case 'H':
      doubleStrike_ = false;
      break;
    case '4':
      italic_ = true;
      break;
    case '5':
      italic_ = false;
      break;
    case '-':
      if (On(n)) underline_ = true;
      if (Off(n)) underline_ = false;
      break;
    case 'W':
      if (On(n)) doubleWidth_ = true;
      if (Off(n)) doubleWidth_ = false, lineDoubleWidth_ = false;
      break;
    case kSO:
      lineDoubleWidth_ = true;
      break;
    case kSI:
      condensed_ = true;
      break;
    case 'P':
      pitch_ = kPica;
      break;
    case 'M':
      pitch_ = kElite;
      break;
    case 'g':
      pitch_ = kMicron;
      break;
    case '!':
      // Sets all these styles at once, so a clear bit turns its style off: 0x09 gives bold elite
      // and ends italic, underline and the rest.
      pitch_ = (n & 0x01) ? kElite : kPica;
      condensed_ = n & 0x04;
      bold_ = n & 0x08;
      doubleStrike_ = n & 0x10;
      doubleWidth_ = n & 0x20;
      italic_ = n & 0x40;
      underline_ = n & 0x80;
      break;
    case '@':
      Reset();
      break;
    case '0':
      lineSpacing_ = kUnitsPerInch / 8;
      break;
    case '1':
      lineSpacing_ = kUnitsPerInch * 7 / 72;
      break;
    case '2':
      lineSpacing_ = kLineUnits;
      break;
    case '3':
      lineSpacing_ = 2 * n;
      break;
    case 'A':
      lineSpacing_ = 6 * n;
      break;
    case '+':
      lineSpacing_ = n;
      break;
    default:
      break;
  }
}

// The position and the text already gathered stay; only styles and spacing return to their
// defaults.
void JobLayout::Reset() {
  pitch_ = kPica;
  lineSpacing_ = kLineUnits;
  condensed_ = doubleWidth_ = lineDoubleWidth_ = false;
  bold_ = doubleStrike_ = italic_ = underline_ = false;
}

int JobLayout::CellWidth() const {
  int w = pitch_;
  if (condensed_ && pitch_ == kPica) w = 21;   // 17.1 characters per inch
  if (condensed_ && pitch_ == kElite) w = 18;  // 20
  // The two double widths do not multiply: either or both give twice the cell.
  if (doubleWidth_ || lineDoubleWidth_) w *= 2;
  return w;
}

Face JobLayout::CurrentFace() const {
  const bool heavy = bold_ || doubleStrike_;
  if (heavy && italic_) return Face::BoldItalic;
  if (heavy) return Face::Bold;
  if (italic_) return Face::Italic;
  return Face::Regular;
}

void JobLayout::Print(uint8_t ch) {
  const int w = CellWidth();
  // Without the test for x_ > 0, a cell wider than the frame would feed a line before every
  // character.
  if (x_ > 0 && x_ + w > frame_.width) LineFeed();
  if (y_ > 0 && y_ + kLineUnits > frame_.height) {
    // Text run past the bottom of the sheet: the printer's next page.
    EndPage();
  }
  const Face face = CurrentFace();
  const bool open = !run_.text.empty();
  if (ch == ' ' && !underline_ && !open) {
    // Blanks before a run only move the print position.
    x_ += w;
    return;
  }
  // A run goes on only in the same style and exactly where it ends: three cells of 36 begun at 72
  // continue only at 180. This is why carriage returns, backspaces and style changes need not
  // close the run themselves.
  if (!open || run_.y != y_ || run_.face != face || run_.underline != underline_ ||
      run_.cellWidth != w || run_.x + static_cast<int>(run_.text.size()) * w != x_) {
    CloseRun();
    if (ch == ' ' && !underline_) {
      x_ += w;
      return;
    }
    run_.x = x_;
    run_.y = y_;
    run_.cellWidth = w;
    run_.face = face;
    run_.underline = underline_;
  }
  run_.text += static_cast<char>(ch);
  x_ += w;
}

void JobLayout::CloseRun() {
  if (run_.text.empty()) return;
  // Underlined blanks stay, since their line shows.
  if (!run_.underline) {
    // Trailing blanks print nothing.
    while (!run_.text.empty() && run_.text.back() == ' ') run_.text.pop_back();
  }
  if (!run_.text.empty()) page_.runs.push_back(std::move(run_));
  run_ = TextRun{};
}

// May leave y_ below the frame; the page ends only when Print next gets a character, so trailing
// line feeds add no page.
void JobLayout::LineFeed() {
  x_ = 0;
  y_ += lineSpacing_;
  lineDoubleWidth_ = false;
}

void JobLayout::EndPage() {
  // Must come before the sink, or the last run would land on the next page.
  CloseRun();
  sink_(page_);
  // The sink was given page_ itself, so it has to use or copy the runs before it returns.
  page_.runs.clear();
  ++pagesSent_;
  x_ = 0;
  y_ = 0;
  lineDoubleWidth_ = false;
}

}  // namespace pdf
