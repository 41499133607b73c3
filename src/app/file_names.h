// The file names the program works with, derived from the command line: the
// prompt file, its response index and the form file.
#pragma once

#include <string>

namespace app {

// Appends `extension` when the name's last component (after its last "/")
// holds no "."; otherwise the name is left as it is.
std::string AddDefaultExtension(const std::string& name, const char* extension);
// Replaces everything from the first "." of the name's last component on by
// `extension`; a last component without "." gets the extension appended.
std::string ReplaceExtension(const std::string& name, const char* extension);

// Sets gShell's promptFileName, indexFileName and formFileName from the
// prompt file argument and the optional form file argument (null: none).
void DeriveFileNames(const char* promptArgument, const char* formArgument);

// `name` as it may be shown in `room` columns: whole when it fits, else its
// end (the file's own name) after "...".
std::string ShownName(const std::string& name, size_t room);

}  // namespace app
