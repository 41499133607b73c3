// The pick list: a window listing the entries of the loaded response index
// (name, date, time, title), through which the user chooses one with the
// arrow keys or by typing the start of its name.
#pragma once

#include <cstddef>

#include "screen/window_table.h"
#include "session/answer_sets.h"

namespace app {

using session::kPickListRecords;

enum class PickResult {
  Chosen,     // the chosen file's name is in nameOut
  Cancelled,  // the user pressed Esc
  NoWindow,   // the list window could not be opened
};

// Shows the entries of the loaded response index and lets the user choose
// one; nameOut has room for responses::kIndexNameRoom bytes.
PickResult PickResponseFile(char* nameOut);

// The key loop over a window whose row i shows entry i: returns the index
// chosen with Enter, or -1 for Esc.
int RunPickList(screen::WindowId window);

}  // namespace app
