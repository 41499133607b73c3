// One completed form as it goes out: the bytes sent to the printer (lines
// ended by CR LF, a form feed before every 55th line and one closing the
// form) and the pages shown on the screen (24 lines each, cut at 80
// columns). Built from the loaded template and the current field values;
// the commands that send them are in form_commands.h.
#pragma once

#include <string>
#include <vector>

#include "prompts/prompt_record.h"

namespace forms {

// The loaded form laid out for the printer once, to be printed again and
// again as the answers change: every byte that does not depend on the
// answers (plain text or its blanks, printer strings, line ends, form
// feeds) in place, and where each value goes. It stays right while the
// template, the field table and the printer strings stay as they were when
// it was made, as they do through one print command.
class PrinterForm {
 public:
  explicit PrinterForm(bool responsesOnly);
  // Appends the printer bytes of the form with the current field values.
  void AppendTo(std::string& out) const;
  // How many bytes AppendTo appends.
  size_t Size() const { return image_.size(); }

 private:
  struct Value {
    size_t at;  // in image_
    size_t width;
    const prompts::PromptRecord* field;
  };
  std::string image_;
  std::vector<Value> values_;
};

// The printer bytes of one form. The printer strings of the fields are
// inserted; merged lines are sent whole, however long.
std::string PrintedForm(bool responsesOnly);

// The screen pages of one form, each of at most 24 lines of at most 80
// characters. No printer strings. A form with no lines has no page.
std::vector<std::vector<std::string>> ScreenPages(bool responsesOnly);

}  // namespace forms
