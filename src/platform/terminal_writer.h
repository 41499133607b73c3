// The terminal writer: keeps what the terminal shows and sends the fewest
// bytes that make it show the next frame (see terminal_writer.cpp). Pure:
// it appends to a string and never touches a descriptor, so tests count its
// bytes exactly.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/terminal_style.h"
#include "platform/terminfo.h"

namespace platform::detail {

// One cell as the terminal shows it.
struct TermCell {
  char32_t glyph = ' ';  // a Unicode character; with acs, a VT100 line-drawing letter
  bool acs = false;
  CellStyle style;
  bool operator==(const TermCell&) const = default;
};

class TerminalWriter {
 public:
  // The description, whether the terminal takes UTF-8 and whether its rep
  // repeats any character (not only the one-byte ones the description can
  // name); the terminal's size; the part drawn, rows x cols cells at its
  // top left. Forgets all.
  void Start(const Terminfo& ti, bool utf8, bool repeatAny, int termRows, int termCols, int rows,
             int cols);
  // Nothing the terminal shows is known any more (it was resized, stopped,
  // or someone else wrote to it): the next update starts with a clear.
  void Forget();
  // Appends the bytes that bring the terminal from what it shows to `cells`
  // (rows x cols, row by row), with the cursor at (row, col) of the drawn
  // part, or hidden. The cells are left as the writer compares them: a
  // blank's foreground and the mark of a hidden character do not count.
  void Update(std::vector<TermCell>& cells, int cursorRow, int cursorCol, bool cursorShown,
              std::string& out);
  // Appends what turns every attribute and the line-drawing set off, when
  // any may be on. The writer then knows them off.
  void ResetAttributes(std::string& out);
  // The character of a line-drawing letter on this terminal, or 0 when it
  // has no such character.
  char AcsChar(char letter) const;

 private:
  struct Sgr {
    int fg = kDefaultColour, bg = kDefaultColour;
    uint8_t attrs = 0;
    bool acs = false;
  };
  const std::string& P(const std::string& cap, int p1, int p2 = 0) const;
  std::string Sgr0() const;
  void Clear(const std::vector<TermCell>& want, std::string& out);
  void SetStyle(const CellStyle& style, std::string& out);
  void SetAcs(bool on, std::string& out);
  void MoveTo(int row, int col, bool toPrint, std::string& out);
  size_t Overwrite(int row, int fromCol, int toCol, std::string* out) const;
  void Glyph(const TermCell& cell, std::string& out) const;
  size_t GlyphBytes(const TermCell& cell) const;
  bool Erasable(const CellStyle& style) const;
  void Advance(int count);
  void DrawRow(int row, const std::vector<TermCell>& want, std::string& out);

  Terminfo ti_;
  bool started_ = false;
  bool utf8_ = true;
  bool repeatAny_ = false;
  int termRows_ = 0, termCols_ = 0;
  int rows_ = 0, cols_ = 0;
  std::string sgr0Plain_;  // sgr0 without its line-drawing reset, when that is separable
  bool sgr0ResetsAcs_ = false;
  std::string repTail_;  // what rep sends after the character, for a count of 2; "" when unusable
  char acsMap_[128] = {};
  mutable std::unordered_map<uint64_t, std::string> formatted_;

  std::vector<TermCell> shown_;  // what the terminal shows
  bool valid_ = false;           // shown_ is known
  Sgr sgr_;
  bool sgrKnown_ = false;
  int row_ = 0, col_ = 0;
  bool posKnown_ = false;
  bool pendingWrap_ = false;  // the last column was written; the next character wraps
  int cursorShown_ = -1;      // unknown
};

}  // namespace platform::detail
