// The work under the print commands, for the current answers or for answer
// sets of the index: whatever front-end asks the questions, the forms go to
// the print job through here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/form_output.h"
#include "responses/response_index.h"

namespace session {

// The question every front-end asks before a print or a show.
inline constexpr char kResponsesOnlyQuestion[] = "Print only the responses? ";

// One form from the current field values to the open print job.
void PrintForm(bool responsesOnly);
void PrintForm(const forms::PrinterForm& form);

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

}  // namespace session
