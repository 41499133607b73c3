// The Goto command: asks for a field name and makes that prompt (or the next
// active one after it) the current field.
#pragma once

#include "app/command_result.h"

namespace app {

// kCommandDone (16) when the current field was moved, 128 when the user cancelled.
int GotoCommand();

}  // namespace app
