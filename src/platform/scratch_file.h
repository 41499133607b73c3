// A scratch file: bytes a job keeps until it is done with them, in the
// system's temporary directory, seen by nobody else.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// A new file of this process alone, open for writing and reading back,
// removed from the directory at once (so nothing of it stays, however the
// program ends), in TMPDIR or else /tmp. Null with the system's reason
// when it cannot be made (an injected Create fault on "vornforms-XXXXXX"
// or on any file fails it too). The caller closes it with fclose.
std::FILE* DosScratchFile(std::string& error);

}  // namespace platform
