// The current answers to and from response files (see response_fields.h).
#include "session/response_fields.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "entry/get_field.h"
#include "responses/response_file.h"
#include "session/session_state.h"

namespace session {

namespace {

// Puts a line into `dest`, cut or padded with blanks to the field's picture
// length and never longer than the edit buffer, which has no room for more.
// Only the first characters are overwritten: a text shorter than what
// `dest` held leaves the rest, so the string keeps its length.
void FitIntoField(char* dest, std::string_view line, const entry::GetField* f) {
  size_t width = f->effectivePicture ? std::strlen(f->effectivePicture) : f->bufferLength;
  if (width > f->bufferLength) width = f->bufferLength;
  // Most fields hold exactly their width already.
  const bool ends = dest[width] == '\0' || strnlen(dest, width) < width;
  const size_t copied = line.size() < width ? line.size() : width;
  std::memcpy(dest, line.data(), copied);
  std::memset(dest + copied, ' ', width - copied);
  if (ends) dest[width] = '\0';
}

template <typename Line>
void PutInFields(const std::vector<Line>& lines, size_t first, bool toScreen) {
  entry::GetList* list = entry::CurrentGetList();
  size_t i = first;
  for (entry::GetField* f = list ? list->first : nullptr; f && i < lines.size(); f = f->next) {
    const std::string_view line = lines[i++];
    if (toScreen) {
      if (!f->buffer) continue;
      FitIntoField(f->buffer, line, f);
      entry::ShowField(f, f->window, f->normalAttribute, 0);
    } else if ((f->flags & entry::TextValue) && f->value) {
      FitIntoField(static_cast<char*>(f->value), line, f);
    }
  }
}

}  // namespace

size_t FieldCount() {
  const entry::GetList* list = entry::CurrentGetList();
  size_t n = 0;
  for (const entry::GetField* f = list ? list->first : nullptr; f; f = f->next) ++n;
  return n;
}

std::vector<std::string> FieldLines() {
  std::vector<std::string> lines;
  const entry::GetList* list = entry::CurrentGetList();
  for (const entry::GetField* f = list ? list->first : nullptr; f; f = f->next) {
    lines.emplace_back(f->buffer ? f->buffer : "");
  }
  return lines;
}

void PutLinesInFields(const std::vector<std::string>& lines, size_t first, bool toScreen) {
  PutInFields(lines, first, toScreen);
}

bool WriteResponseFile(const std::string& name, const char* title, std::string& error) {
  return responses::WriteResponseLines(name, title, FieldLines(), error);
}

bool ReadResponseFile(const std::string& name, bool toScreen, std::string* message) {
  // Kept from one file to the next, so that printing every set reuses the
  // storage of the first.
  static responses::ResponseText text;
  std::string error;
  switch (responses::ReadResponseText(name, FieldCount(), text, error)) {
    case responses::ResponseRead::Read:
      break;
    case responses::ResponseRead::NoLines:
      if (message) message->clear();
      return false;
    case responses::ResponseRead::CannotOpen:
      if (message) *message = "Unable to read the file " + name + ": " + error;
      return false;
  }

  const size_t titleLength = std::min(text.title.size(), static_cast<size_t>(kTitleRoom - 1));
  std::memcpy(gSession.responseTitle, text.title.data(), titleLength);
  std::memset(gSession.responseTitle + titleLength, '\0', kTitleRoom - titleLength);

  PutInFields(text.lines, 0, toScreen);
  if (message) message->clear();
  return true;
}

}  // namespace session
