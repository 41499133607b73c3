// Reading a text file line by line into a fixed buffer, long lines in pieces.
#include "platform/line_reader.h"

#include "platform/pc.h"

namespace platform {

bool LineReader::ReadLine(char* buffer, int capacity) {
  if (capacity < 2) return false;
  const int limit = capacity - 1;
  int length = 0;
  bool ended = false;
  bool atEnd = false;
  // Only the first character can be one kept from the last call; the rest
  // of the piece is read in one go.
  int c = pending_;
  pending_ = -1;
  if (c < 0) c = file_.GetChar();
  if (c < 0) {
    atEnd = true;
  } else if (c == '\n') {
    ended = true;
  } else {
    buffer[length++] = static_cast<char>(c);
    if (length < limit) {
      length += static_cast<int>(
          file_.ReadLinePiece(buffer + length, static_cast<size_t>(limit - length), ended));
      if (!ended && length < limit) atEnd = true;
    }
  }
  if (length == 0 && atEnd) {
    buffer[0] = '\0';
    return false;
  }
  // A piece that fills the buffer is followed by one character read ahead:
  // a line feed there ends the line, so a line of exactly capacity - 1
  // characters is one line and not a line and an empty piece. Any other
  // character begins the next piece.
  if (length == limit && !ended) {
    const int next = file_.GetChar();
    if (next == '\n') {
      ended = true;
    } else if (next >= 0) {
      pending_ = next;
    }
  }
  buffer[length] = '\0';
  ++lineCount_;
  lineEnded_ = ended;
  return true;
}

}  // namespace platform
