// The four commands that produce completed forms, for the current answers or
// for every response file of the index, on the printer or on the screen.
// Each is the action of a menu item and leaves its menu open (kCommandStays).
#pragma once

#include <cstdint>
#include "app/command_result.h"

namespace menu {
struct MenuRecord;
}

namespace app {

inline constexpr char kSeeMorePrompt[] = "Press any key to see more ";
inline constexpr char kContinuePrompt[] = "Press any key to continue ";
constexpr int kPromptRow = 24;
constexpr int kPromptColumn = 20;

// The action result of every command: none of the bits that close the menu
// or redraw all of it.
constexpr uint16_t kFormCommandResult = 0;

uint16_t PrintCurrentForm(menu::MenuRecord* menu);
uint16_t PrintAllForms(menu::MenuRecord* menu);
uint16_t ShowCurrentForm(menu::MenuRecord* menu);
uint16_t ShowAllForms(menu::MenuRecord* menu);

// One form from the current field values into the current window page by
// page, with "Press any key to see more " on row 24 between pages.
void ShowForm(bool responsesOnly);

}  // namespace app
