// The pick list: a window listing the entries of the loaded response index
// (name, date, time, title), through which the user chooses one with the
// arrow keys or by typing the start of its name.
#pragma once

#include "screen/window_table.h"

namespace responses {

// Shows the entries of gIndex and lets the user choose one. True with the
// chosen file's name in nameOut (room for kIndexNameRoom bytes); false when
// the user pressed Esc. When the window cannot be opened the program ends
// with "not enough memory to pick a file".
bool PickResponseFile(char* nameOut);

// The key loop over a window whose row i shows entry i: returns the index
// chosen with Enter, or -1 for Esc.
int RunPickList(screen::WindowId window);

}  // namespace responses
