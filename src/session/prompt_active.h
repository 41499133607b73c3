// Whether a prompt is asked: the condition a prompt may set on the answer
// of another one.
#pragma once

#include "prompts/prompt_record.h"

namespace session {

// The answer of record->dependsOn is the edit buffer of its data-entry
// field as the user sees it. Active when there is no dependsOn; with no
// condition, when the answer has data; with the empty condition, when it has
// none; otherwise when the answer begins with the condition, letters
// compared without regard to case. A dependsOn without a data-entry field
// (a formula field, or one not laid out yet) has no answer to look at, and
// the prompt is always active, as when the condition names no field.
bool IsPromptActive(const prompts::PromptRecord* record);

}  // namespace session
