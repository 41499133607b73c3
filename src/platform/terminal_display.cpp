// Drawing: before every wait for a key the displayed video segment and the
// hardware cursor are presented on the terminal. Each cell becomes a
// terminal cell (CP437 glyphs as Unicode, or in a locale without UTF-8 the
// terminal's line-drawing set and ASCII look-alikes; no byte of cell data is
// ever a control character; attributes as colours, or bold, reverse and
// underline on the monochrome adapter), and the writer sends what changed.
// The 80 x 25 screen stands at the top left of a larger terminal; on a
// smaller one the part around the cursor is shown.
#include "platform/state.h"
#include "platform/terminal.h"

namespace platform::detail {
namespace {

// ASCII look-alikes of the code page for terminals without UTF-8. Box
// drawing and blocks go through the terminal's line-drawing set (letters of
// the VT100 alternate character set, '.' for none).
constexpr char kAsciiLow[] = " ooo*+++#o#MFdd*><|!PS_|^v><L-^v";
constexpr char kAsciiHigh[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl00000"
    "aBGpSstuFTOd8fen"
    "=+><()/~o..Vn2# ";
constexpr bool IsLineDrawing(int ch) {
  return ch >= 0xB0 && ch <= 0xDF;
}

// A line-drawing letter where the terminal has no such character.
char LineDrawingFallback(char letter) {
  switch (letter) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
      return ':';
    case '0':
      return '#';
    default:
      return '+';
  }
}

// The glyph of a character byte on this terminal (its style aside).
TermCell GlyphFor(const TerminalState& t, uint8_t ch) {
  TermCell cell;
  if (t.utf8) {
    cell.glyph = Cp437ToUnicode(ch);
  } else if (ch >= 0x80 && IsLineDrawing(ch) && kAsciiHigh[ch - 0x80] != '.') {
    const char letter = kAsciiHigh[ch - 0x80];
    if (t.writer.AcsChar(letter) != 0) {
      cell.glyph = static_cast<char32_t>(letter);
      cell.acs = true;
    } else {
      cell.glyph = static_cast<char32_t>(LineDrawingFallback(letter));
    }
  } else if (ch >= 0x80) {
    cell.glyph = static_cast<char32_t>(kAsciiHigh[ch - 0x80]);
  } else if (ch < 0x20) {
    cell.glyph = static_cast<char32_t>(kAsciiLow[ch]);
  } else {
    cell.glyph = static_cast<char32_t>(ch == 0x7F ? '^' : ch);
  }
  return cell;
}

// Every character byte's glyph and every attribute's look, worked out once
// for the terminal and the adapter.
void BuildCellTables(TerminalState& t, bool mono) {
  for (int i = 0; i < 256; ++i) {
    t.glyphs[i] = GlyphFor(t, static_cast<uint8_t>(i));
    t.styles[i] = StyleFor(static_cast<uint8_t>(i), mono, t.caps);
  }
  t.tablesMono = mono ? 1 : 0;
}

void ClampViewport(TerminalState& t, int rows, int cols, int cursorRow, int cursorCol,
                   bool cursorShown) {
  if (cursorShown) {
    if (cursorRow < t.viewTop) t.viewTop = cursorRow;
    if (cursorRow >= t.viewTop + rows) t.viewTop = cursorRow - rows + 1;
    if (cursorCol < t.viewLeft) t.viewLeft = cursorCol;
    if (cursorCol >= t.viewLeft + cols) t.viewLeft = cursorCol - cols + 1;
  }
  if (t.viewTop > kScreenRows - rows) t.viewTop = kScreenRows - rows;
  if (t.viewLeft > kScreenCols - cols) t.viewLeft = kScreenCols - cols;
  if (t.viewTop < 0) t.viewTop = 0;
  if (t.viewLeft < 0) t.viewLeft = 0;
}

}  // namespace

void RepaintAll(TerminalState& t) {
  t.writer.Forget();
}

void TerminalPresent() {
  TerminalState& t = Term();
  if (!t.active) return;
  if (t.resizePending) {
    t.resizePending = 0;
    TerminalSizeChanged(t);
  }
  if (t.redrawPending) {
    t.redrawPending = 0;
    RepaintAll(t);
  }
  if (t.commandShared && State().printerJob.pid <= 0) {
    // The command has ended: whatever it wrote is painted over.
    t.commandShared = false;
    RepaintAll(t);
  }
  const int rows = t.rows < kScreenRows ? t.rows : kScreenRows;
  const int cols = t.cols < kScreenCols ? t.cols : kScreenCols;
  if (rows <= 0 || cols <= 0) return;
  int row = 0, col = 0;
  BiosGetCursor(row, col);
  const bool shown = row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
  ClampViewport(t, rows, cols, row, col, shown);

  const uint8_t* video = DisplayedVideo();
  const bool mono = State().options.mono;
  if (t.tablesMono != (mono ? 1 : 0)) BuildCellTables(t, mono);
  TermCell* cell = t.frame.data();
  for (int r = 0; r < rows; ++r) {
    const uint8_t* src = video + ((t.viewTop + r) * kScreenCols + t.viewLeft) * 2;
    for (int c = 0; c < cols; ++c, src += 2, ++cell) {
      const CellStyle& style = t.styles[src[1]];
      if (style.blank) {
        *cell = TermCell{};
      } else {
        *cell = t.glyphs[src[0]];
      }
      cell->style = style;
    }
  }
  t.output.clear();
  t.writer.Update(t.frame, row - t.viewTop, col - t.viewLeft, shown, t.output);
  WriteAll(t.outFd, t.output.data(), t.output.size());
}

void TerminalBell() {
  TerminalState& t = Term();
  if (t.active) WriteAll(t.outFd, t.ti.bel.data(), t.ti.bel.size());
}

void TerminalBeforeCommand() {
  TerminalState& t = Term();
  if (!t.active) return;
  // The command may write to the terminal: the attributes are given back
  // plain, and what the terminal shows is no longer known, until the
  // command has ended and the screen is painted again.
  t.output.clear();
  t.writer.ResetAttributes(t.output);
  WriteAll(t.outFd, t.output.data(), t.output.size());
  RepaintAll(t);
  t.commandShared = true;
}

}  // namespace platform::detail
