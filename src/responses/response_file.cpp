// Reading and writing response files line by line (see response_file.h).
#include "responses/response_file.h"

#include "platform/pc.h"

namespace responses {

namespace {

// Bounded line reading with one byte of look-ahead, which tells a title line
// that ends the file from one that is followed by a line end.
class LineReader {
 public:
  explicit LineReader(platform::DosFile& file) : file_(file) {}

  int Next() {
    if (held_ >= 0) {
      int c = held_;
      held_ = -1;
      return c;
    }
    return file_.GetChar();
  }
  void Unread(int c) { held_ = c; }
  bool AtEnd() {
    int c = Next();
    if (c < 0) return true;
    Unread(c);
    return false;
  }

  // Reads up to room - 1 characters, stopping after a line feed, which is
  // removed. False at end of file with nothing read. `ended` tells whether a
  // line feed ended the piece.
  bool ReadPiece(int room, std::string& out, bool& ended) {
    out.clear();
    ended = false;
    while (static_cast<int>(out.size()) < room - 1) {
      int c = Next();
      if (c < 0) break;
      if (c == '\n') {
        ended = true;
        return true;
      }
      out.push_back(static_cast<char>(c));
    }
    return !out.empty();
  }

 private:
  platform::DosFile& file_;
  int held_ = -1;
};

}  // namespace

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  platform::DosFile file;
  if (!file.OpenRead(name, platform::DosMode::Binary)) return false;
  file.Close();
  return true;
}

bool DeleteFile(const std::string& name, std::string* error) {
  std::string reason;
  if (platform::DosDeleteFile(name, reason)) return true;
  if (error) *error = reason;
  return false;
}

bool WriteResponseLines(const std::string& name, const std::string& title,
                        const std::vector<std::string>& lines, std::string& error) {
  platform::DosFile file;
  if (!file.OpenWrite(name, platform::DosMode::Text, /*atomic=*/true)) {
    error = file.Error();
    return false;
  }
  std::string text = title + "\n";
  for (const std::string& line : lines) text += line + "\n";
  if (!file.Write(text)) {
    error = file.Error();
    file.Abandon();
    return false;
  }
  if (!file.Close()) {
    error = file.Error();
    return false;
  }
  return true;
}

ResponseRead ReadResponseLines(const std::string& name, size_t maxLines, std::string& title,
                               std::vector<std::string>& lines, std::string& error) {
  title.clear();
  lines.clear();
  platform::DosFile file;
  if (!file.OpenRead(name, platform::DosMode::Text)) {
    error = file.Error();
    return ResponseRead::CannotOpen;
  }
  LineReader reader(file);
  bool ended = false;
  std::string piece;
  if (!reader.ReadPiece(kTitleLineRoom, piece, ended) || (!ended && reader.AtEnd())) {
    file.Close();
    return ResponseRead::NoLines;
  }
  title = piece;
  while (lines.size() < maxLines && reader.ReadPiece(kLineRoom, piece, ended)) {
    lines.push_back(piece);
  }
  file.Close();
  return ResponseRead::Read;
}

}  // namespace responses
