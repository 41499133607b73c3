// The carried answers (see carried_answers.h): the response title, then
// for each record in the order the records were made its text (but for a
// formula field, whose text is its formula) and its number value.
#include "session/carried_answers.h"

#include <cstring>
#include <memory>

#include "prompts/prompt_record.h"
#include "session/session_state.h"

namespace session {
namespace {

// Calls part(address, size) for each piece of the carried answers in order.
template <typename Part>
void ForEachPart(Part part) {
  part(gSession.responseTitle, sizeof gSession.responseTitle);
  for (const std::unique_ptr<prompts::PromptRecord>& record : prompts::gPrompts.records) {
    if (record->kind != prompts::kFormula) part(record->textValue, sizeof record->textValue);
    part(&record->numberValue, sizeof record->numberValue);
  }
}

}  // namespace

std::string CarriedAnswers() {
  size_t size = 0;
  ForEachPart([&](void*, size_t n) { size += n; });
  std::string bytes(size, '\0');
  char* at = bytes.data();
  ForEachPart([&](const void* from, size_t n) {
    std::memcpy(at, from, n);
    at += n;
  });
  return bytes;
}

bool RestoreCarriedAnswers(std::string_view bytes) {
  size_t size = 0;
  ForEachPart([&](void*, size_t n) { size += n; });
  if (bytes.size() != size) return false;
  const char* at = bytes.data();
  ForEachPart([&](void* to, size_t n) {
    std::memcpy(to, at, n);
    at += n;
  });
  return true;
}

}  // namespace session
