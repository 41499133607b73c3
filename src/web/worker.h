// A browser session's worker: a process of its own (the program started
// again with the hidden --web-worker=FD), holding one set of answers in the
// engine on the headless PC, and answering the server's requests over the
// socket FD one at a time. No engine state is shared between sessions, and a
// worker that fails ends its own session only.
#pragma once

#include <string>

#include "session/command_line.h"

namespace web {

// Starts the engine on the files `line` names and answers requests until
// the server says "end" or goes away. Returns the exit status.
int RunWorker(const session::CommandLine& line, const std::string& programPath);

// Answers one request (a JSON object with "op") on the started engine. A
// reply that carries bytes (a PDF) puts them in `bytes`; they follow the
// reply as a frame of their own. `end` is set by "end". Never throws: a
// request that is not what the worker takes gets {"error": ...}.
std::string HandleWorkerRequest(const std::string& request, std::string& bytes, bool& end);

}  // namespace web
