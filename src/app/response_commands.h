// The response commands of the menus: Save, Retrieve and Delete of the
// Response Files Menu and Clear of the main menu. Each returns a command
// result: kCommandStays when saved, kCommandDone, or kCommandCancelled when
// cancelled or failed.
#pragma once

#include <cstdint>
#include <string>

#include "app/command_result.h"

namespace app {

uint16_t SaveResponsesCommand();
uint16_t RetrieveResponsesCommand();
uint16_t DeleteResponsesCommand();
uint16_t ClearResponsesCommand();

// Why a name may not hold responses, as Save tells it ("" when it may): it
// names a file elsewhere, one of this prompt file's own files, or a file
// that a save must not replace. The batch import holds its names to it too.
std::string SaveNameProblem(const char* name);

// Save's work once the name (SaveNameProblem) and gShell.responseTitle are
// settled: the response file, then its entry in the index under the index's
// lock. "" when saved, else what failed, in Save's words.
std::string SaveUnderLock(const char* name);

// At start, before the index is read: an import that was stopped on the way
// is completed or taken back (Save and the import do the same under their
// lock).
void FinishInterruptedImportAtStart();

// After a LoadIndex for a command: tells the user of the records that were
// passed over because they name files outside the index's directory.
void ReportRefusedRecords();

}  // namespace app
