// The help viewer: flows a help message into a window, page by page.
#pragma once

#include "screen/window_table.h"

namespace help {

// Shows the message at the current position of the help text file in the
// given window (the current window), until Esc.
void ShowHelpText(screen::WindowId window);

}  // namespace help
