// Reading and writing response files line by line (see response_file.h).
#include "responses/response_file.h"

#include <algorithm>
#include <cstring>

#include "platform/file_names.h"
#include "platform/pc.h"

namespace responses {

bool FileExists(const std::string& name) {
  return !name.empty() && platform::DosFileReadable(name);
}

FileState ResponseFileState(const std::string& name) {
  // Most names are readable files: one open answers for them, and only a
  // name that cannot be opened is looked at again.
  if (FileExists(name)) return FileState::Readable;
  return platform::DosFileExists(name) ? FileState::Unreadable : FileState::Missing;
}

std::vector<FileState> ResponseFileStates(const std::vector<std::string>& names) {
  std::vector<bool> present;
  const std::vector<std::string> paths = platform::ResolveDosNames(names, &present);
  std::vector<FileState> states(names.size(), FileState::Missing);
  for (size_t i = 0; i < names.size(); ++i) {
    // Found as it is spelt now: no further look for it.
    if (present[i]) states[i] = ResponseFileState(paths[i]);
  }
  return states;
}

bool IsResponseFileName(const char* name) {
  if (name[0] == '\0' || name[0] == '.' || name[0] == ' ') return false;
  return std::strchr(name, '/') == nullptr;
}

FileBefore KeepFileBefore(const std::string& name) {
  FileBefore before;
  before.existed = platform::DosFileExists(name);
  platform::DosFile file;
  if (!before.existed || !file.OpenRead(name, platform::DosMode::Binary)) return before;
  char buffer[4096];
  for (size_t got; (got = file.Read(buffer, sizeof buffer)) > 0;) before.bytes.append(buffer, got);
  before.kept = file.Error().empty();
  return before;
}

bool PutFileBack(const std::string& name, const FileBefore& before) {
  if (!before.existed) return platform::DosDeleteFile(name).ok();
  if (!before.kept) return false;
  platform::DosFile file;
  if (!file.OpenWrite(name, platform::DosMode::Binary, /*atomic=*/true)) return false;
  if (!file.Write(before.bytes)) {
    file.Abandon();
    return false;
  }
  return file.Close().ok();
}

bool DeleteFile(const std::string& name, std::string* error) {
  const platform::Status deleted = platform::DosDeleteFile(name);
  if (!deleted && error) *error = deleted.message();
  return deleted.ok();
}

namespace {

bool WriteLines(platform::DosFile& file, const std::string& name, const std::string& title,
                const std::vector<std::string>& lines, std::string& error) {
  if (!file.OpenWrite(name, platform::DosMode::Text, /*atomic=*/true)) {
    error = file.Error();
    return false;
  }
  bool written = file.Write(title + "\n").ok();
  for (size_t i = 0; written && i < lines.size(); ++i) written = file.Write(lines[i] + "\n").ok();
  if (!written) {
    error = file.Error();
    file.Abandon();
    return false;
  }
  return true;
}

}  // namespace

bool WriteResponseLines(const std::string& name, const std::string& title,
                        const std::vector<std::string>& lines, std::string& error) {
  platform::DosFile file;
  if (!WriteLines(file, name, title, lines, error)) return false;
  if (!file.Close()) {
    error = file.Error();
    return false;
  }
  return true;
}

bool WriteResponsePending(const std::string& name, const std::string& title,
                          const std::vector<std::string>& lines, platform::DosPendingFile& pending,
                          std::string& error) {
  platform::DosFile file;
  if (!WriteLines(file, name, title, lines, error)) return false;
  if (!file.ClosePending(pending)) {
    error = file.Error();
    return false;
  }
  return true;
}

namespace {

// Splits a file's bytes into lines as platform::LineReader reads them, in
// text mode, into a buffer of `room` bytes: the file ends at the first
// Ctrl-Z, a CR just before an LF is dropped (any other CR stays); at most
// room - 1 characters a piece, a longer line in pieces, a piece that fills
// the buffer and is followed by its line feed counting as the whole line; a
// piece stops at a NUL, as the buffer is a C string. The pieces point into
// the bytes, which are never moved.
class TextLines {
 public:
  explicit TextLines(std::string_view bytes) {
    const void* ctrlZ = std::memchr(bytes.data(), '\x1a', bytes.size());
    const size_t size =
        ctrlZ ? static_cast<size_t>(static_cast<const char*>(ctrlZ) - bytes.data()) : bytes.size();
    bytes_ = bytes.substr(0, size);
    nuls_ = std::memchr(bytes_.data(), '\0', size) != nullptr;
  }

  bool Next(int room, std::string_view& piece) {
    if (at_ >= bytes_.size()) return false;
    const size_t limit = static_cast<size_t>(room - 1);
    const char* start = bytes_.data() + at_;
    const size_t left = bytes_.size() - at_;
    // `limit` characters, and a CR dropped before the LF that ends them.
    const void* found = std::memchr(start, '\n', left < limit + 1 ? left : limit + 1);
    size_t length;
    if (found) {
      const auto lf = static_cast<size_t>(static_cast<const char*>(found) - start);
      length = lf > 0 && start[lf - 1] == '\r' ? lf - 1 : lf;
      at_ += lf + 1;
      ended_ = true;
    } else if (left <= limit) {
      length = left;
      at_ += left;
      ended_ = false;
    } else {
      // A full piece; its line ends here if a line feed (a CR before it
      // dropped) is next.
      length = limit;
      at_ += limit;
      ended_ = false;
      if (start[limit] == '\r' && limit + 1 < left && start[limit + 1] == '\n') {
        at_ += 2;
        ended_ = true;
      }
    }
    if (nuls_) {
      if (const void* nul = std::memchr(start, '\0', length)) {
        length = static_cast<size_t>(static_cast<const char*>(nul) - start);
      }
    }
    piece = std::string_view(start, length);
    return true;
  }
  bool Ended() const { return ended_; }

 private:
  std::string_view bytes_;
  bool nuls_ = false;
  size_t at_ = 0;
  bool ended_ = false;
};

}  // namespace

ResponseRead ReadResponseText(const std::string& name, size_t maxLines, ResponseText& text,
                              std::string& error) {
  text.title = {};
  text.lines.clear();
  // Only the bytes the lines can come from: a title piece takes at most 82
  // (80 characters and CR LF), each line piece 134, and one piece more
  // tells a title that is the whole file from one that is not. The rest of
  // the file is never read, however large it says it is.
  maxLines = std::min(maxLines, kMostLinesRead);
  const size_t most = (kTitleLineRoom + 1) + (maxLines + 1) * (kLineRoom + 1);
  if (platform::Status read = platform::DosReadFile(name, text.bytes, most); !read) {
    error = read.message();
    return ResponseRead::CannotOpen;
  }
  TextLines reader(text.bytes);
  std::string_view piece;
  if (!reader.Next(kTitleLineRoom, piece)) return ResponseRead::NoLines;
  text.title = piece;
  // A title line without a line end is the whole file only when nothing
  // follows it; otherwise what follows is the first field's line.
  if (!reader.Ended()) {
    if (!reader.Next(kLineRoom, piece)) {
      text.title = {};
      return ResponseRead::NoLines;
    }
    if (maxLines > 0) text.lines.push_back(piece);
  }
  while (text.lines.size() < maxLines && reader.Next(kLineRoom, piece)) {
    text.lines.push_back(piece);
  }
  return ResponseRead::Read;
}

ResponseRead ReadResponseLines(const std::string& name, size_t maxLines, std::string& title,
                               std::vector<std::string>& lines, std::string& error) {
  ResponseText text;
  const ResponseRead read = ReadResponseText(name, maxLines, text, error);
  title.assign(text.title);
  lines.assign(text.lines.begin(), text.lines.end());
  return read;
}

}  // namespace responses
