// The completion scripts of bash and zsh, made from the program's option
// table (so that a new option completes as soon as --help lists it). The
// build writes them with `vornforms --completion=bash|zsh` and installs them
// where the shells look.
#pragma once

#include <string>

namespace program {

// The script for `shell` ("bash" or "zsh"); false, with the reason, for
// another shell.
bool CompletionScript(const std::string& shell, std::string& script, std::string& error);

}  // namespace program
