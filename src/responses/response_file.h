// Response files on disk: a title line and one line per data-entry field,
// plain DOS text. This half knows only lines; response_fields.h moves them
// between the file and the fields. Nothing here touches the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"

namespace responses {

constexpr int kTitleLineRoom = 81;  // a title line is read 80 characters at a time
constexpr int kLineRoom = 133;      // any other line 132 characters at a time

// True when the file can be opened for reading.
bool FileExists(const std::string& name);

// What an index record finds under its name: no response file (nothing, or
// something that is not a regular file), one that can be read, or one that
// is there but cannot be read (another user's, say).
enum class FileState { Missing, Readable, Unreadable };
FileState ResponseFileState(const std::string& name);

// ResponseFileState of many names at once, each name looked for once: as
// given first, then the names not there in one scan of their directory.
std::vector<FileState> ResponseFileStates(const std::vector<std::string>& names);

// A response file is a file of the directory it is used in: its name is one
// component of a path, neither "." nor "..", with no "/" and no leading dot
// (the program's own hidden files) or blank. Names read from an index are
// held to the same rule, so that a crafted index reaches no other file.
bool IsResponseFileName(const char* name);
// Deletes the file. False with the reason in `error` (if given) when it
// could not be deleted.
[[nodiscard]] bool DeleteFile(const std::string& name, std::string* error = nullptr);

// Creates or replaces the file with the title and the lines, each followed
// by a line end. Written beside the old file and renamed over it, so a
// failure leaves the old file as it was. Returns false with the reason.
[[nodiscard]] bool WriteResponseLines(const std::string& name, const std::string& title,
                                      const std::vector<std::string>& lines, std::string& error);

// WriteResponseLines to a private temporary file beside `name`, left there
// for the caller to put in place (platform::DosCommitPending) or drop.
[[nodiscard]] bool WriteResponsePending(const std::string& name, const std::string& title,
                                        const std::vector<std::string>& lines,
                                        platform::DosPendingFile& pending, std::string& error);

// A response file as it was before a save replaced it, so that a save that
// fails after the file was written (its index could not be) can put it back.
struct FileBefore {
  bool existed = false;
  bool kept = false;  // its bytes could be read
  std::string bytes;
};
FileBefore KeepFileBefore(const std::string& name);
// Puts the file back as it was: removed when it did not exist, rewritten
// when its bytes were kept. False when that failed too.
[[nodiscard]] bool PutFileBack(const std::string& name, const FileBefore& before);

enum class ResponseRead {
  Read,        // the title and up to maxLines lines were read
  NoLines,     // the file is empty or its title line has no line end
  CannotOpen,  // the file could not be opened; `error` holds the reason
};

// Reads the title line (at most 80 characters) and then at most `maxLines`
// lines of at most 132 characters each; a longer line arrives in pieces,
// each piece counting as a line. Nothing of the file after those lines is
// read, and never more lines than kMostLinesRead.
constexpr size_t kMostLinesRead = 100000;
[[nodiscard]] ResponseRead ReadResponseLines(const std::string& name, size_t maxLines,
                                             std::string& title, std::vector<std::string>& lines,
                                             std::string& error);

// The same lines without a copy of each: `title` and `lines` point into
// `bytes`, the file as read in one go. Reading into the same record
// again reuses its storage, so printing many sets allocates nothing per set
// once the first has been read.
struct ResponseText {
  std::string bytes;
  std::string_view title;
  std::vector<std::string_view> lines;
};
[[nodiscard]] ResponseRead ReadResponseText(const std::string& name, size_t maxLines,
                                            ResponseText& text, std::string& error);

}  // namespace responses
