// The Goto command: asks for a field name and makes that prompt (or the next
// active one after it) the current field.
#pragma once

namespace app {

// Menu results.
constexpr int kCommandDone = 16;        // closes the menu that holds the item
constexpr int kCommandCancelled = 128;  // leaves the menu open

// 16 when the current field was moved, 128 when the user cancelled.
int GotoCommand();

}  // namespace app
