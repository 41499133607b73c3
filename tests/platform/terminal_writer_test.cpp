// The terminal writer: the exact bytes it sends for the cases that matter
// (a typed character, cursor moves, runs, attribute changes), and, for
// frames of every kind in a row, that a small terminal emulator fed those
// bytes shows exactly the frame asked for. The descriptions are those of
// xterm-256color, tmux-256color and the Linux console, written out here so
// that the counts do not depend on the terminfo installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal_writer.h"
#include "support/cases.h"

namespace {

using platform::detail::CellStyle;
using platform::detail::kAttrBlink;
using platform::detail::kAttrBold;
using platform::detail::kAttrReverse;
using platform::detail::kAttrUnderline;
using platform::detail::kDefaultColour;
using platform::detail::TermCell;
using platform::detail::TerminalWriter;
using platform::detail::Terminfo;

// The base description: Tmux() copies it and Linux() copies Tmux(), so a capability changed here
// reaches both unless they override it, along with the exact bytes the tests below expect.
Terminfo Xterm() {
  Terminfo t;
  t.cup = "\e[%i%p1%d;%p2%dH";
  t.home = "\e[H";
  t.cr = "\r";
  t.hpa = "\e[%i%p1%dG";
  t.vpa = "\e[%i%p1%dd";
  t.cuf = "\e[%p1%dC";
  t.cub = "\e[%p1%dD";
  t.cuu = "\e[%p1%dA";
  t.cud = "\e[%p1%dB";
  t.cuf1 = "\e[C";
  t.cub1 = "\b";
  t.cuu1 = "\e[A";
  t.cud1 = "\n";
  t.clear = "\e[H\e[2J";
  t.el = "\e[K";
  t.ech = "\e[%p1%dX";
  // Sends the character once and then asks for p2 - 1 more, so a run of 20 dashes is "-\e[19b".
  t.rep = "%p1%c\e[%p2%{1}%-%db";
  t.sgr0 = "\e(B\e[m";
  t.bold = "\e[1m";
  t.dim = "\e[2m";
  t.rev = "\e[7m";
  t.smul = "\e[4m";
  t.rmul = "\e[24m";
  t.blink = "\e[5m";
  // Three forms by size: colours below 8 give 30 to 37, those below 16 give 90 to 97, the rest
  // 38;5;n. Colour 11 is 11 - 8 = 3, hence the 93 in the tests; setab does the same from 40 and
  // 100.
  t.setaf = "\e[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  t.setab = "\e[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  t.op = "\e[39;49m";
  t.smacs = "\e(0";
  t.rmacs = "\e(B";
  t.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  t.civis = "\e[?25l";
  t.cnorm = "\e[?12l\e[?25h";
  // With am and xenl the cursor waits in the last column until the next character; bce makes
  // erased cells take the current background. The emulator models both, so these flags have to
  // agree with it.
  t.am = t.xenl = t.bce = t.msgr = true;
  t.colors = 256;
  return t;
}

// Without ech, rep and bce, runs have to be written out and an erase cannot paint a coloured
// background. Line drawing is switched by the shift bytes 0x0e and 0x0f instead of by an escape
// sequence.
Terminfo Tmux() {
  Terminfo t = Xterm();
  t.ech = t.rep = "";
  t.bce = false;
  t.sgr0 = "\e[m\x0f";
  t.smacs = "\x0e";
  t.rmacs = "\x0f";
  // Puts ASCII in G0 and line drawing in G1. Until a terminal has received this, the 0x0e of smacs
  // selects a set that draws plain letters.
  t.enacs = "\e(B\e)0";
  t.cnorm = "\e[34h\e[?25h";
  t.acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  return t;
}

// Built on Tmux(), so rep stays empty and the shift bytes still select line drawing, while ech and
// bce come back. The colour strings take one digit, so only colours 0 to 7 may be passed.
Terminfo Linux() {
  Terminfo t = Tmux();
  t.ech = "\e[%p1%dX";
  t.bce = true;
  t.setaf = "\e[3%p1%dm";
  t.setab = "\e[4%p1%dm";
  t.rmul = "\e[24m";
  t.colors = 8;
  t.ncv = 18;
  t.cnorm = "\e[?25h\e[?0c";
  t.civis = "\e[?25l\e[?1c";
  return t;
}

CellStyle Colours(int fg, int bg, uint8_t attrs = 0) {
  CellStyle s;
  s.fg = static_cast<int8_t>(fg);
  s.bg = static_cast<int8_t>(bg);
  s.attrs = attrs;
  return s;
}

// A frame of rows x cols cells.
struct Frame {
  int rows, cols;
  std::vector<TermCell> cells;
  Frame(int r, int c, CellStyle s) : rows(r), cols(c), cells(static_cast<size_t>(r * c)) {
    for (TermCell& cell : cells) cell.style = s;
  }
  TermCell& at(int r, int c) { return cells[static_cast<size_t>(r * cols + c)]; }
  // Sets glyph and style but leaves acs as it was. Cells lie row after row, so text longer than
  // the rest of its row would carry on into the next one; callers keep it within the row.
  void Text(int r, int c, const std::u32string& text, CellStyle s) {
    for (char32_t ch : text) {
      at(r, c).glyph = ch;
      at(r, c++).style = s;
    }
  }
};

// Starts from an empty string, so the result is what this one update sends, and passes a copy of
// the cells so that the frame can be edited and sent again.
std::string Update(TerminalWriter& w, const Frame& f, int row, int col, bool shown = true) {
  std::string out;
  std::vector<TermCell> cells = f.cells;
  w.Update(cells, row, col, shown, out);
  return out;
}

// ---------------------------------------------------------------------------
// A terminal that reads what the descriptions above send: enough of xterm,
// tmux and the Linux console to tell what each cell shows.

struct Shown {
  char32_t glyph = ' ';
  bool acs = false;
  int fg = kDefaultColour, bg = kDefaultColour;
  uint8_t attrs = 0;
};

// Keeps screen, pen, character sets and cursor between calls of Feed, so one emulator must get all
// the bytes of one writer, in order. It fails where a real terminal would scroll or stop at the
// edge, so that a miscounted move shows up as an error.
class Emulator {
 public:
  Emulator(int rows, int cols, bool bce) : rows_(rows), cols_(cols), bce_(bce) {
    screen_.assign(static_cast<size_t>(rows * cols), Shown{});
  }
  // Feeds bytes; false (with what went wrong) on anything it cannot take.
  bool Feed(const std::string& bytes, std::string& error) {
    for (size_t i = 0; i < bytes.size();) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        if (!Escape(bytes, i, error)) return false;
        // Escape has already moved i past the whole sequence.
        continue;
      }
      ++i;
      if (c == '\r') {
        col_ = 0, wrap_ = false;
      } else if (c == '\n') {
        // A line feed keeps the column, so reaching the start of the next row takes "\n\r". On the
        // bottom row a terminal would scroll, which would shift every row the writer remembers.
        if (++row_ >= rows_) return Fail(error, "line feed off the bottom");
        wrap_ = false;
      } else if (c == '\b') {
        if (--col_ < 0) return Fail(error, "backspace off the left");
        wrap_ = false;
      } else if (c == 0x0e || c == 0x0f) {
        shifted_ = c == 0x0e;
      } else if (c < 0x20 || c == 0x7f) {
        return Fail(error, "control character " + std::to_string(c));
      } else {
        char32_t ch = c;
        // The lead byte tells how many bytes follow, and each adds six bits. For ═ (E2 95 90) two
        // follow: E2 & 0x0f is 2, then 0x95, then 0x2550.
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        if (extra) ch = c & (0x3f >> extra);
        for (; extra > 0; --extra) ch = (ch << 6) | (static_cast<unsigned char>(bytes[i++]) & 0x3f);
        if (!Print(ch, error)) return false;
      }
    }
    return true;
  }
  const Shown& at(int r, int c) const { return screen_[static_cast<size_t>(r * cols_ + c)]; }

 private:
  static bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }
  // Covers both ways of drawing lines: Xterm() changes the set in G0, while Tmux() and Linux()
  // shift to G1.
  bool Graphics() const { return shifted_ ? g1Graphics_ : g0Graphics_; }
  bool Print(char32_t ch, std::string& error) {
    // The wrap put off by a character in the last column happens now, before this one is placed.
    if (wrap_) {
      if (row_ + 1 >= rows_) return Fail(error, "wrap off the bottom");
      ++row_, col_ = 0, wrap_ = false;
    }
    Shown& s = screen_[static_cast<size_t>(row_ * cols_ + col_)];
    s = pen_;
    s.glyph = ch;
    // The line-drawing set replaces only 0x5f to 0x7e; other characters look the same in either
    // set.
    s.acs = Graphics() && ch >= 0x5f && ch <= 0x7e;
    last_ = ch;
    // The cursor stays on the last column with the wrap pending, so a row can be filled to its
    // end, even the bottom one, without scrolling.
    if (++col_ == cols_) col_ = cols_ - 1, wrap_ = true;
    return true;
  }
  // Works on the cursor's row from one column up to, but not including, another, cut at the right
  // edge. Attributes are dropped, and the background is the pen's only with bce; the cursor does
  // not move.
  void Erase(int from, int to) {
    for (int c = from; c < to && c < cols_; ++c) {
      Shown& s = screen_[static_cast<size_t>(row_ * cols_ + c)];
      s = Shown{};
      if (bce_) s.bg = pen_.bg;
    }
  }
  // On entry i is at the ESC; on success it is just past the sequence, which Feed relies on to go
  // on.
  bool Escape(const std::string& b, size_t& i, std::string& error) {
    if (i + 1 >= b.size()) return Fail(error, "ESC at the end");
    const char kind = b[i + 1];
    if (kind == '(' || kind == ')') {
      const bool graphics = b[i + 2] == '0';
      (kind == '(' ? g0Graphics_ : g1Graphics_) = graphics;
      i += 3;
      return true;
    }
    if (kind == '=' || kind == '>') {
      i += 2;
      return true;
    }
    if (kind != '[') return Fail(error, std::string("ESC ") + kind);
    size_t j = i + 2;
    std::string params;
    while (j < b.size() && !(b[j] >= 0x40 && b[j] <= 0x7e)) params += b[j++];
    if (j >= b.size()) return Fail(error, "unfinished CSI");
    const char final = b[j];
    i = j + 1;
    // Cursor visibility is among these modes, so the emulator accepts it but does not record it,
    // and Difference has nothing to compare it with.
    if (!params.empty() && (params[0] == '?' || params[0] == '>')) return true;  // modes
    std::vector<int> p;
    size_t start = 0;
    // Pushes at least one number, 0 for an empty string, so p[0] below always exists and "\e[m"
    // reads as a reset.
    for (;;) {
      const size_t semi = params.find(';', start);
      const std::string one = params.substr(start, semi - start);
      p.push_back(one.empty() ? 0 : std::atoi(one.c_str()));
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    // A count that is missing or zero means 1. Erases of a line or screen and SGR, where zero has
    // a meaning of its own, read p itself.
    const int n = p[0] ? p[0] : 1;
    // Colour changes, repeats and erases leave a pending wrap alone, so a character in new colours
    // after the last column still lands on the next row; a cursor move cancels it.
    if (final != 'm' && final != 'b' && final != 'X' && final != 'K') wrap_ = false;
    switch (final) {
      case 'H':
        // Positions count from 1 on the wire and from 0 here: "\e[8;34H" is row 7, column 33.
        row_ = n - 1;
        col_ = (p.size() > 1 && p[1] ? p[1] : 1) - 1;
        break;
      case 'G':
        col_ = n - 1;
        break;
      case 'd':
        row_ = n - 1;
        break;
      case 'C':
        col_ += n;
        break;
      case 'D':
        col_ -= n;
        break;
      case 'A':
        row_ -= n;
        break;
      case 'B':
        row_ += n;
        break;
      case 'X':
        Erase(col_, col_ + n);
        break;
      case 'K':
        Erase(col_, cols_);
        break;
      case 'J':
        // Only the whole screen cleared from the home position is accepted, which is what the
        // clear capability sends. The loop moves row_ itself because Erase works on the cursor's
        // row.
        if (p[0] != 2 || row_ != 0 || col_ != 0) return Fail(error, "partial clear");
        for (row_ = 0; row_ < rows_; ++row_) Erase(0, cols_);
        row_ = 0;
        break;
      case 'b':
        // Repeats go through Print, so they take the current pen and wrap like typed characters.
        for (int k = 0; k < n; ++k)
          if (!Print(last_, error)) return false;
        break;
      case 'm':
        return Sgr(p, error);
      case 't':
      case 'h':
      case 'l':
        break;
      default:
        return Fail(error, std::string("CSI final ") + final);
    }
    // Moves are checked after they are applied, where a real terminal would quietly stop at the
    // edge and hide the mistake.
    if (row_ < 0 || row_ >= rows_ || col_ < 0 || col_ >= cols_)
      return Fail(error, "cursor off the screen");
    return true;
  }
  // Parameters apply from left to right, so in "0;97;41" the reset comes first and the colours
  // survive it.
  bool Sgr(const std::vector<int>& p, std::string& error) {
    for (size_t k = 0; k < p.size(); ++k) {
      const int v = p[k];
      if (v == 0) {
        pen_ = Shown{};
      } else if (v == 1) {
        pen_.attrs |= kAttrBold;
      } else if (v == 2) {
        pen_.attrs |= platform::detail::kAttrDim;
      } else if (v == 4) {
        pen_.attrs |= kAttrUnderline;
      } else if (v == 5) {
        pen_.attrs |= kAttrBlink;
      } else if (v == 7) {
        pen_.attrs |= kAttrReverse;
      } else if (v == 24) {
        // Underline is the one attribute that can be switched off alone; the others go only with a
        // full reset, after which colours must be given again.
        pen_.attrs &= static_cast<uint8_t>(~kAttrUnderline);
      } else if (v >= 30 && v <= 37) {
        pen_.fg = v - 30;
      } else if (v >= 90 && v <= 97) {
        pen_.fg = v - 90 + 8;
      } else if (v == 39) {
        pen_.fg = kDefaultColour;
      } else if (v >= 40 && v <= 47) {
        pen_.bg = v - 40;
      } else if (v >= 100 && v <= 107) {
        pen_.bg = v - 100 + 8;
      } else if (v == 49) {
        pen_.bg = kDefaultColour;
      } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (v == 38 ? pen_.fg : pen_.bg) = p[k + 2];
        k += 2;
      } else {
        return Fail(error, "SGR " + std::to_string(v));
      }
    }
    return true;
  }

  int rows_, cols_;
  bool bce_;
  std::vector<Shown> screen_;
  Shown pen_;
  int row_ = 0, col_ = 0;
  bool wrap_ = false;
  bool g0Graphics_ = false, g1Graphics_ = false, shifted_ = false;
  char32_t last_ = ' ';
};

// What the emulator shows differs from the frame: the first difference.
std::string Difference(const Emulator& e, const Frame& f, int rows, int cols) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const TermCell& want = f.cells[static_cast<size_t>(r * f.cols + c)];
      const Shown& got = e.at(r, c);
      // A blank is still compared for its background, underline, reverse and blink, since those
      // can be seen on an empty cell.
      const bool blank = want.glyph == ' ' && !want.acs;
      // A blank shows neither its foreground nor bold or dim.
      const uint8_t seen =
          blank ? static_cast<uint8_t>(~(kAttrBold | platform::detail::kAttrDim)) : 0xff;
      bool same = got.glyph == want.glyph && got.bg == want.style.bg &&
                  (got.attrs & seen) == (want.style.attrs & seen) &&
                  (blank || got.fg == want.style.fg);
      if (!blank) same = same && got.acs == want.acs;
      if (!same)
        return "cell (" + std::to_string(r) + ", " + std::to_string(c) + "): shows " +
               std::to_string(got.glyph) + " fg " + std::to_string(got.fg) + " bg " +
               std::to_string(got.bg) + " attrs " + std::to_string(got.attrs) + ", wanted " +
               std::to_string(want.glyph) + " fg " + std::to_string(want.style.fg) + " bg " +
               std::to_string(want.style.bg) + " attrs " + std::to_string(want.style.attrs);
    }
  return "";
}

// ---------------------------------------------------------------------------

// A field row as the data-entry screen has it: a label, then the field.
Frame FieldScreen(CellStyle field) {
  Frame f(3, 40, Colours(14, 0));
  f.Text(1, 0, U"Your name", Colours(14, 0));
  for (int c = 10; c < 30; ++c) f.at(1, c).style = field;
  return f;
}

TEST(TerminalWriter, ATypedCharacterCostsItsColoursOnceThenOneByte) {
  struct Case {
    const char* what;
    Terminfo ti;
    CellStyle field;
    const char* first;  // bytes of the first typed character
  } cases[] = {
      {"xterm-256color", Xterm(), Colours(11, 4), "\e[93;44mx"},
      {"tmux-256color", Tmux(), Colours(11, 4), "\e[93;44mx"},
      {"linux: bold for yellow", Linux(), Colours(3, 4, kAttrBold), "\e[1;33;44mx"},
  };
  for (Case& c : cases) {
    TerminalWriter w;
    w.Start(c.ti, true, true, 3, 40, 3, 40);
    Frame f = FieldScreen(c.field);
    // The first update also clears the screen and sets up the terminal; its bytes are dropped so
    // that the later ones can be compared exactly.
    Update(w, f, 1, 10);
    // Something else was drawn last: the status text in other colours.
    f.Text(2, 0, U"Field A1", Colours(4, 7));
    // Leaves the cursor on the field but the colours at 4 on 7, so the next update has to send
    // colours and no move.
    Update(w, f, 1, 10);
    f.Text(1, 10, U"x", c.field);
    EXPECT_EQ(Update(w, f, 1, 11), c.first) << c.what;
    f.Text(1, 11, U"y", c.field);
    EXPECT_EQ(Update(w, f, 1, 12), "y") << c.what << ": colours kept from the last update";
    EXPECT_EQ(Update(w, f, 1, 12), "") << c.what << ": nothing changed";
  }
}

TEST(TerminalWriter, CursorMovesAreTheCheapestTheDescriptionOffers) {
  struct Case {
    const char* what;
    int fromRow, fromCol, row, col;
    const char* bytes;
  } cases[] = {
      {"two back", 1, 12, 1, 10, "\b\b"},
      {"far right on the row", 1, 0, 1, 30, "\e[31G"},
      {"down and to the start", 1, 12, 2, 0, "\n\r"},
      {"up one", 2, 5, 1, 5, "\e[A"},
      {"far and elsewhere", 0, 0, 7, 33, "\e[8;34H"},
      {"home", 5, 5, 0, 0, "\e[H"},
      {"a few down the column", 1, 5, 4, 5, "\n\n\n"},
  };
  test::ForEachCase(cases, &Case::what, [&](const Case& c) {
    TerminalWriter w;
    w.Start(Xterm(), true, true, 10, 40, 10, 40);
    Frame f(10, 40, Colours(7, 0));
    // Places the cursor. The second update has the same frame, so all it sends is the move.
    Update(w, f, c.fromRow, c.fromCol);
    EXPECT_EQ(Update(w, f, c.row, c.col), c.bytes) << c.what;
  });
  // Across a gap of unchanged cells in the same colours, they are written
  // again when that is shorter than a move.
  TerminalWriter w;
  w.Start(Xterm(), true, true, 3, 40, 3, 40);
  Frame f(3, 40, Colours(7, 0));
  f.Text(0, 0, U"abcdef", Colours(7, 0));
  Update(w, f, 0, 0);
  f.Text(0, 0, U"A", Colours(7, 0));
  f.Text(0, 3, U"D", Colours(7, 0));
  // Writing "bc" again takes two bytes, while "\e[2C" takes four.
  EXPECT_EQ(Update(w, f, 0, 4), "AbcD");
}

// The screen of the run tests: a first frame already drawn, in the colours
// used next, so that they cost nothing.
Frame Drawn(TerminalWriter& w, const Terminfo& ti, bool repeatAny) {
  w.Start(ti, true, repeatAny, 3, 40, 3, 40);
  Frame f(3, 40, Colours(7, 0));
  // A blank does not make the writer send its foreground; a visible character does, so this one
  // leaves both colours set for the runs that follow.
  f.Text(2, 0, U"x", Colours(7, 0));
  Update(w, f, 0, 0);
  return f;
}

TEST(TerminalWriter, RunsGoThroughRepEchAndEl) {
  TerminalWriter w;
  Frame f = Drawn(w, Xterm(), true);
  f.Text(0, 0, std::u32string(20, U'-'), Colours(7, 0));
  EXPECT_EQ(Update(w, f, 0, 0), "-\e[19b\r") << "a run of one character";
  f.Text(0, 0, std::u32string(20, U'═'), Colours(7, 0));
  EXPECT_EQ(Update(w, f, 0, 0), "═\e[19b\r") << "where rep repeats any character";
  // Blanks in a background of their own: erased with it (bce).
  f.Text(1, 5, std::u32string(12, U' '), Colours(7, 4));
  // Down one, to column 5 (sent as 6), blue background, 12 cells erased. ECH leaves the cursor
  // where it was, so the way home is still needed.
  EXPECT_EQ(Update(w, f, 0, 0), "\n\e[6G\e[44m\e[12X\e[H");
  f.Text(2, 20, std::u32string(20, U' '), Colours(7, 4));
  // Columns 20 to 39 reach the right edge, so EL does without a count. The background is still 4
  // from the update before and is not sent again.
  EXPECT_EQ(Update(w, f, 0, 0), "\e[3;21H\e[K\e[H") << "to the end of the line";

  TerminalWriter ascii;
  Frame g = Drawn(ascii, Xterm(), false);
  g.Text(0, 0, std::u32string(5, U'║'), Colours(7, 0));
  EXPECT_EQ(Update(ascii, g, 0, 0), "║║║║║\r") << "where rep repeats only bytes";
  // Without bce an erase shows the terminal's own background: blanks are
  // written.
  TerminalWriter tmux;
  Frame h = Drawn(tmux, Tmux(), false);
  h.Text(1, 0, std::u32string(6, U' '), Colours(7, 4));
  EXPECT_EQ(Update(tmux, h, 0, 0), "\n\e[44m      \e[H");
}

TEST(TerminalWriter, AttributesChangeOnlyAsFarAsNeeded) {
  TerminalWriter w;
  w.Start(Xterm(), true, true, 2, 20, 2, 20);
  Frame f(2, 20, Colours(7, 0));
  f.Text(1, 0, U"x", Colours(7, 0));
  Update(w, f, 0, 0);
  f.Text(0, 0, U"a", Colours(7, 0, kAttrUnderline));
  f.Text(0, 1, U"b", Colours(7, 0));
  f.Text(0, 2, U"c", Colours(7, 0, kAttrReverse));
  f.Text(0, 3, U"d", Colours(15, 0, kAttrReverse));
  f.Text(0, 4, U"e", Colours(15, 1));
  f.Text(0, 5, U" ", Colours(3, 1));  // a blank keeps the foreground
  // "b" needs only underline off and "d" only a new foreground. For "e" reverse must go, which
  // takes a reset, so 97 is sent again although the foreground has not changed.
  EXPECT_EQ(Update(w, f, 0, 6), "\e[4ma\e[24mb\e[7mc\e[97md\e[0;97;41me ");
  // sgr0 given only when something is on.
  std::string out;
  w.ResetAttributes(out);
  EXPECT_EQ(out, "\e[m") << "the line-drawing part of sgr0 is not needed";
  out.clear();
  w.ResetAttributes(out);
  EXPECT_EQ(out, "");
}

TEST(TerminalWriter, AForgottenTerminalIsClearedInTheFramesMostCommonBackground) {
  TerminalWriter w;
  w.Start(Xterm(), true, true, 2, 10, 2, 10);
  Frame f(2, 10, Colours(7, 4));
  f.Text(0, 0, U"ab", Colours(7, 0));
  // Background 4 fills 18 of the 20 cells, so it is set before the clear and bce paints them all;
  // only "ab" is left to write. The full sgr0 comes first because the terminal's state is not
  // known yet.
  const char* cleared = "\e(B\e[m\e[44m\e[H\e[2J\e[37;40mab\n\r\e[?12l\e[?25h";
  EXPECT_EQ(Update(w, f, 1, 0), cleared);
  EXPECT_EQ(Update(w, f, 1, 0), "");
  w.Forget();
  EXPECT_EQ(Update(w, f, 1, 0), cleared);
  // A terminal that cannot clear has every cell written.
  Terminfo noClear = Xterm();
  noClear.clear = "";
  TerminalWriter dumb;
  dumb.Start(noClear, true, false, 2, 10, 2, 10);
  // Without clear, the rest of each row is erased with EL in background 4, which gives the same
  // picture.
  EXPECT_EQ(Update(dumb, f, 1, 0), "\e(B\e[m\e[H\e[37;40mab\e[44m\e[K\n\r\e[K\e[?12l\e[?25h");
  // A frame smaller than the terminal: the rest shows the terminal's own
  // colours, so the clear does too.
  TerminalWriter big;
  // The terminal's size comes first, then the frame's.
  big.Start(Xterm(), true, true, 4, 20, 2, 10);
  const std::string first = Update(big, f, 0, 0);
  // The 13 bytes are sgr0 (6), home (3) and clear (4), with no colour set between them.
  EXPECT_EQ(first.substr(0, 13), "\e(B\e[m\e[H\e[2J");
}

// With eight colours a bright foreground is bold, and a window's blanks
// are asked for in bold: a blank shows no boldness, so the clear has drawn
// them already, and a blank written after bold text keeps the bold on.
TEST(TerminalWriter, BoldBlanksAreBlanksOfTheirBackground) {
  TerminalWriter w;
  w.Start(Linux(), false, false, 3, 10, 3, 10);
  Frame f(3, 10, Colours(7, 0, kAttrBold));
  f.Text(0, 0, U"ab", Colours(3, 4, kAttrBold));
  f.Text(0, 2, U"    ", Colours(7, 4, kAttrBold));
  f.Text(0, 6, U"c", Colours(3, 4, kAttrBold));
  // Background 0 has 23 of the 30 cells, so the clear uses it. The four blanks ask for foreground
  // 7 but are sent in the 3 already set, so one colour change covers all of "ab    c".
  EXPECT_EQ(Update(w, f, 2, 0), "\e[m\x0f\e[40m\e[H\e[2J\e[1;33;44mab    c\n\n\r\e[?25h\e[?0c");
}

TEST(TerminalWriter, TheLastColumnWrapsToTheNextRow) {
  TerminalWriter w;
  w.Start(Xterm(), true, true, 3, 10, 3, 10);
  Frame f(3, 10, Colours(7, 0));
  f.Text(2, 0, U"x", Colours(7, 0));
  Update(w, f, 0, 0);
  f.Text(0, 9, U"a", Colours(7, 0));
  f.Text(1, 0, U"b", Colours(7, 0));
  // "a" fills the last column and leaves the wrap pending, so "b" lands at the start of row 1 by
  // itself.
  EXPECT_EQ(Update(w, f, 1, 1), "\e[9Cab") << "no move between the two";
  // The bottom-right cell of a terminal that wraps at once is never written.
  Terminfo old = Xterm();
  old.xenl = false;
  TerminalWriter o;
  o.Start(old, true, true, 3, 10, 3, 10);
  Frame g(3, 10, Colours(7, 0));
  g.Text(0, 0, U"x", Colours(7, 0));
  Update(o, g, 0, 0);
  g.Text(2, 8, U"yz", Colours(7, 0));
  // Without xenl, a character in the bottom-right corner would wrap at once and scroll the screen,
  // so "z" is left out.
  EXPECT_EQ(Update(o, g, 0, 0), "\e[3;9Hy\e[H");
}

TEST(TerminalWriter, EveryFrameIsShownExactly) {
  struct Setup {
    const char* what;
    Terminfo ti;
    bool utf8, repeatAny;
    int termRows, termCols;
  } setups[] = {
      {"xterm-256color", Xterm(), true, true, 6, 16},
      {"xterm-256color, larger terminal", Xterm(), true, true, 8, 20},
      {"tmux-256color", Tmux(), true, false, 6, 16},
      {"linux, line drawing", Linux(), false, false, 6, 16},
      {"no clear, no rep",
       [] {
         Terminfo t = Xterm();
         t.clear = t.rep = "";
         return t;
       }(),
       true, false, 6, 16},
  };
  const std::vector<CellStyle> styles = {Colours(7, 0),
                                         Colours(15, 4),
                                         Colours(11, 4),
                                         Colours(0, 7),
                                         Colours(7, 0, kAttrBold),
                                         Colours(4, 7, kAttrUnderline),
                                         Colours(7, 1, kAttrReverse),
                                         Colours(12, 9)};
  // Eight colours, and no underline with colours (ncv).
  const std::vector<CellStyle> eight = {Colours(7, 0),
                                        Colours(3, 4, kAttrBold),
                                        Colours(0, 7),
                                        Colours(7, 0, kAttrBold),
                                        Colours(7, 1, kAttrReverse),
                                        Colours(2, 0, kAttrBlink)};
  unsigned seed = 2024;
  // Gives 0 to n - 1, so n must not be 0. The fixed seed makes each run draw the same frames, but
  // it carries on from one setup to the next, so adding or reordering setups changes the frames of
  // those after it.
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return ((seed >> 16) & 0x7fff) % n;
  };
  for (const Setup& s : setups) {
    const int rows = 6, cols = 16;
    TerminalWriter w;
    w.Start(s.ti, s.utf8, s.repeatAny, s.termRows, s.termCols, rows, cols);
    // Sized as the terminal, not the frame, and given the description's own bce, so that erases
    // colour cells just as the writer expects.
    Emulator e(s.termRows, s.termCols, s.ti.bce);
    std::string error;
    // The updates do not carry enacs, so it is fed first; without it the shift bytes would not
    // select line drawing.
    ASSERT_TRUE(e.Feed(s.ti.enacs, error));
    const std::vector<CellStyle>& looks = s.ti.colors >= 16 ? styles : eight;
    Frame f(rows, cols, looks[0]);
    for (int frame = 0; frame < 300; ++frame) {
      // Runs of one cell, as windows and fields make them.
      const int changes = frame == 0 ? 40 : static_cast<int>(1 + next(12));
      for (int k = 0; k < changes; ++k) {
        TermCell cell;
        // Kinds 0, 3 and 4 keep the default cell, so three runs in five change only the style.
        const unsigned kind = next(5);
        if (kind == 1) {
          cell.glyph = static_cast<char32_t>('a' + next(3));
        } else if (kind == 2) {
          if (s.utf8) {
            cell.glyph = next(2) ? U'═' : U'é';
          } else if (s.ti.smacs.empty()) {
            cell.glyph = '+';
          } else {
            // In the line-drawing set q is a horizontal line; acs makes Difference demand that it
            // was drawn from that set and not as a letter.
            cell.glyph = 'q';
            cell.acs = true;
          }
        }
        cell.style = looks[next(static_cast<unsigned>(looks.size()))];
        const int r = static_cast<int>(next(rows)), c = static_cast<int>(next(cols));
        // At most cols - c cells, so a run ends within its row.
        const int len = static_cast<int>(1 + next(cols - c));
        for (int j = 0; j < len; ++j) f.at(r, c + j) = cell;
      }
      // Makes the writer start afresh while the emulator still shows the old frame, so a repaint
      // that misses a cell is caught.
      if (next(40) == 0) w.Forget();
      const int cr = static_cast<int>(next(rows)), cc = static_cast<int>(next(cols));
      const std::string bytes = Update(w, f, cr, cc, next(4) != 0);
      // A failure has to end the test: from here on the writer's idea of the screen and the
      // emulator's would differ, and each later frame could fail for the same cause.
      ASSERT_TRUE(e.Feed(bytes, error)) << s.what << ", frame " << frame << ": " << error;
      ASSERT_EQ(Difference(e, f, rows, cols), "") << s.what << ", frame " << frame;
    }
  }
}

}  // namespace
