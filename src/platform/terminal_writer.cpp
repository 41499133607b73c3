// The terminal writer. It keeps a copy of what the terminal shows and, for
// each frame, sends only the cells that differ, with the cheapest cursor
// movement the description offers (an absolute move, a move along the row
// or the column, a carriage return, a few single steps, or writing again
// the cells in between), runs of one character through `rep`, blank runs
// through `ech` or `el` where the background allows, and attribute changes
// only where the next cell's look differs from the terminal's current one.
// The attribute state is kept from one frame to the next; it is reset only
// when the owner asks (a stop, a printer command, the exit).
//
// A blank shows no foreground colour, nor the boldness or dimness of one,
// so for a blank those are whatever the terminal has at the moment: a blank
// never costs a change of foreground, and a screen cleared in a colour
// already shows the blanks of that background, bold or not (on a terminal
// of eight colours bold is how a bright foreground is asked for).
#include "platform/terminal_writer.h"

#include <algorithm>

#include "platform/pc.h"

namespace platform::detail {
namespace {

constexpr int kAnyColour = -2;  // a blank's foreground
constexpr size_t kNever = static_cast<size_t>(-1);

// terminfo's bits for the attributes of ncv.
constexpr struct {
  uint8_t attr;
  int ncvBit;
} kNcvBits[] = {
    {kAttrUnderline, 2}, {kAttrReverse, 4}, {kAttrBlink, 8}, {kAttrDim, 16}, {kAttrBold, 32}};

bool IsPlainSgr(const std::string& s) {
  if (s.size() < 3 || s[0] != '\033' || s[1] != '[' || s.back() != 'm') return false;
  for (size_t i = 2; i + 1 < s.size(); ++i)
    if (!((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) return false;
  return true;
}

// Appends the pieces, with each run of plain SGR sequences (CSI params m)
// joined into one: ESC[1m ESC[33m ESC[44m is ESC[1;33;44m to any terminal
// that reads SGR.
void AppendJoined(const std::string* const* pieces, int count, std::string& out) {
  for (int i = 0; i < count;) {
    int j = i;
    while (j < count && IsPlainSgr(*pieces[j])) ++j;
    if (j - i >= 2) {
      out += "\033[";
      for (int k = i; k < j; ++k) {
        const std::string& piece = *pieces[k];
        if (k > i) out += ';';
        if (piece.size() == 3)
          out += '0';
        else
          out.append(piece, 2, piece.size() - 3);
      }
      out += 'm';
      i = j;
    } else {
      out += *pieces[i++];
    }
  }
}

size_t Utf8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// What a blank's look leaves to the terminal: its foreground colour, and
// the boldness or dimness that would have shown in it.
constexpr uint8_t kForegroundAttrs = kAttrBold | kAttrDim;

// A blank's look without what a blank does not show.
TermCell Comparable(TermCell cell) {
  cell.style.blank = false;
  if (cell.glyph == ' ' && !cell.acs) {
    cell.style.fg = kAnyColour;
    cell.style.attrs &= static_cast<uint8_t>(~kForegroundAttrs);
  }
  return cell;
}

}  // namespace

void TerminalWriter::Start(const Terminfo& ti, bool utf8, bool repeatAny, int termRows,
                           int termCols, int rows, int cols) {
  ti_ = ti;
  ti_.keys.clear();
  started_ = true;
  utf8_ = utf8;
  repeatAny_ = repeatAny;
  termRows_ = termRows;
  termCols_ = termCols;
  rows_ = std::max(0, std::min(rows, termRows));
  cols_ = std::max(0, std::min(cols, termCols));
  // sgr0 of most descriptions also leaves the line-drawing set, before or
  // after the attributes; while that set is known off, the rest will do.
  const std::string& sgr0 = ti.sgr0;
  const std::string& rmacs = ti.rmacs;
  sgr0Plain_ = sgr0;
  sgr0ResetsAcs_ = false;
  if (!rmacs.empty() && sgr0.find(rmacs) != std::string::npos) {
    sgr0ResetsAcs_ = true;
    if (sgr0.compare(0, rmacs.size(), rmacs) == 0)
      sgr0Plain_ = sgr0.substr(rmacs.size());
    else if (sgr0.size() > rmacs.size() &&
             sgr0.compare(sgr0.size() - rmacs.size(), rmacs.size(), rmacs) == 0)
      sgr0Plain_ = sgr0.substr(0, sgr0.size() - rmacs.size());
    else
      sgr0Plain_ = sgr0;
  }
  // rep sends the character and then the count. The description can say
  // so only of a character of one byte; a UTF-8 one can stand before the
  // count too where the terminal repeats any character (repeatAny).
  repTail_.clear();
  if (!ti.rep.empty()) {
    const std::string probe = Param(ti.rep, 'x', 2);
    if (probe.size() > 1 && probe[0] == 'x' && probe.find('x', 1) == std::string::npos)
      repTail_ = "usable";
  }
  formatted_.clear();
  std::fill(std::begin(acsMap_), std::end(acsMap_), 0);
  if (!ti.smacs.empty())
    for (size_t i = 0; i + 1 < ti.acsc.size(); i += 2) {
      const unsigned char letter = static_cast<unsigned char>(ti.acsc[i]);
      if (letter < 128) acsMap_[letter] = ti.acsc[i + 1];
    }
  shown_.assign(static_cast<size_t>(rows_ * cols_), TermCell{});
  Forget();
}

void TerminalWriter::Forget() {
  valid_ = false;
  sgrKnown_ = false;
  posKnown_ = false;
  pendingWrap_ = false;
  cursorShown_ = -1;
}

char TerminalWriter::AcsChar(char letter) const {
  const unsigned char c = static_cast<unsigned char>(letter);
  return c < 128 ? acsMap_[c] : 0;
}

// Formatting a capability is the terminfo interpreter's work, and the cost
// of every candidate move asks for it: each (capability, parameters) is
// formatted once.
const std::string& TerminalWriter::P(const std::string& cap, int p1, int p2) const {
  // Every capability is a member of ti_: its offset names it.
  const uint64_t slot = static_cast<uint64_t>(reinterpret_cast<const char*>(&cap) -
                                              reinterpret_cast<const char*>(&ti_));
  const uint64_t key = (slot << 32) | (static_cast<uint64_t>(p1 & 0xffff) << 16) |
                       static_cast<uint64_t>(p2 & 0xffff);
  auto it = formatted_.find(key);
  if (it == formatted_.end()) it = formatted_.emplace(key, Param(cap, p1, p2)).first;
  return it->second;
}

std::string TerminalWriter::Sgr0() const {
  // While the line-drawing set is known off, the attribute part will do.
  if (sgrKnown_ && !sgr_.acs) return sgr0Plain_;
  return sgr0ResetsAcs_ ? ti_.sgr0 : ti_.sgr0 + ti_.rmacs;
}

void TerminalWriter::ResetAttributes(std::string& out) {
  if (sgrKnown_ && sgr_.attrs == 0 && sgr_.fg == kDefaultColour && sgr_.bg == kDefaultColour &&
      !sgr_.acs)
    return;
  out += Sgr0();
  sgr_ = Sgr{};
  sgrKnown_ = true;
}

void TerminalWriter::SetAcs(bool on, std::string& out) {
  if (sgr_.acs == on) return;
  out += on ? ti_.smacs : ti_.rmacs;
  sgr_.acs = on;
}

void TerminalWriter::SetStyle(const CellStyle& style, std::string& out) {
  const Terminfo& ti = ti_;
  const std::string* caps[] = {&ti.bold, &ti.dim, &ti.rev, &ti.smul, &ti.blink};
  const uint8_t bits[] = {kAttrBold, kAttrDim, kAttrReverse, kAttrUnderline, kAttrBlink};
  uint8_t attrs = style.attrs;
  // A blank keeps the boldness the terminal has now, as it keeps the
  // foreground: turning bold off would cost a reset of every attribute.
  if (style.fg == kAnyColour && sgrKnown_)
    attrs = static_cast<uint8_t>((attrs & ~kForegroundAttrs) | (sgr_.attrs & kForegroundAttrs));
  // Attributes the terminal cannot show are never asked for, nor those
  // that it cannot mix with colours.
  for (int i = 0; i < 5; ++i)
    if (caps[i]->empty()) attrs &= static_cast<uint8_t>(~bits[i]);
  if (style.fg != kDefaultColour || style.bg != kDefaultColour)
    for (const auto& n : kNcvBits)
      if (ti.ncv & n.ncvBit) attrs &= static_cast<uint8_t>(~n.attr);
  const int fg = style.fg == kAnyColour ? (sgrKnown_ ? sgr_.fg : kDefaultColour) : style.fg;
  const int bg = style.bg;
  if (sgrKnown_ && sgr_.fg == fg && sgr_.bg == bg && sgr_.attrs == attrs) return;

  // Attributes go off only through sgr0 (underline through rmul too), and
  // the default colours come back through op, or else sgr0.
  const uint8_t remove = sgrKnown_ ? static_cast<uint8_t>(sgr_.attrs & ~attrs) : 0;
  const bool needsOp = sgrKnown_ && ((fg == kDefaultColour && sgr_.fg != kDefaultColour) ||
                                     (bg == kDefaultColour && sgr_.bg != kDefaultColour));
  const bool reset = !sgrKnown_ || (remove & ~kAttrUnderline) ||
                     ((remove & kAttrUnderline) && ti.rmul.empty()) || (needsOp && ti.op.empty());
  // At most a reset or rmul and op, five attributes and two colours.
  const std::string* pieces[9];
  int count = 0;
  std::string sgr0;
  Sgr next = sgr_;
  if (reset) {
    sgr0 = Sgr0();
    pieces[count++] = &sgr0;
    next = Sgr{};
  } else {
    if (remove & kAttrUnderline) {
      pieces[count++] = &ti.rmul;
      next.attrs &= static_cast<uint8_t>(~kAttrUnderline);
    }
    if (needsOp) {
      pieces[count++] = &ti.op;
      next.fg = next.bg = kDefaultColour;
    }
  }
  for (int i = 0; i < 5; ++i)
    if ((attrs & bits[i]) && !(next.attrs & bits[i])) {
      pieces[count++] = caps[i];
      next.attrs |= bits[i];
    }
  // A blank keeps whatever foreground the terminal has now. (The formatted
  // capabilities stay where P keeps them while more are formatted.)
  const int wantFg = style.fg == kAnyColour ? next.fg : fg;
  if (wantFg != next.fg) {
    pieces[count++] = &P(ti.setaf, wantFg);
    next.fg = wantFg;
  }
  if (bg != next.bg) {
    pieces[count++] = &P(ti.setab, bg);
    next.bg = bg;
  }
  AppendJoined(pieces, count, out);
  sgr_ = next;
  sgrKnown_ = true;
}

size_t TerminalWriter::GlyphBytes(const TermCell& cell) const {
  return (cell.acs || !utf8_) ? 1 : Utf8Length(cell.glyph);
}

void TerminalWriter::Glyph(const TermCell& cell, std::string& out) const {
  if (cell.acs) {
    out += AcsChar(static_cast<char>(cell.glyph));
  } else if (utf8_) {
    AppendUtf8(out, cell.glyph);
  } else {
    out += cell.glyph < 0x80 && cell.glyph >= 0x20 ? static_cast<char>(cell.glyph) : '?';
  }
}

bool TerminalWriter::Erasable(const CellStyle& style) const {
  if (style.attrs & (kAttrReverse | kAttrUnderline | kAttrBlink)) return false;
  return ti_.bce || style.bg == kDefaultColour;
}

// The cells [fromCol, toCol) of the row as the terminal shows them, when
// they can be written again without a change of attributes: their bytes
// (appended to out, if given), or kNever.
size_t TerminalWriter::Overwrite(int row, int fromCol, int toCol, std::string* out) const {
  if (toCol - fromCol > 8 || !sgrKnown_) return kNever;
  size_t bytes = 0;
  for (int col = fromCol; col < toCol; ++col) {
    const TermCell& cell = shown_[static_cast<size_t>(row * cols_ + col)];
    const bool blank = cell.glyph == ' ' && !cell.acs;
    if ((!blank && cell.acs != sgr_.acs) || cell.style.bg != sgr_.bg) return kNever;
    const uint8_t shows = blank ? static_cast<uint8_t>(~kForegroundAttrs) : 0xff;
    if (!blank && cell.style.fg != sgr_.fg) return kNever;
    if ((cell.style.attrs & shows) != (sgr_.attrs & shows)) return kNever;
    if (cell.acs && AcsChar(static_cast<char>(cell.glyph)) == 0) return kNever;
    bytes += GlyphBytes(cell);
    if (out) Glyph(cell, *out);
  }
  return bytes;
}

namespace {

// A cursor movement: up to three pieces, each a capability (formatted, or
// a single step) sent some number of times.
struct Way {
  struct Piece {
    const std::string* text;
    int times;
  } pieces[3];
  int count = 0;
  size_t size = 0;
  bool Add(const std::string& text, int times = 1) {
    if (text.empty() || count == 3) return false;
    pieces[count++] = {&text, times};
    size += text.size() * static_cast<size_t>(times);
    return true;
  }
  void AppendTo(std::string& out) const {
    for (int i = 0; i < count; ++i)
      for (int k = 0; k < pieces[i].times; ++k) out += *pieces[i].text;
  }
};

}  // namespace

void TerminalWriter::MoveTo(int row, int col, bool toPrint, std::string& out) {
  const Terminfo& ti = ti_;
  if (posKnown_ && !pendingWrap_ && row == row_ && col == col_) return;
  if (posKnown_ && pendingWrap_ && toPrint && ti.am && ti.xenl && row == row_ + 1 && col == 0 &&
      row < termRows_)
    return;  // the next character wraps to there
  if (!ti.msgr && sgrKnown_ && sgr_.attrs != 0) ResetAttributes(out);

  Way best;
  best.Add(P(ti.cup, row, col));
  auto consider = [&best](const Way& way) {
    if (way.count > 0 && way.size < best.size) best = way;
  };
  if (row == 0 && col == 0) {
    Way home;
    home.Add(ti.home);
    consider(home);
  }
  bool overwrite = false;
  if (posKnown_ && !pendingWrap_) {
    // Along the column first (or not at all), then along the row.
    Way rowWays[3];
    int rowCount = 0;
    const int down = row - row_;
    if (down == 0) {
      rowCount = 1;  // nothing to do
    } else {
      const int n = down > 0 ? down : -down;
      const std::string& by = down > 0 ? ti.cud : ti.cuu;
      const std::string& one = down > 0 ? ti.cud1 : ti.cuu1;
      if (!ti.vpa.empty()) rowWays[rowCount++].Add(P(ti.vpa, row));
      if (!by.empty()) rowWays[rowCount++].Add(P(by, n));
      if (!one.empty() && n <= 4) rowWays[rowCount++].Add(one, n);
    }
    const int right = col - col_;
    const int n = right > 0 ? right : -right;
    const std::string& by = right > 0 ? ti.cuf : ti.cub;
    const std::string& one = right > 0 ? ti.cuf1 : ti.cub1;
    for (int r = 0; r < rowCount; ++r) {
      const Way& base = rowWays[r];
      if (right == 0) {
        consider(base);
        continue;
      }
      Way way = base;
      if (way.Add(P(ti.hpa, col))) consider(way);
      way = base;
      if (way.Add(P(by, n))) consider(way);
      way = base;
      if (n <= 4 && way.Add(one, n)) consider(way);
      way = base;
      if (way.Add(ti.cr)) {
        if (col == 0) consider(way);
        Way further = way;
        if (col > 0 && further.Add(P(ti.cuf, col))) consider(further);
        further = way;
        if (col > 0 && col <= 4 && further.Add(ti.cuf1, col)) consider(further);
      }
      if (base.count == 0 && right > 0) {
        const size_t bytes = Overwrite(row_, col_, col, nullptr);
        if (bytes != kNever && bytes < best.size) overwrite = true;
      }
    }
  }
  if (overwrite)
    Overwrite(row_, col_, col, &out);
  else
    best.AppendTo(out);
  row_ = row;
  col_ = col;
  posKnown_ = true;
  pendingWrap_ = false;
}

void TerminalWriter::Advance(int count) {
  if (pendingWrap_) {
    ++row_;
    col_ = 0;
    pendingWrap_ = false;
  }
  col_ += count;
  if (col_ >= termCols_) {
    col_ = termCols_ - 1;
    if (ti_.am && ti_.xenl)
      pendingWrap_ = true;
    else if (ti_.am)
      posKnown_ = false;
  }
}

void TerminalWriter::Clear(const std::vector<TermCell>& want, std::string& out) {
  // With bce the clear paints the most common background of the frame's
  // blanks, where the frame covers the whole terminal; else the terminal's
  // own, which is also what shows around a frame smaller than the terminal.
  int bg = kDefaultColour;
  if (ti_.bce && rows_ == termRows_ && cols_ == termCols_) {
    // Counted by colour number; on a tie the lowest number.
    int counts[256] = {};
    for (const TermCell& cell : want)
      if (cell.glyph == ' ' && !cell.acs && Erasable(cell.style)) ++counts[cell.style.bg + 128];
    int most = 0;
    for (int i = 0; i < 256; ++i)
      if (counts[i] > most) {
        most = counts[i];
        bg = i - 128;
      }
  }
  ResetAttributes(out);
  if (ti_.clear.empty()) {
    // A terminal that cannot clear: every cell is written.
    TermCell unknown;
    unknown.glyph = 0xFFFFFFFF;
    std::fill(shown_.begin(), shown_.end(), unknown);
    posKnown_ = false;
    pendingWrap_ = false;
    valid_ = true;
    return;
  }
  CellStyle blank;
  blank.fg = kAnyColour;
  blank.bg = static_cast<int8_t>(bg);
  SetStyle(blank, out);
  out += ti_.clear;
  TermCell cleared;
  cleared.style.fg = kAnyColour;
  cleared.style.bg = static_cast<int8_t>(bg);
  std::fill(shown_.begin(), shown_.end(), cleared);
  row_ = col_ = 0;
  posKnown_ = true;
  pendingWrap_ = false;
  valid_ = true;
}

void TerminalWriter::DrawRow(int row, const std::vector<TermCell>& want, std::string& out) {
  const Terminfo& ti = ti_;
  const size_t base = static_cast<size_t>(row * cols_);
  int lastDirty = -1;
  for (int col = cols_ - 1; col >= 0; --col)
    if (!(want[base + col] == shown_[base + col])) {
      lastDirty = col;
      break;
    }
  for (int col = 0; col <= lastDirty;) {
    const size_t i = base + static_cast<size_t>(col);
    if (want[i] == shown_[i]) {
      ++col;
      continue;
    }
    const TermCell& cell = want[i];
    // The run of this same cell, and the part of it that needs writing.
    int run = 1;
    while (col + run < cols_ && want[i + run] == cell) ++run;
    int needed = 1;
    for (int k = 1; k < run; ++k)
      if (!(want[i + k] == shown_[i + k])) needed = k + 1;
    // The terminal's bottom-right cell would scroll a terminal that wraps
    // at once: it is left as it is.
    if (ti.am && !ti.xenl && row == termRows_ - 1 && col + needed >= termCols_) {
      needed = termCols_ - 1 - col;
      if (needed <= 0) {
        shown_[i] = cell;
        break;
      }
    }
    const bool blank = cell.glyph == ' ' && !cell.acs;
    const size_t glyphBytes = GlyphBytes(cell);
    const size_t plainCost = glyphBytes * static_cast<size_t>(needed);
    size_t repCost = kNever, echCost = kNever, elCost = kNever;
    std::string repSeq, echSeq;
    if (!repTail_.empty() && needed >= 2 && (glyphBytes == 1 || repeatAny_)) {
      repSeq = P(ti.rep, 'x', needed).substr(1);
      repCost = glyphBytes + repSeq.size();
    }
    const bool erasable = blank && Erasable(cell.style);
    if (erasable && !ti.el.empty() && cols_ == termCols_ && col + run == cols_)
      elCost = ti.el.size();
    if (erasable && !ti.ech.empty() && needed >= 2) {
      echSeq = P(ti.ech, needed);
      // The cursor stays: what follows on the row needs a move.
      echCost = echSeq.size() + (col + needed <= lastDirty ? 4 : 0);
    }
    // The cheapest way; on a tie the plainest.
    enum { kPlain, kRep, kEch, kEl } way = kPlain;
    size_t cost = plainCost;
    if (repCost < cost) way = kRep, cost = repCost;
    if (echCost < cost) way = kEch, cost = echCost;
    if (elCost < cost) way = kEl, cost = elCost;
    if (way == kEch || way == kEl) {
      MoveTo(row, col, false, out);
      SetStyle(cell.style, out);
      const int count = way == kEl ? cols_ - col : needed;
      out += way == kEl ? ti.el : echSeq;
      for (int k = 0; k < count; ++k) shown_[i + k] = want[i + k];
      col += count;
      continue;
    }
    MoveTo(row, col, true, out);
    SetStyle(cell.style, out);
    if (!blank) SetAcs(cell.acs, out);  // a blank is a blank in either set
    if (way == kRep) {
      Glyph(cell, out);
      out += repSeq;
    } else {
      for (int k = 0; k < needed; ++k) Glyph(cell, out);
    }
    Advance(needed);
    for (int k = 0; k < needed; ++k) shown_[i + k] = cell;
    col += needed;
  }
}

void TerminalWriter::Update(std::vector<TermCell>& cells, int cursorRow, int cursorCol,
                            bool cursorShown, std::string& out) {
  if (!started_ || rows_ == 0 || cols_ == 0) return;
  // Compared where they are, rather than in a copy of the frame.
  cells.resize(shown_.size());
  for (TermCell& cell : cells) cell = Comparable(cell);
  if (!valid_) Clear(cells, out);
  for (int row = 0; row < rows_; ++row) DrawRow(row, cells, out);
  if (cursorShown && cursorRow >= 0 && cursorRow < rows_ && cursorCol >= 0 && cursorCol < cols_)
    MoveTo(cursorRow, cursorCol, false, out);
  else
    cursorShown = false;
  if (cursorShown_ != (cursorShown ? 1 : 0)) {
    out += cursorShown ? ti_.cnorm : ti_.civis;
    cursorShown_ = cursorShown ? 1 : 0;
  }
}

}  // namespace platform::detail
