// Reading and writing response files line by line (see response_file.h).
#include "responses/response_file.h"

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
