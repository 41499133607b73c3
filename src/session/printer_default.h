// Where printed forms go when the command line does not say.
#pragma once

#include <string>

namespace session {

// "|lp" when an lp command is on the PATH (the system's print spooler takes
// plain text and hands it to the printer), else the file "vornforms.prn" in
// the current directory.
std::string DefaultPrinterDestination(const char* path);

}  // namespace session
