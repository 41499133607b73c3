// The response commands of the menus: Save, Retrieve and Delete of the
// Response Files Menu and Clear of the main menu. Each returns a menu result
// bit set: 0 saved (the menu stays open), 16 done, 128 cancelled or failed.
#pragma once

#include <cstdint>

namespace app {

constexpr uint16_t kResultSaved = 0;
constexpr uint16_t kResultDone = 16;
constexpr uint16_t kResultCancel = 128;

uint16_t SaveResponsesCommand();
uint16_t RetrieveResponsesCommand();
uint16_t DeleteResponsesCommand();
uint16_t ClearResponsesCommand();

}  // namespace app
