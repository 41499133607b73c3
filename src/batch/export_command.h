// --export=FILE: every indexed answer set (or those --sets names) as a table
// for other programs: CSV with a header row "name,title,date,time," and the
// field names, the screen prompts in screen order and then the formula
// fields, computed as printing computes them; or JSON (--format=json), one
// object per set with each field's prompt label and kind; or a workbook
// (--format=xlsx) with the rows of the CSV. Text goes out as UTF-8.
#pragma once

#include "session/command_line.h"

namespace batch {

// Returns kBatchDone, kBatchPartly (a set could not be read and was left
// out) or kBatchFailed (nothing written).
int RunExportCommand(const session::CommandLine& line);

}  // namespace batch
