// --print[=NAME,...]: the print job of Print -> All responses, for every
// indexed answer set or the named ones, to the --printer destination in the
// --print-format, with --responses-only as the Y to "Print only the
// responses?".
#pragma once

#include "session/command_line.h"

namespace batch {

// Returns kBatchDone, kBatchPartly (a set could not be read and was passed
// over) or kBatchFailed (a name has no set, the index cannot be read, or the
// job did not get through).
int RunPrintCommand(const session::CommandLine& line);

}  // namespace batch
