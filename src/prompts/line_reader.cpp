// Reading a text file line by line into a fixed buffer, long lines in pieces.
#include "prompts/line_reader.h"

#include <cstring>

#include "platform/pc.h"
#include "prompts/prompt_record.h"

namespace prompts {
namespace {

// A piece that fills the buffer is followed by one character read ahead: a
// line feed there ends the line, so a line of exactly capacity - 1
// characters is one line and not a line and an empty piece. Any other
// character is kept for the next call on the same file, at the same place.
int NextChar(platform::DosFile& file) {
  if (gPrompts.pendingFile != nullptr) {
    const bool same = gPrompts.pendingFile == &file && gPrompts.pendingPosition == file.Tell();
    const int c = gPrompts.pendingChar;
    gPrompts.pendingFile = nullptr;
    gPrompts.pendingChar = -1;
    if (same) return c;
  }
  return file.GetChar();
}

}  // namespace

bool ReadTextLine(platform::DosFile& file, char* buffer, int capacity) {
  if (capacity < 2) return false;
  const int limit = capacity - 1;
  int length = 0;
  bool ended = false;
  bool atEnd = false;
  // Only the first character can be one kept from the last call; the rest
  // of the piece is read in one go.
  const int c = NextChar(file);
  if (c < 0) {
    atEnd = true;
  } else if (c == '\n') {
    ended = true;
  } else {
    buffer[length++] = static_cast<char>(c);
    if (length < limit) {
      length += static_cast<int>(
          file.ReadLinePiece(buffer + length, static_cast<size_t>(limit - length), ended));
      if (!ended && length < limit) atEnd = true;
    }
  }
  if (length == 0 && atEnd) {
    buffer[0] = '\0';
    return false;
  }
  if (length == limit && !ended) {
    const int c = file.GetChar();
    if (c == '\n') {
      ended = true;
    } else if (c >= 0) {
      gPrompts.pendingFile = &file;
      gPrompts.pendingPosition = file.Tell();
      gPrompts.pendingChar = c;
    }
  }
  buffer[length] = '\0';
  ++gPrompts.lineCounter;
  gPrompts.lineEnded = ended;
  return true;
}

void PadToWidth(char* text, int n) {
  if (n < 0) n = 0;
  const size_t length = std::strlen(text);
  for (size_t i = length; i < static_cast<size_t>(n); ++i) text[i] = ' ';
  text[n] = '\0';
}

}  // namespace prompts
