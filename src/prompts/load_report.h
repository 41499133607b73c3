// What a loader finds when it is asked to go on past errors, as the batch
// check does: every problem with the line it was found on, and where each
// prompt of a prompt file was defined. The program itself never asks for
// one; it stops at the first error.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "prompts/prompt_record.h"

namespace prompts {

struct LoadProblem {
  unsigned line = 0;  // 0: the file as a whole
  std::string message;
};

// One prompt as the file wrote it.
struct PromptDefinition {
  const PromptRecord* record = nullptr;
  unsigned nameLine = 0;
  unsigned typeLine = 0;      // 0 when the file ended before it
  std::string typeText = {};  // the type line without its blanks
  // The field the condition names, as written, even when none is defined
  // under it yet (-1: no condition field).
  int conditionLetter = -1;
  int conditionNumber = -1;
  size_t textLength = 0;  // of the prompt text before it was cut to the label
  bool loaded = false;    // its name and type lines were read without an error
};

struct LoadReport {
  std::vector<LoadProblem> errors;
  std::vector<PromptDefinition> prompts;  // file order
};

}  // namespace prompts
