// The bounded line reader shared by every text-file loader: one line of a
// DOS text file at a time into a fixed buffer, a longer line in pieces.
#pragma once

namespace platform {

class DosFile;

// Reads lines of one open file. The reader keeps what it needs between two
// calls (a character read ahead, the count of lines so far, whether the last
// line ended), so a file is read through one reader, and nothing else reads
// it in between.
class LineReader {
 public:
  explicit LineReader(DosFile& file) : file_(file) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads one line into `buffer`: at most capacity - 1 characters, the line
  // feed that ends it removed. A longer line comes back in pieces, one per
  // call, each of capacity - 1 characters but the last; every piece (and
  // every whole line) counts as a line. False at end of file, when nothing
  // was left to read (or capacity is below 2).
  bool ReadLine(char* buffer, int capacity);

  // The lines (and pieces) read so far, for the line numbers of messages.
  unsigned LineCount() const { return lineCount_; }
  // Whether what ReadLine returned last ended with a line feed; false for a
  // piece of a longer line and for a last line without one.
  bool LineEnded() const { return lineEnded_; }

 private:
  DosFile& file_;
  int pending_ = -1;  // a character read ahead past a full buffer, or -1
  unsigned lineCount_ = 0;
  bool lineEnded_ = false;
};

}  // namespace platform
