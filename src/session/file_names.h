// The file names the program works with, derived from the command line: the
// prompt file, its response index and the form file; and a name as it is
// shown on a line too short for it.
#pragma once

#include <string>

namespace session {

// Sets gSession's promptFileName, indexFileName and formFileName from the
// prompt file argument and the optional form file argument (null: none).
void DeriveFileNames(const char* promptArgument, const char* formArgument);

// `name` as it may be shown in `room` columns: whole when it fits, else its
// end (the file's own name) after "...".
std::string ShownName(const std::string& name, size_t room);

}  // namespace session
