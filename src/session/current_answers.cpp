// The current answers replaced, emptied, or their saved set removed.
#include "session/current_answers.h"

#include <cstring>
#include <string>

#include "entry/get_field.h"
#include "responses/response_file.h"
#include "session/journal.h"
#include "session/response_fields.h"

namespace session {

std::string RetrieveAnswers(const char* name) {
  std::string problem;
  // A false return with no problem text means the file read as nothing, which counts as success; a
  // real failure leaves before the journal is touched.
  if (!ReadResponseFile(name, /*toScreen=*/true, &problem) && !problem.empty()) return problem;
  JournalAnswerSet(name);
  if (entry::GetList* list = entry::CurrentGetList()) list->current = list->first;
  return "";
}

void ClearAnswers() {
  entry::GetList* list = entry::CurrentGetList();
  for (entry::GetField* f = list ? list->first : nullptr; f; f = f->next) {
    if (!f->buffer) continue;
    size_t width = f->effectivePicture ? std::strlen(f->effectivePicture) : f->bufferLength;
    if (width > f->bufferLength) width = f->bufferLength;
    size_t old = std::strlen(f->buffer);
    std::memset(f->buffer, ' ', width);
    // The fill overwrites the terminator of a shorter text: with width 5 and "ab", the one at 2
    // becomes a blank, so a new one goes at 5. A longer text keeps its own.
    if (old <= width) f->buffer[width] = '\0';
    entry::ShowField(f, f->window, f->normalAttribute, 0);
  }
  if (list) list->current = list->first;
  // Comes after the blanking because RemoveJournal records the present contents as already dealt
  // with; otherwise JournalFieldLeft would journal the blanks.
  RemoveJournal();
}

std::string DeleteAnswerSet(const char* name) {
  std::string reason;
  if (responses::DeleteFile(name, &reason)) return "";
  return std::string("Unable to delete ") + name + ": " + reason;
}

}  // namespace session
