// The names a directory holds, read through the file layer so that a test
// can make the reading fail.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The names in `dir` ("" for the current directory) that begin with
// `prefix`, in the order the directory gives them, without "." and "..".
// False with the system's reason when the directory cannot be read (an
// injected Open fault on the directory's name fails it too).
bool DosListDirectory(const std::string& dir, const std::string& prefix,
                      std::vector<std::string>& names, std::string& error);

}  // namespace platform
