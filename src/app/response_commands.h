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

// After a LoadIndex for a command: tells the user of the records that were
// passed over because they name files outside the index's directory.
void ReportRefusedRecords();

}  // namespace app
