// The four commands that produce completed forms, for the current answers or
// for every response file of the index, on the printer or on the screen.
// Each is the action of a menu item and leaves its menu open (kCommandStays).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/command_result.h"
#include "forms/form_output.h"
#include "responses/response_index.h"

namespace menu {
struct MenuRecord;
}

namespace app {

inline constexpr char kResponsesOnlyQuestion[] = "Print only the responses? ";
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

// One form from the current field values: to the open printer job, or into
// the current window page by page, with "Press any key to see more " on row
// 24 between pages.
void PrintForm(bool responsesOnly);
void PrintForm(const forms::PrinterForm& form);
void ShowForm(bool responsesOnly);

// Whether the files of index entries were looked at when the index was
// loaded (IndexLoad::ExistingFiles) or are looked at as each is read
// (IndexLoad::Unchecked).
enum class SetFiles { Checked, Unchecked };

// Reads the answers of one index entry into the fields and brings every
// number and formula up to date, as the print commands do. False when the
// file reads as nothing; `problem` then says why when it could not be opened.
// An Unchecked entry whose file the index load would have left out (none,
// or one that cannot be read) is passed over without a problem.
bool TakeAnswerSet(const responses::IndexEntry& entry, std::string& problem,
                   SetFiles files = SetFiles::Checked);

// Whether a set whose file reads as nothing is passed over in silence, as
// the menu commands pass it over, or told as well (the batch commands).
enum class EmptySets { Silent, Told };
// What is told of such a set.
std::string EmptySetText(const responses::IndexEntry& entry);

// The print job of Print -> All responses: one form per entry, in order. A
// set that cannot be read is passed over; it, and a job that cannot be
// opened or did not get through, are told to `report`. False when the job
// failed.
bool PrintAnswerSets(const std::vector<responses::IndexEntry>& entries, bool responsesOnly,
                     const std::function<void(const std::string&)>& report,
                     SetFiles files = SetFiles::Checked, EmptySets empty = EmptySets::Silent);

}  // namespace app
