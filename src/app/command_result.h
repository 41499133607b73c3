// What a menu command returns to the menu that ran it: the action bits of
// the menu driver (menu/menu_records.h) under the names the commands use.
#pragma once

#include <cstdint>

#include "menu/menu_records.h"

namespace app {

// Done, and the menu that holds the item stays open (a save, a print).
inline constexpr uint16_t kCommandStays = 0;
// Done: the menu that holds the item closes.
inline constexpr uint16_t kCommandDone = menu::kActionClose;
// Cancelled or failed: the menu stays open.
inline constexpr uint16_t kCommandCancelled = menu::kActionKeepOpen;

}  // namespace app
