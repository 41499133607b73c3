// The current answers to and from response files (see response_fields.h).
#include "app/response_fields.h"

#include <cstring>
#include <vector>

#include "app/shell_state.h"
#include "entry/get_field.h"
#include "responses/response_file.h"

namespace app {

namespace {

// A line cut or padded with blanks to the field's picture length, and never
// longer than the edit buffer, which has no room for more.
std::string FitToField(const std::string& line, const entry::GetField* f) {
  size_t width = f->effectivePicture ? std::strlen(f->effectivePicture) : f->bufferLength;
  std::string text = line.substr(0, width);
  text.resize(width, ' ');
  if (text.size() > f->bufferLength) text.resize(f->bufferLength);
  return text;
}

// Overwrites the first characters of `dest`; a shorter text leaves the rest
// of what it held, so the string keeps its length.
void Overlay(char* dest, const std::string& text) {
  size_t old = std::strlen(dest);
  std::memcpy(dest, text.data(), text.size());
  if (old <= text.size()) dest[text.size()] = '\0';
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
  entry::GetList* list = entry::CurrentGetList();
  size_t i = first;
  for (entry::GetField* f = list ? list->first : nullptr; f && i < lines.size(); f = f->next) {
    std::string text = FitToField(lines[i++], f);
    if (toScreen) {
      if (!f->buffer) continue;
      Overlay(f->buffer, text);
      entry::ShowField(f, f->window, f->normalAttribute, 0);
    } else if ((f->flags & entry::TextValue) && f->value) {
      Overlay(static_cast<char*>(f->value), text);
    }
  }
}

bool WriteResponseFile(const std::string& name, const char* title, std::string& error) {
  return responses::WriteResponseLines(name, title, FieldLines(), error);
}

bool ReadResponseFile(const std::string& name, bool toScreen, std::string* message) {
  std::string title, error;
  std::vector<std::string> lines;
  switch (responses::ReadResponseLines(name, FieldCount(), title, lines, error)) {
    case responses::ResponseRead::Read:
      break;
    case responses::ResponseRead::NoLines:
      if (message) message->clear();
      return false;
    case responses::ResponseRead::CannotOpen:
      if (message) *message = "Unable to read the file " + name + ": " + error;
      return false;
  }

  std::strncpy(gShell.responseTitle, title.c_str(), kTitleRoom - 1);
  gShell.responseTitle[kTitleRoom - 1] = '\0';

  PutLinesInFields(lines, 0, toScreen);
  if (message) message->clear();
  return true;
}

}  // namespace app
