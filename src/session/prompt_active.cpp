// The condition of a prompt on the answer of another one.
#include "session/prompt_active.h"

#include <string_view>

#include "entry/get_field.h"
#include "entry/picture.h"
#include "platform/text.h"
#include "session/answer_fields.h"

namespace session {
namespace {

// Decides whether a prompt is asked by finding the field of the prompt it depends on and testing
// that field's edit buffer against the condition.
bool BeginsWith(std::string_view answer, std::string_view start) {
  return answer.size() >= start.size() &&
         platform::EqualsNoCase(answer.substr(0, start.size()), start);
}

}  // namespace

bool IsPromptActive(const prompts::PromptRecord* record) {
  if (record == nullptr || record->dependsOn == nullptr) return true;
  const entry::GetField* field = FieldOfPrompt(record->dependsOn);
  if (field == nullptr || field->buffer == nullptr) return true;
  const char* answer = field->buffer;
  const bool hasData = entry::FieldHasData(answer, field->effectivePicture) == 1;
  if (record->condition == nullptr) return hasData;
  // The empty condition needs its own test: BeginsWith matches an empty start with any answer, so
  // falling through would make the prompt active whatever was typed.
  if (record->condition[0] == '\0') return !hasData;
  return BeginsWith(answer, record->condition);
}

}  // namespace session
