// Reading and writing response files line by line (see response_file.h).
#include "responses/response_file.h"

#include <cstring>

#include "platform/line_reader.h"
#include "platform/pc.h"

namespace responses {

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  platform::DosFile file;
  if (!file.OpenRead(name, platform::DosMode::Binary)) return false;
  file.Close();
  return true;
}

FileState ResponseFileState(const std::string& name) {
  // A missing name costs one look through the directory (for its case),
  // and an existing one one open.
  if (!platform::DosFileExists(name)) return FileState::Missing;
  return FileExists(name) ? FileState::Readable : FileState::Unreadable;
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
  std::string ignored;
  if (!before.existed) return platform::DosDeleteFile(name, ignored);
  if (!before.kept) return false;
  platform::DosFile file;
  if (!file.OpenWrite(name, platform::DosMode::Binary, /*atomic=*/true)) return false;
  if (!file.Write(before.bytes)) {
    file.Abandon();
    return false;
  }
  return file.Close();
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
  bool written = file.Write(title + "\n");
  for (size_t i = 0; written && i < lines.size(); ++i) written = file.Write(lines[i] + "\n");
  if (!written) {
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
  platform::LineReader reader(file);
  char buffer[kLineRoom];
  if (!reader.ReadLine(buffer, kTitleLineRoom)) {
    file.Close();
    return ResponseRead::NoLines;
  }
  title = buffer;
  // A title line without a line end is the whole file only when nothing
  // follows it; otherwise what follows is the first field's line.
  if (!reader.LineEnded()) {
    if (!reader.ReadLine(buffer, kLineRoom)) {
      file.Close();
      title.clear();
      return ResponseRead::NoLines;
    }
    if (maxLines > 0) lines.push_back(buffer);
  }
  while (lines.size() < maxLines && reader.ReadLine(buffer, kLineRoom)) {
    lines.push_back(buffer);
  }
  file.Close();
  return ResponseRead::Read;
}

}  // namespace responses
