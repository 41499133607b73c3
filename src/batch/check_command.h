// The batch check: reads the prompt file, the form file and its control
// file, the response index and every response file it lists, and the help
// files, and writes every problem found as "FILE:LINE: error: ..." or
// "FILE:LINE: warning: ..." (without LINE for the file as a whole). Errors
// are what would stop the program from starting (the loaders' own messages);
// warnings are what would surprise a user of a program that starts.
#pragma once

#include <string>

namespace batch {

// Exit statuses of the check.
constexpr int kCheckClean = 0;
constexpr int kCheckErrors = 1;
constexpr int kCheckWarnings = 4;

// Checks the files named in session::gSession, with the help files found as the
// program finds them (`programPath` is argv[0]). The lines go to `out`;
// returns one of the statuses above.
int RunCheck(const std::string& programPath, std::string& out);

}  // namespace batch
