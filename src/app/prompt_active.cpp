// The condition of a prompt on the answer of another one.
#include "app/prompt_active.h"

#include <cstring>

#include "entry/get_field.h"
#include "entry/picture.h"

namespace app {
namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Matches a prefix without regard to ASCII case: "y" accepts "Yes", but "yes" rejects "Y", whose
// end comes first.
bool BeginsWith(const char* answer, const char* start) {
  for (size_t i = 0; start[i] != '\0'; ++i) {
    if (answer[i] == '\0' || Lower(answer[i]) != Lower(start[i])) return false;
  }
  return true;
}

}  // namespace

bool IsPromptActive(const prompts::PromptRecord* record) {
  if (record == nullptr || record->dependsOn == nullptr) return true;
  const entry::GetField* field = record->dependsOn->getField;
  // With no field or buffer to read an answer from, the prompt counts as active.
  if (field == nullptr || field->buffer == nullptr) return true;
  const char* answer = field->buffer;
  const bool hasData = entry::FieldHasData(answer, field->effectivePicture) == 1;
  if (record->condition == nullptr) return hasData;
  // Must come before the prefix test, since an empty condition would match every answer there;
  // here it means "active while unanswered".
  if (record->condition[0] == '\0') return !hasData;
  return BeginsWith(answer, record->condition);
}

}  // namespace app
