// Loading a form file: its title, its template lines, and the check of every
// slot against the field table that gives each field its form width and, when
// it has none yet, a data-entry picture made from its first slot. The loader
// never touches the screen: on failure it hands back the message for the
// caller to show.
#pragma once

#include <string>
#include <vector>

#include "prompts/load_report.h"
#include "prompts/prompt_record.h"

namespace forms {

// Replaces the loaded form with the file `fileName`, then reads its control
// file. True on success. On failure `message` holds the text to show, and
// the template and title are empty.
//
// With a `report` (the batch check), every error goes into it with its line,
// the load goes on with the next line and keeps what it read, and `message`
// is the first error.
[[nodiscard]] bool LoadFormFile(const std::string& fileName, std::string& message,
                                std::vector<prompts::LoadProblem>* report = nullptr);

// The picture made from a slot w wide for a field that has none: w "x" for
// text, w "#" for a number, with a "." before its d decimal places.
std::string MakeDefaultPicture(const prompts::PromptRecord& field, int width);

}  // namespace forms
