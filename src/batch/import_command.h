// --import=FILE: one answer set per row of a CSV file whose header row names
// fields (A1, b12 ...), and optionally the columns name (the response file;
// made from --names otherwise), title (the set's title; its name otherwise),
// date and time (passed over: a set is stamped when it is written, as Save
// stamps it). Formula fields' columns are passed over too: they are
// computed. A field without a column is left empty.
//
// Each value is typed into its field as a user would type it and checked as
// the editor and the date check check typed keys, after it is converted from
// UTF-8 to the PC character set. Every problem is reported as
// "FILE:ROW:COLUMN: error: ..." (the header is row 1); nothing is written
// unless every row is good, or with --skip-bad, the good rows only. A set
// that exists is replaced only with --replace. Every response file is
// written as Save writes it (whole or not at all), and the index once, at
// the end; a failure on the way takes back what this import wrote.
#pragma once

#include "session/command_line.h"

namespace batch {

// Returns kBatchDone, kBatchPartly (--skip-bad passed over bad rows) or
// kBatchFailed (nothing written).
int RunImportCommand(const session::CommandLine& line);

}  // namespace batch
