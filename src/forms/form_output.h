// One completed form as it goes out: the bytes sent to the printer (lines
// ended by CR LF, a form feed before every 55th line and one closing the
// form) and the pages shown on the screen (24 lines each, cut at 80
// columns). Built from the loaded template and the current field values;
// the commands that send them are in form_commands.h.
#pragma once

#include <string>
#include <vector>

namespace forms {

// The printer bytes of one form. The printer strings of the fields are
// inserted; merged lines are sent whole, however long.
std::string PrintedForm(bool responsesOnly);

// The screen pages of one form, each of at most 24 lines of at most 80
// characters. No printer strings. A form with no lines has no page.
std::vector<std::vector<std::string>> ScreenPages(bool responsesOnly);

}  // namespace forms
