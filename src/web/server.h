// vornforms --serve: the prompt file's forms for web browsers. The server
// (threads of the HTTP library) guards every request, keeps the sessions
// and hands each session's work to its worker process.
#pragma once

#include <string>

#include "session/command_line.h"

namespace web {

// Serves until SIGINT or SIGTERM; returns the exit status (1 when it could
// not start, with the reason on standard error).
int RunServer(const session::CommandLine& line, const std::string& programPath);

// The page's style sheet and script, compiled into the program.
extern const char kPageCss[];
extern const char kPageJs[];

}  // namespace web
