// The help viewer. Words of the message are re-flowed to the window width:
// "~" ends a line, an empty line ends a paragraph, a backslash keeps the next
// character in a word, and the at sign ends the message. Full pages wait at
// "more..."; the end waits at "End..." until Esc.
#include "help/help_viewer.h"

#include <string>

#include "help/help_index.h"
#include "screen/keyboard.h"
#include "screen/window_output.h"

namespace help {

namespace {

constexpr int kPieceLength = 79;  // file lines are read in pieces of this many characters

// Reads a piece of at most 79 characters, up to and including a line feed.
// False at the end of the file (or when reading fails).
bool ReadPiece(platform::DosFile& file, std::string& piece) {
  piece.clear();
  while (static_cast<int>(piece.size()) < kPieceLength) {
    int c = file.GetChar();
    if (c < 0) break;
    piece += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !piece.empty();
}

bool IsWordStop(char c) {
  return c == ' ' || c == '~' || c == '\r' || c == '\n' || c == '@';
}

struct Viewer {
  int rows = 0;
  int cols = 0;
  std::string line;
  int row = 0;
  bool finished = false;   // Esc at "more..."
  bool paragraph = false;  // a line feed came last: another one ends a paragraph
  bool escaped = false;    // a backslash ended the previous piece

  // Called whenever the row may have reached the last row of the window.
  void Page() {
    if (finished || row < rows - 1) return;
    screen::WriteAt(rows - 1, cols - 9, "more...");
    if (screen::GetKey() == screen::KeyEscape) {
      finished = true;
      return;
    }
    screen::ClearCurrent();
    row = 0;
  }

  void EndLine(const std::string& next) {
    screen::WriteAt(row, 1, line.c_str());
    ++row;
    line = next;
    Page();
  }

  // The word that starts at p, up to a word stop or the end of the piece.
  std::string ScanWord(const std::string& piece, size_t& p) {
    std::string word;
    while (p < piece.size() && (escaped || !IsWordStop(piece[p]))) {
      if (!escaped && piece[p] == '\\') {
        ++p;
        if (p >= piece.size()) {
          // The character it escapes begins the next piece.
          escaped = true;
          break;
        }
      }
      escaped = false;
      word += piece[p++];
      paragraph = false;
    }
    return word;
  }

  // Shows the words of one piece; false when the at sign ended the text.
  bool ShowPiece(const std::string& piece) {
    size_t p = 0;
    const size_t len = piece.size();
    while (!finished) {
      const std::string word = ScanWord(piece, p);
      const bool pieceEnded = p >= len;
      const char stop = pieceEnded ? '\0' : piece[p];
      if (stop == '@') return false;  // the word running into the at sign is not shown
      const bool fits = line.size() + 1 + word.size() < static_cast<size_t>(cols - 2);
      if (!pieceEnded && fits) {
        if (!word.empty()) {
          if (!line.empty()) line += ' ';
          line += word;
        }
        if (stop == '~') {
          // The word before "~" is shown once, at the end of the line it ends.
          EndLine("");
          ++p;
          continue;
        }
      } else {
        EndLine(word);
        if (finished) break;
      }
      if (pieceEnded) break;
      if (stop == '\r') {
        // A carriage return the text translation left ends a word, like a
        // blank; only line feeds count towards a paragraph break.
        ++p;
        if (p >= len) break;
        continue;
      }
      if (stop == '\n') {
        if (paragraph) {
          EndLine("");
          ++row;
          Page();
        } else {
          paragraph = true;
        }
        break;  // a line feed ends its piece
      }
      // A blank: skip every blank that follows. Blanks that run to the end
      // of the piece still end it as a word would: the empty word scanned
      // there ends the output line.
      while (p < len && piece[p] == ' ') ++p;
    }
    return true;
  }
};

}  // namespace

void ShowHelpText(screen::WindowId window) {
  Viewer v;
  v.rows = screen::WindowInteriorRows(window);
  v.cols = screen::WindowInteriorCols(window);
  if (v.rows < 2 || v.cols < 10) return;
  platform::DosFile& file = gHelp.text;
  std::string piece;
  while (!v.finished && ReadPiece(file, piece)) {
    if (!v.ShowPiece(piece)) break;
  }
  if (v.finished) return;
  screen::WriteAt(v.row, 1, v.line.c_str());
  screen::WriteAt(v.rows - 1, v.cols - 8, "End...");
  while (screen::GetKey() != screen::KeyEscape) {
  }
}

}  // namespace help
